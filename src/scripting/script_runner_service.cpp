#include "scripting/script_runner_service.h"

#include <signal.h>
#include <stdlib.h>

#include <atomic>

#include "platform/random.h"
#include "scripting/lua_machine.h"
#include "scripting/script_chart_wire.h"
#include "scripting/script_host.h"
#include "scripting/script_runner.h"
#include "scripting/script_wire.h"

namespace qorvel {

namespace {

std::atomic<bool> gStopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void OnStopSignal(int) { gStopRequested.store(true); }

// The machine's host in the runner: input and output go over the channel, the
// stop request comes by signal.
class ChannelHost final : public ScriptHost {
public:
    explicit ChannelHost(int fd) : fd_(fd) {}

    bool Input(const std::string& caption, const std::string& prompt, std::string& value) override {
        value.clear();
        if (!SendWire(fd_, WireKind::kInputAsk, WireWriter().Text(caption).Text(prompt).Bytes())) return false;
        WireMessage answer;
        if (!ReceiveWire(fd_, answer) || answer.kind != WireKind::kInputAnswer) {
            lost_ = true;
            return false;
        }
        WireReader r(answer.body);
        const bool answered = r.U8() != 0;
        value = r.Text();
        return answered && r.Ok();
    }
    void Poll() override {}
    bool StopRequested() const override { return lost_ || gStopRequested.load(); }
    bool StreamsOutput() const override { return true; }
    void Output(std::string_view gbk) override {
        if (!SendWire(fd_, WireKind::kOutput, WireWriter().Text(gbk).Bytes())) lost_ = true;
    }
    // True once the program has gone: the script is stopped and the runner ends.
    bool Lost() const { return lost_; }

private:
    int fd_;
    bool lost_ = false;
};

}  // namespace

int ServeScriptRequests(int fd) {
    struct sigaction action {};
    action.sa_handler = &OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGUSR1, &action, nullptr);

    ChannelHost host(fd);
    MLuaMachine machine(&host);
    WireMessage request;
    while (!host.Lost() && ReceiveWire(fd, request)) {
        switch (request.kind) {
            case WireKind::kSeed: {
                WireReader r(request.body);
                const uint32_t seed = r.U32();
                if (!r.AtEnd()) return 2;
                machine.RandomSource().Seed(seed);
                // math.random draws from the C library's generator, which
                // would repeat one sequence in every runner: it is seeded once
                // here from two draws of 随机数's generator.
                Random& source = machine.RandomSource();
                const auto high = static_cast<unsigned>(source.Next());
                ::srandom((high << 15) | static_cast<unsigned>(source.Next()));
                break;
            }
            case WireKind::kChart:
                if (!DecodeScriptChart(request.body, machine.Data())) return 2;
                break;
            case WireKind::kRun: {
                WireReader r(request.body);
                const std::string path = r.Text();
                if (!r.AtEnd()) return 2;
                gStopRequested.store(false);
                const bool ok = machine.RunScriptFile(path);
                // What a failed script wrote goes before its failure text, as its output would have.
                if (!ok && !machine.Written().empty() &&
                    !SendWire(fd, WireKind::kOutput, WireWriter().Text(machine.Written()).Bytes()))
                    return 0;
                // The failure text of a script is at most what the program takes in.
                const std::string output = machine.GetOutput();
                const size_t kept = ScriptTextPrefix(output, kScriptOutputCap, kScriptOutputLines);
                WireWriter done;
                done.U8(ok ? 1 : 0).U8(machine.Interrupted() ? 1 : 0).U8(kept < output.size() ? 1 : 0);
                done.Text(std::string_view(output).substr(0, kept));
                if (!SendWire(fd, WireKind::kDone, done.Bytes())) return 0;
                break;
            }
            default: return 2;  // not a request: the channel is out of step
        }
    }
    return 0;
}

}  // namespace qorvel
