#pragma once
#include <string>

namespace qorvel {

// What a running script reaches of the window that runs it: the input box,
// a chance to process pending events, and the user's stop request.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    // An input box; false when cancelled. value is UTF-8 both ways.
    virtual bool Input(const std::string& caption, const std::string& prompt, std::string& value) = 0;
    // Processes pending window events (so that the stop button can be pressed).
    virtual void Poll() = 0;
    virtual bool StopRequested() const = 0;
};

}  // namespace qorvel
