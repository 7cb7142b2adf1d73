#pragma once
#include <string>

namespace qorvel {

// The lock of a program folder's case data, which every running copy of the
// program holds: shared for its whole run, exclusive while it carries out a
// command on the case data as a whole, or the journal a killed copy left.
// It is a flock on a file beside the database ("dat/Vorn.db.lock"), which the
// program never removes: the lock belongs to the open file, so two objects of
// one process hold it as two copies of the program would, and the system
// drops it when a copy ends or is killed.
class FolderLock {
public:
    enum class State { kNone, kShared, kExclusive };

    FolderLock() = default;
    ~FolderLock() { Close(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Opens (and makes) the lock file; false when it cannot be opened.
    bool Open(const std::string& path);
    // Drops the lock and closes the file.
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    State Held() const { return state_; }

    // The exclusive lock at once; false while another holder holds the lock
    // in any way, which keeps (or gets back) the shared lock held before.
    bool TryExclusive();
    // The shared lock at once; false while another holder holds it exclusively.
    bool TryShared();
    // Back to the shared lock from the exclusive one (waits for it only when a
    // failed TryExclusive lost it to another holder in between).
    void BackToShared();

private:
    int fd_ = -1;
    State state_ = State::kNone;
};

}  // namespace qorvel
