// The runner process through its client, as the main window uses it.
#include <signal.h>

#include <chrono>

#include "platform/random.h"
#include "scripting/script_chart_wire.h"
#include "scripting/script_fixture.h"
#include "scripting/script_runner.h"

namespace qorvel {
namespace {

class ScriptRunnerTest : public ScriptFixture {
protected:
    // Runs a source in the runner; the UTF-8 output without the header line.
    std::string RunInRunner(const std::string& utf8Source, bool* ok = nullptr) {
        const bool result = runner.RunScriptFile(WriteScript("r.lua", utf8Source));
        if (ok) *ok = result;
        const std::string out = GbkToUtf8(runner.GetOutput());
        const size_t eol = out.find("\r\n");
        return eol == std::string::npos ? out : out.substr(eol + 2);
    }

    MScriptRunner runner{QORVEL_SCRIPT_RUNNER, &host};
};

TEST_F(ScriptRunnerTest, RunsOnTheChartKeepsGlobalsAndAsksForInput) {
    CastInto(Birth(1990, 7, 15, 10, 30));
    runner.SetChartData(machine.Data().birthInfo, machine.Data().results, machine.Data().luckTable,
                        machine.Data().calcDate, machine.Data().lunarDate);
    runner.SetChartTexts(machine.Data().settings, machine.Data().starTexts);
    // The same script in the machine and in the runner gives the same text.
    const std::string chart = "输出(姓名() .. 年干() .. 月支() .. 日元旺衰() .. 出生年() .. 年神煞())";
    bool ok = false;
    EXPECT_EQ(RunInRunner(chart, &ok), Run(chart));
    EXPECT_TRUE(ok);
    EXPECT_EQ(GbkToUtf8(runner.GetOutput()).rfind("***----------------------r.lua------------------***\r\n", 0), 0u);

    EXPECT_EQ(RunInRunner("kept = 5"), "");
    EXPECT_EQ(RunInRunner("输出数字(kept)"), "5 ");
    host.inputs = {std::string("好"), std::nullopt};
    EXPECT_EQ(RunInRunner("连接输出(输入('名字') .. '|' .. 输入('再来'))"), "好|");
    ASSERT_EQ(host.prompts.size(), 2u);
    EXPECT_EQ(host.prompts[0], "Qorvel周易软件|名字             ");

    // A failure: the header and the message; ResetState ends the runner at
    // once (its state is never closed in place), and the next run starts a
    // fresh one without the globals.
    EXPECT_EQ(RunInRunner("输出('半截') 没有()", &ok).rfind("错误信息：", 0), 0u);
    EXPECT_FALSE(ok);
    EXPECT_EQ(runner.RunnerStarts(), 1);
    runner.ResetState();
    EXPECT_EQ(runner.RunnerId(), -1);
    EXPECT_EQ(RunInRunner("输出(tostring(kept))"), "nil\r\n");
    EXPECT_EQ(runner.RunnerStarts(), 2);
}

TEST_F(ScriptRunnerTest, LongOutputArrivesWholeAndRandomNumbersGoOn) {
    bool ok = false;
    const std::string out = RunInRunner("for i = 1, 100000 do 连接输出('甲' .. i % 10) end", &ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(out.size(), 100000u * 4);
    EXPECT_EQ(out.substr(0, 12), "甲1甲2甲3");
    // Two runs draw on from one generator: the second run does not repeat the first.
    const std::string first = RunInRunner("for i = 1, 5 do 输出数字(随机数()) end");
    const std::string second = RunInRunner("for i = 1, 5 do 输出数字(随机数()) end");
    EXPECT_NE(first, second);
}

TEST_F(ScriptRunnerTest, TwoRunnersStartedTogetherDrawDifferentNumbers) {
    MScriptRunner other{QORVEL_SCRIPT_RUNNER, &host};
    const std::string script =
        WriteScript("r.lua", "for i = 1, 3 do 输出数字(随机数()) end 输出(math.random(1000000))");
    ASSERT_TRUE(runner.RunScriptFile(script));
    ASSERT_TRUE(other.RunScriptFile(script));
    EXPECT_NE(runner.GetOutput(), other.GetOutput());
}

TEST(ScriptText, LinesAndPrefixesKeepLineBreaksWhole) {
    struct Case {
        std::string text;
        size_t maxBytes, maxLines;
        size_t lines, prefix;
    };
    const std::string gbk = Utf8ToGbk("甲乙");
    const Case cases[]{
        {"a\r\nb\nc\rd", 100, 100, 3, 8},
        {"a\r\nb\nc\rd", 100, 1, 3, 4},  // cut before the second break
        {"a\r\nb\nc\rd", 100, 0, 3, 1},  // cut before the CR of a CR LF
        {"a\r\nb", 2, 100, 1, 1},        // a byte cut between CR and LF keeps neither
        {gbk + "\r", 3, 100, 1, 2},      // never inside a character
        {"x\r", 100, 0, 1, 1},           // a lone CR at the end is a break
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScriptTextLines(c.text), c.lines) << c.text;
        EXPECT_EQ(ScriptTextPrefix(c.text, c.maxBytes, c.maxLines), c.prefix) << c.text;
    }
}

TEST_F(ScriptRunnerTest, OutputAndFailureTextsKeepToTheCapInLines) {
    // A million short lines: the output stops at the cap in lines, as at the cap in bytes.
    bool ok = false;
    ok = runner.RunScriptFile(WriteScript("r.lua", "for i = 1, 1e6 do 输出('x') end"));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(runner.OutputCut());
    EXPECT_EQ(ScriptTextLines(runner.GetOutput()), kScriptOutputLines);
    // A failure text of a million lines is cut to the caps and says so; what the script wrote before it is kept
    // apart, after the header.
    ok = runner.RunScriptFile(WriteScript("e.lua", "输出('前') error(string.rep('错\\n', 1e6))"));
    EXPECT_FALSE(ok);
    EXPECT_FALSE(runner.Interrupted());
    EXPECT_TRUE(runner.FailureCut());
    EXPECT_EQ(ScriptTextLines(runner.GetOutput()), kScriptOutputLines);
    EXPECT_EQ(GbkToUtf8(runner.GetOutput())
                  .rfind("***----------------------e.lua------------------***\r\n错误信息：e.lua:1: 错\n错\n", 0),
              0u);
    EXPECT_EQ(GbkToUtf8(runner.Written()), "***----------------------e.lua------------------***\r\n前\r\n");
    runner.ResetState();
    ok = runner.RunScriptFile(WriteScript("s.lua", "error('短')"));
    EXPECT_FALSE(runner.FailureCut());
    EXPECT_EQ(GbkToUtf8(runner.Written()), "***----------------------s.lua------------------***\r\n");
}

TEST_F(ScriptRunnerTest, AStopEndsEveryFreezeAndAKilledRunnerIsReplaced) {
    struct Case {
        const char* source;
        bool killed;  // the hook cannot reach it: the runner is ended
    };
    const Case cases[]{
        {"while true do end", false},
        {"while true do pcall(function() while true do end end) end", false},
        {"string.find(string.rep('a', 3000), string.rep('.-', 12) .. 'b')", true},
        {"while true do xpcall(function() while true do end end, function() while true do end end) end", true},
    };
    for (const Case& c : cases) {
        RunInRunner("kept = 1");
        const int starts = runner.RunnerStarts();
        host.polls = 0;
        host.stopAfterPolls = 5;
        const auto begin = std::chrono::steady_clock::now();
        bool ok = true;
        RunInRunner(c.source, &ok);
        const auto took = std::chrono::steady_clock::now() - begin;
        host.stopAfterPolls = -1;
        EXPECT_FALSE(ok) << c.source;
        EXPECT_TRUE(runner.Interrupted()) << c.source;
        EXPECT_LT(took, std::chrono::seconds(5)) << c.source;
        // A stop through the hook keeps the runner and its globals; a killed runner takes them along.
        EXPECT_EQ(RunInRunner("输出(tostring(kept))"), c.killed ? "nil\r\n" : "1\r\n") << c.source;
        EXPECT_EQ(runner.RunnerStarts(), starts + (c.killed ? 1 : 0)) << c.source;
    }
}

// Kills the runner at the third poll of a run.
class KillingHost final : public TestScriptHost {
public:
    void Poll() override {
        TestScriptHost::Poll();
        if (polls == 3 && runner && runner->RunnerId() > 0) ::kill(runner->RunnerId(), SIGKILL);
    }
    const MScriptRunner* runner = nullptr;
};

TEST_F(ScriptRunnerTest, ARunnerThatDiesOrCannotStartIsAFailureWithAMessage) {
    KillingHost killer;
    MScriptRunner dying(QORVEL_SCRIPT_RUNNER, &killer);
    killer.runner = &dying;
    bool ok = true;
    ok = dying.RunScriptFile(WriteScript("a.lua", "kept = 1 while true do end"));
    EXPECT_FALSE(ok);
    EXPECT_FALSE(dying.Interrupted());
    EXPECT_EQ(
        GbkToUtf8(dying.GetOutput()),
        "***----------------------a.lua------------------***\r\n错误信息：脚本运行程序意外退出了，脚本没有运行完。");
    // The next run starts a fresh runner.
    killer.runner = nullptr;
    EXPECT_TRUE(dying.RunScriptFile(WriteScript("b.lua", "输出(tostring(kept))")));
    EXPECT_EQ(GbkToUtf8(dying.GetOutput()), "***----------------------b.lua------------------***\r\nnil\r\n");
    EXPECT_EQ(dying.RunnerStarts(), 2);

    MScriptRunner missing("/nonexistent/qorvel-script-runner", &host);
    EXPECT_FALSE(missing.RunScriptFile(WriteScript("c.lua", "")));
    EXPECT_NE(GbkToUtf8(missing.GetOutput()).find("错误信息：无法启动脚本运行程序（/nonexistent/qorvel-script-runner"),
              std::string::npos)
        << GbkToUtf8(missing.GetOutput());
}

TEST(ScriptChartWire, CarriesEveryFieldButTheOutput) {
    ScriptChartData data;
    data.birthInfo.Name = "张三";
    data.birthInfo.Place = "北京";
    data.birthInfo.IsMale = 1;
    data.birthInfo.Longitude = 116.4f;
    data.results.Pillars = {7, 15, 1, 3};
    data.results.PillarYear = 1990;
    data.luckTable.AnnualScores[3] = 9;
    data.calcDate = {1990, 7, 15, 10, 30};
    data.settings.yangren = 1;
    data.settings.cPanelFont = "黑体";
    data.settings.SectionFlags[3] = '0';
    data.settings.bExplainBad = 0;
    data.starTexts = {"a", "b", "c", "d", "e"};
    data.output = "not sent";
    const std::string bytes = EncodeScriptChart(data);
    ScriptChartData back;
    back.output = "kept";
    ASSERT_TRUE(DecodeScriptChart(bytes, back));
    EXPECT_EQ(back.birthInfo, data.birthInfo);
    EXPECT_EQ(back.settings, data.settings);
    EXPECT_EQ(back.starTexts, data.starTexts);
    EXPECT_EQ(back.results.Pillars, data.results.Pillars);
    EXPECT_EQ(back.luckTable.AnnualScores, data.luckTable.AnnualScores);
    EXPECT_EQ(back.output, "kept");
    // Cut or lengthened bytes are refused and change nothing.
    EXPECT_FALSE(DecodeScriptChart(bytes.substr(0, bytes.size() - 1), back));
    EXPECT_FALSE(DecodeScriptChart(bytes + "x", back));
    EXPECT_EQ(back.output, "kept");
}

}  // namespace
}  // namespace qorvel
