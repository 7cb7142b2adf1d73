#pragma once
#include <sys/types.h>
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "scripting/script_chart_data.h"

namespace qorvel {

class ScriptHost;

// The most output the program takes in from one run of scripts (GBK bytes).
inline constexpr size_t kScriptOutputCap = size_t{4} << 20;
// The most line breaks it takes in from one run: the pane lays out every line
// as a paragraph of its own, and a few hundred thousand short ones would
// freeze it for minutes.
inline constexpr size_t kScriptOutputLines = 100000;
// The most characters of an input box's caption and prompt that the program takes from a script.
inline constexpr size_t kScriptPromptChars = 300;

// The line breaks of a GBK text as the pane counts them: CR LF, a lone CR and
// a lone LF each make one.
size_t ScriptTextLines(std::string_view gbk);
// The length of the longest start of a GBK text that holds at most maxBytes
// bytes and maxLines line breaks, never ending inside a character or between
// the CR and LF of a line break.
size_t ScriptTextPrefix(std::string_view gbk, size_t maxBytes, size_t maxLines);

// The file name of the runner executable, installed beside the program.
inline constexpr const char* kScriptRunnerName = "qorvel-script-runner";

// Where the program finds its runner: the path set with SetScriptRunnerPath,
// else kScriptRunnerName in the folder of the running executable.
std::string ScriptRunnerPath();
// Sets the runner's path for this process (the tests, whose executables live elsewhere).
void SetScriptRunnerPath(std::string path);

// The program's script machine: a runner process of its own (started with
// posix_spawn, never a fork of the program) holds the Lua state and a copy of
// the chart, runs one script at a time and streams its output back, so that
// nothing a script does can stop, freeze or harm the program.
//
// One runner lives across runs: globals survive between runs until a script
// fails (then ResetState ends the runner, and the next run starts a fresh
// one). Each runner seeds 随机数 and math.random once from the system's random
// source, so that no two runners draw the same numbers. While a script runs,
// RunScriptFile waits on the channel in slices of 20 ms, polls the host
// between them (so the window repaints and answers) and shows the input boxes
// the script asks for. When the host asks to stop, the runner is told through
// its hook; a script that has not stopped within kStopGrace (a long C call,
// such as a pathological pattern) is ended with its runner, and the next run
// starts a fresh runner: its globals are then gone.
class MScriptRunner {
public:
    static constexpr std::chrono::milliseconds kStopGrace{900};

    // host: input boxes, event polling and the stop request (may be null).
    MScriptRunner(std::string runnerPath, ScriptHost* host);
    ~MScriptRunner();
    MScriptRunner(const MScriptRunner&) = delete;
    MScriptRunner& operator=(const MScriptRunner&) = delete;

    void SetChartData(const TMlInfo& birth, const ChartResults& results, const LuckYearTable& luck,
                      const TShortDate& calcDate, const TShortDate& lunarDate);
    void SetChartTexts(const ChartSettings& settings, const std::vector<std::string>& starTexts);
    // Runs one script file; true when it loaded and ran. The output then holds
    // the header line and what the script wrote; on failure the header line
    // and "错误信息：" with the message (at most kScriptOutputCap bytes and
    // kScriptOutputLines line breaks; FailureCut() tells whether it was cut).
    // Output past `room` bytes or `lineRoom` line breaks is not taken: the
    // output keeps what fits, the script is stopped there as 取消 stops it,
    // and the run counts as done with OutputCut() true.
    bool RunScriptFile(const std::string& path, size_t room = kScriptOutputCap, size_t lineRoom = kScriptOutputLines);
    // True when the last RunScriptFile's output passed its room.
    bool OutputCut() const { return outputCut_; }
    // True when the last RunScriptFile failed with a message longer than the caps, which its output holds cut.
    bool FailureCut() const { return failureCut_; }
    // After a failure: the header line and what the script wrote before it failed (within the room), GBK.
    const std::string& Written() const { return written_; }
    // True when the last RunScriptFile ended because the host asked to stop.
    bool Interrupted() const { return interrupted_; }
    // The output of the last script, GBK.
    std::string GetOutput() const { return output_; }
    // A fresh Lua state for the next script (after a failed one): the runner
    // is ended at once and the next run starts a fresh one.
    void ResetState();

    // The runner's process id, -1 when none runs.
    pid_t RunnerId() const { return pid_; }
    // How many runners this machine has started.
    int RunnerStarts() const { return starts_; }

private:
    bool Start(std::string* error);
    void EndRunner();
    // Sends what the runner lacks (the chart) and the run request; false when the runner is gone.
    bool SendRun(const std::string& path);
    bool Fail(const std::string& header, const std::string& utf8Message);

    std::string runnerPath_;
    ScriptHost* host_;
    pid_t pid_ = -1;
    int fd_ = -1;
    int starts_ = 0;
    ScriptChartData chart_;
    bool chartSent_ = false;
    bool interrupted_ = false;
    bool outputCut_ = false;
    bool failureCut_ = false;
    std::string output_;
    std::string written_;
};

}  // namespace qorvel
