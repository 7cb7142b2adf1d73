#include <gtest/gtest.h>

#include <limits>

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

// A corrupt stored place is read as the default place, each coordinate on its
// own; a usable one, the ends of the ranges and the west and south included,
// stays exactly as stored.
TEST(MlInfo, FitLimitsReadsACorruptCoordinateAsTheDefaultPlace) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float longitude, latitude;
        float wantLongitude, wantLatitude;
    } cases[] = {
        {1e30f, 39.9f, 120.0f, 39.9f},      {kInf, 39.9f, 120.0f, 39.9f},       {-kInf, -kInf, 120.0f, 30.0f},
        {kNaN, kNaN, 120.0f, 30.0f},        {-181.0f, 39.9f, 120.0f, 39.9f},    {180.01f, 39.9f, 120.0f, 39.9f},
        {116.4f, 90.5f, 116.4f, 30.0f},     {116.4f, -1e30f, 116.4f, 30.0f},    {116.4f, 39.9f, 116.4f, 39.9f},
        {116.9999f, 0.0f, 116.9999f, 0.0f}, {-73.5f, -33.45f, -73.5f, -33.45f}, {-180.0f, -90.0f, -180.0f, -90.0f},
        {180.0f, 90.0f, 180.0f, 90.0f},
    };
    for (const Case& c : cases) {
        TMlInfo info;
        info.Place = "某地";
        info.Longitude = c.longitude;
        info.Latitude = c.latitude;
        const TMlInfo fitted = FittedMlInfo(info);
        EXPECT_EQ(fitted.Longitude, c.wantLongitude) << c.longitude << " " << c.latitude;
        EXPECT_EQ(fitted.Latitude, c.wantLatitude) << c.longitude << " " << c.latitude;
        EXPECT_EQ(fitted.Place, "某地");
    }
}

}  // namespace qorvel
