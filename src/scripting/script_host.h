#pragma once
#include <string>
#include <string_view>

namespace qorvel {

// What a running script reaches of the window that runs it: the input box,
// a chance to process pending events, and the user's stop request; and, for
// the runner process, a way to pass output on while the script runs.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    // An input box; false when cancelled. value is UTF-8 both ways.
    virtual bool Input(const std::string& caption, const std::string& prompt, std::string& value) = 0;
    // Processes pending window events (so that the stop button can be pressed).
    virtual void Poll() = 0;
    virtual bool StopRequested() const = 0;
    // True when the host takes the output in pieces while the script runs.
    virtual bool StreamsOutput() const { return false; }
    // A piece of output (GBK), in order; the machine keeps only what it has not passed on.
    virtual void Output(std::string_view /*gbk*/) {}
};

}  // namespace qorvel
