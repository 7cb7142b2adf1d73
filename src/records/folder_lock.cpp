#include "records/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace qorvel {

namespace {

int Flock(int fd, int operation) {
    int rc;
    do {
        rc = ::flock(fd, operation);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

int OpenLockFile(const std::string& path) { return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644); }

}  // namespace

bool FolderLock::Open(const std::string& path) {
    Close();
    fd_ = OpenLockFile(path);
    gate_ = fd_ >= 0 ? OpenLockFile(path + ".gate") : -1;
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

void FolderLock::BackToShared() {
    if (fd_ < 0 || state_ == State::kShared) return;
    state_ = Flock(fd_, LOCK_SH | LOCK_NB) == 0 ? State::kShared : State::kNone;
}

}  // namespace qorvel
