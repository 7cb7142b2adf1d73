// The birth-date verdict, the year-pillar character and the day-pillar reading
// on small injected string tables and resources: which texts they pick and how
// they join and cut them.
#include "judgement/birth_pillar_reports.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "texts/string_ids.h"

namespace qorvel::judgement {

namespace {

// A string table that answers "<id>" for every id, or the text given.
StringLookup Table(std::map<int, std::string> texts = {}) {
    return [texts = std::move(texts)](int id) {
        const auto it = texts.find(id);
        return it != texts.end() ? it->second : "<" + std::to_string(id) + ">";
    };
}

BirthDateFacts Facts(int year, int hour, int month, int day) {
    BirthDateFacts facts;
    facts.pillars = {static_cast<int16_t>(year), 3, 7, static_cast<int16_t>(hour)};
    facts.lunarMonth = month;
    facts.lunarDay = day;
    return facts;
}

TEST(BirthPillarReportsTest, IdsFollowThePillarsAndTheLunarDate) {
    struct Case {
        int got, want;
    };
    for (const Case& c : {
             Case{YearReadingId(0), 1100},     // 癸亥
             Case{YearReadingId(1), 1101},     // 甲子
             Case{YearReadingId(59), 1159},    // 壬戌
             Case{MonthReadingId(1), 1201},    // 正月
             Case{MonthReadingId(12), 1212},   // 腊月
             Case{DayReadingId(1), 1221},      // 初一日
             Case{DayReadingId(30), 1250},     // 三十日
             Case{HourReadingId(0), 1260},     // 癸亥 hour: 亥
             Case{HourReadingId(1), 1261},     // 甲子 hour: 子
             Case{HourReadingId(59), 1271},    // 壬戌 hour: 戌
             Case{HourReadingId(25), 1261},    // 戊子 hour: 子
             Case{DayPillarNoteId(1), 9300},   // 甲子
             Case{DayPillarNoteId(59), 9358},  // 壬戌
             Case{DayPillarNoteId(0), 9359},   // 癸亥 read as sixty
             Case{DayPillarReadingId(1), 9400},
             Case{DayPillarReadingId(0), 9459},
         })
        EXPECT_EQ(c.got, c.want);
    EXPECT_EQ(text_id::BirthYearReading0, 1100);
    EXPECT_EQ(text_id::DayPillarNote60, 9359);
    EXPECT_EQ(PillarSectionKey(0), "[0]");
    EXPECT_EQ(PillarSectionKey(59), "[59]");
}

TEST(BirthPillarReportsTest, VerdictJoinsTheReadingsAndCutsTheHourAtItsMarks) {
    // 癸亥 year, 癸亥 hour (亥), 腊月三十日.
    const std::string text = BirthDateVerdictText(Facts(0, 0, 12, 30), Table({{1260, "亥时头*中段*其余*仍在其余"}}));
    EXPECT_EQ(text,
              "★癸亥年生:<1100>\r\n\r\n●<1212>\r\n\r\n●<1250>\r\n\r\n●"
              "亥时头\r\n    中段\r\n    其余*仍在其余");
    // 甲子 year, 甲子 hour (子), 正月初一日.
    EXPECT_EQ(BirthDateVerdictText(Facts(1, 1, 1, 1), Table({{1261, "子*甲*乙"}})),
              "★甲子年生:<1101>\r\n\r\n●<1201>\r\n\r\n●<1221>\r\n\r\n●子\r\n    甲\r\n    乙");
}

TEST(BirthPillarReportsTest, HourReadingWithoutMarksIsAllRest) {
    struct Case {
        const char* hour;
        const char* tail;
    };
    for (const Case& c : {Case{"整段时辰", "\r\n    \r\n    整段时辰"}, Case{"头*余下", "头\r\n    \r\n    余下"},
                          Case{"", "\r\n    \r\n    "}}) {
        const std::string text = BirthDateVerdictText(Facts(1, 1, 1, 1), Table({{1261, c.hour}}));
        const std::string head = "★甲子年生:<1101>\r\n\r\n●<1201>\r\n\r\n●<1221>\r\n\r\n●";
        ASSERT_EQ(text.rfind(head, 0), 0u) << c.hour;
        EXPECT_EQ(text.substr(head.size()), c.tail) << c.hour;
    }
}

TEST(BirthPillarReportsTest, JiaziCharacterTrimsSkipsBlanksAndEndsAtAnyEndLine) {
    const TextResource bank(
        "[1]\r\n  甲子之一  \r\n\r\n   \r\n\t甲子之二\r\n[end]   \r\n"
        "[2]\r\n乙丑之一\r\n  [end] 之后\r\n乙丑不读\r\n[end]\r\n"
        "  [0]  \r\n癸亥之一\r\n[end]\r\n");
    EXPECT_EQ(JiaziCharacterText(1, bank), "甲子之一\r\n\r\n甲子之二\r\n\r\n");
    EXPECT_EQ(JiaziCharacterText(2, bank), "乙丑之一\r\n\r\n");
    // 癸亥 reads its own section [0], stored last, and its key may carry blanks.
    EXPECT_EQ(JiaziCharacterText(0, bank), "癸亥之一\r\n\r\n");
    EXPECT_EQ(JiaziCharacterText(3, bank), "");
}

TEST(BirthPillarReportsTest, OnePillarReadsTheNotesAsSixtyAndTheBankAsStored) {
    const std::string rule(59, '-');
    const TextResource bank(
        "[1]\r\n  甲子首行  \r\n\r\n次行\r\n [end]\r\n[end]\r\n"
        "[0]   \r\n癸亥\r\n[end]\r\n");
    const StringLookup strings = Table();
    EXPECT_EQ(OnePillarText(0, bank, strings),
              "【日柱论命】\r\n\r\n<9359>\r\n\r\n<9459>\r\n" + rule + "\r\n癸亥\r\n\r\n");
    // Leading blanks and empty lines are kept; " [end]" is not the end line.
    EXPECT_EQ(OnePillarText(1, bank, strings),
              "【日柱论命】\r\n\r\n<9300>\r\n\r\n<9400>\r\n" + rule + "\r\n  甲子首行\r\n\r\n次行\r\n [end]\r\n\r\n");
    // An absent key copies nothing.
    EXPECT_EQ(OnePillarText(2, bank, strings), "【日柱论命】\r\n\r\n<9301>\r\n\r\n<9401>\r\n" + rule + "\r\n\r\n");
}

}  // namespace

}  // namespace qorvel::judgement
