// Checks the shipped place file: every province, readable values, unique
// keys, and the coordinates of well-known places.
#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "platform/ini_file.h"
#include "windowmodels/place_book.h"

namespace qorvel {

namespace {

// The path of the shipped place file that the free-text extraction and PlaceBook read.
const std::string kAddress = std::string(QORVEL_RESOURCES) + "/program/dat/address.ini";

}  // namespace

TEST(AddressData, HasTheProvincesInOrderAndReadableValues) {
    IniFile ini(kAddress, false);
    // Reading ends here if the file did not load, because every check below would fail anyway.
    ASSERT_TRUE(ini.loaded());
    std::vector<std::string> sections = ini.ReadSections();
    ASSERT_EQ(sections.size(), size_t(kProvinceCount));
    int total = 0;
    for (int p = 0; p < kProvinceCount; ++p) {
        EXPECT_EQ(sections[p], kProvinceNames[p]);
        std::vector<std::string> keys = ini.ReadSection(kProvinceNames[p]);
        EXPECT_FALSE(keys.empty()) << kProvinceNames[p];
        // A set drops repeated keys, so a smaller set means some key appears twice in the section.
        EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size())
            << "repeated key in " << kProvinceNames[p];
        for (const std::string& key : keys) {
            float lon, lat;
            // Each value must parse as a city value. The bounds below are strict, unlike the
            // inclusive ones in the detailed-file test.
            EXPECT_TRUE(ParseCityValue(ini.ReadString(kProvinceNames[p], key), lon, lat)) << key;
            // Everything lies within China's extent.
            EXPECT_TRUE(lon > 73 && lon < 136 && lat > 3 && lat < 54) << key << ' ' << lon << ' ' << lat;
        }
        total += int(keys.size());
    }
    EXPECT_GT(total, 3000);  // provinces, cities and counties
}

TEST(AddressData, WellKnownPlaces) {
    struct Place {
        const char* province;
        const char* city;
        double lon, lat;
    } places[] = {
        {"北京市", "东城区", 116.4, 39.9},   {"新疆", "乌鲁木齐市", 87.6, 43.8}, {"黑龙江省", "哈尔滨市", 126.6, 45.8},
        {"上海市", "黄浦区", 121.5, 31.2},   {"广东省", "广州市", 113.3, 23.1},  {"四川省", "成都市", 104.1, 30.7},
        {"西藏", "拉萨市", 91.1, 29.65},     {"云南省", "昆明市", 102.7, 25.0},  {"海南省", "海口市", 110.3, 20.0},
        {"湖南省", "宁乡市", 112.55, 28.25}, {"香港", "中西区", 114.15, 22.28},  {"澳门", "大堂区", 113.55, 22.19},
        {"台湾省", "台北市", 121.5, 25.05},  {"新疆", "喀什市", 76.0, 39.47},    {"福建省", "厦门市", 118.1, 24.48},
        {"吉林省", "延吉市", 129.5, 42.9},
    };
    // Each place is looked up by name in its province's city list, and its coordinates must lie
    // within 0.3 degrees.
    PlaceBook book(kAddress);
    for (const Place& p : places) {
        CityList c = book.CitiesOf(p.province);
        int i = 0;
        while (i < c.size() && c.names[i] != p.city) ++i;
        ASSERT_LT(i, c.size()) << p.province << ' ' << p.city;
        EXPECT_NEAR(c.longitudes[i], p.lon, 0.3) << p.city;
        EXPECT_NEAR(c.latitudes[i], p.lat, 0.3) << p.city;
    }
}

TEST(AddressData, CountyKeysForFreeText) {
    // A county-level key that a birth text names, and the province's first
    // key being its capital.
    CityList hunan = PlaceBook(kAddress).CitiesOf("湖南省");
    // Hunan has to list its counties as well as its cities; more than 100 keys shows that it does.
    ASSERT_GT(hunan.size(), 100);
    EXPECT_EQ(hunan.names[0], "长沙市");
    // Typing "宁乡" must find the full key "宁乡市". The index is checked to be non-negative before it
    // is used.
    int ningxiang = FindCityByTyping(hunan.names, "宁乡");
    ASSERT_GE(ningxiang, 0);
    EXPECT_EQ(hunan.names[ningxiang], "宁乡市");
}

}  // namespace qorvel
