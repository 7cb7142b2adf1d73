#include <gtest/gtest.h>

#include "chartdata/ml_info.h"
#include "platform/encoding.h"

namespace qorvel {

TEST(MlInfo, FitLimitsCutsOnCharacterBoundary) {
    TMlInfo info;
    info.Name = "张三李四王五赵六钱七孙八";  // 12 characters, 24 GBK bytes
    info.Place = std::string(310, 'a');
    info.FitLimits();
    EXPECT_EQ(info.Name, "张三李四王五赵六钱七");  // 20 bytes: an 11th character would need 22
    EXPECT_EQ(qorvel::GbkWidth(info.Place), TMlInfo::kPlaceMaxBytes);

    TMlInfo shortOne;
    shortOne.Name = "甲";
    shortOne.Place = "北京";
    EXPECT_EQ(FittedMlInfo(shortOne), shortOne);
}

TEST(MlInfo, MixedWidthNameKeepsWholeCharacters) {
    TMlInfo info;
    info.Name = "abcdefghijklmnopqrst张";  // 20 ASCII bytes + one 2-byte character = 22
    info.FitLimits();
    EXPECT_EQ(info.Name, "abcdefghijklmnopqrst");
}

}  // namespace qorvel
