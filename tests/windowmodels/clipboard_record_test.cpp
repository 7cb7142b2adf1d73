/*
 * These tests cover the clipboard text for a birth record. The text is a fixed marker followed by
 * four '#'-separated fields: the date group, the sex, the name, and a place part of two
 * blank-separated numbers. The date shows a display year that skips year 0, and its last number is
 * the calendar kind: 1 for solar, 2 for lunar, 3 for a leap month. Parsing checks each field's
 * range and refuses a malformed record. Formatting and then parsing a record gives back the same
 * record.
 */
#include <gtest/gtest.h>

#include <string>

#include "windowmodels/clipboard_record.h"

namespace qorvel {
namespace {

TEST(ClipboardRecord, WritesTheDisplayYearAndTheCalendarKind) {
    TMlInfo info;
    info.Name = "张三";
    info.Date = {1990, 5, 6, 7, 8};
    info.IsMale = 1;
    info.Province = 1;
    // The place part "1 0" starts with the record's Province value.
    EXPECT_EQ(FormatClipboardRecord(ClipboardRecordOf(info)), "qorvel_tavost_data#1990 5 6 7 8 1#1#张三#1 0");

    info.Date.Year = 0;  // astronomical year 0 is 1 BC
    info.IsLunar = 1;
    info.IsMale = 0;
    EXPECT_EQ(FormatClipboardRecord(ClipboardRecordOf(info)), "qorvel_tavost_data#-1 5 6 7 8 2#0#张三#1 0");
    info.Date.Year = -120;
    info.IsLeap = 1;
    // Every astronomical year of 0 or below shifts down by one when shown, so -120 becomes -121.
    // Setting the leap flag moves the kind to 3.
    EXPECT_EQ(FormatClipboardRecord(ClipboardRecordOf(info)), "qorvel_tavost_data#-121 5 6 7 8 3#0#张三#1 0");
}

TEST(ClipboardRecord, DateGroupFieldRules) {
    struct Case {
        const char* text;
        bool ok;
        ClipboardDate date;
    };
    // The year runs from -4713 to 9999 and may not be 0. The month runs 1 to 12, the day 1 to 31,
    // the hour 0 to 23, the minute 0 to 59, and the kind 1 to 3. Fields may be separated by
    // several blanks, but the text may not start with one. A missing kind means solar, while a
    // trailing blank with no kind after it is refused.
    const Case cases[] = {
        {"1990 5 6 7 8 1", true, {1990, 5, 6, 7, 8, 1}},
        {"1990 5 6 7 8 3", true, {1990, 5, 6, 7, 8, 3}},
        {"1990 5 6 7 8", true, {1990, 5, 6, 7, 8, 1}},          // no kind: solar
        {"-4713  1   1 0  0 2", true, {-4713, 1, 1, 0, 0, 2}},  // extra blanks between fields
        {"9999 12 31 23 59 1", true, {9999, 12, 31, 23, 59, 1}},
        {"0 5 6 7 8 1", false, {}},  // no year 0
        {"-4714 5 6 7 8 1", false, {}},
        {"10000 5 6 7 8 1", false, {}},
        {" 1990 5 6 7 8 1", false, {}},  // the year must stand first
        {"1990 13 6 7 8 1", false, {}},
        {"1990 5 32 7 8 1", false, {}},
        {"1990 5 6 24 8 1", false, {}},
        {"1990 5 6 x 8 1", false, {}},
        {"1990 5 6 7 60 1", false, {}},
        {"1990 5 6 7 8 4", false, {}},
        {"1990 5 6 7 8 ", false, {}},  // a blank, then no kind
        {"1990 5 6 7", false, {}},
        {"1990", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        ClipboardDate d;
        ASSERT_EQ(ParseClipboardDate(c.text, d), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(d, c.date) << c.text;
        }
    }
}

TEST(ClipboardRecord, WholeRecordReadsBackOrIsRefused) {
    ClipboardRecord r;
    // Blanks before the marker and a CR LF at the end are allowed, and the place numbers 12 and 3
    // are read.
    ASSERT_TRUE(ParseClipboardRecord("  qorvel_tavost_data#-1 5 6 7 8 3#0#李四#12 3\r\n", r));
    EXPECT_EQ(r, (ClipboardRecord{{-1, 5, 6, 7, 8, 3}, false, "李四", 12, 3}));
    // Place numbers that cannot be read become 0 and 0 instead of refusing the record, as long as
    // two parts separated by a blank are present.
    ASSERT_TRUE(ParseClipboardRecord("qorvel_tavost_data#1990 5 6 7 8#1#张三#x y", r));
    EXPECT_EQ(r, (ClipboardRecord{{1990, 5, 6, 7, 8, 1}, true, "张三", 0, 0}));
    // The text written for a record reads back to it.
    const ClipboardRecord full{{-300, 2, 29, 23, 0, 2}, true, "王 五", 33, 40};
    ASSERT_TRUE(ParseClipboardRecord(FormatClipboardRecord(full), r));
    EXPECT_EQ(r, full);

    // The marker is compared exactly, including letter case. An empty sex or name is refused. The
    // place part needs a blank with text on both sides of it.
    for (const char* bad : {
             "Qorvel_tavost_data#1990 5 6 7 8 1#1#张三#1 0",  // letter case of the marker
             "qorvel_tavost_dat#1990 5 6 7 8 1#1#张三#1 0",
             "#1990 5 6 7 8 1#1#张三#1 0",
             "qorvel_tavost_data#1990 13 6 7 8 1#1#张三#1 0",
             "qorvel_tavost_data#1990 5 6 7 8 1#1##1 0",  // empty name
             "qorvel_tavost_data#1990 5 6 7 8 1##张三#1 0",
             "qorvel_tavost_data##1#张三#1 0",
             "qorvel_tavost_data#1990 5 6 7 8 1#1#张三#10",  // no blank in the place part
             "qorvel_tavost_data#1990 5 6 7 8 1#1#张三# 0",
             "qorvel_tavost_data#1990 5 6 7 8 1#1#张三#1 ",  // too short
             "qorvel_tavost_data#1990 5 6 7 8 1#1#张三",
         })
        EXPECT_FALSE(ParseClipboardRecord(bad, r)) << bad;
}

}  // namespace
}  // namespace qorvel
