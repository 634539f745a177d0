#pragma once

#include <QString>

// An advisory lock that writers of the program's files take before they look at a file and
// hold until its replacement is in place, so that two of them (two owls sharing a home, on
// one machine or over NFS) never interleave their check and their rename. It lives in a
// hidden file of its own beside the file written (".<name>.tovik-lock"), which is never
// removed: removing it would let a writer lock a new file while another holds the old one.
// Programs that ignore it are not kept out; only the program's own writers wait for it.
class FileLock {
public:
    /// How taking the lock went.
    enum class State {
        Held,        ///< this object holds the lock
        Busy,        ///< another writer held it for the whole wait
        Unavailable, ///< no lock file could be used (a read-only folder, a name taken by a folder)
    };

    /// Takes the lock for writes of `path` (for a symbolic link, of the file it points to),
    /// waiting up to `waitMs` milliseconds for another writer to let go of it.
    FileLock(const QString &path, int waitMs);
    /// Lets go of the lock.
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    /// How taking the lock went.
    State state() const { return m_state; }

    /// The lock file for writes of `path`.
    static QString lockPathFor(const QString &path);

private:
    int m_fd = -1;
    State m_state = State::Unavailable;
};
