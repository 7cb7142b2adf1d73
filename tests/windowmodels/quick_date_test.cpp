/*
 * ReadQuickDate turns typed text into one of four outcomes. Done carries a date, Message a
 * specific error, Help the full help text, and Silent nothing. It accepts a compact form of twelve
 * digits yyyyMMddhhmm, optionally with a leading minus and a thirteenth calendar-kind digit, and a
 * spaced form of five or six numbers. ParsePastedChart reads four stems and four branches from a
 * pasted chart laid out on one line, in a table, or as one pillar per line.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "windowmodels/quick_date.h"

namespace qorvel {
namespace {

// message is compared only for Message outcomes, and the date fields only for Done. The unset
// fields stay zero.
struct DateCase {
    const char* text;
    QuickDateOutcome outcome;
    const char* message;  // for a message
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, kind = 0;  // for a date read
};

TEST(QuickDate, CompactAndSpacedForms) {
    using O = QuickDateOutcome;
    // The calendar kind defaults to 1. A kind of 4 in the compact form gives a message, but a 7 in
    // the spaced form is Silent. Eleven digits, or a minus followed by eleven characters, fall
    // back to Help. The day error text is 日子 in the compact form but 日 in the spaced one.
    const DateCase cases[] = {
        {"202206010830", O::Done, "", 2022, 6, 1, 8, 30, 1},
        {"2022060108302", O::Done, "", 2022, 6, 1, 8, 30, 2},
        {"2022060108304", O::Message, "1=公历，2=农历，3=农历并且是闰月，其他输入都不对！"},
        {"-012001010830", O::Done, "", -120, 1, 1, 8, 30, 1},
        {"-01200101083", O::Help, ""},
        {"20220601083", O::Help, ""},
        {"000006010830", O::Message, "年份输入不对！"},
        {"202213010830", O::Message, "月份输入不对！"},
        {"202206000830", O::Message, "日子输入不对！"},
        {"202206012430", O::Message, "时输入不对！"},
        {"202206010860", O::Message, "分输入不对！"},
        {"2022 6 1 8 30", O::Done, "", 2022, 6, 1, 8, 30, 1},
        {"2022 6 1 8 30 3", O::Done, "", 2022, 6, 1, 8, 30, 3},
        {"-120  1 1 8  30", O::Done, "", -120, 1, 1, 8, 30, 1},
        {"2022 6 1 8", O::Message, "时输入不对！"},
        {"2022 13 1 8 30", O::Message, "月份输入不对！"},
        {"2022 6 0 8 30", O::Message, "日输入不对！"},
        {"2022 6 1 8 x", O::Message, "分输入不对！"},
        {"0 6 1 8 30", O::Message, "年份输入不对！"},
        {"2022 6 1 8 30 7", O::Silent, ""},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.text);
        const QuickDateResult r = ReadQuickDate(c.text);
        EXPECT_EQ(r.outcome, c.outcome);
        if (c.outcome == O::Message) {
            EXPECT_EQ(r.message, c.message);
        }
        // A Help outcome carries the whole help text in its message field.
        if (c.outcome == O::Help) {
            EXPECT_EQ(r.message, QuickInputHelpText());
        }
        if (c.outcome != O::Done) continue;
        EXPECT_EQ(r.date.year, c.year);
        EXPECT_EQ(r.date.month, c.month);
        EXPECT_EQ(r.date.day, c.day);
        EXPECT_EQ(r.date.hour, c.hour);
        EXPECT_EQ(r.date.minute, c.minute);
        EXPECT_EQ(r.date.calendarKind, c.kind);
    }
}

TEST(QuickDate, HelpTextIsAssembledFromItsParts) {
    const std::string help = QuickInputHelpText();
    // rfind with position 0 can only match at the start, so a result of 0 means the text is a
    // prefix.
    EXPECT_EQ(help.rfind("这里有模糊案例数据输入、八字输入、快速输入三种方式。\r\n\r\n一：", 0), 0u);
    EXPECT_NE(help.find("（1929年5月15日13时8分），男，汉族，出生于湖南省宁乡市\r\n"), std::string::npos);
    EXPECT_NE(help.find("\r\n" + std::string(30, '-') + "\r\n二：八字输入：\r\n"), std::string::npos);
    EXPECT_NE(help.find("8点30分。最后一个标志位"), std::string::npos);
    // The last 13 bytes are plain ASCII, so a byte count equals the character count here.
    EXPECT_EQ(help.substr(help.size() - 13), "2022 6 1 8 30");
}

struct ChartCase {
    const char* text;
    bool recognised;
    std::array<int16_t, 4> stems;
    std::array<int16_t, 4> branches;
};

TEST(QuickDate, PastedChartsInTheirThreeLayouts) {
    const std::array<int16_t, 4> s1234{1, 2, 3, 4}, b1234{1, 2, 3, 4};
    // Stems and branches come out as 1-based cycle positions that wrap to 0. 甲 and 子 are 1, 癸 and
    // 亥 are 0, 壬 is 9 and 戌 is 11. A missing pillar gives -1. Three lines are not enough, while a
    // fifth line is ignored.
    const ChartCase cases[] = {
        {"甲子 乙丑 丙寅 丁卯", true, s1234, b1234},
        {"年 月 日 时\r\n甲 乙 丙 丁\r\n子 丑 寅 卯\r\n", true, s1234, b1234},
        {"甲子\r\n乙丑\r\n丙寅\r\n丁卯", true, s1234, b1234},
        {"甲子\r\n乙丑\r\n丙寅\r\n丁卯\r\n戊辰", true, s1234, b1234},  // five lines: the first four
        {"甲子\r\n乙丑\r\n丙寅", false, {}, {}},
        {"no chart here", false, {}, {}},
        {"癸亥 壬戌", true, {0, 9, -1, -1}, {0, 11, -1, -1}},
        // Single line feeds: two lines of two pillars each, read as a vertical chart.
        {"甲子\n乙丑\n丙寅\n丁卯", true, {1, 1, 2, 2}, {5, 3, 6, 4}},
    };
    for (const ChartCase& c : cases) {
        SCOPED_TRACE(c.text);
        // The arrays start zeroed and are compared only when the text is recognised.
        std::array<int16_t, 4> stems{}, branches{};
        EXPECT_EQ(ParsePastedChart(c.text, stems, branches), c.recognised);
        if (!c.recognised) continue;
        EXPECT_EQ(stems, c.stems);
        EXPECT_EQ(branches, c.branches);
    }
}

}  // namespace
}  // namespace qorvel
