#include "app/InstanceLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

InstanceLock::~InstanceLock()
{
    unlock();
}

InstanceLock::Outcome InstanceLock::tryLock(const QString& path)
{
    unlock();
    problem_.clear();
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        problem_ = QString::fromLocal8Bit(std::strerror(errno));
        return Outcome::Unusable;
    }
    // flock belongs to the open file, not to the process: a second open of
    // the same file, in this process or another, is refused alike.
    int rc;
    do
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return Outcome::HeldByAnother;
        problem_ = QString::fromLocal8Bit(std::strerror(error));
        return Outcome::Unusable;
    }
    fd_ = fd;
    return Outcome::Held;
}

void InstanceLock::unlock()
{
    if (fd_ < 0)
        return;
    ::close(fd_); // the lock goes with the last descriptor of the open file
    fd_ = -1;
}

QString InstanceLock::defaultPath()
{
    QString home;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        home = QFile::decodeName(found->pw_dir);
    if (home.isEmpty())
        home = QDir::homePath(); // an account the database does not list
    return QDir(home).filePath(QStringLiteral(".local/share/Hospital IT/nursestation/nursestation.lock"));
}
