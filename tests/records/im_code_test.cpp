// Pinyin keys: ToPinyin over GBK bytes and the compiled-in tables.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "platform/encoding.h"
#include "records/im_code.h"
#include "records/pinyin_tables.h"

namespace qorvel {

namespace {

std::string Gbk(const char* utf8) { return Utf8ToGbk(utf8); }

int SyllableAt(int lead, int trail) {
    return pinyin::kCodeSyllables[(lead - pinyin::kFirstLead) * pinyin::kTrailCount + (trail - pinyin::kFirstTrail)];
}

}  // namespace

TEST(ImCode, ToPinyinTable) {
    struct Case {
        std::string gbk;
        int flags;
        const char* expected;
    };
    const Case cases[] = {
        {Gbk("张"), 0, "Z "},
        {Gbk("张"), 1, "Zhang "},
        {Gbk("女"), 1, "Nv "},
        {Gbk("张a-"), 0, "Z a  "},   // initial, blank, letter, blank, and a blank for the hyphen
        {Gbk("张a-"), 4, "Z a - "},  // flag 4 keeps every single-byte character
        {Gbk("王小明"), 1, "Wang Xiao Ming "},
        {"\xA1\xA2" + Gbk("王"), 3, "? Wang "},
        {"\xA1\xA2", 0, " "},  // 、 has no reading
        {"\xA1\xA2", 2, "? "},
        {"\xA3\xC1", 0, "A "},  // full-width Ａ
        {"\xA3\xAC", 0, " "},   // full-width comma, flag 4 clear
        {"\xA3\xAC", 4, ", "},
        {"\xA2\xD9", 0, "1 "},   // ①
        {"\xA2\xE2", 0, "10 "},  // ⑩
        {"\xA2\xA1", 0, "1 "},   // ⅰ
        {"\xA2\xC4", 0, "20 "},  // ⒛
        {"\xA2\xD8", 0, "20 "},  // ⒇
        {"\xA2\xE5", 0, "1 "},   // ㈠
        {"\xA2\xFC", 0, "12 "},  // Ⅻ
        {"\xA2\xAB", 2, " "},    // an unlisted position of row A2: nothing, not "?"
        {"\xA2\x80", 2, "? "},   // row A2 below A1: no reading
        {"\xA6\xA1", 0, "A "},   // Α
        {"\xA6\xA8", 0, "TH "},  // Θ
        {"\xA6\xD8", 0, "O "},   // ω
        {"\xA6\xB9", 2, " "},    // after the capitals: nothing
        {Gbk("长行重乐绿居阿"), 1, "Zhang Hang Zhong Le Lv Ju A "},
        {Gbk("单曾解"), 0, "S Z X "},  // surnames read as surnames
        {"\xFF\xFF", 0, " "},          // lead and trail FF: no reading, never past the table
        {"\xFF\xFF", 2, "? "},
        {"\xFE\xFF", 2, "? "},
        {"\xB0\xFF", 2, "? "},
        {"\x81\x30", 0, " 0 "},  // a trail byte below 40: two single-byte characters
        {"\xD5", 4, "\xD5 "},    // a lead byte at the end stands alone
        {"", 1, ""},
        {Gbk("张"), -1, ""},
    };
    ImCode im;
    for (const Case& c : cases)
        EXPECT_EQ(im.ToPinyin(c.gbk, c.flags), c.expected) << GbkToUtf8(c.gbk) << " flags " << c.flags;
}

TEST(ImCode, SyllableTableLayout) {
    using pinyin::kSyllableRecord;
    using pinyin::kSyllables;
    // 1..393 non-empty and in alphabetical order.
    for (int n = 1; n <= 393; ++n) {
        ASSERT_NE(kSyllables[n - 1][0], '\0') << n;
        if (n > 1) {
            EXPECT_LT(std::strcmp(kSyllables[n - 2], kSyllables[n - 1]), 0) << n;
        }
    }
    EXPECT_STREQ(kSyllables[0], "a");
    EXPECT_STREQ(kSyllables[392], "zuo");
    EXPECT_STREQ(kSyllables[393], "");
    const char* tail[] = {"ei", "m", "n", "dia", "cen", "nou", "jv", "qv", "xv", "lv", "nv"};
    for (int i = 0; i < 11; ++i) EXPECT_STREQ(kSyllables[394 + i], tail[i]) << 395 + i;
    // Lower-case letters padded with zeros to the end of the 7-byte record.
    for (int n = 0; n < pinyin::kSyllableCount; ++n) {
        const size_t len = std::strlen(kSyllables[n]);
        EXPECT_LE(len, 6u);
        for (size_t k = 0; k < len; ++k) EXPECT_TRUE(kSyllables[n][k] >= 'a' && kSyllables[n][k] <= 'z') << n;
        for (int k = static_cast<int>(len); k < kSyllableRecord; ++k) EXPECT_EQ(kSyllables[n][k], '\0') << n;
    }
}

TEST(ImCode, CharacterTableCoversGb2312AndUsesOnlyListedSyllables) {
    int gb2312 = 0, gb2312Read = 0, filled = 0;
    for (int lead = pinyin::kFirstLead; lead <= pinyin::kLastLead; ++lead)
        for (int trail = pinyin::kFirstTrail; trail <= pinyin::kLastTrail; ++trail) {
            const int n = SyllableAt(lead, trail);
            ASSERT_GE(n, 0);
            ASSERT_LE(n, pinyin::kSyllableCount);
            if (n > 0) {
                ++filled;
                ASSERT_NE(pinyin::kSyllables[n - 1][0], '\0') << std::hex << lead << trail;
            }
            if (lead == 0xA2 || lead == 0xA3 || lead == 0xA6) {
                EXPECT_EQ(n, 0) << std::hex << lead << trail;
            }
            // GB2312's characters: rows B0..F7, trail bytes A1..FE, less D7FA..D7FE.
            const bool hanzi =
                lead >= 0xB0 && lead <= 0xF7 && trail >= 0xA1 && trail <= 0xFE && !(lead == 0xD7 && trail >= 0xFA);
            if (hanzi) {
                ++gb2312;
                if (n > 0) ++gb2312Read;
            }
        }
    EXPECT_EQ(gb2312, 6763);
    EXPECT_GE(gb2312Read, 6760);
    EXPECT_EQ(filled, pinyin::kFilledCodes);
    EXPECT_GT(filled, 20000);
}

}  // namespace qorvel
