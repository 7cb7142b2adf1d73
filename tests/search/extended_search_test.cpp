// The extended search's sources, its three searches, the order of its hits,
// the texts of a hit and the worker loop against the plain one.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "search/extended_search.h"

namespace qorvel {
namespace {

// A prepared engine with a reference chart cast from a birth moment.
struct Prepared {
    MVornSearchExtend engine;
    SearchRequest request;
    // The order is needed: BeginSearch comes first, then the reference is cast so that
    // engine.chart holds its chart, and that chart is copied into the request and into the
    // engine's reference before any candidate is cast.
    explicit Prepared(TShortDate refDate = {1984, 6, 15, 10, 30}, bool male = true) {
        engine.BeginSearch(ChartSettings{});
        TMlInfo ref;
        ref.Name = "对照";
        ref.Date = refDate;
        ref.IsMale = male ? 1 : 0;
        ref.Longitude = 120;
        ref.Latitude = 30;
        EXPECT_TRUE(engine.CastCandidate(ref));
        request.hasReference = 1;
        request.refInfo = ref;
        request.refChart = engine.chart;
        engine.SetReference(ref, engine.chart);
        // Seventy is also the value ResetSearchRequest gives; tests lower it where they need more
        // hits.
        request.minSimilarity = 70;
    }
};

// Runs one search over a fixed list: the candidates sit in one immutable vector held by a
// shared_ptr that the reader factory captures, so each reader the run makes reads the same list
// without copying it.
std::vector<SearchHit> RunHits(const Prepared& p, SearchKind kind, const std::vector<SearchCandidate>& list,
                               int threads, std::vector<int>* progress = nullptr) {
    auto shared = std::make_shared<const std::vector<SearchCandidate>>(list);
    SearchRun run;
    run.kind = kind;
    run.count = static_cast<int>(list.size());
    // A factory rather than one reader, so the run can make a reader for each worker, all over the
    // same shared list.
    run.readers = [shared] { return std::make_unique<ListCandidateReader>(shared); };
    run.threads = threads;
    run.progressInterval = std::chrono::milliseconds(0);
    // Progress values are recorded only when the caller passes a vector to collect them.
    if (progress) run.progress = [progress](int v) { progress->push_back(v); };
    return RunSearch(p.engine, p.request, run);
}

// Draws count male or female birthdays from a seeded generator, with 2024 as the current year, so
// one seed gives one list and the runs can be compared hit for hit.
std::vector<SearchCandidate> SeededBirthdays(uint32_t seed, int count, bool male = true) {
    Random random;
    random.Seed(seed);
    MYiDateEx calendar;
    return RandomCandidates(random, calendar, 2024, male, count);
}

// Each day of the range gets twelve moments, at 0:30, 2:30 and so on up to 22:30, named 某人_ with
// their position counted from 1.
TEST(SearchSources, YearRangeVisitsEveryTwoHoursOfTheYears) {
    MYiDateEx calendar;
    const auto list = YearRangeCandidates(calendar, 2000, 1, true);
    ASSERT_EQ(list.size(), 4392u);  // 366 days of 12 moments
    EXPECT_EQ(list.front().info.Date, (TShortDate{2000, 1, 1, 0, 30}));
    EXPECT_EQ(list.back().info.Date, (TShortDate{2000, 12, 31, 22, 30}));
    // Index 13 is the second moment of the second day: indexes 0 to 11 are the twelve moments of
    // January 1, 12 is January 2 at 0:30 and 13 is January 2 at 2:30.
    EXPECT_EQ(list[13].info.Date, (TShortDate{2000, 1, 2, 2, 30}));
    EXPECT_EQ(list.back().info.Name, "某人_4392");
    EXPECT_EQ(list.front().category, kTemporaryCategory);
    EXPECT_EQ(list.front().info.IsMale, 1);
    EXPECT_FLOAT_EQ(list.front().info.Longitude, 120.0f);
    EXPECT_FLOAT_EQ(list.front().info.Latitude, 30.0f);
    // The progress maximum counts 365.25 days of twelve moments for each year, 4383 for one year
    // and 21915 for five, not the number of candidates.
    EXPECT_EQ(YearRangeProgressMax(1), 4383);
    EXPECT_EQ(YearRangeProgressMax(5), 21915);
    // Before the common era the range starts in the astronomical year given.
    const auto bc = YearRangeCandidates(calendar, 0, 1, false);
    EXPECT_EQ(bc.front().info.Date.Year, 0);
    EXPECT_EQ(bc.size(), 4392u);  // 1 BC is a leap year of the Julian calendar
}

TEST(SearchSources, RandomBirthdaysDrawFivePartsAndRedrawADateThatDoesNotExist) {
    // 2023-02-30 does not exist: all five parts are drawn again.
    FixedRandom random({103, 1, 29, 5, 7, /* again */ 103, 1, 27, 5, 7, /* next */ 0, 11, 30, 23, 59});
    MYiDateEx calendar;
    const auto list = RandomCandidates(random, calendar, 2024, false, 2);
    ASSERT_EQ(list.size(), 2u);
    // Year 1904 + 103, month 1 + 1 and day 27 + 1 come from the second draw, because the first
    // gave February 30.
    EXPECT_EQ(list[0].info.Date, (TShortDate{2007, 2, 28, 5, 7}));
    EXPECT_EQ(list[0].info.Name, "某人_1");
    EXPECT_EQ(list[0].info.IsMale, 0);
    // Draws of 0, 11 and 30 give the earliest year, 1904, with month 1 + 11 and day 1 + 30; hour
    // and minute are taken as drawn.
    EXPECT_EQ(list[1].info.Date, (TShortDate{1904, 12, 31, 23, 59}));
    // The years are the 120 before the current one.
    for (const auto& c : SeededBirthdays(7, 2000)) {
        // With 2024 as the current year the range runs from 2024 - 120 = 1904 to 2023.
        EXPECT_GE(c.info.Date.Year, 1904);
        EXPECT_LE(c.info.Date.Year, 2023);
    }
}

// Higher scores come first, and a new hit equal to one already placed goes before it, so of the
// two 90s the later 5 leads 2, and of the two 80s 3 leads 1.
TEST(SearchOrder, InsertionPutsANewHitBeforeItsEquals) {
    std::vector<SearchHit> byScore;
    for (auto [id, score] : std::vector<std::pair<int, int>>{{1, 80}, {2, 90}, {3, 80}, {4, 70}, {5, 90}}) {
        SearchHit h;
        h.caseId = id;
        h.score = static_cast<int16_t>(score);
        InsertHit(byScore, h, SearchKind::kSimilar);
    }
    std::vector<int> ids;
    for (const auto& h : byScore) ids.push_back(h.caseId);
    EXPECT_EQ(ids, (std::vector<int>{5, 2, 3, 1, 4}));

    // Condition hits are ordered by rising sortTime, and ties again put the later arrival first: 5
    // before 2 at 3.0, 3 before 1 at 5.0.
    std::vector<SearchHit> byTime, arrived;
    for (auto [id, time] : std::vector<std::pair<int, double>>{{1, 5.0}, {2, 3.0}, {3, 5.0}, {4, 9.0}, {5, 3.0}}) {
        SearchHit h;
        h.caseId = id;
        h.sortTime = time;
        arrived.push_back(h);
        InsertHit(byTime, h, SearchKind::kCondition);
    }
    ids.clear();
    for (const auto& h : byTime) ids.push_back(h.caseId);
    EXPECT_EQ(ids, (std::vector<int>{5, 2, 3, 1, 4}));
    // Sorting the whole arrival list at once for a relation search gives the same order as
    // inserting the hits one by one for a condition search.
    EXPECT_EQ(OrderHits(arrived, SearchKind::kRelation), byTime);
}

TEST(SearchKinds, TheThreeSearchesKeepWhatTheyShould) {
    Prepared p;
    const auto list = SeededBirthdays(12345, 400);
    // At 40％ every candidate is kept: a score is never below 50.
    p.request.minSimilarity = 40;
    const auto all = RunHits(p, SearchKind::kSimilar, list, 1);
    ASSERT_EQ(all.size(), list.size());
    // Similarity hits come out by falling score.
    for (size_t i = 1; i < all.size(); ++i) EXPECT_GE(all[i - 1].score, all[i].score);
    EXPECT_GE(all.back().score, 50);
    // Only "使用相似度" ticked and no condition: nothing matches.
    p.request.useSimilarity = 1;
    EXPECT_TRUE(RunHits(p, SearchKind::kCondition, list, 1).empty());
    // A condition with the similarity filter keeps the score; without it, -1.
    p.request.conditions.sex = 1;
    const auto withScore = RunHits(p, SearchKind::kCondition, list, 1);
    ASSERT_FALSE(withScore.empty());
    // With the filter on, a hit must also reach minSimilarity, which is 40 here.
    for (const auto& h : withScore) EXPECT_GE(h.score, 40);
    p.request.useSimilarity = 0;
    const auto noScore = RunHits(p, SearchKind::kCondition, list, 1);
    // Every candidate was drawn male and sex 1 matches a male chart, so without the filter all 400
    // are kept, each with a score of -1 and ordered by sortTime.
    ASSERT_EQ(noScore.size(), list.size());
    for (size_t i = 0; i < noScore.size(); ++i) {
        EXPECT_EQ(noScore[i].score, -1);
        if (i) {
            EXPECT_LE(noScore[i - 1].sortTime, noScore[i].sortTime);
        }
    }
    // Relation search: every hit holds the ticked relation.
    p.request.relationFlags[0] = 1;  // 日支相冲
    const auto related = RunHits(p, SearchKind::kRelation, list, 1);
    ASSERT_FALSE(related.empty());
    EXPECT_LT(related.size(), list.size());
    for (const auto& h : related) {
        EXPECT_EQ(h.score, -1);
        // The day branch is the day pillar modulo 12; the ticked relation holds when the
        // candidate's branch lies 6 past the reference's, as with 7 against 1: (7 + 12 - 1) % 12 =
        // 6.
        EXPECT_EQ((h.pillars[2] % 12 + 12 - p.request.refChart.Pillars[2] % 12) % 12, 6);
    }
}

TEST(SearchKinds, WorkersGiveTheSameListAsThePlainLoop) {
    Prepared p;
    const auto list = SeededBirthdays(2026, 3000);
    p.request.minSimilarity = 60;
    p.request.conditions.lackElement[2] = 1;
    p.request.relationFlags[1] = 1;
    // For each of the three kinds, four and three workers must give exactly the list that one
    // worker gives, hit for hit.
    for (SearchKind kind : {SearchKind::kSimilar, SearchKind::kRelation, SearchKind::kCondition}) {
        const auto plain = RunHits(p, kind, list, 1);
        ASSERT_FALSE(plain.empty());
        EXPECT_EQ(RunHits(p, kind, list, 4), plain);
        EXPECT_EQ(RunHits(p, kind, list, 3), plain);
    }
    // Many equal scores: ties fall as in the plain loop.
    p.request.minSimilarity = 40;
    // At 40 every candidate is kept, so many hits share a score and their order decides whether
    // the lists match.
    EXPECT_EQ(RunHits(p, SearchKind::kSimilar, list, 4), RunHits(p, SearchKind::kSimilar, list, 1));
}

// Progress must rise strictly, move in multiples of ten and end exactly at the candidate count,
// with one worker and with four.
TEST(SearchKinds, ProgressRisesInStepsOfTenToTheCount) {
    Prepared p;
    const auto list = SeededBirthdays(9, 1000);
    for (int threads : {1, 4}) {
        std::vector<int> progress;
        RunHits(p, SearchKind::kSimilar, list, threads, &progress);
        ASSERT_FALSE(progress.empty());
        for (size_t i = 1; i < progress.size(); ++i) EXPECT_LT(progress[i - 1], progress[i]);
        for (int v : progress) EXPECT_EQ(v % 10, 0);
        EXPECT_EQ(progress.back(), 1000) << threads;
    }
}

TEST(SearchTexts, CaptionRowAndExport) {
    TMlInfo ref;
    ref.Name = "张三";
    ref.IsMale = 0;
    // Pillar numbers 1, 3, 5 and 7 print as 甲子, 丙寅, 戊辰 and 庚午, and IsMale 0 prints 坤造.
    EXPECT_EQ(SearchCaption(ref, {1, 3, 5, 7}), "对照八字：张三，坤造，甲子年  丙寅月  戊辰日  庚午时");

    SearchHit stored;
    stored.name = "一个很长很长的名字十字";
    stored.isMale = 1;
    stored.pillars = {1, 2, 0, 59};
    stored.date = {1990, 4, 1, 8, 5};
    stored.isLunar = 1;
    stored.isLeap = 1;
    stored.category = "同学朋友很多的一个类别";
    SearchHit random = stored;
    random.name = "某人_3";
    random.isLunar = random.isLeap = 0;
    random.date = {-100, 12, 3, 0, 30};
    random.category = kTemporaryCategory;
    random.score = 85;
    EXPECT_EQ(HitPillarsText(stored), "甲子年 乙丑月 癸亥日 壬戌时");
    // A lunar leap-month date gets (农历-闰月), and hour and minute are printed without padding, here
    // as 8:5.
    EXPECT_EQ(HitText(stored),
              "一个很长很长的名字十字，乾造，甲子年 乙丑月 癸亥日 壬戌时，1990-4-1 8:5(农历-闰月)，"
              "同学朋友很多的一个类别。");
    const std::string text = ExportText({random, stored});
    // The export numbers hits from 1 in the given order; year -100 is printed as -101, and a score
    // of 85 is appended after the category.
    EXPECT_EQ(text.substr(0, text.find("\r\n")),
              "1：某人_3，乾造，甲子年 乙丑月 癸亥日 壬戌时，-101-12-3 0:30，临时保存，85。");
    EXPECT_NE(text.find("\r\n2：一个很长很长的名字十字"), std::string::npos);
    // The last line also ends with CRLF.
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

TEST(SearchRequestReset, StartsFortyYearsBackForThreeYearsAtSeventy) {
    SearchRequest r;
    r.caption = "x";
    r.useSimilarity = 1;
    // The reset counts 40 years back from the given current year, so 2024 gives 1984, and it also
    // clears the caption and the similarity flag.
    ResetSearchRequest(r, 2024);
    EXPECT_EQ(r.startYear, 1984);
    EXPECT_EQ(r.yearRange, 3);
    EXPECT_EQ(r.minSimilarity, 70);
    EXPECT_EQ(r.source, 0);
    EXPECT_EQ(r.hasReference, 0);
    EXPECT_TRUE(r.caption.empty());
    EXPECT_EQ(r.useSimilarity, 0);
}

}  // namespace
}  // namespace qorvel
