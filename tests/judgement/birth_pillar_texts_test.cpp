// The texts of the birth-date, year-pillar and day-pillar reports: every string
// id and bank section is there, not blank, in its shape and in the house style.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chartdata/chart_tables.h"
#include "judgement/birth_pillar_reports.h"
#include "texts/string_table.h"
#include "texts/text_completeness.h"
#include "texts/text_resource.h"

namespace qorvel::judgement {

namespace {

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

size_t Count(const std::string& s, const std::string& what) {
    size_t n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + what.size())) ++n;
    return n;
}

std::vector<std::string> Split(const std::string& s, char separator) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t at = s.find(separator); at != std::string::npos; at = s.find(separator, from)) {
        parts.push_back(s.substr(from, at - from));
        from = at + 1;
    }
    parts.push_back(s.substr(from));
    return parts;
}

// House style: no ASCII (Latin letters, digits, half-width punctuation,
// blanks), no full-width digits and no marks the program adds itself.
std::string StyleFault(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x80) return "ASCII character '" + std::string(1, char(c)) + "'";
    for (const char* mark : {"●", "★", "☆", "◆", "％", "０", "１", "２", "３", "４", "５", "６", "７", "８", "９"})
        if (text.find(mark) != std::string::npos) return std::string("mark ") + mark;
    return {};
}

const TextUseList* DeclaredList() {
    for (const TextUseList* list : RegisteredTextUses())
        if (list->Name() == "kBirthPillarReportTexts") return list;
    return nullptr;
}

TEST(BirthPillarTextsTest, DeclaredTextsAreComplete) {
    const TextUseList* list = DeclaredList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(CheckTextUses(*list), std::vector<std::string>{});
}

TEST(BirthPillarTextsTest, StringTextsArePresentOpenRightAndKeepTheHouseStyle) {
    struct Range {
        int first, last;
    };
    int total = 0;
    for (const Range& r : {Range{1100, 1159}, Range{1201, 1212}, Range{1221, 1250}, Range{1260, 1271},
                           Range{9300, 9359}, Range{9400, 9459}})
        for (int id = r.first; id <= r.last; ++id, ++total) {
            const std::string text = LoadStr(id);
            SCOPED_TRACE("id " + std::to_string(id) + ": " + text);
            ASSERT_FALSE(text.empty());
            const std::string plain = id >= 1260 && id <= 1271 ? [&] {
                std::string s = text;
                s.erase(std::remove(s.begin(), s.end(), '*'), s.end());
                return s;
            }()
                                                              : text;
            EXPECT_EQ(StyleFault(plain), "");
            EXPECT_TRUE(text.size() >= 3 && text.compare(text.size() - 3, 3, "。") == 0);
        }
    EXPECT_EQ(total, 234);

    const char* const months[] = {"正月", "二月", "三月", "四月", "五月", "六月",
                                  "七月", "八月", "九月", "十月", "冬月", "腊月"};
    for (int m = 1; m <= 12; ++m) EXPECT_TRUE(StartsWith(LoadStr(MonthReadingId(m)), months[m - 1])) << m;
    const char* const digits[] = {"", "一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
    for (int d = 1; d <= 30; ++d) {
        const std::string name = d <= 10   ? std::string("初") + digits[d]
                                 : d < 20  ? std::string("十") + digits[d - 10]
                                 : d == 20 ? std::string("二十")
                                 : d < 30  ? std::string("二十") + digits[d - 20]
                                           : std::string("三十");
        EXPECT_TRUE(StartsWith(LoadStr(DayReadingId(d)), name + "日")) << d;
    }
    // Each hour reading: a head naming its hour, then two further parts.
    for (int b = 0; b < 12; ++b) {
        const std::string text = LoadStr(HourReadingId(b));
        SCOPED_TRACE(text);
        EXPECT_EQ(Count(text, "*"), 2u);
        const std::vector<std::string> parts = Split(text, '*');
        ASSERT_EQ(parts.size(), 3u);
        for (const std::string& part : parts) EXPECT_FALSE(part.empty());
        EXPECT_TRUE(StartsWith(parts[0], std::string(BranchName(b)) + "时")) << parts[0];
        EXPECT_NE(parts[0].find("星"), std::string::npos) << parts[0];
    }
    // The day-pillar notes open with their pillar and "日："; the readings, the
    // year readings and the banks speak of their own pillar.
    for (int n = 0; n < 60; ++n) {
        const std::string name(PillarName(n));
        SCOPED_TRACE(name);
        EXPECT_TRUE(StartsWith(LoadStr(DayPillarNoteId(n)), name + "日：")) << LoadStr(DayPillarNoteId(n));
        EXPECT_TRUE(StartsWith(LoadStr(DayPillarReadingId(n)), std::string(StemName(n))))
            << LoadStr(DayPillarReadingId(n));
        // The year reading opens with its animal image, "屋上之鼠" for 甲子.
        const char* const animals[] = {"猪", "鼠", "牛", "虎", "兔", "龙", "蛇", "马", "羊", "猴", "鸡", "狗"};
        const std::string year = LoadStr(YearReadingId(n));
        const std::string image = year.substr(0, year.find("，"));
        EXPECT_TRUE(image.find("之") != std::string::npos && image.find(animals[n % 12]) != std::string::npos) << year;
    }
}

// Both banks: the sixty keys "[1]" .. "[59]" in order, then "[0]" last, each
// once, each section holding text lines in the house style and closed by
// "[end]", nothing outside the sections.
TEST(BirthPillarTextsTest, BanksHoldSixtySectionsWithTheLastPillarLast) {
    struct Bank {
        const char* name;
        const char* opening;  // what the section's first line begins with, after the pillar
    };
    for (const Bank& bank : {Bank{"JIAZIDUAN", "年生人"}, Bank{"YIZHU", "日生人"}}) {
        SCOPED_TRACE(bank.name);
        ASSERT_TRUE(TextResource::Exists(bank.name));
        const std::vector<std::string>& lines = TextResource::Named(bank.name).Lines();
        std::vector<int> order;
        for (int n = 1; n < 60; ++n) order.push_back(n);
        order.push_back(0);
        size_t at = 0;
        for (int n : order) {
            SCOPED_TRACE(PillarSectionKey(n));
            ASSERT_LT(at, lines.size());
            ASSERT_EQ(lines[at], PillarSectionKey(n));
            EXPECT_EQ(std::count(lines.begin(), lines.end(), PillarSectionKey(n)), 1);
            const auto end = std::find(lines.begin() + long(at), lines.end(), "[end]");
            ASSERT_NE(end, lines.end()) << "no [end] line";
            const size_t endAt = size_t(end - lines.begin());
            EXPECT_GE(endAt - at, 3u) << "at least two text lines";
            EXPECT_TRUE(StartsWith(lines[at + 1], std::string(PillarName(n)) + bank.opening)) << lines[at + 1];
            for (size_t i = at + 1; i < endAt; ++i) {
                EXPECT_FALSE(lines[i].empty());
                EXPECT_FALSE(StartsWith(lines[i], "[")) << lines[i];
                EXPECT_EQ(StyleFault(lines[i]), "") << lines[i];
            }
            at = endAt + 1;
        }
        EXPECT_EQ(at, lines.size()) << "lines after the last section";
    }
}

}  // namespace

}  // namespace qorvel::judgement
