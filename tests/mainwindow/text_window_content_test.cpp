// The shipped texts of the phrase, tips and glossary windows: complete,
// within their lengths, GBK-clean and written out in full.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "calendar/term_names.h"
#include "chartdata/chart_tables.h"
#include "pictures/gong12_calc.h"
#include "platform/ini_file.h"
#include "windowmodels/glossary_index.h"

namespace qorvel {
namespace {

// Resolves a file name against the program's shipped data folder, so each test reads the texts as
// they are delivered, not a copy.
std::string DatPath(const char* name) { return std::string(QORVEL_RESOURCES) + "/program/dat/" + name; }

// Counts UTF-8 characters by counting every byte that is not a continuation byte (10xxxxxx); for
// example "甲子" is six bytes but only two lead bytes, so it counts 2.
size_t Utf8Chars(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// Reads the whole file unconverted, so line ends and any byte-order mark stay as they are on disk.
std::string RawBytes(const char* name) {
    std::ifstream in(DatPath(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void ExpectWrittenOut(const std::string& text, const std::string& where) {
    // Plain, case-sensitive substring search for each marker: a single ASCII "?" anywhere fails
    // the text, while "XXX" in upper case would pass.
    for (const char* word : {"待补", "TODO", "占位", "此处填写", "xxx", "FIXME", "?", "\xEF\xBF\xBD"})
        EXPECT_EQ(text.find(word), std::string::npos) << where << " holds " << word;
}

TEST(TextWindowContent, PhrasesFillThirteenCategoriesWithThirtyDistinctLines) {
    IniFile ini(DatPath("bzpingyu.dat"), false);
    ASSERT_TRUE(ini.loaded());
    const std::vector<std::string> categories{"性格",     "职业", "财运", "官运", "婚姻", "学业",    "祖业",
                                              "父母兄姐", "子女", "名气", "病伤", "仪表", "僧佛艺术"};
    EXPECT_EQ(ini.ReadSections(), categories);
    std::set<std::string> seen;
    for (const std::string& c : categories) {
        // The default of 0 makes a missing "tol" key fail as well as a wrong count.
        ASSERT_EQ(ini.ReadInteger(c, "tol", 0), 30) << c;
        for (int n = 1; n <= 30; ++n) {
            const std::string phrase = ini.ReadString(c, std::to_string(n));
            const std::string where = c + " " + std::to_string(n);
            EXPECT_GE(Utf8Chars(phrase), 8u) << where;
            EXPECT_LE(Utf8Chars(phrase), 40u) << where;
            // One set spans all thirteen categories, so a phrase repeated in a second category
            // fails too, not only within one.
            EXPECT_TRUE(seen.insert(phrase).second) << where << " repeats " << phrase;
            ExpectWrittenOut(phrase, where);
        }
    }
}

TEST(TextWindowContent, TipsAreManyAndOfReadableLength) {
    IniFile ini(DatPath("tips.ini"), false);
    ASSERT_TRUE(ini.loaded());
    // The fallback of true means that a missing "hide" key fails, so the key has to be present and
    // false.
    EXPECT_FALSE(ini.ReadBool("set", "hide", true));
    EXPECT_FALSE(ini.ValueExists("set", "index"));
    const std::vector<std::string> lines = ini.ReadSectionLines("text");
    EXPECT_GE(lines.size(), 150u);
    std::set<std::string> seen;
    for (const std::string& line : lines) {
        // Splits at the first '=' only, so a tip may itself contain '=' after its key.
        const size_t eq = line.find('=');
        ASSERT_NE(eq, std::string::npos) << line;
        const std::string tip = line.substr(eq + 1);
        EXPECT_GE(Utf8Chars(tip), 40u) << tip;
        EXPECT_LE(Utf8Chars(tip), 150u) << tip;
        EXPECT_TRUE(seen.insert(tip).second) << tip;
        ExpectWrittenOut(tip, line.substr(0, eq));
    }
}

// The terms of a glossary key: every text before a "-".
std::vector<std::string> TermsOf(const std::string& key) {
    std::vector<std::string> terms;
    size_t from = 0;
    // The text after the last dash is dropped: "甲-甲木-" gives {"甲", "甲木"}, a key with no dash gives
    // nothing, and "--" gives an empty term.
    for (size_t dash = key.find('-'); dash != std::string::npos; dash = key.find('-', from)) {
        terms.push_back(key.substr(from, dash - from));
        from = dash + 1;
    }
    return terms;
}

TEST(TextWindowContent, GlossaryCoversEveryNameTheChartShows) {
    IniFile ini(DatPath("explain.ini"), false);
    ASSERT_TRUE(ini.loaded());
    const int total = ini.ReadInteger("head", "total", 0);
    EXPECT_GE(total, 300);
    EXPECT_EQ(static_cast<int>(ini.ReadSections().size()), total + 1);  // [head] and item0..item(total-1)
    std::set<std::string> terms;
    for (int i = 0; i < total; ++i) {
        const std::string section = "item" + std::to_string(i);
        ASSERT_TRUE(ini.SectionExists(section)) << section;
        const std::string key = ini.ReadString(section, "key");
        const std::string text = ini.ReadString(section, "explain");
        ASSERT_FALSE(key.empty()) << section;
        EXPECT_EQ(key.back(), '-') << section << " " << key;
        for (const std::string& term : TermsOf(key)) {
            EXPECT_FALSE(term.empty()) << section;
            // The set holds the terms of every item read so far, so a term claimed by two items
            // fails at the later one.
            EXPECT_TRUE(terms.insert(term).second) << "term " << term << " of " << section << " is taken";
        }
        EXPECT_GE(Utf8Chars(text), 60u) << key;
        EXPECT_LE(Utf8Chars(text), 400u) << key;
        ExpectWrittenOut(text, key);
    }
    const auto expectTerm = [&terms](std::string_view name) {
        EXPECT_EQ(terms.count(std::string(name)), 1u) << "no item for " << name;
    };
    for (auto name : kStemNames) expectTerm(name);
    for (auto name : kBranchNames) expectTerm(name);
    for (auto name : kElementNames) expectTerm(name);
    for (auto name : kTenGodNames) expectTerm(name);
    for (auto name : kGrowthPhaseNames) expectTerm(name);
    for (auto name : kNayinNames) expectTerm(name);
    for (auto name : kSolarTermNames) expectTerm(name);
    for (auto name : kSpiritStarNames) expectTerm(name);
    expectTerm("年桃花");
    for (int i = 0; i < palace_stars::kCount; ++i) expectTerm(palace_stars::StarName(i));
    for (auto name : kStrengthClassNames) expectTerm(name);
    for (auto name : kRoleNames) expectTerm(name);
    for (auto name : kSpecialPatternNames) expectTerm(name);
    for (auto name : {"真太阳时", "地方时", "夏令时", "子时", "节", "中气", "闰月", "命宫", "身宫", "胎元", "大运",
                      "流年", "小运", "空亡", "纳音", "藏干", "用神"})
        expectTerm(name);
}

TEST(TextWindowContent, EveryGlossaryItemIsFoundThroughEachOfItsTerms) {
    const IniFile ini(DatPath("explain.ini"), false);
    ASSERT_TRUE(ini.loaded());
    const int total = ini.ReadInteger("head", "total", 0);
    ASSERT_GT(total, 0);
    std::vector<int32_t> items;
    for (int i = 0; i < total; ++i) {
        const std::string key = ini.ReadString("item" + std::to_string(i), "key");
        for (const std::string& term : GlossaryTerms(key)) {
            // Needs at least one match for every term; the list it fills is then searched for the
            // item the term came from.
            ASSERT_GT(LoadGlossaryIndex(ini, term, items), 0) << term;
            // The item that holds the term itself comes first among the exact matches.
            EXPECT_NE(std::find(items.begin(), items.end(), i), items.end()) << "item" << i << " not found by " << term;
            EXPECT_EQ(items.front(), i) << term << " lists item" << items.front() << " before item" << i;
        }
    }
}

TEST(TextWindowContent, FilesAreGbkWithCrLfLines) {
    for (const char* name : {"bzpingyu.dat", "tips.ini", "explain.ini"}) {
        const std::string bytes = RawBytes(name);
        ASSERT_FALSE(bytes.empty()) << name;
        for (size_t i = 0; i < bytes.size(); ++i)
            if (bytes[i] == '\n') {
                // The i > 0 check keeps a file that starts with '\n' from reading before its first
                // byte; each LF needs a CR before it, but a lone CR is not caught.
                ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << name << " at byte " << i;
            }
        EXPECT_EQ(bytes.find("\xEF\xBB\xBF"), std::string::npos) << name;  // no UTF-8 byte-order mark
    }
}

}  // namespace
}  // namespace qorvel
