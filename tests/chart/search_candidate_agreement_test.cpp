// The chart engine and the search engine agree on a moment: a chart compared
// with itself in the search is the same chart as the engine cast.
#include <random>

#include "cast_fixture.h"
#include "search/vorn_search_extend.h"

namespace qorvel {
namespace {

using SearchCandidateAgreement = CastFixture;

TEST_F(SearchCandidateAgreement, PillarsCountsAndStrengthsOfRandomMoments) {
    Settings("");
    MVornSearchExtend search;
    search.BeginSearch();
    std::mt19937 random(2000);
    for (int n = 0; n < 2000; ++n) {
        TMlInfo birth = Birth(1900 + static_cast<int>(random() % 130), 1 + static_cast<int>(random() % 12),
                              1 + static_cast<int>(random() % 28), static_cast<int>(random() % 24),
                              static_cast<int>(random() % 60), n % 2 == 0);
        ASSERT_TRUE(Cast(birth));
        ASSERT_TRUE(search.CastCandidate(birth));
        const ChartResults& cast = engine->Results;
        ASSERT_EQ(search.chart.Pillars, cast.Pillars) << n;
        ASSERT_EQ(search.chart.NayinElements, cast.NayinElements) << n;
        ASSERT_EQ(search.chart.ElementCounts, cast.ElementCounts) << n;
        ASSERT_EQ(search.chart.ElementScores, cast.ElementScores) << n;
        ASSERT_EQ(search.chart.ElementRanking, cast.ElementRanking) << n;
        ASSERT_EQ(search.chart.Direction, cast.Direction) << n;
        search.SetReference(birth, cast);
        ASSERT_EQ(search.SimilarityScore(), 100) << n;
    }
}

// The 1904 立春 minute opens the year and the 寅 month in both.
TEST_F(SearchCandidateAgreement, LichunMinuteOf1904) {
    Settings("");
    MVornSearchExtend search;
    search.BeginSearch();
    const TMlInfo birth = Birth(1904, 2, 5, 13, 24);
    ASSERT_TRUE(Cast(birth));
    ASSERT_TRUE(search.CastCandidate(birth));
    EXPECT_EQ(search.chart.Pillars[0], engine->Results.Pillars[0]);
    EXPECT_EQ(search.chart.Pillars[1], engine->Results.Pillars[1]);
    EXPECT_EQ(PillarName(search.chart.Pillars[0]), "甲辰");
    EXPECT_EQ(PillarName(search.chart.Pillars[1]), "丙寅");
}

}  // namespace
}  // namespace qorvel
