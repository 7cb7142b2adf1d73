#pragma once
#include <functional>
#include <utility>

namespace qorvel {

// Ends the program from inside a command (after a restore, say): the main
// window lets go of what it holds without asking its closing questions, then
// the event loop ends.
class ProgramEnd {
public:
    virtual ~ProgramEnd() = default;
    virtual void EndProgram() = 0;
};

// The running program's form: runs `release` (the main window's quiet
// release), then ends the application's event loops without asking any
// window to close, so that no closing question can keep the program running.
class QtProgramEnd final : public ProgramEnd {
public:
    explicit QtProgramEnd(std::function<void()> release = {}) : release_(std::move(release)) {}
    void SetRelease(std::function<void()> release) { release_ = std::move(release); }
    void EndProgram() override;

private:
    std::function<void()> release_;
};

}  // namespace qorvel
