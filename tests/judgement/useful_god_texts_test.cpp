// The climate and classical useful-god texts of the element-balance section:
// all 240 there, under the right key, and in agreement with the table of
// climate useful stems and with the climate reading banks QT01 and QT02.
#include "judgement/useful_god_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "chartdata/chart_tables.h"
#include "judgement/climate_reading_texts.h"
#include "judgement/climate_useful_stems.h"
#include "texts/string_table.h"
#include "texts/text_completeness.h"
#include "texts/text_resource.h"

namespace qorvel {

namespace judgement {

namespace {

std::string Where(int s, int m) { return std::string(StemName(s)) + "日" + std::string(BranchName(m)) + "月"; }

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }
bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::vector<std::string> Split(const std::string& s, const std::string& separator) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t at = s.find(separator); at != std::string::npos; at = s.find(separator, from)) {
        parts.push_back(s.substr(from, at - from));
        from = at + separator.size();
    }
    parts.push_back(s.substr(from));
    return parts;
}

int StemNumber(const std::string& name) {
    for (int s = 0; s < 10; ++s)
        if (StemName(s) == name) return s;
    return -1;
}

// No ASCII (Latin letters, digits, "%", half-width punctuation, blanks, line
// ends) and no full-width percent sign.
bool PlainChinese(const std::string& text) {
    return std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }) &&
           text.find("％") == std::string::npos;
}

const TextUseList* DeclaredList() {
    for (const TextUseList* list : RegisteredTextUses())
        if (list->Name() == "kUsefulGodTexts") return list;
    return nullptr;
}

TEST(UsefulGodTextsTest, IdArithmetic) {
    struct Case {
        int s, m, climate, classic;
    };
    const Case cases[] = {
        {1, 3, 8300, 10023},    // 甲 寅: the first climate id
        {1, 2, 8311, 10022},    // 甲 丑: the twelfth month from 寅
        {2, 3, 8320, 10043},    // 乙 寅
        {0, 2, 8491, 10002},    // 癸 丑: the last climate id
        {0, 0, 8489, 10000},    // 癸 亥: the first classical id
        {9, 11, 8468, 10191},   // 壬 戌: the last classical id
        {10, 12, 8489, 10000},  // reduced modulo 10 and 12
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClimateGodTextId(c.s, c.m), c.climate) << c.s << " " << c.m;
        EXPECT_EQ(ClassicGodTextId(c.s, c.m), c.classic) << c.s << " " << c.m;
    }
}

TEST(UsefulGodTextsTest, All240ArePresentAndNotBlank) {
    const TextUseList* list = DeclaredList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(CheckTextUses(*list), std::vector<std::string>{});
    std::set<int> ids;
    for (const TextUse& use : list->Uses())
        for (int id = use.first; id <= use.last; ++id) ids.insert(id);
    EXPECT_EQ(ids.size(), 240u);
    for (int s = 0; s < 10; ++s)
        for (int m = 0; m < 12; ++m) {
            EXPECT_EQ(ids.count(ClimateGodTextId(s, m)), 1u) << Where(s, m);
            EXPECT_EQ(ids.count(ClassicGodTextId(s, m)), 1u) << Where(s, m);
        }
}

// "X日Y月生_" names the text's own day stem and month; after it, the stems of
// the table with their elements, each of them a stem the QT section of the
// same day stem and month speaks of.
TEST(UsefulGodTextsTest, ClassicalTextsNameTheirStemAndMonthThenTheTableStems) {
    for (int s = 0; s < 10; ++s)
        for (int m = 0; m < 12; ++m) {
            SCOPED_TRACE(Where(s, m));
            const std::string text = LoadStr(ClassicGodTextId(s, m));
            const std::string head = Where(s, m) + "生_";
            ASSERT_TRUE(StartsWith(text, head)) << text;
            EXPECT_EQ(text.find('_'), head.size() - 1) << "the first \"_\" ends the head";
            const std::string shown = ClassicGodText(s, m);
            EXPECT_EQ(shown, text.substr(head.size()));
            ASSERT_TRUE(EndsWith(shown, "。")) << shown;
            EXPECT_TRUE(PlainChinese(shown)) << shown;

            const auto section = TextResource::Named(ClimateReadingResource(s)).Section(ClimateReadingKey(s, m));
            ASSERT_TRUE(section && !section->empty());
            std::string reading;
            for (const std::string& line : *section) reading += line;

            std::vector<int> listed;
            for (const std::string& item : Split(shown.substr(0, shown.size() - std::string("。").size()), "、")) {
                const std::string stem = item.substr(0, std::string("甲").size());
                listed.push_back(StemNumber(stem));
                EXPECT_EQ(item, stem + std::string(kElementNames[static_cast<size_t>(StemElement(StemNumber(stem)))]))
                    << item;
                EXPECT_NE(reading.find(stem), std::string::npos) << stem << " not in the QT section";
            }
            EXPECT_EQ(listed, ClimateUsefulStems(s, m)) << shown;
        }
}

// One line each: the table's stems in order of weight, "。", and a short reason
// that speaks of each of them.
TEST(UsefulGodTextsTest, ClimateTextsListTheTableStemsWithAReason) {
    std::set<std::string> reasons;
    for (int s = 0; s < 10; ++s)
        for (int m = 0; m < 12; ++m) {
            SCOPED_TRACE(Where(s, m));
            const std::string text = ClimateGodText(s, m);
            const std::string stems = ClimateUsefulStemNames(s, m) + "。";
            ASSERT_TRUE(StartsWith(text, stems)) << text;
            EXPECT_TRUE(PlainChinese(text)) << text;
            const std::string reason = text.substr(stems.size());
            EXPECT_TRUE(EndsWith(reason, "。")) << reason;
            EXPECT_GE(reason.size(), 5 * std::string("甲").size()) << reason;
            for (int stem : ClimateUsefulStems(s, m))
                EXPECT_NE(reason.find(std::string(StemName(stem))), std::string::npos) << StemName(stem);
            reasons.insert(reason);
        }
    EXPECT_GE(reasons.size(), 110u) << "the reasons are written for their day stem and month, not copied";
}

}  // namespace

}  // namespace judgement

}  // namespace qorvel
