#include <gtest/gtest.h>

#include "judgement/explain_filter.h"

namespace qorvel {

namespace {

ChartSettings switches(bool symbol, bool neutral, bool good, bool bad) {
    ChartSettings s;
    s.bPreSymbol = symbol;
    s.bExplainNeutral = neutral;
    s.bExplainGood = good;
    s.bExplainBad = bad;
    return s;
}

}  // namespace

TEST(ExplainFilter, EmptyCollectorGivesEmptyText) {
    MExplainFilter f;
    f.SetSettings(ChartSettings{});
    EXPECT_EQ(f.GetText(), "");
    f.Clear();  // clearing empty lists does nothing
    EXPECT_EQ(f.GetText(), "");
}

TEST(ExplainFilter, ClassOrderMarksAndJoins) {
    MExplainFilter f;
    f.SetSettings(switches(true, true, true, true));
    f.AddBad("凶一");
    f.AddGood("吉一");
    f.AddNeutral("中一");
    f.AddGood("吉二");
    f.AddNeutral("中一");  // duplicates are kept
    EXPECT_EQ(f.GetText(), "\u3000●中一\r\n\u3000●中一\r\n\u3000★吉一\r\n\u3000★吉二\r\n\u3000☆凶一\r\n");
    // Reading leaves the lists as they are.
    EXPECT_EQ(f.GetText(), f.GetText());
    EXPECT_EQ(f.NeutralLines().size(), 2u);
}

TEST(ExplainFilter, WithoutSymbolsLinesStartWithIdeographicSpaceOnly) {
    MExplainFilter f;
    f.SetSettings(switches(false, true, true, true));
    f.AddNeutral("甲");
    f.AddGood("乙");
    f.AddBad("丙");
    EXPECT_EQ(f.GetText(), "\u3000甲\r\n\u3000乙\r\n\u3000丙\r\n");
}

TEST(ExplainFilter, SwitchedOffClassesDropTheirSentences) {
    struct Case {
        bool neutral, good, bad;
        const char* expected;
    };
    const Case cases[] = {
        {false, false, false, ""},
        {true, false, false, "\u3000●n\r\n"},
        {false, true, false, "\u3000★g\r\n"},
        {false, false, true, "\u3000☆b\r\n"},
        {true, false, true, "\u3000●n\r\n\u3000☆b\r\n"},
    };
    for (const Case& c : cases) {
        MExplainFilter f;
        f.SetSettings(switches(true, c.neutral, c.good, c.bad));
        f.AddBad("b");
        f.AddGood("g");
        f.AddNeutral("n");
        EXPECT_EQ(f.GetText(), c.expected) << c.neutral << c.good << c.bad;
        // Dropped, not hidden: switching the class on later shows nothing more.
        f.SetSettings(switches(true, true, true, true));
        EXPECT_EQ(f.GetText(), c.expected);
    }
}

TEST(ExplainFilter, SentenceWithLineEndsIsOneItem) {
    MExplainFilter f;
    f.SetSettings(switches(true, true, true, true));
    f.AddNeutral("上句\r\n下句");
    ASSERT_EQ(f.NeutralLines().size(), 1u);
    EXPECT_EQ(f.GetText(), "\u3000●上句\r\n\u3000\u3000下句\r\n");
}

// A verse under its label: every line after the first starts with two line
// starts, under the text of a marked first line and one step in from an
// unmarked one; an empty line, a closing break and a line indented already
// take no indent.
TEST(ExplainFilter, FurtherLinesOfASentenceStandUnderItsText) {
    struct Case {
        bool symbol;
        const char* sentence;
        const char* expected;
    };
    const Case cases[] = {
        {true, "标题：\r\n一句\r\n二句", "\u3000●标题：\r\n\u3000\u3000一句\r\n\u3000\u3000二句\r\n"},
        {false, "标题：\r\n一句\r\n二句", "\u3000标题：\r\n\u3000\u3000一句\r\n\u3000\u3000二句\r\n"},
        {true, "上\r\n\r\n下\r\n", "\u3000●上\r\n\r\n\u3000\u3000下\r\n\r\n"},
        // Lines that bring their own indent keep it.
        {true, "列表：\r\n\u3000\u3000一\r\n  二", "\u3000●列表：\r\n\u3000\u3000一\r\n  二\r\n"},
    };
    for (const Case& c : cases) {
        MExplainFilter f;
        f.SetSettings(switches(c.symbol, true, true, true));
        f.AddNeutral(c.sentence);
        EXPECT_EQ(f.GetText(), c.expected) << c.sentence;
    }
}

TEST(ExplainFilter, ClearEmptiesEveryClass) {
    MExplainFilter f;
    f.SetSettings(ChartSettings{});
    f.AddNeutral("a");
    f.AddGood("b");
    f.AddBad("c");
    f.Clear();
    EXPECT_EQ(f.GetText(), "");
    f.AddGood("d");
    EXPECT_EQ(f.GetText(), "\u3000★d\r\n");
}

}  // namespace qorvel
