#include <gtest/gtest.h>

#include "platform/encoding.h"
#include "platform/num_util.h"

namespace qorvel {

TEST(Encoding, ChineseRoundTripThroughGbk) {
    const std::string text = "甲子年 乙丑月 命理abc";
    std::string gbk = Utf8ToGbk(text);
    EXPECT_EQ(gbk.size(), 8u * 2 + 2 + 3);
    EXPECT_EQ(static_cast<unsigned char>(gbk[0]), 0xBCu);  // 甲 = BC D7
    EXPECT_EQ(static_cast<unsigned char>(gbk[1]), 0xD7u);
    EXPECT_EQ(GbkToUtf8(gbk), text);
}

TEST(Encoding, CharacterWithoutGbkFormBecomesQuestionMark) {
    const std::string text = "命😀理";
    EXPECT_FALSE(HasGbkForm(text));
    EXPECT_EQ(GbkToUtf8(Utf8ToGbk(text)), "命?理");
    EXPECT_EQ(GbkWidth(text), 5);
}

TEST(Encoding, WidthsPaddingAndTruncation) {
    struct Case {
        const char* in;
        int max;
        const char* cut;
    };
    const Case cases[] = {
        {"甲乙丙", 5, "甲乙"}, {"甲乙丙", 6, "甲乙丙"}, {"a甲b", 2, "a"}, {"a甲b", 3, "a甲"},
        {"", 4, ""},           {"甲", 0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(TruncGbk(c.in, c.max), c.cut) << c.in << " " << c.max;
    EXPECT_EQ(GbkWidth("乾造 己卯"), 9);
    EXPECT_EQ(PadGbk("己卯", 6), "己卯  ");
    EXPECT_EQ(PadGbk("己卯", 6, true), "  己卯");
    EXPECT_EQ(PadGbk("己卯丙子", 6), "己卯丙子");
}

TEST(Encoding, InvalidGbkBytesDoNotStopDecoding) {
    std::string bad =
        "a\xFF"
        "b";
    EXPECT_EQ(GbkToUtf8(bad),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(GbkToUtf8(std::string("\xBC", 1)), "\xEF\xBF\xBD");  // a lead byte at the end
}

TEST(NumUtil, FloorModIsNonNegative) {
    EXPECT_EQ(FloorMod(-1, 12), 11);
    EXPECT_EQ(FloorMod(-12, 12), 0);
    EXPECT_EQ(FloorMod(13, 12), 1);
    EXPECT_EQ(FloorMod(-61LL, 60LL), 59LL);
}

}  // namespace qorvel
