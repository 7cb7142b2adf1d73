#include "judgement/climate_useful_stems.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace qorvel {

namespace judgement {

namespace {

TEST(ClimateUsefulStemsTest, EveryEntryListsDistinctValidStems) {
    for (int s = 0; s < 10; ++s)
        for (int m = 0; m < 12; ++m) {
            SCOPED_TRACE("s " + std::to_string(s) + ", m " + std::to_string(m));
            const auto stems = ClimateUsefulStems(s, m);
            EXPECT_GE(stems.size(), 1u);
            EXPECT_LE(stems.size(), size_t(kMaxClimateStems));
            for (int stem : stems) {
                EXPECT_GE(stem, 0);
                EXPECT_LE(stem, 9);
            }
            EXPECT_EQ(std::set<int>(stems.begin(), stems.end()).size(), stems.size());
        }
}

// Entries of the classical table, by name, spread over the stems, the months and
// the row ends, so a slip of the stem or the month numbering shows.
TEST(ClimateUsefulStemsTest, ClassicalEntriesByName) {
    struct Case {
        int s, m;
        const char* names;
    };
    const Case cases[] = {
        {1, 3, "丙、癸"},               // 甲 寅
        {1, 4, "庚、丙、丁、戊、己"},   // 甲 卯
        {1, 11, "庚、甲、丁、壬、癸"},  // 甲 戌
        {2, 1, "丙"},                   // 乙 子
        {2, 6, "癸"},                   // 乙 巳
        {3, 0, "甲、戊、庚、壬"},       // 丙 亥
        {4, 4, "庚、甲"},               // 丁 卯
        {4, 7, "壬、庚、癸"},           // 丁 午
        {5, 7, "壬、甲、丙"},           // 戊 午
        {6, 3, "丙、庚、甲"},           // 己 寅
        {7, 3, "戊、甲、壬、丙、丁"},   // 庚 寅
        {8, 1, "丙、戊、壬、甲"},       // 辛 子
        {9, 6, "壬、辛、庚、癸"},       // 壬 巳
        {9, 11, "甲、丙"},              // 壬 戌
        {0, 0, "庚、辛、戊、丁"},       // 癸 亥
        {0, 2, "丙、丁"},               // 癸 丑
        {0, 9, "丁"},                   // 癸 申
    };
    for (const Case& c : cases) EXPECT_EQ(ClimateUsefulStemNames(c.s, c.m), c.names) << c.s << " " << c.m;
}

TEST(ClimateUsefulStemsTest, NumbersAreTakenModuloTenAndTwelve) {
    EXPECT_EQ(ClimateUsefulStems(10, 12), ClimateUsefulStems(0, 0));
    EXPECT_EQ(ClimateUsefulStems(-9, -9), ClimateUsefulStems(1, 3));
}

}  // namespace

}  // namespace judgement

}  // namespace qorvel
