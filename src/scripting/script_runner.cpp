#include "scripting/script_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "platform/bounded_text.h"
#include "platform/clock.h"
#include "platform/encoding.h"
#include "scripting/lua_machine.h"
#include "scripting/script_chart_wire.h"
#include "scripting/script_host.h"
#include "scripting/script_random_seed.h"
#include "scripting/script_wire.h"

extern char** environ;

namespace qorvel {

namespace {

constexpr int kSliceMs = 20;
// The runner reads its channel on this descriptor.
constexpr int kChannelFd = 3;

std::mutex gPathMutex;
std::string gRunnerPath;

using SteadyClock = std::chrono::steady_clock;

}  // namespace

std::string ScriptRunnerPath() {
    {
        std::lock_guard lock(gPathMutex);
        if (!gRunnerPath.empty()) return gRunnerPath;
    }
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(kScriptRunnerName) : (self.parent_path() / kScriptRunnerName).string();
}

void SetScriptRunnerPath(std::string path) {
    std::lock_guard lock(gPathMutex);
    gRunnerPath = std::move(path);
}

MScriptRunner::MScriptRunner(std::string runnerPath, ScriptHost* host, const Clock* clock)
    : runnerPath_(std::move(runnerPath)), host_(host) {
    randomState_ = ScriptRandomSeed(clock ? clock->LocalNow() : SystemClock().LocalNow());
}

MScriptRunner::~MScriptRunner() { EndRunner(); }

void MScriptRunner::SetChartData(const TMlInfo& birth, const ChartResults& results, const LuckYearTable& luck,
                                 const TShortDate& calcDate, const TShortDate& lunarDate) {
    chart_.SetChart(birth, results, luck, calcDate, lunarDate);
    chartSent_ = false;
}

void MScriptRunner::SetChartTexts(const ChartSettings& settings, const std::vector<std::string>& starTexts) {
    chart_.SetTexts(settings, starTexts);
    chartSent_ = false;
}

// Closing the failed script's state in place would run its finalizers, and
// a finalizer need not end (nor can the stop reach it: Lua runs finalizers at
// close without hooks). The runner goes with the state instead; the next run
// starts a fresh one, seeded where the generator of 随机数 stands.
void MScriptRunner::ResetState() { EndRunner(); }

bool MScriptRunner::Start(std::string* error) {
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    // The runner's end must not sit on the channel's own number, where the dup would keep close-on-exec.
    if (pair[1] == kChannelFd) {
        const int moved = ::fcntl(pair[1], F_DUPFD_CLOEXEC, kChannelFd + 1);
        ::close(pair[1]);
        pair[1] = moved;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pair[1], kChannelFd);
    // The runner starts with no signal blocked and none ignored, whatever the program's threads do.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::string path = runnerPath_;
    char* argv[] = {path.data(), nullptr};
    pid_t pid = -1;
    const int status = pair[1] < 0 ? errno : ::posix_spawn(&pid, path.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (pair[1] >= 0) ::close(pair[1]);
    if (status != 0) {
        ::close(pair[0]);
        if (error) *error = runnerPath_ + ": " + std::strerror(status);
        return false;
    }
    pid_ = pid;
    fd_ = pair[0];
    ++starts_;
    chartSent_ = false;
    if (!SendWire(fd_, WireKind::kSeed, WireWriter().U32(randomState_).Bytes())) {
        EndRunner();
        if (error) *error = runnerPath_;
        return false;
    }
    return true;
}

void MScriptRunner::EndRunner() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    if (fd_ >= 0) ::close(fd_);
    pid_ = -1;
    fd_ = -1;
}

bool MScriptRunner::Fail(const std::string& header, const std::string& utf8Message) {
    output_ = header + Utf8ToGbk("错误信息：" + utf8Message);
    return false;
}

bool MScriptRunner::SendRun(const std::string& path) {
    if (!chartSent_ && !SendWire(fd_, WireKind::kChart, EncodeScriptChart(chart_))) return false;
    chartSent_ = true;
    return SendWire(fd_, WireKind::kRun, WireWriter().Text(path).Bytes());
}

namespace {

// Appends a piece of output while the room lasts; false (with what fits
// appended) when the piece passes it.
bool TakeOutput(std::string& output, std::string_view piece, size_t room) {
    const size_t free = room > output.size() ? room - output.size() : 0;
    if (piece.size() <= free) {
        output.append(piece);
        return true;
    }
    output.append(piece.substr(0, GbkPrefixLength(piece, free)));
    return false;
}

// A caption or prompt the runner asks with, bounded before it goes to a box.
std::string BoundedPrompt(const std::string& utf8) {
    BoxTextLimits limits;
    limits.maxChars = kScriptPromptChars;
    return BoxText(utf8, limits);
}

}  // namespace

bool MScriptRunner::RunScriptFile(const std::string& path, size_t room) {
    interrupted_ = false;
    outputCut_ = false;
    output_.clear();
    const std::string header = ScriptHeaderLine(path);
    // A runner that went away between runs is replaced once before the script is given up.
    bool sent = false;
    for (int attempt = 0; attempt < 2 && !sent; ++attempt) {
        std::string error;
        if (pid_ < 0 && !Start(&error)) return Fail(header, "无法启动脚本运行程序（" + error + "）。");
        sent = SendRun(path);
        if (!sent) EndRunner();
    }

    // A stop is asked for by the user (取消) or by the output's room.
    bool stopSent = false;
    bool userStop = false;
    SteadyClock::time_point stopAt;
    std::string streamed;
    WireMessage message;
    const auto askStop = [&] {
        if (stopSent) return;
        stopSent = true;
        stopAt = SteadyClock::now();
        ::kill(pid_, SIGUSR1);
    };
    while (sent) {
        if (WaitReadable(fd_, kSliceMs)) {
            if (!ReceiveWire(fd_, message)) break;
            WireReader r(message.body);
            if (message.kind == WireKind::kOutput) {
                // Past the room the pieces are read and dropped until the script stops.
                if (!outputCut_ && !TakeOutput(streamed, r.Text(), room)) {
                    outputCut_ = true;
                    askStop();
                }
            } else if (message.kind == WireKind::kInputAsk) {
                const std::string caption = BoundedPrompt(r.Text());
                const std::string prompt = BoundedPrompt(r.Text());
                std::string value;
                bool answered = false;
                try {
                    answered = host_ && host_->Input(caption, prompt, value);
                } catch (...) {
                    answered = false;
                }
                if (!SendWire(fd_, WireKind::kInputAnswer, WireWriter().U8(answered ? 1 : 0).Text(value).Bytes()))
                    break;
            } else if (message.kind == WireKind::kDone) {
                const bool ok = r.U8() != 0;
                const bool stopped = r.U8() != 0;
                randomState_ = r.U32();
                const std::string rest = r.Text();
                if (!r.AtEnd()) break;
                interrupted_ = userStop;
                if (outputCut_) {
                    // Stopped at the room: what fitted is the script's output.
                    output_ = std::move(streamed);
                    return !userStop;
                }
                interrupted_ = stopped || userStop;
                if (!ok) {
                    output_ = rest.substr(0, GbkPrefixLength(rest, kScriptOutputCap));
                    return false;
                }
                outputCut_ = !TakeOutput(streamed, rest, room);
                output_ = std::move(streamed);
                return !interrupted_;
            } else {
                break;
            }
        }
        bool stop = false;
        if (host_) {
            try {
                host_->Poll();
                stop = host_->StopRequested();
            } catch (...) {
                stop = true;
            }
        }
        if (stop && !userStop) {
            userStop = true;
            askStop();
        } else if (stopSent && SteadyClock::now() - stopAt >= kStopGrace) {
            break;
        }
    }
    // The runner is gone, out of step, or would not stop: end it; the next run starts a fresh one.
    EndRunner();
    // Numbers drawn in the lost run are not drawn again.
    randomState_ = randomState_ * 2654435761u + ScriptRandomSeed(SystemClock().LocalNow());
    if (userStop) {
        interrupted_ = true;
        output_ = header;
        return false;
    }
    if (outputCut_) {
        output_ = std::move(streamed);
        return true;
    }
    return Fail(header, "脚本运行程序意外退出了，脚本没有运行完。");
}

}  // namespace qorvel
