/*
 * Pins the ten-god helpers of the useful-god form: StemOfTenGod and its inverse TenGodOf over
 * every day stem, the score and role labels built from a day stem, and how ReadTenGodScores parses
 * ten score texts. The label cases show day stem 1 as the first stem of the list and 0 as its
 * last.
 */
#include "windowmodels/useful_god_form.h"

#include <gtest/gtest.h>

#include "chartdata/stem_branch.h"

namespace qorvel {

// The stem of a ten god: (d + j) mod 10, two back for a yin day stem and an odd ten god.
TEST(UsefulGodForm, StemOfTenGodFollowsItsRuleForEveryPair) {
    for (int d = 0; d < 10; ++d)
        for (int j = 0; j < 10; ++j) {
            int s = (d + j) % 10;
            // Example: d = 0, j = 1 gives s = 1, and the even-stem, odd-god case takes two off and
            // wraps to 9; d = 2, j = 3 gives 5 - 2 = 3.
            if (d % 2 == 0 && j % 2 == 1) s = s - 2 < 0 ? s - 2 + 10 : s - 2;
            EXPECT_EQ(StemOfTenGod(d, j), s) << "day stem " << d << ", ten god " << j;
            // TenGodOf must undo StemOfTenGod, so each day stem maps the ten gods one to one onto
            // the ten stems.
            EXPECT_EQ(TenGodOf(d, s), j) << "day stem " << d << ", ten god " << j;
        }
}

TEST(UsefulGodForm, LabelsTheScoresByTenGodStemAndElement) {
    const char* jia[] = {"比肩甲木", "劫财乙木", "食神丙火", "伤官丁火", "偏财戊土",
                         "正财己土", "七杀庚金", "正官辛金", "偏印壬水", "正印癸水"};
    for (int j = 0; j < 10; ++j) EXPECT_EQ(TenGodScoreLabel(1, j), jia[j]);
    // Even day stem 2, ten god 1: (2 + 1) - 2 = 1, the first stem of the list.
    EXPECT_EQ(TenGodScoreLabel(2, 1), "劫财甲木");  // 乙
    EXPECT_EQ(TenGodScoreLabel(2, 3), "伤官丙火");
    EXPECT_EQ(TenGodScoreLabel(0, 1), "劫财壬水");  // 癸
    EXPECT_EQ(TenGodScoreLabel(0, 0), "比肩癸水");
}

TEST(UsefulGodForm, NamesTheRoleItemsFromTheDayElement) {
    // After the day's own element the other four follow in generating order, wrapping round.
    EXPECT_EQ(RoleGroupItems(1), (std::array<std::string, 5>{"比劫-木", "食伤-火", "财星-土", "官杀-金", "印枭-水"}));
    EXPECT_EQ(RoleGroupItems(0), (std::array<std::string, 5>{"比劫-水", "食伤-木", "财星-火", "官杀-土", "印枭-金"}));
    EXPECT_EQ(RoleGroupItems(8)[0], "比劫-金");  // 辛
}

TEST(UsefulGodForm, ChecksTheScores) {
    using Texts = std::array<std::string, 10>;
    struct Case {
        Texts texts;
        bool ok;
        // -1 when the failure is the total rather than one text: alternating 3 and 4 sum to 35 and
        // fail, while one 5 makes 36 and passes.
        int badField;
        const char* message;
    } cases[] = {
        {{"3", "4", "3", "4", "3", "4", "3", "4", "3", "4"}, false, -1, "十神之和不能小于36"},
        {{"3", "4", "3", "4", "3", "4", "3", "4", "3", "5"}, true, 0, ""},
        {{"999", "0", "0", "0", "0", "0", "0", "0", "0", "0"}, true, 0, ""},
        {{"10", "10", "10", "10", "-1", "10", "10", "10", "10", "10"}, false, 4, "请输入0至999之间的数"},
        {{"10", "a", "10", "10", "10", "10", "10", "10", "10", "10"}, false, 1, "请输入0至999之间的数"},
        {{"10", "10", "10", "10", "10", "10", "10", "10", "10", ""}, false, 9, "请输入0至999之间的数"},
        {{"10", "10", "1000", "10", "10", "10", "10", "10", "10", "10"}, false, 2, "请输入0至999之间的数"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts[0] + "," + c.texts[1] + "," + c.texts[2] + "," + c.texts[4] + "," + c.texts[9]);
        UsefulGodInput record;
        record.TenGodScores.fill(77);
        int bad = 0;
        std::string message;
        EXPECT_EQ(ReadTenGodScores(c.texts, record, &bad, &message), c.ok);
        if (c.ok) {
            for (size_t j = 0; j < 10; ++j) EXPECT_EQ(record.TenGodScores[j], std::stoi(c.texts[j]));
            continue;
        }
        EXPECT_EQ(bad, c.badField);
        EXPECT_EQ(message, c.message);
        // Reading stops at the first bad text, so field 0, read before it, already holds 10
        // instead of the 77 filled in.
        if (c.badField > 0) {
            EXPECT_EQ(record.TenGodScores[0], 10);  // those before it are read
        }
    }
}

}  // namespace qorvel
