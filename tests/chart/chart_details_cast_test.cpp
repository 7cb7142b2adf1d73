// The chart details in a whole cast: the lifetime hexagram and the spirit-star
// block between the header and the reading, their switches, and what the
// engine keeps. The blocks of two charts are kept in data/details_<name>.txt
// (text and formats, one run a line) and their hexagram texts in
// data/hexagram_<name>.txt; QORVEL_UPDATE_GOLDEN=1 rewrites them.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "cast_fixture.h"
#include "chartdata/liu_yaomp.h"
#include "chartdata/spirit_stars.h"

namespace qorvel {

namespace {

struct DetailsCase {
    const char* name;
    const char* settings;
    TMlInfo birth;
};

TMlInfo Person(int y, int m, int d, int h, int mi, bool male) {
    TMlInfo info;
    info.Name = male ? "张三" : "李梅";
    info.Date = {static_cast<int16_t>(y), static_cast<int16_t>(m), static_cast<int16_t>(d), static_cast<int16_t>(h),
                 static_cast<int16_t>(mi)};
    info.IsMale = male ? 1 : 0;
    info.Longitude = 116.4f;
    info.Latitude = 39.9f;
    info.Place = "北京";
    return info;
}

const std::vector<DetailsCase>& Cases() {
    static const std::vector<DetailsCase> cases = {
        // 己卯 丙子 戊午 戊午, the man of the cast tests.
        {"male_2000", "", Person(2000, 1, 1, 12, 0, true)},
        // 戊寅 甲子 戊戌 庚申: a 戊戌 day (魁罡, 十恶大败), 天上三奇 in month, day
        // and hour, a 子 month before the winter solstice; the hexagram from
        // the year branch.
        {"wuxu_day", "selgua=1\r\n", Person(1998, 12, 17, 16, 0, false)},
    };
    return cases;
}

bool Updating() {
    const char* update = std::getenv("QORVEL_UPDATE_GOLDEN");
    return update != nullptr && *update == '1';
}

std::vector<std::string> FileLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class ChartDetailsGoldenTest : public CastFixture, public ::testing::WithParamInterface<DetailsCase> {};

TEST_P(ChartDetailsGoldenTest, BlockAndHexagramMatchTheGoldenFiles) {
    const DetailsCase& c = GetParam();
    Settings(c.settings);
    ASSERT_TRUE(Cast(c.birth)) << engine->ErrorText;

    // The pane's lines from the end of the header to the reading.
    const std::vector<std::string> block = DumpLines(DetailsStartLine(), ReadingStartLine());
    const std::string blockPath = std::string(QORVEL_TEST_DATA) + "/details_" + c.name + ".txt";
    // The hexagram text as the hexagram object writes it.
    CLiuYaomp gua(engine->Results.Pillars);
    const std::string hexagram =
        gua.LifetimeHexagramText(engine->Results.Pillars[0], engine->LunarDate, engine->Settings.selgua);
    const std::string hexagramPath = std::string(QORVEL_TEST_DATA) + "/hexagram_" + c.name + ".txt";
    if (Updating()) {
        std::ofstream out(blockPath, std::ios::binary);
        for (const std::string& line : block) out << line << '\n';
        std::ofstream(hexagramPath, std::ios::binary) << hexagram;
    }

    const std::vector<std::string> want = FileLines(blockPath);
    ASSERT_FALSE(want.empty()) << "missing " << blockPath;
    for (size_t i = 0; i < want.size() && i < block.size(); ++i) EXPECT_EQ(block[i], want[i]) << c.name << " " << i;
    EXPECT_EQ(block.size(), want.size()) << c.name;

    std::ifstream in(hexagramPath, std::ios::binary);
    ASSERT_TRUE(in) << "missing " << hexagramPath;
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(hexagram, expected.str()) << c.name;
    // The pane holds the text under its heading, line for line.
    const std::vector<std::string> hexagramLines = SplitTextLines(hexagram);
    const int first = DetailsStartLine() + 1;
    for (size_t i = 0; i < hexagramLines.size(); ++i)
        EXPECT_EQ(pane.Line(first + static_cast<int>(i)), hexagramLines[i]) << c.name << " " << i;
}

INSTANTIATE_TEST_SUITE_P(Charts, ChartDetailsGoldenTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<DetailsCase>& info) {
                             return std::string(info.param.name);
                         });

class ChartDetailsCastTest : public CastFixture {
protected:
    // The pane's entries from the end of the header to the end, without their
    // line numbers.
    std::vector<std::string> AfterHeader() const {
        std::vector<std::string> out;
        for (const std::string& entry : DumpLines(DetailsStartLine())) out.push_back(WithoutLineNumber(entry));
        return out;
    }

    bool PaneHasLineStarting(const std::string& start) const {
        for (int i = 0; i < pane.LineCount(); ++i)
            if (pane.Line(i).rfind(start, 0) == 0) return true;
        return false;
    }
};

TEST_F(ChartDetailsCastTest, TheWuxuDayAndTheStarsTheEngineKeeps) {
    Settings("");
    ASSERT_TRUE(Cast(Person(1998, 12, 17, 16, 0, false)));
    ASSERT_EQ(engine->Results.Pillars[2], 35);  // 戊戌
    const std::string& day = engine->StarTexts[2];
    EXPECT_EQ(day.substr(day.size() - std::string("魁罡 十恶大败 ").size()), "魁罡 十恶大败 ");
    EXPECT_EQ(engine->Results.StarFlags[2][SpiritStar::KuiGang], 1);
    EXPECT_EQ(engine->Results.StarFlags[2][SpiritStar::ShiEDaBai], 1);
    EXPECT_EQ(engine->Wonders, ThreeWonders::Heaven);
    EXPECT_EQ(engine->Results.StarSign, 8);  // 人马: before the winter solstice
    const std::array<std::array<uint8_t, kSpiritStarCount>, 4> wuxuFlags = engine->Results.StarFlags;

    // A later cast keeps nothing of these stars.
    ASSERT_TRUE(Cast(Person(2000, 1, 1, 12, 0, true)));
    EXPECT_EQ(engine->Results.StarSign, 9);  // 摩羯: after it
    EXPECT_EQ(engine->Wonders, ThreeWonders::None);
    EXPECT_NE(engine->Results.StarFlags, wuxuFlags);
    CastFixture::Settings("");
    CVornEx fresh(nullptr, nullptr);
    fresh.SetClock(clock);
    fresh.FreshInput = 1;
    const TMlInfo birth = Person(2000, 1, 1, 12, 0, true);
    ASSERT_TRUE(fresh.CastChart(&birth));
    EXPECT_EQ(engine->Results.StarFlags, fresh.Results.StarFlags);
    EXPECT_EQ(engine->StarTexts, fresh.StarTexts);
    // The engine's services over the same rules.
    EXPECT_EQ(engine->ChartHexagramTest(),
              ChartHexagramTest(engine->Results.Pillars, engine->CalcDate.Year, engine->Input.IsMale != 0));
    std::array<uint8_t, kSpiritStarCount> flags{}, roles{};
    engine->PillarStarFlags(engine->Results.Pillars[2], flags, roles);
    EXPECT_EQ(flags[SpiritStar::KongWang], 0);  // a pillar never stands in its own voids
    EXPECT_EQ(engine->ElementRoleOf(engine->Results.Pillars[2], 0),
              stars::ElementRoleOf(engine->Results.RoleElements, engine->Results.Pillars[2], 0));
}

TEST_F(ChartDetailsCastTest, SwitchZeroOffDropsTheHexagramOnly) {
    Settings("");
    ASSERT_TRUE(Cast(Person(2000, 1, 1, 12, 0, true)));
    const std::vector<std::string> all = AfterHeader();
    ASSERT_TRUE(PaneHasLineStarting("终身卦：(用年干起)"));
    const auto stars = std::find_if(all.begin(), all.end(),
                                    [](const std::string& e) { return e.find("|吉神凶煞：") != std::string::npos; });
    ASSERT_NE(stars, all.end());

    Settings("jp1=01111111\r\n");
    ASSERT_TRUE(Cast(Person(2000, 1, 1, 12, 0, true)));
    EXPECT_FALSE(PaneHasLineStarting("终身卦"));
    EXPECT_FALSE(PaneHasLineStarting("干支："));
    EXPECT_EQ(AfterHeader(), std::vector<std::string>(stars, all.end()));
}

TEST_F(ChartDetailsCastTest, SwitchOneOffWritesNoStarsButFillsThemTheSame) {
    Settings("");
    ASSERT_TRUE(Cast(Person(2000, 1, 1, 12, 0, true)));
    const std::array<std::string, 5> texts = engine->StarTexts;
    const auto flags = engine->Results.StarFlags;
    const uint8_t sign = engine->Results.StarSign;
    ASSERT_TRUE(PaneHasLineStarting("  年柱 "));
    engine->WriteChartDetails();  // again, to read the text it composes
    const std::string withTip = engine->WorkText;

    Settings("jp1=10111111\r\n");
    ASSERT_TRUE(Cast(Person(2000, 1, 1, 12, 0, true)));
    EXPECT_TRUE(PaneHasLineStarting("终身卦：(用年干起)"));
    for (const char* start : {"吉神凶煞", "  年柱 ", "  月柱 ", "  日柱 ", "  时柱 ", "星座：", "空亡：", "四大空亡："})
        EXPECT_FALSE(PaneHasLineStarting(start)) << start;
    EXPECT_EQ(engine->StarTexts, texts);
    EXPECT_EQ(engine->Results.StarFlags, flags);
    EXPECT_EQ(engine->Results.StarSign, sign);
    engine->WriteChartDetails();
    EXPECT_EQ(engine->WorkText + SpiritStarsTip(), withTip);
}

}  // namespace

}  // namespace qorvel
