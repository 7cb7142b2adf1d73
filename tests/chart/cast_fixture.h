#pragma once
// A chart engine over an in-memory pane, in a program folder of its own whose
// dat/pan.ini the test writes, with the clock fixed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "chart/vorn_ex.h"
#include "chartdata/chart_details.h"
#include "common/temp_dir.h"
#include "judgement/closing_block.h"
#include "platform/clock.h"
#include "platform/encoding.h"
#include "platform/memory_rich_text.h"
#include "platform/program_folder.h"

namespace qorvel {

class CastFixture : public ::testing::Test {
protected:
    CastFixture() {
        std::filesystem::create_directories(home_.path() + "dat");
        ::setenv("QORVEL_HOME", home_.path().c_str(), 1);
        qorvel::ResetProgramFolder();
        engine = std::make_unique<CVornEx>(&pane, nullptr);
        engine->SetClock(clock);
    }
    ~CastFixture() override {
        engine.reset();
        ::unsetenv("QORVEL_HOME");
        qorvel::ResetProgramFolder();
    }

    // Writes dat/pan.ini with the given lines of section "set".
    void Settings(const std::string& lines) {
        std::ofstream out(home_.path() + "dat/pan.ini", std::ios::binary);
        out << qorvel::Utf8ToGbk("[set]\r\n" + lines);
    }

    static TMlInfo Birth(int y, int m, int d, int h, int mi, bool male = true) {
        TMlInfo info;
        info.Name = "张三";
        info.Date = {static_cast<int16_t>(y), static_cast<int16_t>(m), static_cast<int16_t>(d), static_cast<int16_t>(h),
                     static_cast<int16_t>(mi)};
        info.IsMale = male ? 1 : 0;
        info.Longitude = 116.4f;
        info.Latitude = 39.9f;
        info.Place = "北京";
        return info;
    }

    bool Cast(const TMlInfo& info) {
        engine->FreshInput = 1;
        return engine->CastChart(&info);
    }

    // The header's last text line (the palace line), which the reading follows.
    std::string PalaceLine() const {
        for (int i = 0; i < pane.LineCount(); ++i)
            if (pane.Line(i).rfind("※胎元：", 0) == 0) return pane.Line(i);
        return {};
    }

    // The first line after the header: the palace line and the empty line after it.
    int DetailsStartLine() const {
        for (int i = 0; i < pane.LineCount(); ++i)
            if (pane.Line(i).rfind("※胎元：", 0) == 0) return i + 2;
        return -1;
    }

    // The first line of the reading: after the chart details when their block
    // was written (it ends with the spirit-star tip and an empty line), else
    // right after the header.
    int ReadingStartLine() const {
        const int start = DetailsStartLine();
        const std::string tip = qorvel::SpiritStarsTip();
        const std::string tipLine = tip.substr(0, tip.size() - 2);  // without its CR LF
        for (int i = start; i >= 0 && i < pane.LineCount(); ++i)
            if (pane.Line(i) == tipLine) return i + 2;
        return start;
    }

    std::string Dump() const { return qorvel::DumpRichDocument(pane.Doc()); }

    // pan.ini lines with only the given section position switched on.
    static std::string OnlyPosition(int position) {
        std::string flags(28, '0');
        flags[static_cast<size_t>(position)] = '1';
        return "jp1=" + flags.substr(0, 8) + "\r\njp2=" + flags.substr(8, 9) + "\r\njp3=" + flags.substr(17) +
               "\r\nendinfo=0\r\n";
    }

    // The dump of the lines after the header, up to the legend.
    std::vector<std::string> SectionDump() const {
        std::vector<std::string> all, out;
        std::istringstream in(Dump());
        for (std::string line; std::getline(in, line);) all.push_back(line);
        size_t start = 0;
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].find("|※胎元：") != std::string::npos) start = i + 2;
        const std::string legend(judgement::kMarkLegend.substr(0, judgement::kMarkLegend.size() - 2));
        for (size_t i = start; i < all.size() && all[i].find(legend) == std::string::npos; ++i) out.push_back(all[i]);
        return out;
    }


    // The entries of Dump() for lines first .. last - 1 (last -1: to the end).
    std::vector<std::string> DumpLines(int first, int last = -1) const {
        std::vector<std::string> out;
        std::istringstream in(Dump());
        for (std::string entry; std::getline(in, entry);) {
            const int line = std::atoi(entry.c_str());
            if (line >= first && (last < 0 || line < last)) out.push_back(entry);
        }
        return out;
    }

    // A dump entry without its leading line number.
    static std::string WithoutLineNumber(const std::string& entry) { return entry.substr(entry.find('|') + 1); }

    qorvel::MemoryRichText pane;
    qorvel::FixedClock clock{qorvel::ClockTime{2026, 12, 12, 12, 0, 0}};
    std::unique_ptr<CVornEx> engine;

private:
    TempDir home_;
};

}  // namespace qorvel
