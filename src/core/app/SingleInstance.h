#pragma once
#include <QString>

// The one-instance guard: an exclusive flock on a lock file named after the
// instance event, in $XDG_RUNTIME_DIR (or the temp folder). The kernel drops
// the lock when the process ends, however it ends. The holder writes its
// process id into the file.
class SingleInstanceLock {
public:
    explicit SingleInstanceLock(const QString& eventName);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // False when another holder has the lock. When the lock file cannot be
    // made at all the guard is not available and this returns true, so the
    // application still starts.
    bool Acquire();
    void Release();
    bool Held() const { return fd_ >= 0; }
    const QString& Path() const { return path_; }

private:
    QString path_;
    int fd_ = -1;
};

// The event the running instance holds.
inline constexpr const char* kInstanceEventName = "ReelhavenEvent20090123";
