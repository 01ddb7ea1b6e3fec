#pragma once
#include <QString>

#include <optional>

// Keeps the desktop's screen saver off from Hold until Release or the end
// of the object, through the shell actions' screen saver hooks. A desktop
// that refuses is a log line, not an error. UI thread only.
class ScreenSaverBlock {
public:
    // why: the reason the desktop may show for the hold.
    explicit ScreenSaverBlock(QString why);
    ~ScreenSaverBlock();
    ScreenSaverBlock(const ScreenSaverBlock&) = delete;
    ScreenSaverBlock& operator=(const ScreenSaverBlock&) = delete;

    // Does nothing while already held.
    void Hold();
    void Release();
    bool Held() const { return cookie_.has_value(); }

private:
    QString why_;
    std::optional<quint32> cookie_;
};
