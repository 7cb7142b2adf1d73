// The chart details block: the star lines, the chart's own marks, the signs
// and the texts they read.
#include "chartdata/chart_details.h"

#include <gtest/gtest.h>

#include <string>

#include "common/forces_fixture.h"
#include "platform/encoding.h"
#include "texts/string_ids.h"
#include "texts/string_table.h"

namespace qorvel {

namespace {

ChartDetails Compose(const char* y, const char* m, const char* d, const char* h, bool male = true) {
    ChartDetailsInput in;
    in.Pillars = {static_cast<int16_t>(P(y)), static_cast<int16_t>(P(m)), static_cast<int16_t>(P(d)),
                  static_cast<int16_t>(P(h))};
    in.IsMale = male;
    in.CalcDate = TShortDate{2000, 1, 1, 12, 0};
    return ComposeChartDetails(in);
}

bool HasLine(const ChartDetails& d, const std::string& line) { return d.Text.find(line + "\r\n") != std::string::npos; }

TEST(ChartDetails, DayPillarStarsCloseItsLine) {
    const ChartDetails d = Compose("戊寅", "甲子", "戊戌", "庚申");
    const std::string day = "魁罡 十恶大败 ";
    ASSERT_GE(d.StarTexts[2].size(), day.size());
    EXPECT_EQ(d.StarTexts[2].substr(d.StarTexts[2].size() - day.size()), day);
    EXPECT_TRUE(HasLine(d, "  日柱 " + d.StarTexts[2]));
    EXPECT_EQ(d.StarFlags[2][SpiritStar::KuiGang], 1);
    EXPECT_EQ(d.StarFlags[2][SpiritStar::ShiEDaBai], 1);
    // 孤鸾 closes the hour line when the hour pillar carries it.
    const ChartDetails h = Compose("戊寅", "甲子", "戊戌", "丙午");
    EXPECT_EQ(h.StarTexts[3].substr(h.StarTexts[3].size() - std::string("孤鸾 ").size()), "孤鸾 ");
    EXPECT_EQ(h.StarFlags[3][SpiritStar::GuLuan], 1);
}

TEST(ChartDetails, MarksOfTheWholeChart) {
    struct Case {
        const char* what;
        const char* pillars[4];
        const char* line;  // the block's mark line, or "" for none
        const char* marks;
        ThreeWonders wonders;
    };
    const Case cases[] = {
        // 戊 day: 羊刃 午, its opposite 子.
        {"arrow and blade",
         {"丙午", "甲子", "戊戌", "壬戌"},
         "  ☆命带箭刃双全。",
         "☆命带箭刃双全 ",
         ThreeWonders::None},
        {"blade without arrow", {"丙午", "甲寅", "戊戌", "壬戌"}, "", "", ThreeWonders::None},
        {"blade twice, no arrow", {"丙午", "甲午", "戊戌", "壬戌"}, "", "", ThreeWonders::None},
        {"blade twice and the arrow",
         {"丙午", "戊午", "戊子", "庚申"},
         "  ☆命带箭刃双全。",
         "☆命带箭刃双全 ",
         ThreeWonders::None},
        {"天上 in month, day, hour",
         {"戊寅", "甲子", "戊戌", "庚申"},
         "  ☆命带天上三奇",
         "☆命带天上三奇 ",
         ThreeWonders::Heaven},
        {"地下 in year, month, day",
         {"乙丑", "丙戌", "丁卯", "庚子"},
         "  ☆命带地下三奇",
         "☆命带地下三奇 ",
         ThreeWonders::Earth},
        {"人中 in month, day, hour",
         {"甲子", "壬申", "癸酉", "辛酉"},
         "  ☆命带人中三奇",
         "☆命带人中三奇 ",
         ThreeWonders::Man},
        {"三奇 out of order", {"庚午", "戊寅", "甲戌", "甲子"}, "", "", ThreeWonders::None},
        // 亥卯未 month: a 甲 or 乙, a 丁 and a 壬.
        {"德秀", {"甲子", "丁卯", "壬寅", "庚子"}, "  ☆德秀 ", "☆德秀 ", ThreeWonders::None},
        {"拱禄 癸亥 day, 癸丑 hour", {"甲子", "丙寅", "癸亥", "癸丑"}, "  ☆拱禄 ", "☆拱禄 ", ThreeWonders::None},
        {"拱禄 戊辰 day, 戊午 hour", {"甲寅", "丙寅", "戊辰", "戊午"}, "  ☆拱禄 ", "☆拱禄 ", ThreeWonders::None},
        {"德秀 and 拱禄 share a line",
         {"壬子", "乙卯", "丁巳", "丁未"},
         "  ☆德秀 拱禄 ",
         "☆德秀 ☆拱禄 ",
         ThreeWonders::None},
    };
    for (const Case& c : cases) {
        const ChartDetails d = Compose(c.pillars[0], c.pillars[1], c.pillars[2], c.pillars[3]);
        EXPECT_EQ(d.StarTexts[4], c.marks) << c.what;
        EXPECT_EQ(d.Wonders, c.wonders) << c.what;
        if (*c.line) {
            EXPECT_TRUE(HasLine(d, c.line)) << c.what << "\n" << d.Text;
        }
        if (d.StarTexts[4].empty()) {
            EXPECT_EQ(d.Text.find("☆"), std::string::npos) << c.what;
        }
        for (const auto& flags : d.StarFlags) EXPECT_EQ(flags[SpiritStar::SanQi], 0) << c.what;
        const bool deXiu = d.StarTexts[4].find("德秀") != std::string::npos;
        const bool gongLu = d.StarTexts[4].find("拱禄") != std::string::npos;
        EXPECT_EQ(d.StarFlags[0][SpiritStar::DeXiu], deXiu ? 1 : 0) << c.what;
        EXPECT_EQ(d.StarFlags[2][SpiritStar::GongLu], gongLu ? 1 : 0) << c.what;
        EXPECT_EQ(d.StarFlags[3][SpiritStar::GongLu], gongLu ? 1 : 0) << c.what;
    }
}

TEST(ChartDetails, SignsAndVoids) {
    EXPECT_EQ(SunSignName(SunSignOf(1, false)), "人马");  // 子 month before the winter solstice
    EXPECT_EQ(SunSignName(SunSignOf(1, true)), "摩羯");
    EXPECT_EQ(SunSignName(SunSignOf(0, false)), "天蝎");  // 亥
    EXPECT_EQ(SunSignName(SunSignOf(3, false)), "宝瓶");  // 寅 before 雨水
    EXPECT_EQ(SunSignName(SunSignOf(11, true)), "天蝎");  // 戌 after 霜降

    struct Gua {
        int year;
        bool male;
        int palace;
    };
    const Gua guas[] = {
        {1995, true, 2},   // r = 5: g = 5 becomes 坤
        {1999, false, 8},  // r = 0: g = 5 becomes 艮
        {1999, true, 1},   // r = 0: 坎
        {1995, false, 1},  // r = 5: (5 + 5) mod 9 = 1, 坎
        {-100, true, 3},   // r = 9916 mod 9 = 7: (19 − 7) mod 9 = 3, 震
    };
    for (const Gua& g : guas) EXPECT_EQ(LifeGuaOf(g.year, g.male), g.palace) << g.year << " " << g.male;

    // 2000-01-01: Julian day 2451545, (2451545 + 12) mod 28 = 17, 胃.
    EXPECT_EQ(LunarMansionOf(2000, 1, 1), 17);
    EXPECT_EQ(LunarMansionName(17), "胃");
    EXPECT_EQ(LunarMansionName(0), "轸");
    EXPECT_EQ(LunarMansionOf(2000, 1, 29), 17);  // 28 days later

    // A 癸亥 day is of the 甲寅 decade: 子 丑 and 金.
    const ChartDetails d = Compose("甲子", "丙寅", "癸亥", "甲子");
    EXPECT_TRUE(HasLine(d, "空亡：年-戌亥　月-戌亥　日-子丑　时-戌亥　")) << d.Text;
    EXPECT_TRUE(HasLine(d, "四大空亡：(金)")) << d.Text;
    EXPECT_TRUE(HasLine(Compose("甲子", "丙寅", "甲子", "甲子"), "四大空亡：(水)"));
    EXPECT_TRUE(HasLine(Compose("甲子", "丙寅", "甲戌", "甲子"), "四大空亡：(无)"));
    // The block ends with an empty line.
    EXPECT_EQ(d.Text.substr(d.Text.size() - 4), "\r\n\r\n");
}

// The texts the details and the hexagram read: text 900 the note under the
// block, 5501 the 28 lunar mansions of one character, 5503 the 64 hexagram
// names in fields of 8 GBK bytes.
TEST(ChartDetails, TheirTextsAreComplete) {
    EXPECT_FALSE(LoadStr(text_id::TipSpiritStars).empty());
    EXPECT_EQ(SpiritStarsTip(), "※" + LoadStr(text_id::TipSpiritStars) + "※\r\n");

    const std::u32string mansions = Utf8ToU32(LoadStr(text_id::LunarMansionNames));
    ASSERT_EQ(mansions.size(), 28u);
    for (char32_t c : mansions) EXPECT_EQ(GbkWidth(U32ToUtf8(std::u32string(1, c))), 2);

    const std::string names = LoadStr(text_id::HexagramNames);
    EXPECT_TRUE(HasGbkForm(names));
    const std::string gbk = Utf8ToGbk(names);
    ASSERT_EQ(gbk.size(), 64u * 8u);
    for (size_t i = 0; i < 64; ++i) {
        const std::string field = GbkToUtf8(gbk.substr(8 * i, 8));
        const std::string name = field.substr(0, field.find(' '));
        const int width = GbkWidth(name);
        EXPECT_TRUE(width >= 6 && width <= 8) << i << " " << field;
        EXPECT_EQ(field, PadGbk(name, 8)) << i;
    }
}

}  // namespace

}  // namespace qorvel
