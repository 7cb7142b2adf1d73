// The female rules of the marriage section over stated facts, as traces of
// rule numbers, and the wording of their bank.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "chartdata/chart_tables.h"
#include "common/context_fixture.h"
#include "judgement/rule_list.h"
#include "texts/text_resource.h"
#include "topics/female_marriage_rules.h"

namespace qorvel {
namespace {

// Runs the female marriage rules once on the fixture's context. Sentences go to the fixture's
// collector, and the returned vector holds the number of each rule that fired, as a string, so the
// tables can count them.
std::vector<std::string> Trace(ContextFixture& chart) {
    std::vector<std::string> trace;
    topics::RunFemaleMarriageRules(chart.Context(), chart.Explain, &trace);
    return trace;
}

// Counts exact matches only, so a rule that spoke once per pillar would count 2 and fail a row
// expecting 1.
long Count(const std::vector<std::string>& trace, const std::string& rule) {
    return std::count(trace.begin(), trace.end(), rule);
}

// Clears every spirit star flag on every pillar, so stars the fixture computed from the pillars
// cannot make a rule fire unless a row sets them again.
void NoStars(ContextFixture& c) {
    for (auto& flags : c.Results.StarFlags) flags.fill(0);
}
// `p` is the pillar index, 0 for the year through 3 for the hour, as in `Case::pillars`.
void Star(ContextFixture& c, int p, int star) {
    c.Results.StarFlags[static_cast<size_t>(p)][static_cast<size_t>(star)] = 1;
}
// The group is the ten god halved, so gods come in pairs: 6 and 7 both give group 3, and 2 gives
// group 1.
void StemGod(ContextFixture& c, int p, int god) {
    c.Results.Stems[static_cast<size_t>(p)].TenGod = static_cast<int16_t>(god);
    c.Results.Stems[static_cast<size_t>(p)].Group = static_cast<int16_t>(god / 2);
}
// Same as `StemGod` but for the branch. God 0 puts the branch in group 0, which `NoBranchOfficers`
// uses.
void BranchGod(ContextFixture& c, int p, int god) {
    c.Results.Branches[static_cast<size_t>(p)].TenGod = static_cast<int16_t>(god);
    c.Results.Branches[static_cast<size_t>(p)].Group = static_cast<int16_t>(god / 2);
}
// Marks 天乙 on the first `n` pillars, counting from the year; `n` of 4 marks all four and 0 marks
// none.
void Nobles(ContextFixture& c, int n) {
    NoStars(c);
    for (int p = 0; p < n; ++p) Star(c, p, SpiritStar::TianYi);
}

// One row of a trace table. `facts` runs after the fixture has derived its results and overrides
// them. `times` is how often `rule` must appear in the trace.
struct Case {
    const char* name;
    std::vector<const char*> pillars;  // year, month, day, hour
    std::function<void(ContextFixture&)> facts;
    const char* rule;
    int times;
};

// Each row builds a fresh chart, so no row's facts leak into the next.
TEST(FemaleMarriageRules, TraceTable) {
    // Leaves the derived results untouched apart from the stars, so these rows depend on the
    // pillars alone.
    const auto none = [](ContextFixture& c) { NoStars(c); };
    const std::vector<Case> cases{
        // 正官 of a 甲 day is 辛: in year and hour, both with 桃花.
        {"7 once over two pillars",
         {"辛卯", "丙寅", "甲子", "辛未"},
         [](ContextFixture& c) {
             // Both starred pillars hold the 辛, so rule 7 would appear twice if it counted per
             // pillar; the row expects it once.
             NoStars(c);
             Star(c, 0, SpiritStar::TaoHua);
             Star(c, 3, SpiritStar::TaoHua);
         },
         "7",
         1},
        {"13 one noble", {"甲子", "丙寅", "庚午", "丙子"}, [](ContextFixture& c) { Nobles(c, 1); }, "13", 1},
        {"13 two nobles", {"甲子", "丙寅", "庚午", "丙子"}, [](ContextFixture& c) { Nobles(c, 2); }, "13", 1},
        {"13 three nobles", {"甲子", "丙寅", "庚午", "丙子"}, [](ContextFixture& c) { Nobles(c, 3); }, "13", 1},
        {"13 no noble", {"甲子", "丙寅", "庚午", "丙子"}, [](ContextFixture& c) { Nobles(c, 0); }, "13", 0},
        {"13 four nobles", {"甲子", "丙寅", "庚午", "丙子"}, [](ContextFixture& c) { Nobles(c, 4); }, "13", 0},
        {"14 three nobles and three officers",
         {"甲子", "丙寅", "庚午", "丙子"},
         [](ContextFixture& c) {
             // With three nobles, three in group 3 fires rule 14. The next row, with two in group
             // 3, expects silence. Rule 13 fires for one to three nobles but not for none or four.
             Nobles(c, 3);
             c.Results.GroupCounts[3] = 3;
         },
         "14",
         1},
        {"14 three nobles, two officers",
         {"甲子", "丙寅", "庚午", "丙子"},
         [](ContextFixture& c) {
             Nobles(c, 3);
             c.Results.GroupCounts[3] = 2;
         },
         "14",
         0},
        // 卯's 乙 is the 正官 of a 戊 day; 子 and 卯 punish each other.
        {"20 day 子 punishes month 卯", {"甲辰", "乙卯", "戊子", "甲寅"}, none, "20", 1},
        // 巳's 丙 is the 正官 of a 辛 day; 寅 巳 申 make the punishment complete.
        {"20 year and month in a complete three-punishment", {"甲寅", "己巳", "辛卯", "丙申"}, none, "20", 1},
        {"20 寅巳 without 申", {"甲寅", "己巳", "辛卯", "丙子"}, none, "20", 0},
        // 辰's 戊 is the 正官 of a 癸 day; 辰辰 punishes itself.
        {"20 not through 辰辰", {"甲辰", "戊辰", "癸卯", "甲寅"}, none, "20", 0},
        {"62 子午卯酉", {"甲子", "丁卯", "庚午", "乙酉"}, none, "62", 1},
        {"121 子午卯酉", {"甲子", "丁卯", "庚午", "乙酉"}, none, "121", 1},
        {"62 子午卯卯", {"甲子", "丁卯", "庚午", "乙卯"}, none, "62", 0},
        {"122 寅申巳亥 with 亥 as twelve", {"甲寅", "己巳", "壬申", "辛亥"}, none, "122", 1},
        {"122 寅申巳子", {"甲寅", "己巳", "壬申", "庚子"}, none, "122", 0},
        // A 甲 day: 壬 偏印, 丙 食神, 丁 伤官.
        {"91 偏印 食神 伤官", {"丁卯", "壬寅", "甲子", "丙寅"}, none, "91", 1},
        {"91 食神 twice", {"丙寅", "丙申", "甲子", "壬申"}, none, "91", 0},
        {"125 year 子 day 午 (negative difference)", {"甲子", "丙寅", "庚午", "丙子"}, none, "125", 1},
        {"125 year 午 day 子", {"甲午", "丙寅", "庚子", "丙子"}, none, "125", 1},
        {"125 year 子 day 巳", {"甲子", "丙寅", "辛巳", "丙子"}, none, "125", 0},
        {"145 both pairs match, one sentence",
         {"甲子", "丙寅", "庚午", "丙子"},
         [](ContextFixture& c) {
             // Year and month stems carry gods 6 then 7, and month and hour branches do too. Both
             // pairs match, yet rule 145 must still speak only once.
             StemGod(c, 0, 6);
             StemGod(c, 1, 7);
             BranchGod(c, 1, 6);
             BranchGod(c, 3, 7);
         },
         "145",
         1},
        {"145 正官 before 七杀",
         {"甲子", "丙寅", "庚午", "丙子"},
         [](ContextFixture& c) {
             // The same two gods in the opposite order, 7 before 6, with the hour stem and every
             // branch set to god 2 so that no other pair can form; rule 145 stays silent.
             StemGod(c, 0, 7);
             StemGod(c, 1, 6);
             StemGod(c, 3, 2);
             for (int p : {0, 1, 2, 3}) BranchGod(c, p, 2);
         },
         "145",
         0},
        // 115's pair itself at 死 or 绝; a 死 stem elsewhere does not count.
        {"116 pair at 死",
         {"甲子", "丙寅", "庚午", "丙子"},
         [](ContextFixture& c) {
             // Phase 7 goes on the month stem, one of the pair itself, which the row name calls 死;
             // rule 116 fires.
             StemGod(c, 0, 6);
             StemGod(c, 1, 7);
             StemGod(c, 3, 2);
             c.Results.Stems[1].Phase = 7;
             for (int p : {0, 1, 2, 3}) BranchGod(c, p, 2);
         },
         "116",
         1},
        {"116 死 outside the pair",
         {"甲子", "丙寅", "庚午", "丙子"},
         [](ContextFixture& c) {
             // The pair stems sit at phase 2 while the hour stem, outside the pair, takes phase 7.
             // Rule 116 must not count it.
             StemGod(c, 0, 6);
             StemGod(c, 1, 7);
             StemGod(c, 3, 2);
             c.Results.Stems[0].Phase = 2;
             c.Results.Stems[1].Phase = 2;
             c.Results.Stems[3].Phase = 7;
             for (int p : {0, 1, 2, 3}) BranchGod(c, p, 2);
         },
         "116",
         0},
        // 戊午 is both rule 4's and rule 136's day.
        {"4 戊午", {"甲子", "丙寅", "戊午", "丙辰"}, none, "4", 1},
        {"136 戊午", {"甲子", "丙寅", "戊午", "丙辰"}, none, "136", 1},
    };
    // The last constructor argument is the sex flag, false here: the same flag the luck year tests
    // pass as male.
    for (const Case& c : cases) {
        ContextFixture chart(P(c.pillars[0]), P(c.pillars[1]), P(c.pillars[2]), P(c.pillars[3]), false);
        c.facts(chart);
        EXPECT_EQ(Count(Trace(chart), c.rule), c.times) << c.name;
    }
}

// The number of nobles picks both which sentence is written and which of the neutral, good or bad
// collectors receives it.
TEST(FemaleMarriageRules, NobleCountChoosesSentenceAndClass) {
    const struct {
        int nobles;
        const char* neutral;
        const char* good;
        const char* bad;
    } rows[]{{1, "", "一个贵人为好命。", ""},
             {2, "两个贵人心不定。", "", ""},
             {3, "", "", "三个贵人定做娼，晚年或为豪家正室。"}};
    for (const auto& row : rows) {
        ContextFixture chart(P("甲子"), P("丙寅"), P("庚午"), P("丙子"), false);
        Nobles(chart, row.nobles);
        // The trace itself is discarded; only the collectors are checked.
        Trace(chart);
        // An empty string never counts as present. Any line containing the sentence as a substring
        // counts.
        const auto has = [](const std::vector<std::string>& lines, const std::string& s) {
            return !s.empty() && std::any_of(lines.begin(), lines.end(),
                                             [&s](const std::string& l) { return l.find(s) != std::string::npos; });
        };
        // Empty cells are skipped. `s == row.neutral` compares pointers, not text, so it tells
        // which column `s` came from. Each sentence must be in its own collector and in neither of
        // the others; for two nobles, for example, it must be in the neutral lines only.
        for (const char* s : {row.neutral, row.good, row.bad}) {
            if (*s == '\0') continue;
            EXPECT_EQ(has(chart.Explain.NeutralLines(), s), s == row.neutral) << row.nobles;
            EXPECT_EQ(has(chart.Explain.GoodLines(), s), s == row.good) << row.nobles;
            EXPECT_EQ(has(chart.Explain.BadLines(), s), s == row.bad) << row.nobles;
        }
    }
}

// `CheckRuleBank` returns a list of fault strings from comparing the rule list with the named bank
// under the given label. Only the first fault is printed.
TEST(FemaleMarriageRules, BankHoldsEveryRule) {
    const auto faults = judgement::CheckRuleBank(topics::FemaleMarriageRuleList(),
                                                 TextResource::Named(topics::kFemaleMarriageBank), "HUNYIN_FEMALE");
    EXPECT_TRUE(faults.empty()) << (faults.empty() ? "" : faults.front());
}

// The sentences written for this list (the rest are quoted as they stand).
TEST(FemaleMarriageRules, WrittenSentencesAreCompleteAndDistinct) {
    // The numbers are not sorted. A `std::set` drops duplicates silently, so the size check that
    // follows catches a number typed twice or one lost.
    const std::set<int> written{
        2,   4,   7,   8,   9,   10,  12,  15,  16,  17,  22,  28,  58,  59,  61,  64,  68,  69,  71,  72,  14,  19,
        21,  23,  24,  25,  26,  31,  33,  34,  35,  36,  38,  39,  40,  42,  43,  45,  46,  47,  48,  51,  52,  54,
        55,  56,  66,  29,  30,  65,  67,  75,  77,  78,  79,  80,  81,  82,  84,  85,  86,  88,  90,  91,  93,  94,
        95,  96,  97,  98,  99,  101, 102, 103, 105, 108, 110, 111, 113, 115, 117, 118, 119, 120, 123, 124, 125, 126,
        128, 129, 131, 133, 134, 135, 138, 139, 142, 146, 148, 149, 151, 152, 153, 107, 155, 156, 157, 159, 160, 161,
        162, 163, 165, 168, 169, 172, 173, 174, 176, 177, 178, 179, 181, 184, 185, 193, 196, 197, 200, 201, 204, 206,
        207, 210, 211, 213, 214, 217, 218, 221, 223, 235, 239, 241, 246, 190, 191, 230, 224, 225, 247};
    ASSERT_EQ(written.size(), 151u);
    const judgement::BankIndex& bank = topics::FemaleMarriageBank();
    std::set<std::string> all;
    // Bank keys have the form "[n]", and stripping the first and last characters gives the number
    // `Text` takes; "[220]", for example, becomes "220".
    for (const std::string& key : judgement::BankKeys(bank.Bank())) {
        const std::string text = bank.Text(key.substr(1, key.size() - 2));
        ASSERT_FALSE(text.empty()) << key;
        // Rule 220 repeats rule 141's sentence on the same test.
        if (key == "[220]") continue;
        EXPECT_TRUE(all.insert(text).second) << "repeated: " << key;
    }
    EXPECT_EQ(bank.Text("220"), bank.Text("141"));
    // Rules sharing a test with an earlier one say something else.
    for (const auto& [a, b] : std::vector<std::pair<int, int>>{{219, 147}, {221, 100}, {182, 120}})
        EXPECT_NE(bank.Text(std::to_string(a)), bank.Text(std::to_string(b))) << a;
    // Matches any ASCII letter or a percent sign.
    const std::regex latin("[A-Za-z%]");
    // The full-width full stop, three bytes in UTF-8.
    const std::string end = "。";
    for (int n : written) {
        const std::string text = bank.Text(std::to_string(n));
        SCOPED_TRACE(n);
        // The bounds are in bytes. At three bytes per CJK character in UTF-8 they allow roughly 10
        // to 40 characters. This assert also keeps the `substr` below in range, since 30 bytes
        // exceeds the stop's 3.
        ASSERT_GE(text.size(), 10 * 3u);
        EXPECT_LE(text.size(), 40 * 3u);
        EXPECT_EQ(text.substr(text.size() - end.size()), end);
        EXPECT_FALSE(std::regex_search(text, latin));
        // Each mark, including the ASCII comma and period, must be absent.
        for (const char* mark : {"待补", "TODO", "FIXME", "XXX", "……", ",", "."})
            EXPECT_EQ(text.find(mark), std::string::npos) << mark;
    }
    // Rule 89 is not in the written set, but its sentence must still differ from rule 77's.
    EXPECT_NE(bank.Text("77"), bank.Text("89"));
}

}  // namespace
}  // namespace qorvel

namespace qorvel {
namespace {

// The sentence must appear with at most three bytes after it, one CJK character or less. A 30-byte
// sentence found at the start of a 33-byte line passes, but in a 34-byte line it fails. The
// subtraction cannot underflow because the find succeeded.
bool HasLine(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&text](const std::string& line) {
        const size_t at = line.find(text);
        return at != std::string::npos && line.size() - at - text.size() <= 3;
    });
}

// Puts every branch in group 0, so only the stems can carry the officer groups.
void NoBranchOfficers(ContextFixture& c) {
    for (int p : {0, 1, 2, 3}) BranchGod(c, p, 0);
}

// Rules 154 to 248: one row per stated chart, checked through the trace.
TEST(FemaleMarriageRules, TimingTraceTable) {
    const auto none = [](ContextFixture& c) { NoStars(c); };
    // 驿马 on the year and day pillars only.
    const auto twoHorses = [](ContextFixture& c) {
        NoStars(c);
        Star(c, 0, SpiritStar::YiMa);
        Star(c, 2, SpiritStar::YiMa);
    };
    // A year 正官 at 墓 ends the scan before the month's 七杀 with 羊刃 at 死.
    const auto officerTomb = [](int yearPhase) {
        return [yearPhase](ContextFixture& c) {
            NoStars(c);
            StemGod(c, 0, 7);
            StemGod(c, 1, 6);
            StemGod(c, 3, 0);
            c.Results.Stems[0].Phase = static_cast<uint8_t>(yearPhase);
            c.Results.Stems[1].Phase = 7;
            Star(c, 1, SpiritStar::YangRen);
            c.Results.TenGodCounts[6] = 1;
            c.Results.TenGodCounts[7] = 1;
            c.Results.GroupScores[3] = 10;
        };
    };
    // A year husband star whose branch is punished and harmed, nothing else.
    const auto punishedHusband = [](ContextFixture& c) {
        NoStars(c);
        BranchGod(c, 0, 7);
        c.Results.Stems[0].Combination = -1;
        c.Results.Branches[0].Relations.fill(-1);
        c.Results.Branches[0].Relations[BranchRelation::Punishment] = 1;
        c.Results.Branches[0].Relations[BranchRelation::Harm] = 1;
    };
    // A 甲 day: 辛 (正官) combines with 丙 (食神); 庚 (七杀) with 乙 (劫财).
    const auto partners = [](ContextFixture& c) {
        NoStars(c);
        NoBranchOfficers(c);
        c.Results.RoleGroups = {4, 4, 1, 1, 2};
    };
    const std::vector<Case> cases{
        {"172 neither 辰 nor 戌", {"甲子", "丙寅", "庚午", "丙子"}, none, "172", 0},
        {"173 neither 辰 nor 戌", {"甲子", "丙寅", "庚午", "丙子"}, none, "173", 0},
        {"174 neither 辰 nor 戌", {"甲子", "丙寅", "庚午", "丙子"}, none, "174", 0},
        {"244 neither 辰 nor 戌", {"甲子", "丙寅", "庚午", "丙子"}, none, "244", 0},
        {"172 both", {"甲辰", "丙寅", "庚戌", "丙子"}, none, "172", 0},
        {"174 both", {"甲辰", "丙寅", "庚戌", "丙子"}, none, "174", 1},
        {"244 both", {"甲辰", "丙寅", "庚戌", "丙子"}, none, "244", 1},
        {"170 two horses", {"甲子", "丙寅", "庚午", "丙子"}, twoHorses, "170", 1},
        {"171 two horses", {"甲子", "丙寅", "庚午", "丙子"}, twoHorses, "171", 1},
        {"243 two horses", {"甲子", "丙寅", "庚午", "丙子"}, twoHorses, "243", 1},
        {"243 no horse", {"甲子", "丙寅", "庚午", "丙子"}, none, "243", 0},
        {"175 year 正官 at 墓", {"甲子", "丙寅", "庚午", "丙子"}, officerTomb(8), "175", 1},
        {"176 stopped at the year", {"甲子", "丙寅", "庚午", "丙子"}, officerTomb(8), "176", 0},
        {"177 stopped at the year", {"甲子", "丙寅", "庚午", "丙子"}, officerTomb(8), "177", 0},
        {"178 stopped at the year", {"甲子", "丙寅", "庚午", "丙子"}, officerTomb(8), "178", 0},
        {"175 year 正官 at 沐浴", {"甲子", "丙寅", "庚午", "丙子"}, officerTomb(1), "175", 0},
        {"176 scanned through", {"甲子", "丙寅", "庚午", "丙子"}, officerTomb(1), "176", 1},
        {"177 scanned through", {"甲子", "丙寅", "庚午", "丙子"}, officerTomb(1), "177", 1},
        {"178 scanned through", {"甲子", "丙寅", "庚午", "丙子"}, officerTomb(1), "178", 1},
        {"209 a 丁 day", {"甲子", "丙寅", "丁亥", "庚子"}, none, "209", 0},
        {"209 no 丁 and no 巳", {"甲子", "丙寅", "庚午", "丙子"}, none, "209", 1},
        {"209 a 巳 hour", {"甲子", "丙寅", "庚午", "辛巳"}, none, "209", 0},
        {"226 branch only punished", {"甲子", "丙寅", "庚午", "丙子"}, punishedHusband, "226", 1},
        {"234 正官 combined by 食神", {"辛未", "丙寅", "甲午", "壬申"}, partners, "234", 1},
        {"231 正官 combined by 食神", {"辛未", "丙寅", "甲午", "壬申"}, partners, "231", 0},
        {"231 七杀 combined by 劫财", {"庚午", "乙未", "甲午", "壬申"}, partners, "231", 1},
        {"234 七杀 combined by 劫财", {"庚午", "乙未", "甲午", "壬申"}, partners, "234", 0},
        {"220 and 141 together",
         {"甲子", "丙寅", "甲午", "丙子"},
         [](ContextFixture& c) {
             // Branch god 3 on the day is the fact that makes 220 fire, shown by the row as going
             // together with 141.
             NoStars(c);
             BranchGod(c, 2, 3);
         },
         "220",
         1},
    };
    // Each row is built and judged the same way as in the first table.
    for (const Case& c : cases) {
        ContextFixture chart(P(c.pillars[0]), P(c.pillars[1]), P(c.pillars[2]), P(c.pillars[3]), false);
        c.facts(chart);
        EXPECT_EQ(Count(Trace(chart), c.rule), c.times) << c.name;
    }
}

TEST(FemaleMarriageRules, ComposedAndChosenSentences) {
    {
        // 辰 and 戌 with two 驿马 yield two separate bad sentences. The first is matched only up to
        // its last comma, so `HasLine` allows up to three more bytes after it.
        ContextFixture chart(P("甲辰"), P("丙寅"), P("庚戌"), P("丙子"), false);
        NoStars(chart);
        Star(chart, 0, SpiritStar::YiMa);
        Star(chart, 2, SpiritStar::YiMa);
        Trace(chart);
        EXPECT_TRUE(HasLine(chart.Explain.BadLines(), "女命辰戍全，防淫乱，破家伤夫，"));
        EXPECT_TRUE(HasLine(chart.Explain.BadLines(), "女命驿马，易私奔。马星多母家冷落。"));
    }
    {
        // A void 七杀 year and a void 正官 month: only the stronger sentence.
        ContextFixture chart(P("甲子"), P("丙寅"), P("庚午"), P("丙子"), false);
        // Every branch is made non-void first, then only the year and month. Rule 238 must fire
        // once, and of the two sentences only the stronger one may be written.
        NoStars(chart);
        StemGod(chart, 0, 6);
        StemGod(chart, 1, 7);
        for (auto& b : chart.Results.Branches) b.IsVoid = 0;
        chart.Results.Branches[0].IsVoid = 1;
        chart.Results.Branches[1].IsVoid = 1;
        const auto trace = Trace(chart);
        EXPECT_EQ(Count(trace, "238"), 1);
        EXPECT_TRUE(HasLine(chart.Explain.BadLines(), "女命官逢空亡，夫缘差尤甚。"));
        EXPECT_FALSE(HasLine(chart.Explain.BadLines(), "女命七杀空亡，夫缘差。"));
    }
    {
        // The hour branch in a six-combination, a three-harmony and a half-harmony.
        ContextFixture chart(P("甲子"), P("丙寅"), P("庚午"), P("丙子"), false);
        NoStars(chart);
        // The hour branch's relations are set directly; rule 164 must fire once and write its bad
        // sentence.
        auto& rel = chart.Results.Branches[3].Relations;
        rel[BranchRelation::SixCombination] = 1;
        rel[BranchRelation::ThreeHarmony] = 0;
        rel[BranchRelation::HalfCombination] = 0;
        const auto trace = Trace(chart);
        EXPECT_EQ(Count(trace, "164"), 1);
        EXPECT_TRUE(HasLine(chart.Explain.BadLines(), "子息宫有合的女性，大约有90%会有堕胎的行为发生。"));
    }
}

}  // namespace
}  // namespace qorvel
