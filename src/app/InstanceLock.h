#pragma once
// One copy of the program per person: a lock the system holds on an open
// file for as long as the program runs and lets go of when it ends, however
// it ends (shut down, killed, a power cut). What the file holds does not
// matter, so a file left behind never keeps anybody out.
#include <QString>

class InstanceLock {
public:
    enum class Outcome { Held, HeldByAnother, Unusable };

    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock on `path` (the file and its folder made as needed)
    // without waiting. Unusable: the file cannot be opened or the file system
    // takes no locks (`problem` says why).
    Outcome tryLock(const QString& path);
    void unlock();
    bool isLocked() const { return fd_ >= 0; }
    const QString& problem() const { return problem_; }

    // The lock's file for the person running the program: in the home folder
    // the system's account database gives the account, whatever the
    // environment says ($HOME, $XDG_RUNTIME_DIR, $XDG_DATA_HOME).
    static QString defaultPath();

private:
    int fd_ = -1;
    QString problem_;
};
