// The board's model: its height in rows, the colours of the styles, the texts
// of its lines and the cut place name, the luck and grid pillars, the void
// pair and the click items' state.
#include "pictures/board_model.h"

#include <gtest/gtest.h>

#include <functional>

#include "chartdata/chart_tables.h"

namespace qorvel {

namespace {

int P(std::string_view name) {
    for (size_t i = 0; i < kPillarNames.size(); ++i)
        if (kPillarNames[i] == name) return int(i);
    ADD_FAILURE() << "no pillar " << name;
    return 0;
}

// A man of 甲子 己巳 丙寅 甲午, day stem 丙 (fire).
BoardFacts Facts() {
    BoardFacts f;
    f.Pillars = {int16_t(P("甲子")), int16_t(P("己巳")), int16_t(P("丙寅")), int16_t(P("甲午"))};
    f.CalcDate = {1984, 6, 1, 12, 0};
    f.StandardDate = {1984, 6, 1, 11, 35};
    f.Weekday = 5;
    f.LunarDate = {1984, 5, 2, 12, 0};
    f.LunarMonthDays = 29;
    f.Name = "张三";
    f.Place = "北京";
    f.Longitude = 116.4;
    f.LuckStartAge = 2;
    f.BirthPillarYear = 1984;
    f.ChangeDate = {1985, 11, 11};
    f.PrevJie = {1984, 5, 5, 15, 51};
    f.NextJie = {1984, 6, 5, 20, 9};
    f.FetalOrigin = P("庚申");
    f.LifePalace = P("庚午");
    f.BodyPalace = P("丙子");
    return f;
}

TEST(BoardModel, RowsFollowTheSwitchesAndTheYearsBeforeTheLuck) {
    struct Case {
        int switches;  // how many of the five row switches are on
        bool before;
        int startAge;
        int rows;
    };
    const Case cases[] = {
        {5, true, 2, 59},  {5, true, 1, 54},  {0, false, 5, 47}, {0, true, 1, 47},
        {1, false, 5, 50}, {0, true, 12, 52}, {3, true, 3, 57},
    };
    for (const Case& c : cases) {
        BoardFacts f = Facts();
        bool* switches[] = {&f.ZhuMoreZhi, &f.ZhuMoreDi, &f.ZhuMoreKong, &f.YunMoreZhi, &f.YunMoreYin};
        for (int i = 0; i < c.switches; ++i) *switches[i] = true;
        f.YunBefore = c.before;
        f.LuckStartAge = c.startAge;
        EXPECT_EQ(board::BoardRowCount(f), c.rows) << c.switches << " " << c.before << " " << c.startAge;
    }
}

TEST(BoardModel, ItemColoursOfEveryStyle) {
    BoardFacts f = Facts();            // day stem 丙: fire
    f.RoleElements = {1, 3, 0, 0, 0};  // useful wood, favourable earth, then water; fire and metal in no role
    // Stems 癸 甲 丙 戊 庚 (water, wood, fire, earth, metal) and branches 亥 子 丑.
    const int stems[] = {0, 1, 3, 5, 7};
    struct Case {
        int style;
        std::array<uint32_t, 5> stems;
        std::array<uint32_t, 3> branches;
    };
    const Case cases[] = {
        {0, {0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000}, {0xFF0000, 0xFF0000, 0xFF0000}},
        {1, {0x000000, 0x008000, 0xFF0000, 0xFFC000, 0xC0C0C0}, {0x000000, 0x000000, 0xFFC000}},
        // Against fire: water 官杀, wood 印枭, fire 比劫, earth 食伤, metal 财星.
        {2, {0xFC3204, 0x369605, 0x0B399B, 0x710148, 0xFFC000}, {0xFC3204, 0xFC3204, 0x710148}},
        // Water is the third role (the first match), fire and metal fall back to role 0.
        {3, {0x0000FF, 0xFF0000, 0xFF0000, 0x800000, 0xFF0000}, {0x0000FF, 0x0000FF, 0x800000}},
        // By index parity: 癸 0 yin, 甲 1 yang, 丙 3, 戊 5, 庚 7 yang; 亥 0 yin, 子 1 yang, 丑 2 yin.
        {4, {0xB0B0B0, 0x0000A0, 0x0000A0, 0x0000A0, 0x0000A0}, {0xB0B0B0, 0x0000A0, 0xB0B0B0}},
        // Wood feeds and fire helps fire; the others drain or control it.
        {5, {0x000080, 0x008000, 0x008000, 0x000080, 0x000080}, {0x000080, 0x000080, 0x000080}},
    };
    for (const Case& c : cases) {
        const board::ItemColours got = board::BoardItemColours(f, c.style);
        for (size_t i = 0; i < 5; ++i) EXPECT_EQ(got.Stems[size_t(stems[i])], c.stems[i]) << c.style << " " << i;
        for (size_t b = 0; b < 3; ++b) EXPECT_EQ(got.Branches[b], c.branches[b]) << c.style << " " << b;
    }
}

TEST(BoardModel, LegendsOfTheStyles) {
    EXPECT_EQ(board::LegendOf(0), nullptr);
    EXPECT_EQ(board::LegendOf(6), nullptr);
    ASSERT_NE(board::LegendOf(3), nullptr);
    EXPECT_EQ(board::LegendOf(3)->Names[2], "忌神");
    EXPECT_EQ(board::LegendOf(3)->Colours[2], 0x0000FFu);
    EXPECT_DOUBLE_EQ(board::LegendOf(2)->K, 12.25);
    EXPECT_EQ(board::LegendOf(5)->Names[1], "克泄");
    EXPECT_EQ(board::LegendOf(5)->Colours[1], 0x000080u);
    EXPECT_DOUBLE_EQ(board::LegendOf(5)->Step, 3);
    EXPECT_EQ(board::LegendOf(4)->Count, 2);
}

TEST(BoardModel, ShortenTextCountsUtf16Units) {
    EXPECT_EQ(board::ShortenText("一二三四五六七八九十甲乙丙丁戊", 15), "一二三四五六七八九十甲乙丙丁戊");
    EXPECT_EQ(board::ShortenText("一二三四五六七八九十甲乙丙丁戊己", 15), "一二三四五六七八九十甲乙丙丁戊...");
    EXPECT_EQ(board::ShortenText("abc", 2), "ab...");
    // A character beyond the basic plane takes two units and is never split.
    EXPECT_EQ(board::ShortenText("甲\U00020000乙", 2), "甲...");
    EXPECT_EQ(board::ShortenText("甲\U00020000", 3), "甲\U00020000");
    EXPECT_EQ(board::ShortenText("", 15), "");
}

TEST(BoardModel, HeaderLines) {
    struct Case {
        const char* what;
        std::function<void(BoardFacts&)> change;
        std::string (*line)(const BoardFacts&);
        std::string want;
    };
    const Case cases[] = {
        {"date", [](BoardFacts&) {}, board::DateLine, "1984-6-1 12:0 星期五"},
        {"year 0",
         [](BoardFacts& f) {
             f.CalcDate = {0, 3, 5, 8, 7};
             f.Weekday = 3;
         },
         board::DateLine, "-1-3-5 8:7 星期三"},
        {"true solar", [](BoardFacts& f) { f.DateBase = 1; }, board::DateLine,
         "1984-6-1 12:0 星期五(真太阳时)(1984-6-1 11:35)"},
        {"local",
         [](BoardFacts& f) {
             f.DateBase = 2;
             f.StandardDate = {-5, 1, 2, 3, 4};
         },
         board::DateLine, "1984-6-1 12:0 星期五(地方时)(-6-1-2 3:4)"},
        {"lunar", [](BoardFacts&) {}, board::LunarLine, "一九八四年五月初二(小月)"},
        {"lunar leap",
         [](BoardFacts& f) {
             f.LunarDate = {1984, 10, 10};
             f.IsLeap = true;
             f.LunarMonthDays = 30;
         },
         board::LunarLine, "一九八四年闰十月初十(大月)"},
        {"lunar first",
         [](BoardFacts& f) {
             f.LunarDate = {1985, 1, 11};
         },
         board::LunarLine, "一九八五年正月十一(小月)"},
        {"lunar year 0",
         [](BoardFacts& f) {
             f.LunarDate = {0, 12, 30};
         },
         board::LunarLine, "前一年十二月三十(小月)"},
        {"name", [](BoardFacts& f) { f.CurrentAge = 43; }, board::NameLine, "命主：张三(43岁)，北京"},
        {"place 15", [](BoardFacts& f) { f.Place = "一二三四五六七八九十甲乙丙丁戊"; }, board::NameLine,
         "命主：张三，一二三四五六七八九十甲乙丙丁戊"},
        {"place 16", [](BoardFacts& f) { f.Place = "一二三四五六七八九十甲乙丙丁戊己"; }, board::NameLine,
         "命主：张三，一二三四五六七八九十甲乙丙丁戊..."},
        {"longitude", [](BoardFacts& f) { f.DateBase = 1; }, board::NameLine, "命主：张三，北京(经度 116:24)"},
        {"longitude carry",
         [](BoardFacts& f) {
             f.DateBase = 2;
             f.Longitude = 120.9999;
         },
         board::NameLine, "命主：张三，北京(经度 121:0)"},
        {"terms", [](BoardFacts&) {}, board::SolarTermLine, "立夏:1984-5-5 15:51，芒种:1984-6-5 20:9"},
        {"terms year 0",
         [](BoardFacts& f) {
             f.PrevJie = {0, 5, 5, 1, 2};
             f.NextJie = {-1, 6, 5, 3, 4};
         },
         board::SolarTermLine, "立夏:-1-5-5 1:2，芒种:-2-6-5 3:4"},
        {"luck 0", [](BoardFacts& f) { f.MinutesToJie = 3 * 4320 + 5 * 360 + 10 * 12 + 7; }, board::LuckStartLine,
         "起大运周岁:3岁5个月10天，11月11日交运(公历)"},
        {"luck 1",
         [](BoardFacts& f) {
             f.LuckMethod = 1;
             f.MinutesToJie = 359;
         },
         board::LuckStartLine, "起大运周岁:0岁0个月29天，11月11日交运(农历)"},
        {"luck 2", [](BoardFacts& f) { f.LuckMethod = 2; }, board::LuckStartLine,
         "起大运岁数：2岁，每一交运年11月11日(立春)后开始起运。"},
        {"luck 3",
         [](BoardFacts& f) {
             f.LuckMethod = 3;
             f.NayinElements[0] = 2;
         },
         board::LuckStartLine, "起大运岁数：2岁，每一交运年11月11日(清明前三天午时)"},
        {"palaces", [](BoardFacts&) {}, board::PalaceLine,
         "胎元：庚申(石榴木)  命宫：庚午(路旁土)  身宫：丙子(涧下水)  "},
    };
    for (const Case& c : cases) {
        BoardFacts f = Facts();
        c.change(f);
        EXPECT_EQ(c.line(f), c.want) << c.what;
    }
}

TEST(BoardModel, StarLinesPrintAMissingTextEmpty) {
    BoardFacts f = Facts();
    f.StarTexts = {"", "亡神 ", "福星 ", "将星 ", "☆命带箭刃双全"};
    EXPECT_EQ(board::StarLine(f, 0), "年:");
    EXPECT_EQ(board::StarLine(f, 1), "月:亡神 ");
    EXPECT_EQ(board::StarLine(f, 3), "时:将星 ");
    EXPECT_EQ(board::StarLine(f, 4), "☆命带箭刃双全");
}

TEST(BoardModel, PillarsOfTheLuckAndTheGrid) {
    BoardFacts f = Facts();  // a man born in 甲子 (odd): forward from 己巳
    EXPECT_EQ(board::LuckPillar(f, 1), P("庚午"));
    EXPECT_EQ(board::LuckPillar(f, 10), P("己卯"));
    f.IsMale = false;  // backward
    EXPECT_EQ(board::LuckPillar(f, 1), P("戊辰"));
    f.Pillars[1] = 1;  // month 甲子: back through 癸亥
    EXPECT_EQ(board::LuckPillar(f, 1), 0);
    EXPECT_EQ(board::LuckPillar(f, 2), 59);
    EXPECT_EQ(board::FirstGridPillar(f), P("乙丑"));  // 1985
    EXPECT_EQ(board::VoidPairText(P("甲子")), "戌亥");
    EXPECT_EQ(board::VoidPairText(P("甲寅")), "子丑");
    EXPECT_EQ(board::VoidPairText(P("癸亥")), "子丑");
}

TEST(BoardModel, RectanglesTruncateEverySide) {
    // W = H = 18.667, 20 pt 26.667, picture 760: c = 180.667, c2 = 76. The
    // pillar bottom 123 + 26.667 + 4.667 + 26.667 sums just below 181.
    const board::Measures m = board::MeasuresOf(56 / 3.0, 56 / 3.0, 80 / 3.0, 80 / 3.0, 760);
    EXPECT_EQ(m.C2, 76);
    EXPECT_NEAR(m.C, 180.6667, 1e-3);
    EXPECT_EQ(board::PillarRect(m, 18, 123), (TClickVorn_Data::Rect{95, 123, 121, 180}));
    EXPECT_EQ(board::LuckRect(m, 76, 400), (TClickVorn_Data::Rect{104, 423, 122, 465}));
    EXPECT_EQ(board::YearRect(m, 1, 560), (TClickVorn_Data::Rect{20, 560, 57, 578}));
    EXPECT_EQ(board::YearRect(m, 0, 583), (TClickVorn_Data::Rect{19, 583, 56, 601}));
}

TEST(ClickItems, ConstructedAndResetState) {
    TClickVorn_Data d;
    EXPECT_EQ(d.SelectedIndex, -1);
    EXPECT_EQ(d.SelectionOn, 0);
    EXPECT_EQ(d.RelationTextLength(), 0);
    EXPECT_EQ(TClickVorn_Data::kItemCount, 114);
    EXPECT_EQ(TClickVorn_Data::kFirstLuckItem, 4);
    EXPECT_EQ(TClickVorn_Data::kFirstYearItem, 14);
    d.RelationLists[0] = "1,2";
    d.RelationLists[7] = "14";
    EXPECT_EQ(d.RelationTextLength(), 5);
    d.SelectedIndex = 33;
    d.SelectionOn = 1;
    d.YearSelected[19] = 1;
    d.SelectedRect = {5, 6, 7, 8};
    d.YearNumbers[3] = 17;
    d.YearRects[3] = {1, 2, 3, 4};
    d.Reset();
    EXPECT_EQ(d.SelectedIndex, -1);
    EXPECT_EQ(d.SelectionOn, 0);
    EXPECT_EQ(d.YearSelected[19], 0);
    EXPECT_EQ(d.SelectedRect, TClickVorn_Data::Rect{});
    EXPECT_EQ(d.RelationTextLength(), 0);
    EXPECT_EQ(d.YearNumbers[3], 17);  // numbers and item rectangles stay
    EXPECT_EQ(d.YearRects[3], (TClickVorn_Data::Rect{1, 2, 3, 4}));
}

}  // namespace

}  // namespace qorvel
