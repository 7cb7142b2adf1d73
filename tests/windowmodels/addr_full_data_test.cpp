// Checks the shipped detailed place file: the provinces in order, a complete
// tree of places with coordinates, and well-known places where they belong.
#include <cmath>
#include <map>

#include <gtest/gtest.h>

#include "platform/ini_file.h"
#include "windowmodels/address_tree.h"
#include "windowmodels/place_book.h"

namespace qorvel {

namespace {

// Directory of the shipped data files, built from the QORVEL_RESOURCES path given to the build; it
// ends in a slash, so a file name can be appended directly.
const std::string kDat = std::string(QORVEL_RESOURCES) + "/program/dat/";

const AddressTree& Shipped() {
    // The static local loads the shipped tree once, on first use, and every test then shares it. A
    // failed load is recorded as a failed expectation in whichever test came first, and the tree
    // that is returned has no cities.
    static const AddressTree tree = [] {
        AddressTree t;
        EXPECT_TRUE(t.Load(kDat + "AddrFull.ini"));
        return t;
    }();
    return tree;
}

}  // namespace

// This test checks two things. First, the raw sections of the file must match kProvinceNames in
// count and order, and each section needs a non-empty "city" key. Second, a walk through the
// loaded tree checks that every city has counties and that every county either carries coordinates
// or leads on to towns.
TEST(AddrFullData, HasEveryProvinceInOrderAndEveryCountyIsAPlace) {
    IniFile ini(kDat + "AddrFull.ini", false);
    ASSERT_TRUE(ini.loaded());
    std::vector<std::string> sections = ini.ReadSections();
    ASSERT_EQ(sections.size(), size_t(kProvinceCount));
    for (int p = 0; p < kProvinceCount; ++p) {
        EXPECT_EQ(sections[p], kProvinceNames[p]);
        EXPECT_FALSE(ini.ReadString(sections[p], "city").empty()) << sections[p];
    }

    int cities = 0, counties = 0;
    for (const AddressProvince& p : Shipped().provinces()) {
        for (const AddressCity& c : p.cities) {
            ++cities;
            EXPECT_FALSE(c.counties.empty()) << p.name << c.name;
            for (const AddressCounty& k : c.counties) {
                ++counties;
                // A county that is not a place has no coordinates of its own, so it must lead to
                // at least one town; only place counties are parsed.
                if (!k.isPlace) {
                    EXPECT_FALSE(k.towns.empty()) << p.name << c.name << k.name;
                    continue;
                }
                float lon = 0, lat = 0;
                EXPECT_TRUE(ParsePlaceItem(k.item, lon, lat)) << k.item;
                // The bounds enclose China, 73 to 136 east and 3 to 54 north, and both ends count
                // as inside.
                EXPECT_TRUE(lon >= 73 && lon <= 136 && lat >= 3 && lat <= 54) << p.name << c.name << k.item;
            }
        }
    }
    // These lower counts catch a file that was cut short, which the per-place checks above would
    // not notice.
    EXPECT_GE(cities, 330);
    EXPECT_GE(counties, 2800);
}

// Every Taiwan county's coordinates must equal its city's value in address.ini. The counties are
// placed at their city, not at points of their own.
TEST(AddrFullData, MacauHasOneCityAndTaiwanPlacesSitAtTheirCity) {
    const AddressProvince& macau = Shipped().provinces()[ProvinceIndex("澳门")];
    ASSERT_EQ(macau.cities.size(), 1u);
    EXPECT_EQ(macau.cities[0].name, "澳门");
    EXPECT_GE(macau.cities[0].counties.size(), 7u);

    IniFile address(kDat + "address.ini", false);
    const AddressProvince& taiwan = Shipped().provinces()[ProvinceIndex("台湾省")];
    ASSERT_GE(taiwan.cities.size(), 20u);
    for (const AddressCity& c : taiwan.cities) {
        float cityLon = 0, cityLat = 0;
        // The city's coordinates come from address.ini, under the section "台湾省" and the city's
        // name as the key.
        ASSERT_TRUE(ParseCityValue(address.ReadString("台湾省", c.name), cityLon, cityLat)) << c.name;
        for (const AddressCounty& k : c.counties) {
            float lon = 0, lat = 0;
            ASSERT_TRUE(ParsePlaceItem(k.item, lon, lat)) << k.item;
            EXPECT_FLOAT_EQ(lon, cityLon) << c.name << k.name;
            EXPECT_FLOAT_EQ(lat, cityLat) << c.name << k.name;
        }
    }
}

// The free-text extraction finds county-level places by their keys in
// dat/address.ini; the detailed dialog must know each of them too, under its
// own name or, for a name repeated in its province, under the city's name
// followed by it.
TEST(AddrFullData, KnowsEveryPlaceOfTheCityLists) {
    IniFile address(kDat + "address.ini", false);
    for (const AddressProvince& p : Shipped().provinces()) {
        for (const std::string& key : address.ReadSection(p.name)) {
            bool known = false;
            for (const AddressCity& c : p.cities) {
                if (c.name == key) known = true;
                for (const AddressCounty& k : c.counties) {
                    if (k.name == key) known = true;
                    // cut is what remains of the key after the county's name is taken off its end.
                    // std::min keeps the subtraction from going below zero when the county name is
                    // longer than the key. For example, the key "长治城区" (12 bytes) and the county
                    // "城区" (6 bytes) give cut 6. The key ends in "城区", and its first 6 bytes equal
                    // the start of the city "长治市", so the key counts as known.
                    const size_t cut = key.size() - std::min(key.size(), k.name.size());
                    if (cut > 0 && key.compare(cut, std::string::npos, k.name) == 0 &&
                        c.name.compare(0, cut, key, 0, cut) == 0)
                        known = true;
                }
            }
            // This fails for any address.ini key that matches no city, no county name and no
            // city-prefix-plus-county form in its province.
            EXPECT_TRUE(known) << p.name << " " << key;
        }
    }
}

TEST(AddrFullData, WellKnownPlacesLieWhereTheyAre) {
    struct Case {
        const char *province, *county;
        double lon, lat;
    };
    const Case cases[] = {
        {"北京市", "海淀区", 116.30, 39.96},
        {"江苏省", "昆山市", 120.98, 31.38},
        {"湖南省", "宁乡市", 112.55, 28.27},
        {"吉林省", "延吉市", 129.51, 42.89},
    };
    for (const Case& want : cases) {
        AddressSelection s;
        // With tolerance 0 the search must match the county name exactly. The province it lands in
        // must also be the expected one, which rules out a same-named place elsewhere.
        ASSERT_TRUE(Shipped().Search(want.county, 0, s)) << want.county;
        EXPECT_EQ(s.province, ProvinceIndex(want.province)) << want.county;
        float lon = 0, lat = 0;
        // The selection found by the search is passed on with countyIsPlace true, so the county's
        // own item supplies the coordinates, which must lie within 0.3 degrees.
        ASSERT_TRUE(Shipped().PlaceCoordinates(s, true, lon, lat));
        EXPECT_NEAR(lon, want.lon, 0.3) << want.county;
        EXPECT_NEAR(lat, want.lat, 0.3) << want.county;
    }
}

}  // namespace qorvel
