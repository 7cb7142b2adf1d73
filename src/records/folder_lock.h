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
//
// The system turns a shared flock into an exclusive one by dropping the
// shared lock first; a refused change leaves the holder without it for a
// moment, in which a second holder's change would be granted. So the change
// is tried only while holding a second file, the gate ("<lock file>.gate"),
// exclusively: of two holders asking at once one is refused at the gate and
// keeps its shared lock untouched, and nobody can take the lock exclusively
// while the one at the gate has dropped its shared lock for that moment.
class FolderLock {
public:
    enum class State { kNone, kShared, kExclusive };

    FolderLock() = default;
    ~FolderLock() { Close(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Opens (and makes) the lock file and its gate, for reading only where
    // they cannot be written, never waiting; false when either cannot be
    // opened at all or is neither a plain file nor a folder (a FIFO, a
    // socket, a device), with the file and the reason in error.
    bool Open(const std::string& path, std::string* error = nullptr);
    // Drops the lock and closes the files.
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    State Held() const { return state_; }

    // The exclusive lock at once; false while another holder holds the lock
    // in any way, or is asking for it at this moment. A shared lock held
    // before is kept; nothing here waits.
    bool TryExclusive();
    // The shared lock at once; false while another holder holds it exclusively.
    bool TryShared();
    // Back to the shared lock from the exclusive one (at once).
    void BackToShared();

    // A mark, apart from the lock, that this holder is writing to the case
    // data (a batch holds the database); OtherWriting tells whether another
    // holder has it set, so that a copy waiting for the database can tell
    // another copy of the program from another program.
    bool MarkWriting(bool writing);
    bool OtherWriting() const;

private:
    int fd_ = -1;
    int gate_ = -1;
    State state_ = State::kNone;
};

}  // namespace qorvel
