// The chart functions of scripts: each family's Lua case table run against
// chart blocks filled here, the rule tables checked against the chart's own,
// every function called with missing and wrong arguments, and a cast chart
// read end to end.
#include <fstream>
#include <set>
#include <sstream>

#include "chartdata/chart_tables.h"
#include "chartdata/spirit_star_tables.h"
#include "chartdata/stem_branch.h"
#include "common/temp_dir.h"
#include "platform/encoding.h"
#include "scripting/lua_machine.h"
#include "scripting/luck_spirit_stars.h"
#include "scripting/script_fixture.h"
#include "scripting/script_function_names.h"
#include "scripting/script_function_table.h"
#include "scripting/script_pillar_rules.h"

namespace qorvel {
namespace {

std::string ReadData(const std::string& name) {
    std::ifstream in(std::string(QORVEL_TEST_DATA) + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Fixture A: 庚午 戊寅 甲子 丙寅, a man born in the pillar year 1990, luck from 8.
// Fixture B: 癸亥 甲寅 乙丑 丙子, a man born in the pillar year 1983, luck from 6, 羊刃 at the tomb.
ScriptChartData MakeFixture(char which) {
    ScriptChartData d;
    ChartResults& r = d.results;
    d.birthInfo.IsMale = 1;
    if (which == 'A') {
        r.Pillars = {7, 15, 1, 3};
        r.PillarYear = 1990;
        r.StartAge = 8;
        r.LifePalace = 40;
        r.FetalOrigin = 16;
        r.BodyPalace = 60;
    } else {
        r.Pillars = {60, 51, 2, 13};
        r.PillarYear = 1983;
        r.StartAge = 6;
        d.settings.yangren = 1;
    }
    r.DayMasterTotal = 123;
    r.StrengthClass = 3;
    r.RoleElements = {2, 1, 4, 3, 0};
    r.RoleGroups = {2, 1, 3, 0, 4};
    r.ElementCounts = {1, 2, 3, 4, 5};
    r.ElementCountsHidden = {4, 5, 6, 7, 8};
    r.ElementScores = {10, 20, 30, 40, 50};
    for (int g = 0; g < 10; ++g) r.TenGodScores[static_cast<size_t>(g)] = static_cast<int16_t>(100 + g);
    r.GroupScores = {-5, 6, 7, 8, 9};
    r.YinTotal = 77;
    r.YangTotal = 88;
    LuckYearTable& t = d.luckTable;
    t.HalfDecadeScores[0] = 71;
    t.HalfDecadeScores[1] = 72;
    t.HalfDecadeScores[19] = 73;
    t.AnnualScores[0] = 61;
    t.AnnualScores[34] = 62;
    t.MinorScores[0] = 41;
    t.MinorScores[109] = 42;
    t.CombinedScores[0] = 81;
    t.CombinedScores[17] = 82;
    d.starTexts = {"羊刃 桃花 ", "", "天乙 ", "空亡 ", "天乙 羊刃 桃花 "};
    return d;
}

class ChartFunctionsTest : public ::testing::Test {
protected:
    // Runs a UTF-8 source as a GBK script over a chart block; the UTF-8 output without the header line.
    std::string Run(const ScriptChartData& data, const std::string& source, bool* ok = nullptr) {
        machine.Data() = data;
        const std::string path = dir.path() + "cases.lua";
        std::ofstream(path, std::ios::binary) << Utf8ToGbk(source);
        const bool result = machine.RunScriptFile(path);
        if (ok) *ok = result;
        const std::string out = GbkToUtf8(machine.GetOutput());
        return out.substr(out.find("\r\n") + 2);
    }

    // Runs a family's case script over both fixtures: every table reports, and none has a failure.
    void RunFamily(const std::string& file) {
        for (char which : {'A', 'B'}) {
            const std::string source = ReadData("case_runner.lua") + "\nFIXTURE = '" + which + "'\n" + ReadData(file);
            bool ok = false;
            const std::string out = Run(MakeFixture(which), source, &ok);
            EXPECT_TRUE(ok) << out;
            std::istringstream lines(out);
            int tables = 0;
            for (std::string line; std::getline(lines, line);) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                if (line.empty()) continue;
                EXPECT_TRUE(line.ends_with(" cases, 0 failed")) << file << " " << which << ": " << line;
                ++tables;
            }
            EXPECT_GT(tables, 0) << file << " " << which << ": " << out;
        }
    }

    MLuaMachine machine;
    TempDir dir;
};

TEST_F(ChartFunctionsTest, StemsAndBranches) { RunFamily("stem_branch_cases.lua"); }
TEST_F(ChartFunctionsTest, PillarsFlowYearsAndLuck) { RunFamily("pillar_cases.lua"); }
TEST_F(ChartFunctionsTest, StrengthsAndScores) { RunFamily("strength_cases.lua"); }
TEST_F(ChartFunctionsTest, SpiritStars) { RunFamily("star_cases.lua"); }

// The rules as scripts state them agree with the chart's helpers and tables
// that the functions use.
TEST(ScriptChartRules, AgreeWithTheChartTables) {
    // 长生 branch of each stem (癸 first); yang stems run forward, yin stems backward.
    constexpr int kBirth[10]{4, 0, 7, 3, 10, 3, 10, 6, 1, 9};
    for (int s = 0; s < 10; ++s)
        for (int b = 0; b < 12; ++b) {
            int phase = s % 2 ? b - kBirth[s] : kBirth[s] - b;
            if (phase < 0) phase += 12;
            EXPECT_EQ(LuaGrowthPhaseOf(s, b), phase) << s << " " << b;
        }
    // Nayin: an odd pillar k becomes k + 1, row k / 2.
    const char* kNayin[30]{"大海水", "海中金", "炉中火", "大林木", "路旁土", "剑锋金", "山头火", "涧下水",
                           "城头土", "白腊金", "杨柳木", "泉中水", "屋上土", "霹雳火", "松柏木", "长流水",
                           "沙中金", "山下火", "平地木", "壁上土", "金箔金", "覆灯火", "天河水", "大驿土",
                           "钗钏金", "桑柘木", "大溪水", "沙中土", "天上火", "石榴木"};
    for (int k = 0; k < 60; ++k)
        EXPECT_EQ(kNayinNames[static_cast<size_t>(NayinIndex(k))], kNayin[(k % 2 ? (k + 1) % 60 : k) / 2]) << k;
    // Elements of stems and branches.
    const char* kStemEl = "水木木火火土土金金水";
    const char* kBranchEl = "水水土木木土火火土金金土";
    for (int s = 0; s < 10; ++s)
        EXPECT_EQ(kElementNames[static_cast<size_t>(kStemElement[static_cast<size_t>(s)])],
                  std::string_view(kStemEl + 3 * s, 3));
    for (int b = 0; b < 12; ++b)
        EXPECT_EQ(kElementNames[static_cast<size_t>(kBranchElement[static_cast<size_t>(b)])],
                  std::string_view(kBranchEl + 3 * b, 3));
    // Hidden stems: the same stems as the chart's, the main stem first.
    for (int b = 0; b < 12; ++b) {
        const auto& slots = kScriptHiddenStems[static_cast<size_t>(b)];
        ASSERT_EQ(slots[3], HiddenStemCount(b)) << b;
        EXPECT_EQ(slots[0], MainQiStem(b)) << b;
        std::multiset<int> script, chart;
        for (int i = 0; i < slots[3]; ++i) {
            script.insert(slots[static_cast<size_t>(i)]);
            chart.insert(HiddenStem(b, i));
        }
        EXPECT_EQ(script, chart) << b;
    }
    // Void branches: (131 − 2 × ((n − 1) div 10)) mod 12 and the one after, 0 counted as 60.
    for (int n = 0; n < 60; ++n) {
        const int m = n == 0 ? 60 : n;
        const int first = (131 - 2 * ((m - 1) / 10)) % 12;
        EXPECT_EQ(VoidBranchesOf(n), (std::array<int, 2>{first, (first + 1) % 12})) << n;
    }
    // The 禄 and 羊刃 branches by day stem (癸 first), as the luck stars read them.
    using stars::OfDayStem;
    const int kLu[10]{1, 3, 4, 6, 7, 6, 7, 9, 10, 0};
    const int kBladePeak[10]{0, 4, 3, 7, 6, 7, 6, 10, 9, 1};
    const int kBladeTomb[10]{2, 4, 5, 7, 8, 7, 8, 10, 11, 1};
    for (int d = 0; d < 10; ++d) {
        EXPECT_EQ(OfDayStem(stars::kLuShenBranches, d), 1u << kLu[d]) << d;
        EXPECT_EQ((kBladePeak[d] + (d % 2 ? 11 : 1)) % 12, kLu[d]) << d;
        EXPECT_EQ(OfDayStem(stars::kYangRenBranches[0], d), 1u << kBladePeak[d]) << d;
        EXPECT_EQ(OfDayStem(stars::kYangRenBranches[1], d), 1u << kBladeTomb[d]) << d;
    }
    // 天乙 and 文昌 by day stem, 学堂 by element and 词馆 by day stem (癸 first).
    const char* kTianYi[10]{"卯巳", "丑未", "子申", "亥酉", "亥酉", "丑未", "子申", "寅午", "寅午", "卯巳"};
    const char* kWenChang = "卯巳午申酉申酉亥子寅";
    const int kCiGuan[10]{59, 27, 28, 42, 55, 54, 7, 9, 10, 0};
    for (int d = 0; d < 10; ++d) {
        EXPECT_EQ(OfDayStem(stars::kTianYiBranches, d), stars::Branches(kTianYi[d])) << d;
        EXPECT_EQ(OfDayStem(stars::kWenChangBranches, d), stars::Branches(std::string_view(kWenChang + 3 * d, 3))) << d;
        EXPECT_EQ(OfDayStem(stars::kCiGuanPillars, d), stars::PillarSet{1} << kCiGuan[d]) << d;
    }
    const int kXueTang[5]{21, 36, 3, 45, 18};
    for (int e = 0; e < 5; ++e)
        EXPECT_EQ(stars::kXueTangPillars[static_cast<size_t>(e)], stars::PillarSet{1} << kXueTang[e]);
}

TEST(ScriptChartRules, LuckSpiritStarsOfEveryPillarEndWithABlank) {
    const ScriptChartData data = MakeFixture('A');
    int withStars = 0;
    for (int p = 0; p < 60; ++p) {
        const std::string text = LuckSpiritStarsUtf8(data, p);
        if (text.empty()) continue;
        ++withStars;
        EXPECT_EQ(text.back(), ' ') << p;
        EXPECT_EQ(text.find("  "), std::string::npos) << p;
    }
    EXPECT_GT(withStars, 30);
    EXPECT_EQ(LuckSpiritStarsUtf8(data, 4), "天德 天喜 羊刃 ");
    EXPECT_EQ(LuckSpiritStarsUtf8(data, 64), LuckSpiritStarsUtf8(data, 4));
}

// Every function, called with no arguments and with arguments of the wrong
// type, returns or raises a Lua argument error; the run goes on.
TEST_F(ChartFunctionsTest, EveryFunctionSurvivesMissingAndWrongArguments) {
    const auto& table = ScriptFunctionTable();
    ASSERT_EQ(table.size(), static_cast<size_t>(kScriptFunctionCount));
    for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(table[i].row, static_cast<int>(i + 1));

    std::string source = "local names = {";
    for (const ScriptFunctionRow& row : table) source += "'" + GbkToUtf8(row.name) + "', ";
    source +=
        "}\n"
        "local calls, errors = 0, {}\n"
        "for _, name in ipairs(names) do\n"
        "  if name ~= '输入' and name ~= '输入数字' then\n"
        "    for _, args in ipairs({{}, {{}, {}, {}, {}}, {true, 'x', 2.5, print}, {-1, -1, -1, -1}}) do\n"
        "      local ok, message = pcall(_G[name], table.unpack(args, 1, 4))\n"
        "      calls = calls + 1\n"
        "      if not ok then\n"
        "        if not tostring(message):find('bad argument') then 输出('not an argument error: ' .. name) end\n"
        "        errors[name] = true\n"
        "      end\n"
        "    end\n"
        "  end\n"
        "end\n"
        "输出('##' .. calls)\n"
        "for _, name in ipairs({'年干', '流干', '五行生克', '年神煞', '大运神煞', '儒略日', '算四柱'}) do\n"
        "  if not errors[name] then 输出('no error: ' .. name) end\n"
        "end\n"
        "for _, name in ipairs({'年干数', '四柱数', '五合火', '水个数', '大运得分', '天干'}) do\n"
        "  if errors[name] then 输出('error: ' .. name) end\n"
        "end\n";
    bool ok = false;
    const std::string out = Run(MakeFixture('A'), source, &ok);
    EXPECT_TRUE(ok) << out;
    // The output functions write what they were given; the report follows the mark.
    ASSERT_NE(out.rfind("##"), std::string::npos) << out;
    EXPECT_EQ(out.substr(out.rfind("##")), "##" + std::to_string((table.size() - 2) * 4) + "\r\n");
}

class ChartFunctionsOfACastTest : public ScriptFixture {};

// A cast chart copied in as a run does: the functions give the engine's own values.
TEST_F(ChartFunctionsOfACastTest, ReadTheEnginesValues) {
    CastInto(Birth(1984, 3, 15, 14, 20, /*male=*/true));
    const ScriptChartData& d = machine.Data();
    const ChartResults& r = d.results;
    auto p = [&r](int i) { return std::to_string(FloorMod(static_cast<int>(r.Pillars[static_cast<size_t>(i)]), 60)); };
    const int month = FloorMod(static_cast<int>(r.Pillars[1]), 60);
    const std::string expected =
        p(0) + " " + p(1) + " " + p(2) + " " + p(3) + " " + std::to_string(r.StartAge) + " " +
        std::to_string(r.DayMasterTotal) + " " + std::to_string(r.ElementScores[1]) + " " +
        std::to_string(r.TenGodScores[7]) + " " + std::to_string(r.ElementCountsHidden[0]) + " " +
        std::to_string(d.luckTable.AnnualScores[29]) + " " + std::to_string(d.luckTable.CombinedScores[29]) + " " +
        std::to_string(r.VoidBranches[0]) + " " + std::to_string(FloorMod(static_cast<int>(r.LifePalace), 60)) + " " +
        std::to_string(FloorMod(month + r.Direction, 60)) + " " + std::to_string(r.YinTotal) + " |" +
        std::string(kStrengthClassNames[r.StrengthClass]) + "|" + std::string(kElementNames[r.RoleElements[0]]) + "|" +
        d.starTexts[2] + "|" + std::string(PillarName(r.Pillars[2])) + "|" + std::string(StemName(r.Pillars[2]));
    const std::string out =
        Run("for i = 0, 3 do 输出数字(四柱数(i)) end "
            "输出数字(起运年龄()) 输出数字(日元力量()) 输出数字(木力量()) 输出数字(正官力量()) 输出数字(水个数(1)) "
            "输出数字(流年得分(30)) 输出数字(运气得分(30)) 输出数字(日空亡(0)) 输出数字(命宫数()) "
            "输出数字(大运数(起运年龄())) 输出数字(阴气力量()) "
            "连接输出('|' .. 日元旺衰() .. '|' .. 用神五行() .. '|' .. 日神煞() .. '|' .. 四柱(2) .. '|' .. 日干())");
    EXPECT_EQ(out, expected);
}

}  // namespace
}  // namespace qorvel
