#include "scripting/script_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "platform/bounded_text.h"
#include "platform/encoding.h"
#include "scripting/lua_machine.h"
#include "scripting/script_chart_wire.h"
#include "scripting/script_host.h"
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

size_t ScriptTextLines(std::string_view gbk) {
    size_t lines = 0;
    for (size_t i = 0; i < gbk.size(); ++i)
        if (gbk[i] == '\n' || (gbk[i] == '\r' && (i + 1 == gbk.size() || gbk[i + 1] != '\n'))) ++lines;
    return lines;
}

// A CR or LF byte is never part of a GBK character, so the text may be cut at either.
size_t ScriptTextPrefix(std::string_view gbk, size_t maxBytes, size_t maxLines) {
    const size_t n = GbkPrefixLength(gbk, maxBytes);
    size_t lines = 0;
    for (size_t i = 0; i < n; ++i) {
        const bool lf = gbk[i] == '\n';
        if (!lf && !(gbk[i] == '\r' && (i + 1 == gbk.size() || gbk[i + 1] != '\n'))) continue;
        if (lines == maxLines) return lf && i > 0 && gbk[i - 1] == '\r' ? i - 1 : i;
        ++lines;
    }
    // A cut between CR and LF would leave a lone CR, a line break of its own.
    return n > 0 && n < gbk.size() && gbk[n - 1] == '\r' && gbk[n] == '\n' ? n - 1 : n;
}

MScriptRunner::MScriptRunner(std::string runnerPath, ScriptHost* host)
    : runnerPath_(std::move(runnerPath)), host_(host) {}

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

// The runner goes with the failed script's state; the next run starts a fresh one.
void MScriptRunner::ResetState() { EndRunner(); }

namespace {

// A seed from the system's random source; should it fail, from the clock and the process.
uint32_t FreshSeed() {
    uint32_t seed = 0;
    if (::getrandom(&seed, sizeof seed, 0) == static_cast<ssize_t>(sizeof seed)) return seed;
    const auto ticks = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return static_cast<uint32_t>(ticks ^ (ticks >> 32)) * 2654435761u + static_cast<uint32_t>(::getpid());
}

}  // namespace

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
    if (!SendWire(fd_, WireKind::kSeed, WireWriter().U32(FreshSeed()).Bytes())) {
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

// Output taken in while its room in bytes and line breaks lasts.
struct TakenOutput {
    std::string text;
    size_t lines = 0;

    // Appends a piece; false (with what fits appended) when the piece passes the room.
    bool Take(std::string_view piece, size_t room, size_t lineRoom) {
        const size_t n = ScriptTextPrefix(piece, room > text.size() ? room - text.size() : 0,
                                          lineRoom > lines ? lineRoom - lines : 0);
        text.append(piece.substr(0, n));
        lines += ScriptTextLines(piece.substr(0, n));
        return n == piece.size();
    }
};

// A caption or prompt the runner asks with, bounded before it goes to a box.
std::string BoundedPrompt(const std::string& utf8) {
    BoxTextLimits limits;
    limits.maxChars = kScriptPromptChars;
    return BoxText(utf8, limits);
}

}  // namespace

bool MScriptRunner::RunScriptFile(const std::string& path, size_t room, size_t lineRoom) {
    interrupted_ = false;
    outputCut_ = false;
    failureCut_ = false;
    output_.clear();
    written_.clear();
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
    TakenOutput streamed;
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
                if (!outputCut_ && !streamed.Take(r.Text(), room, lineRoom)) {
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
                // A stop asked for at the box reaches the runner before the answer does.
                if (!userStop && host_ && host_->StopRequested()) {
                    userStop = true;
                    askStop();
                }
                if (!SendWire(fd_, WireKind::kInputAnswer, WireWriter().U8(answered ? 1 : 0).Text(value).Bytes()))
                    break;
            } else if (message.kind == WireKind::kDone) {
                const bool ok = r.U8() != 0;
                const bool stopped = r.U8() != 0;
                const bool cut = r.U8() != 0;
                const std::string rest = r.Text();
                if (!r.AtEnd()) break;
                interrupted_ = userStop;
                if (outputCut_) {
                    // Stopped at the room: what fitted is the script's output.
                    output_ = std::move(streamed.text);
                    return !userStop;
                }
                interrupted_ = stopped || userStop;
                if (!ok) {
                    // The runner has cut the message to the caps; what the script wrote came before it.
                    const size_t kept = ScriptTextPrefix(rest, kScriptOutputCap, kScriptOutputLines);
                    output_ = rest.substr(0, kept);
                    failureCut_ = cut || kept < rest.size();
                    written_ = streamed.text.empty() ? header : std::move(streamed.text);
                    return false;
                }
                outputCut_ = !streamed.Take(rest, room, lineRoom) || cut;
                output_ = std::move(streamed.text);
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
    if (userStop) {
        interrupted_ = true;
        output_ = header;
        return false;
    }
    if (outputCut_) {
        output_ = std::move(streamed.text);
        return true;
    }
    written_ = streamed.text.empty() ? header : std::move(streamed.text);
    return Fail(header, "脚本运行程序意外退出了，脚本没有运行完。");
}

}  // namespace qorvel
