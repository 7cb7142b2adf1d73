#pragma once
// A second copy of the program as a child process, in a command of the case
// store stopped at one of its fault points: for the tests of two copies.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <string_view>

#include "records/exchange_files.h"
#include "records/record_base.h"

namespace qorvel {

// A child that runs a command and stops at a named step until the parent
// lets it go on (Continue) or kills it (Kill).
class StoppedCommand {
public:
    StoppedCommand(const std::string& dbPath, const std::string& step,
                   const std::function<void(MRecordBase&)>& command) {
        int up[2], down[2];
        if (pipe(up) != 0 || pipe(down) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(up[0]);
            close(down[1]);
            exchange::SetFaultHook([&](std::string_view at, int index) {
                if (at == step && index == 0) {
                    char c = 's';
                    if (write(up[1], &c, 1) != 1) _exit(5);
                    if (read(down[0], &c, 1) != 1) _exit(6);
                }
                return false;
            });
            MRecordBase base;
            if (base.OpenDatabase(dbPath, false) != 0) _exit(2);
            command(base);
            _exit(0);
        }
        close(up[1]);
        close(down[0]);
        up_ = up[0];
        down_ = down[1];
        char c = 0;
        stopped_ = read(up_, &c, 1) == 1;
    }
    ~StoppedCommand() { Kill(); }
    bool Stopped() const { return stopped_; }
    void Continue() {
        char c = 'c';
        if (down_ >= 0 && write(down_, &c, 1) == 1) Wait();
    }
    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        Wait();
    }

private:
    void Wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        close(up_);
        close(down_);
        up_ = down_ = -1;
    }
    pid_t pid_ = -1;
    int up_ = -1, down_ = -1;
    bool stopped_ = false;
};

}  // namespace qorvel
