#pragma once
#include <QString>

// An output file written under a temporary name in its own folder and
// renamed over the real name only once it is complete, so that a job that
// fails or is stopped never destroys a file already there. The temporary
// file is removed unless it was committed.
class PendingOutput {
public:
    explicit PendingOutput(QString path) : path_(std::move(path)) {}
    ~PendingOutput();
    PendingOutput(const PendingOutput&) = delete;
    PendingOutput& operator=(const PendingOutput&) = delete;

    // Creates the temporary file (readable as a new file of the folder
    // would be); false with *error set when the folder cannot take it.
    bool Reserve(QString* error);
    const QString& TemporaryPath() const { return temporary_; }
    // Puts the temporary file in the real one's place.
    bool Commit(QString* error);

private:
    QString path_;
    QString temporary_;
};
