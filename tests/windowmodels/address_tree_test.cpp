// The detailed place tree on a small fixture file: reading, coordinates,
// address texts, the panel's names and the search.
#include <gtest/gtest.h>

#include "common/addr_full_fixture.h"
#include "common/temp_dir.h"
#include "windowmodels/address_tree.h"
#include "windowmodels/place_book.h"

namespace qorvel {

class AddressTreeTest : public ::testing::Test {
protected:
    // Before each test, the small fixture file is written into a fresh temporary directory and
    // loaded, so no test depends on the shipped data.
    void SetUp() override {
        WriteAddrFullFixture(dir.path() + "AddrFull.ini");
        ASSERT_TRUE(tree.Load(dir.path() + "AddrFull.ini"));
    }
    // These are province indices in the tree, used to build selections and to compare against
    // results.
    static constexpr int kFujian = 0, kBeijing = 1, kHunan = 17;
    TempDir dir;
    AddressTree tree;
};

TEST_F(AddressTreeTest, ReadsListsUpToTheirFirstEmptyItem) {
    const std::vector<AddressCounty>& fuzhou = tree.CountiesOf(kFujian, 0);
    ASSERT_EQ(fuzhou.size(), 3u);
    EXPECT_EQ(fuzhou[1].name, "台江区");
    EXPECT_FALSE(fuzhou[0].isPlace);
    EXPECT_TRUE(fuzhou[1].isPlace);
    EXPECT_EQ(tree.TownsOf(kFujian, 0, 0).size(), 2u);
    EXPECT_EQ(tree.TownsOf(kFujian, 0, 2)[1].name, "上街镇");
    // A further case: a city index past the end of the list gives an empty list, not an error.
    ASSERT_EQ(tree.CountiesOf(kFujian, 1).size(), 1u);  // "--" ends the list before 湖里区
    EXPECT_TRUE(tree.CitiesOf(3).empty());              // a province without a section
    EXPECT_TRUE(tree.CountiesOf(kFujian, 7).empty());
    // A county index past the end reports no coordinates.
    EXPECT_FALSE(tree.CountyHasCoordinates(kFujian, 0, 9));
}

TEST_F(AddressTreeTest, CoordinatesAndAddressTexts) {
    struct Case {
        AddressSelection s;
        bool countyIsPlace, withTown;
        bool found;
        float lon, lat;
        const char* text;
    };
    // Each row pairs a selection (province, city, county, town, where a town of -1 means none)
    // with its coordinates and address text. Rows where found is false still expect the default
    // coordinates. The text stops at the deepest level that exists, so city index 4 gives only
    // "福建省".
    const Case cases[] = {
        {{kFujian, 0, 1, -1}, true, false, true, 119.3f, 26 + 4 / 60.f, "福建省福州市台江区"},
        {{kFujian, 0, 2, 1}, false, true, true, 119 + 13 / 60.f, 26.05f, "福建省福州市闽侯县上街镇"},
        {{kBeijing, 0, 0, 0}, false, true, true, 116.3f, 39 + 59 / 60.f, "北京市海淀区中关村街道"},
        {{kHunan, 0, 2, -1}, true, false, true, kDefaultLongitude, kDefaultLatitude, "湖南省长沙市abc"},
        {{kFujian, 0, 0, 5}, false, true, false, kDefaultLongitude, kDefaultLatitude, "福建省福州市鼓楼区"},
        {{kFujian, 4, 0, 0}, true, false, false, kDefaultLongitude, kDefaultLatitude, "福建省"},
    };
    for (const Case& c : cases) {
        float lon = 0, lat = 0;
        // Coordinates are compared even when nothing is found, so PlaceCoordinates must write the
        // defaults in that case rather than leave lon and lat untouched.
        EXPECT_EQ(tree.PlaceCoordinates(c.s, c.countyIsPlace, lon, lat), c.found) << c.text;
        EXPECT_FLOAT_EQ(lon, c.lon) << c.text;
        EXPECT_FLOAT_EQ(lat, c.lat) << c.text;
        EXPECT_EQ(tree.AddressText(c.s, c.withTown), c.text);
    }
}

TEST_F(AddressTreeTest, SelectionByThePanelsNames) {
    // The panel's province and city names map to a selection. A county name such as "湘乡市" resolves
    // to its city, here index 1, with county and town 0. Unknown names give the all-zero
    // selection.
    EXPECT_EQ(tree.SelectionByNames("湖南省", "宁乡市"), (AddressSelection{kHunan, 0, 0, 0}));
    EXPECT_EQ(tree.SelectionByNames("湖南省", "湘潭市"), (AddressSelection{kHunan, 1, 0, 0}));
    EXPECT_EQ(tree.SelectionByNames("湖南省", "湘乡市"), (AddressSelection{kHunan, 1, 0, 0}));
    EXPECT_EQ(tree.SelectionByNames("福建省", "厦门市"), (AddressSelection{kFujian, 1, 0, 0}));
    EXPECT_EQ(tree.SelectionByNames("福建省", "闽侯"), (AddressSelection{kFujian, 0, 2, 0}));
    EXPECT_EQ(tree.SelectionByNames("未知地", "未知地"), (AddressSelection{0, 0, 0, 0}));
}

TEST_F(AddressTreeTest, SearchKeepsTheDeepestFirstMatch) {
    struct Case {
        const char* text;
        int tolerance;
        bool found;
        AddressSelection s;
    };
    const Case cases[] = {
        {"长沙县", 0, true, {kHunan, 0, 1, 0}},
        {"长沙", 0, false, {}},
        {"长沙", 2, true, {kHunan, 0, 1, 0}},  // 长沙市 is a city, 长沙县 the deeper county
        {"湖南省", 0, true, {kHunan, 0, 0, 0}},
        {"上街镇", 0, true, {kFujian, 0, 2, 1}},
        {"街道", 4, true, {kFujian, 0, 0, 0}},  // the first town ends the walk
        {"湖里区", 0, false, {}},               // behind an empty item
    };
    for (const Case& c : cases) {
        AddressSelection s;
        // The selection is compared only on success, because its contents after a failed search
        // are not checked.
        EXPECT_EQ(tree.Search(c.text, c.tolerance, s), c.found) << c.text;
        if (c.found) {
            EXPECT_EQ(s, c.s) << c.text;
        }
    }
}

TEST(AddressTree, MissingFileGivesProvincesWithoutCities) {
    AddressTree tree;
    std::string error;
    // A path with no file makes the load fail with a Chinese message. The tree still holds every
    // province, each with no cities.
    EXPECT_FALSE(tree.Load("/nonexistent/AddrFull.ini", &error));
    EXPECT_NE(error.find("找不到详细地址文件"), std::string::npos);
    EXPECT_EQ(tree.provinces().size(), size_t(kProvinceCount));
    EXPECT_TRUE(tree.CitiesOf(0).empty());
}

}  // namespace qorvel
