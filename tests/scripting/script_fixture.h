#pragma once
// A script machine over the chart of a cast, with scripts written to a
// temporary folder as GBK files.
#include <deque>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "chart/cast_fixture.h"
#include "platform/encoding.h"
#include "scripting/lua_machine.h"
#include "scripting/script_host.h"

namespace qorvel {

// Answers input boxes from a queue and stops after a number of polls.
class TestScriptHost : public ScriptHost {
public:
    std::deque<std::optional<std::string>> inputs;  // nullopt cancels
    std::vector<std::string> prompts;
    int polls = 0;
    int stopAfterPolls = -1;  // -1: never

    bool Input(const std::string& caption, const std::string& prompt, std::string& value) override {
        prompts.push_back(caption + "|" + prompt);
        if (inputs.empty() || !inputs.front()) {
            if (!inputs.empty()) inputs.pop_front();
            return false;
        }
        value = *inputs.front();
        inputs.pop_front();
        return true;
    }
    void Poll() override { ++polls; }
    bool StopRequested() const override { return stopAfterPolls >= 0 && polls >= stopAfterPolls; }
};

class ScriptFixture : public CastFixture {
protected:
    // Casts a chart and copies it into the machine as a run does.
    void CastInto(const TMlInfo& birth) {
        ASSERT_TRUE(Cast(birth));
        TMlInfo info;
        ChartResults results;
        LuckYearTable luck;
        TShortDate calc, lunar;
        engine->GetRecordBlocks(&info, &results, &luck, &calc, &lunar);
        ChartSettings settings;
        std::vector<std::string> stars;
        engine->GetSettingsAndStarTexts(settings, stars);
        machine.SetChartData(info, results, luck, calc, lunar);
        machine.SetChartTexts(settings, stars);
    }

    // Writes a UTF-8 source as a GBK script file.
    std::string WriteScript(const std::string& name, const std::string& utf8Source) {
        const std::string path = scripts_.path() + name;
        std::ofstream(path, std::ios::binary) << Utf8ToGbk(utf8Source);
        return path;
    }

    // Runs a source; the UTF-8 output without the header line.
    std::string Run(const std::string& utf8Source, bool* ok = nullptr) {
        const bool result = machine.RunScriptFile(WriteScript("t.lua", utf8Source));
        if (ok) *ok = result;
        const std::string out = GbkToUtf8(machine.GetOutput());
        const size_t eol = out.find("\r\n");
        return eol == std::string::npos ? out : out.substr(eol + 2);
    }

    TestScriptHost host;
    MLuaMachine machine{&host, &clock};

private:
    TempDir scripts_;
};

}  // namespace qorvel
