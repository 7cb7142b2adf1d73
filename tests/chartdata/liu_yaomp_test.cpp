// The hexagrams of the eight palaces: the lifetime hexagram and its text, the
// palace search, the line branches and the chart hexagram test.
#include "chartdata/liu_yaomp.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/forces_fixture.h"
#include "platform/encoding.h"

namespace qorvel {

namespace {

std::array<int16_t, 4> Pillars(const char* y, const char* m, const char* d, const char* h) {
    return {static_cast<int16_t>(P(y)), static_cast<int16_t>(P(m)), static_cast<int16_t>(P(d)),
            static_cast<int16_t>(P(h))};
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(LiuYaomp, CastingTheLifetimeHexagram) {
    struct Case {
        const char* what;
        const char* yearPillar;
        int selgua, month, day, hour;
        int upper, lower, moving;
    };
    const Case cases[] = {
        // 甲 = 1: 1 + 1 + 1 = 3 gives 离, + 子 (1) = 4 gives 震 and line 4.
        {"甲 year, 1-1, 子 hour", "甲子", 0, 1, 1, 0, 2, 3, 4},
        {"23 o'clock is the 子 hour", "甲子", 0, 1, 1, 23, 2, 3, 4},
        // 1 + 1 + 6 = 8 gives 坤; hour 5 counts as 卯 (4): 12 gives 震 and the top line.
        {"sums that are multiples of 8 and 6", "甲子", 0, 1, 6, 5, 7, 3, 6},
        // A 亥 year counts 12 by its branch, 10 by its stem 癸.
        {"selgua 1 with a 亥 year", "癸亥", 1, 1, 1, 0, 5, 6, 3},
        {"selgua 0 with a 癸 year", "癸亥", 0, 1, 1, 0, 3, 4, 1},
    };
    for (const Case& c : cases) {
        CLiuYaomp gua(Pillars(c.yearPillar, "丙寅", "甲子", "甲子"));
        const std::string text =
            gua.LifetimeHexagramText(P(c.yearPillar),
                                     TShortDate{2000, static_cast<int16_t>(c.month), static_cast<int16_t>(c.day),
                                                static_cast<int16_t>(c.hour), 0},
                                     c.selgua);
        EXPECT_EQ(text, gua.Text) << c.what;
        EXPECT_EQ(gua.MainFacts.Upper, c.upper) << c.what;
        EXPECT_EQ(gua.MainFacts.Lower, c.lower) << c.what;
        const size_t at = static_cast<size_t>(6 - c.moving);
        const std::string plain = hexagram::TrigramLines(c.upper) + hexagram::TrigramLines(c.lower);
        EXPECT_EQ(gua.MainLines[at], plain[at] == '1' ? '3' : '4') << c.what;
        for (size_t i = 0; i < 6; ++i) {
            if (i != at) {
                EXPECT_EQ(gua.MainLines[i], plain[i]) << c.what;
            }
            EXPECT_EQ(gua.ChangedLines[i] != plain[i], i == at) << c.what;
        }
    }
}

TEST(LiuYaomp, PalaceGenerationWorldAndResponse) {
    struct Case {
        const char* lines;
        const char* name;
        int palace, generation, worldLine, responseLine;
    };
    const Case cases[] = {
        {"111111", "乾为天", 0, 1, 6, 3},   {"111112", "天风姤", 0, 2, 1, 4}, {"121222", "火地晋", 0, 7, 4, 1},
        {"121111", "火天大有", 0, 8, 3, 6}, {"222222", "坤为地", 7, 1, 6, 3}, {"211111", "泽天抉", 7, 6, 5, 2},
        {"331111", "乾为天", 0, 1, 6, 3},  // moving lines read as plain ones
        {"141444", "火地晋", 0, 7, 4, 1},
    };
    const CLiuYaomp gua(Pillars("甲子", "丙寅", "甲子", "甲子"));
    for (const Case& c : cases) {
        int generation = 0, world = 0;
        EXPECT_EQ(gua.FindPalace(c.lines, generation, world), c.palace) << c.lines;
        EXPECT_EQ(generation, c.generation) << c.lines;
        EXPECT_EQ(world + 1, c.worldLine) << c.lines;
        EXPECT_EQ((world + 3) % 6 + 1, c.responseLine) << c.lines;
        EXPECT_EQ(hexagram::HexagramName(c.palace, c.generation), c.name) << c.lines;
        int g2 = 0, w2 = 0;
        EXPECT_EQ(LocateHexagramLine(c.lines, g2, w2), c.palace) << c.lines;
        EXPECT_EQ(std::make_pair(g2, w2), std::make_pair(generation, world)) << c.lines;
    }
}

TEST(LiuYaomp, LineBranches) {
    auto names = [](const std::string& lines) {
        std::string s;
        for (uint8_t b : hexagram::LineBranches(lines)) s += BranchName(b);
        return s;
    };
    EXPECT_EQ(names("111112"), "丑亥酉午申戌");  // 天风姤, from line 1 up
    EXPECT_EQ(names("111111"), "子寅辰午申戌");
    EXPECT_EQ(names("222222"), "未巳卯丑亥酉");
    EXPECT_EQ(names("211111"), "子寅辰亥酉未");
    EXPECT_EQ(names("431111"), "子寅辰亥酉未");  // moving marks read as plain lines
}

// Every one of the 64 hexagrams has one palace and generation; each palace
// holds its eight generations; the names of text 5503 fit the trigrams.
TEST(LiuYaomp, AllSixtyFourHexagrams) {
    const std::string images = "天泽火雷风水山地";  // 乾 兑 离 震 巽 坎 艮 坤
    const auto image = [&](int trigram) { return images.substr(static_cast<size_t>(3 * trigram), 3); };
    const int worldLineOfGeneration[9] = {0, 6, 1, 2, 3, 4, 5, 4, 3};
    std::set<std::pair<int, int>> seen;
    for (int bits = 0; bits < 64; ++bits) {
        std::string lines;
        for (int j = 5; j >= 0; --j) lines += (bits >> j) & 1 ? '1' : '2';
        int generation = 0, world = 0;
        const int palace = LocateHexagramLine(lines, generation, world);
        ASSERT_GE(palace, 0) << lines;
        ASSERT_TRUE(generation >= 1 && generation <= 8) << lines;
        EXPECT_TRUE(seen.insert({palace, generation}).second) << lines;
        EXPECT_EQ(world + 1, worldLineOfGeneration[generation]) << lines;
        const int upper = hexagram::TrigramIndex(lines.substr(0, 3));
        const int lower = hexagram::TrigramIndex(lines.substr(3, 3));
        if (generation == 1) {
            EXPECT_TRUE(upper == palace && lower == palace) << lines;
        }
        if (generation == 8) {
            EXPECT_EQ(lower, palace) << lines;
        }
        const std::string name = hexagram::HexagramName(palace, generation);
        if (generation == 1) {
            EXPECT_EQ(name, std::string(hexagram::kTrigramNames[static_cast<size_t>(palace)]) + "为" + image(palace))
                << lines;
        } else {
            EXPECT_EQ(name.substr(0, 6), image(upper) + image(lower)) << lines << " " << name;
        }
    }
    EXPECT_EQ(seen.size(), 64u);
}

TEST(LiuYaomp, TextRowsRelativesAndHiddenSpirits) {
    // 乾为天 moving at the top, changing into 泽天抉 of the 坤 palace; day 甲子.
    CLiuYaomp gua(Pillars("甲子", "丙寅", "甲子", "甲子"));
    gua.MainLines = "311111";
    gua.ChangedLines = "211111";
    gua.BuildText();
    // The changed lines take their relatives from the main palace (金), not
    // from their own (土): 子 子孙, 寅 妻财, 辰 父母, 亥 子孙, 酉 兄弟, 未 父母.
    EXPECT_EQ(gua.ChangedFacts.Palace, 7);
    EXPECT_EQ(gua.ChangedRelatives, (std::array<uint8_t, 6>{1, 2, 4, 1, 0, 4}));
    // 乾为天 carries all five relatives: no hidden spirit, four spaces.
    EXPECT_TRUE(gua.HiddenSpirits.empty());
    const std::vector<std::string> lines = Lines(gua.Text);
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[0], "干支：  甲子年  丙寅月  甲子日  甲子时");
    EXPECT_EQ(lines[2], "主变卦    乾为天(乾宫)  之  泽天抉(坤宫)  [空亡:戌、亥]");
    EXPECT_EQ(lines[4], "玄武    ━━━Ｏ父母戌土 世   ━　━  父母未土    ");
    EXPECT_EQ(lines[6], "白虎    ━━━  兄弟申金      ━━━  兄弟酉金 世 ");
    EXPECT_EQ(lines[14], "青龙    ━━━  子孙子水      ━━━  子孙子水    ");
    for (int row = 0; row < 6; ++row) EXPECT_EQ(lines[static_cast<size_t>(5 + 2 * row)], "") << row;

    // 天风姤 lacks 妻财: the palace's 寅 on line 2 stands hidden in row 5; every
    // other row has ten spaces there, and every row has one width.
    gua.MainLines = "111114";
    gua.ChangedLines = "111111";
    gua.Text.clear();
    gua.BuildText();
    ASSERT_EQ(gua.HiddenSpirits.size(), 1u);
    const std::vector<std::string> rows = Lines(gua.Text);
    for (int row = 1; row <= 6; ++row) {
        const std::string& r = rows[static_cast<size_t>(2 + 2 * row)];
        const std::string hidden = row == 5 ? " 妻财寅木 " : std::string(10, ' ');
        EXPECT_EQ(r.substr(6, hidden.size()), hidden) << row;
        EXPECT_EQ(r.substr(6 + hidden.size(), 3), "━") << row;
        EXPECT_EQ(GbkWidth(r), GbkWidth(rows[4])) << row;
    }
    for (char c : std::string("1234")) EXPECT_EQ(GbkWidth(hexagram::LinePicture(c)), 8) << c;
}

TEST(LiuYaomp, ChartHexagramTest) {
    struct Case {
        const char* what;
        std::array<int16_t, 4> pillars;
        int calcYear;
        bool male;
        const char* lines;
        int result;
    };
    // Heaven 25 (result 5, replaced by sex, s and era), earth 48 (8, 艮).
    const auto five = Pillars("甲子", "丙寅", "丙寅", "己酉");
    // Heaven 10 (1, 坎), earth 60 (3, 震).
    const auto sixty = Pillars("甲子", "丙寅", "丙寅", "丙寅");
    const Case cases[] = {
        {"man (s), 上元: 艮 over 艮", five, 1864, true, "122122", 1},
        {"man (s), 中元: 艮 over 艮", five, 1924, true, "122122", 1},
        {"man (s), 下元: 离 over 艮, 离 palace", five, 1984, true, "121122", 0},
        {"before 立春 the year before counts", five, 1985, true, "121122", 0},
        {"woman, 上元: 艮 over 坤", five, 1864, false, "122222", 1},
        {"woman, 中元: 艮 over 艮", five, 1924, false, "122122", 1},
        {"woman, 下元: 艮 over 兑", five, 1984, false, "122211", 1},
        {"earth 60 gives 震 (man: heaven above)", sixty, 1984, true, "212221", 1},
        {"earth 60 gives 震 (woman: earth above)", sixty, 1984, false, "221212", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChartHexagramLines(c.pillars, c.calcYear, c.male), c.lines) << c.what;
        EXPECT_EQ(ChartHexagramTest(c.pillars, c.calcYear, c.male), c.result) << c.what;
    }
}

}  // namespace

}  // namespace qorvel
