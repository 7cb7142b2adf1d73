/*
 * Checks the section tips: the exact wording of the first and last, the ※提示：…。※ wrapping of every
 * tip, that no two are alike, and that indices outside 0 to kSectionTipCount minus 1 give nothing.
 */
#include "judgement/section_tip.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace qorvel {

namespace {

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }
bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

TEST(SectionTipTest, FirstAndLastSectionsInOrder) {
    EXPECT_EQ(SectionTip(0),
              "※提示：本节所列五行数目、力量与旺衰强弱，是全盘最有价值的信息，"
              "取用神、论喜忌皆以此为本，请细心参看。※");
    EXPECT_TRUE(StartsWith(SectionTip(8), "※提示：婚姻须合参男女双方八字"));
    EXPECT_EQ(SectionTip(11),
              "※提示：命局完美无缺者极少，关键在于找出命中弱点，"
              "借助用神及方位、颜色、职业、居所等环境加以弥补。※");
}

// The set keeps only distinct tips, so its size equals kSectionTipCount only when no tip repeats.
TEST(SectionTipTest, EveryTipIsWrappedAndItsOwn) {
    std::set<std::string> seen;
    for (int i = 0; i < kSectionTipCount; ++i) {
        std::string tip = SectionTip(i);
        EXPECT_TRUE(StartsWith(tip, "※提示：")) << i;
        EXPECT_TRUE(EndsWith(tip, "。※")) << i;
        seen.insert(tip);
    }
    EXPECT_EQ(seen.size(), size_t(kSectionTipCount));
}

TEST(SectionTipTest, IndexOutsideTheSectionsGivesNothing) {
    EXPECT_EQ(SectionTip(-1), "");
    EXPECT_EQ(SectionTip(kSectionTipCount), "");
}

}  // namespace

}  // namespace qorvel
