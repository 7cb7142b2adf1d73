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

}  // namespace

bool FolderLock::Open(const std::string& path) {
    Close();
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    return fd_ >= 0;
}

void FolderLock::Close() {
    if (fd_ >= 0) ::close(fd_);  // closing the file drops its lock
    fd_ = -1;
    state_ = State::kNone;
}

bool FolderLock::TryExclusive() {
    if (fd_ < 0) return false;
    if (state_ == State::kExclusive) return true;
    if (Flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        state_ = State::kExclusive;
        return true;
    }
    // A refused conversion may have dropped the shared lock: take it again.
    if (state_ == State::kShared && Flock(fd_, LOCK_SH | LOCK_NB) != 0 && Flock(fd_, LOCK_SH) != 0)
        state_ = State::kNone;
    return false;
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
    state_ = Flock(fd_, LOCK_SH) == 0 ? State::kShared : State::kNone;
}

}  // namespace qorvel
