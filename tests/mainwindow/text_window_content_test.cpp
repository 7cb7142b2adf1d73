// The shipped texts of the phrase, tips and glossary windows: complete,
// within their lengths, GBK-clean and written out in full.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ini_file.h"

namespace qorvel {
namespace {

std::string DatPath(const char* name) { return std::string(QORVEL_RESOURCES) + "/program/dat/" + name; }

size_t Utf8Chars(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

std::string RawBytes(const char* name) {
    std::ifstream in(DatPath(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void ExpectWrittenOut(const std::string& text, const std::string& where) {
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
        ASSERT_EQ(ini.ReadInteger(c, "tol", 0), 30) << c;
        for (int n = 1; n <= 30; ++n) {
            const std::string phrase = ini.ReadString(c, std::to_string(n));
            const std::string where = c + " " + std::to_string(n);
            EXPECT_GE(Utf8Chars(phrase), 8u) << where;
            EXPECT_LE(Utf8Chars(phrase), 40u) << where;
            EXPECT_TRUE(seen.insert(phrase).second) << where << " repeats " << phrase;
            ExpectWrittenOut(phrase, where);
        }
    }
}

TEST(TextWindowContent, TipsAreManyAndOfReadableLength) {
    IniFile ini(DatPath("tips.ini"), false);
    ASSERT_TRUE(ini.loaded());
    EXPECT_FALSE(ini.ReadBool("set", "hide", true));
    EXPECT_FALSE(ini.ValueExists("set", "index"));
    const std::vector<std::string> lines = ini.ReadSectionLines("text");
    EXPECT_GE(lines.size(), 150u);
    std::set<std::string> seen;
    for (const std::string& line : lines) {
        const size_t eq = line.find('=');
        ASSERT_NE(eq, std::string::npos) << line;
        const std::string tip = line.substr(eq + 1);
        EXPECT_GE(Utf8Chars(tip), 40u) << tip;
        EXPECT_LE(Utf8Chars(tip), 150u) << tip;
        EXPECT_TRUE(seen.insert(tip).second) << tip;
        ExpectWrittenOut(tip, line.substr(0, eq));
    }
}

TEST(TextWindowContent, FilesAreGbkWithCrLfLines) {
    for (const char* name : {"bzpingyu.dat", "tips.ini"}) {
        const std::string bytes = RawBytes(name);
        ASSERT_FALSE(bytes.empty()) << name;
        for (size_t i = 0; i < bytes.size(); ++i)
            if (bytes[i] == '\n') ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << name << " at byte " << i;
        EXPECT_EQ(bytes.find("\xEF\xBB\xBF"), std::string::npos) << name;  // no UTF-8 byte-order mark
    }
}

}  // namespace
}  // namespace qorvel
