// The day-and-hour reading bank SANMING: 10 day stems by 12 hours, seven lines
// a block (the stem at that hour, then its six day pillars), read by line number.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "texts/text_resource.h"

namespace qorvel {

namespace {

const char* const kStems[10] = {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"};
const char* const kBranches[12] = {"子", "丑", "寅", "卯", "辰", "巳", "午", "未", "申", "酉", "戌", "亥"};

constexpr int kLineCount = 840;

const TextResource& Bank() { return TextResource::Named("SANMING"); }

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// The text before the first "，": who the reading is about.
std::string Subject(const std::string& line) { return line.substr(0, line.find("，")); }

// d = 1..10 (甲..癸), h = 1..12 (子..亥): the first line of the block.
int BlockStart(int d, int h) { return 84 * (d - 1) + 7 * (h - 1) + 1; }

// The line of day pillar (d, b) at hour h, as the reading finds it: b = 1..12
// with the parity of d, six to a block in branch order.
int PillarLine(int d, int h, int b) { return BlockStart(d, h) + (b + 1) / 2; }

TEST(SanmingBankTest, HoldsExactlyTheBlocks) {
    EXPECT_EQ(Bank().Lines().size(), size_t(kLineCount));
    for (int n = 1; n <= kLineCount; ++n) EXPECT_FALSE(Bank().Line(n).empty()) << "line " << n;
}

TEST(SanmingBankTest, EachBlockNamesItsStemHourAndPillarsInBranchOrder) {
    for (int d = 1; d <= 10; ++d) {
        const std::string stem = kStems[d - 1];
        for (int h = 1; h <= 12; ++h) {
            const std::string hour = std::string(kBranches[h - 1]) + "时";
            const std::string head = Bank().Line(BlockStart(d, h));
            EXPECT_TRUE(StartsWith(head, stem + "日")) << "line " << BlockStart(d, h) << ": " << head;
            EXPECT_NE(Subject(head).find(hour), std::string::npos) << "line " << BlockStart(d, h) << ": " << head;
            // Yang stems take the yang branches 子寅辰午申戌, yin stems 丑卯巳未酉亥.
            for (int b = (d % 2 == 1) ? 1 : 2; b <= 12; b += 2) {
                const int n = PillarLine(d, h, b);
                const std::string pillar = stem + kBranches[b - 1] + "日" + hour;
                EXPECT_TRUE(StartsWith(Bank().Line(n), pillar)) << "line " << n << " should open with " << pillar;
            }
        }
    }
}

TEST(SanmingBankTest, LinesTheReadingPicksForKnownCharts) {
    struct Case {
        int d, h, b;
        int headLine, pillarLine;
        const char* pillarOpening;
    };
    const Case cases[] = {
        {1, 1, 1, 1, 2, "甲子日子时"},         // 甲子 day, 子 hour
        {1, 1, 11, 1, 7, "甲戌日子时"},        // last pillar of the first block
        {2, 1, 2, 85, 86, "乙丑日子时"},       // first yin block
        {6, 7, 4, 463, 465, "己卯日午时"},     // middle of the bank
        {10, 12, 12, 834, 840, "癸亥日亥时"},  // 癸亥 day, 亥 hour
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BlockStart(c.d, c.h), c.headLine);
        EXPECT_EQ(PillarLine(c.d, c.h, c.b), c.pillarLine);
        EXPECT_TRUE(StartsWith(Bank().Line(c.pillarLine), c.pillarOpening)) << c.pillarOpening;
    }
}

TEST(SanmingBankTest, EveryLineIsPlainChineseAndItsOwn) {
    std::map<std::string, int> seen;
    for (int n = 1; n <= kLineCount; ++n) {
        const std::string line = Bank().Line(n);
        bool percent = false, latin = false, digit = false, halfWidth = false;
        for (unsigned char c : line) {
            percent |= c == '%';
            latin |= (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
            digit |= c >= '0' && c <= '9';
            halfWidth |= c < 0x80;
        }
        EXPECT_FALSE(percent) << "line " << n << ": " << line;
        EXPECT_FALSE(latin) << "line " << n << ": " << line;
        EXPECT_FALSE(digit) << "line " << n << ": " << line;
        EXPECT_FALSE(halfWidth) << "line " << n << ": " << line;
        EXPECT_TRUE(line.size() >= 3 && line.compare(line.size() - 3, 3, "。") == 0) << "line " << n << ": " << line;
        auto [it, added] = seen.emplace(line, n);
        EXPECT_TRUE(added) << "line " << n << " repeats line " << it->second;
    }
}

}  // namespace

}  // namespace qorvel
