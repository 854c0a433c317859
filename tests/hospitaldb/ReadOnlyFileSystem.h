#pragma once
// The file system as it is for a user without the right to write: the named
// files open read-only, and, once the folder is refused, no journal
// can be created beside a file nor removed, and the folder answers that it
// may not be changed (as the system refuses it all: EACCES).
// (The tests may run as root, whom no permission stops, so a changed mode
// would not.) The default VFS while it lives.
#include <QFileInfo>
#include <QList>
#include <QStringList>
#include <QString>
#include <sqlite3.h>
#include <cerrno>

class ReadOnlyFileSystem {
public:
    explicit ReadOnlyFileSystem(const QString& readOnlyFile = QString())
        : ReadOnlyFileSystem(readOnlyFile.isEmpty() ? QStringList() : QStringList{readOnlyFile})
    {
    }
    explicit ReadOnlyFileSystem(const QStringList& readOnlyFiles)
    {
        base_ = sqlite3_vfs_find(nullptr);
        files_.clear();
        for (const QString& f : readOnlyFiles)
            files_ << QFileInfo(f);
        folder_ = false;
        refused_ = false;
        vfs_ = *base_;
        vfs_.zName = "nurse-readonly-test";
        vfs_.xOpen = &ReadOnlyFileSystem::open;
        vfs_.xDelete = &ReadOnlyFileSystem::remove;
        vfs_.xGetLastError = &ReadOnlyFileSystem::lastError;
        vfs_.xAccess = &ReadOnlyFileSystem::access;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~ReadOnlyFileSystem()
    {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(base_, 1);
    }
    ReadOnlyFileSystem(const ReadOnlyFileSystem&) = delete;
    ReadOnlyFileSystem& operator=(const ReadOnlyFileSystem&) = delete;
    void refuseFolder() { folder_ = true; }
    void allowFolder() { folder_ = false; }

private:
    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
    {
        refused_ = false;
        // As the unix VFS answers a journal it may not create.
        if (folder_ && (flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_SUPER_JOURNAL))) {
            f->pMethods = nullptr;
            refused_ = true;
            return SQLITE_READONLY_DIRECTORY;
        }
        if (name && (flags & SQLITE_OPEN_MAIN_DB) && files_.contains(QFileInfo(QString::fromUtf8(name))))
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        return base_->xOpen(base_, name, f, flags, outFlags);
    }
    // As the unix VFS answers an unlink the folder refuses.
    static int remove(sqlite3_vfs*, const char* name, int syncDir)
    {
        refused_ = folder_;
        return folder_ ? SQLITE_IOERR_DELETE : base_->xDelete(base_, name, syncDir);
    }
    // As the unix VFS answers whether the refused folder may be changed.
    static int access(sqlite3_vfs*, const char* name, int flags, int* out)
    {
        if (folder_ && flags == SQLITE_ACCESS_READWRITE && QFileInfo(QString::fromUtf8(name)).isDir()) {
            *out = 0;
            return SQLITE_OK;
        }
        return base_->xAccess(base_, name, flags, out);
    }
    static int lastError(sqlite3_vfs*, int n, char* out)
    {
        return refused_ ? EACCES : base_->xGetLastError(base_, n, out);
    }

    static inline sqlite3_vfs* base_ = nullptr;
    static inline QList<QFileInfo> files_;
    static inline bool folder_ = false;
    static inline bool refused_ = false;
    sqlite3_vfs vfs_{};
};
