#include "records/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "texts/string_ids.h"
#include "texts/string_table.h"

namespace qorvel {

namespace {

int Flock(int fd, int operation) {
    int rc;
    do {
        rc = ::flock(fd, operation);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

// A lock can be taken on any file the user may read: a lock file made by
// another user (a start with sudo) or a folder in its place is opened for
// reading. Only what cannot even be read leaves the lock unavailable, and so
// does anything but a plain file or a folder: a FIFO, a socket or a device
// is no lock the copies share. The open never waits (a FIFO without a writer
// would keep it forever) and what it opened is looked at through the
// descriptor itself, so nothing can be put in its place between the look and
// the open.
int OpenLockFile(const std::string& path, std::string* error) {
    constexpr int kFlags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | kFlags, 0644);
    if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | kFlags);
    if (fd < 0) {
        if (error) *error = path + "（" + std::strerror(errno) + "）";
        return -1;
    }
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) {
        ::close(fd);
        if (error) *error = path + LoadStr(text_id::LockFileNotAFile);
        return -1;
    }
    return fd;
}

}  // namespace

bool FolderLock::Open(const std::string& path, std::string* error) {
    Close();
    fd_ = OpenLockFile(path, error);
    gate_ = fd_ >= 0 ? OpenLockFile(path + ".gate", error) : -1;
    if (gate_ < 0) Close();
    return fd_ >= 0;
}

void FolderLock::Close() {
    // Closing a file drops its lock.
    if (gate_ >= 0) ::close(gate_);
    if (fd_ >= 0) ::close(fd_);
    fd_ = gate_ = -1;
    state_ = State::kNone;
}

bool FolderLock::TryExclusive() {
    if (fd_ < 0) return false;
    if (state_ == State::kExclusive) return true;
    // Another holder at the gate asks for the lock itself: it runs, so this
    // one is not alone.
    if (Flock(gate_, LOCK_EX | LOCK_NB) != 0) return false;
    bool granted = Flock(fd_, LOCK_EX | LOCK_NB) == 0;
    if (granted) {
        state_ = State::kExclusive;
    } else if (state_ == State::kShared && Flock(fd_, LOCK_SH | LOCK_NB) != 0) {
        // The refused change dropped the shared lock; only a holder of the
        // gate could have taken the lock exclusively since, so it comes back
        // at once.
        state_ = State::kNone;
    }
    Flock(gate_, LOCK_UN);
    return granted;
}

bool FolderLock::TryShared() {
    if (fd_ < 0) return false;
    if (state_ == State::kShared) return true;
    if (Flock(fd_, LOCK_SH | LOCK_NB) != 0) return false;
    state_ = State::kShared;
    return true;
}

bool FolderLock::MarkWriting(bool writing) {
    if (fd_ < 0) return false;
    // An open-file-description lock on the lock file's first byte, apart from
    // the flock of the folder lock: a read lock may be set on a file opened
    // for reading only, and several writers may hold it at once.
    struct flock mark = {};
    mark.l_type = writing ? F_RDLCK : F_UNLCK;
    mark.l_whence = SEEK_SET;
    mark.l_start = 0;
    mark.l_len = 1;
    int rc;
    do {
        rc = ::fcntl(fd_, F_OFD_SETLK, &mark);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

bool FolderLock::OtherWriting() const {
    if (fd_ < 0) return false;
    struct flock probe = {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 0;
    probe.l_len = 1;
    if (::fcntl(fd_, F_OFD_GETLK, &probe) != 0) return false;
    return probe.l_type != F_UNLCK;
}

void FolderLock::BackToShared() {
    if (fd_ < 0 || state_ == State::kShared) return;
    state_ = Flock(fd_, LOCK_SH | LOCK_NB) == 0 ? State::kShared : State::kNone;
}

}  // namespace qorvel
