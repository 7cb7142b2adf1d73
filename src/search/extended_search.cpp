/*
 * Turns birth moments into search candidates, judges each one with a copy of the prepared engine,
 * and keeps and orders the hits. RunSearch either loops on the calling thread or lets workers
 * claim blocks of 50 candidates through a shared atomic counter. Each block keeps its hits in
 * candidate order and the blocks are joined in order, so OrderHits sees the same sequence either
 * way. A ProgressGate shared by all workers turns judged counts into throttled progress calls. The
 * text functions build the caption, list rows and export lines from finished hits.
 */
#include "search/extended_search.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <thread>

#include "chartdata/chart_tables.h"

namespace qorvel {
namespace {

// Random years span the 120 years before currentYear: for 2024, firstYear is 1904 and the draw
// adds 0..119, giving 1904..2023.
constexpr int kRandomYears = 120;
constexpr std::array<const char*, 4> kPillarUnits{"年", "月", "日", "时"};

// Both candidate builders number from 1; caseId stays 0, so such hits carry no stored case.
SearchCandidate Unnamed(int number, const TShortDate& date, bool isMale) {
    SearchCandidate c;
    c.info.Name = "某人_" + std::to_string(number);
    c.info.Date = date;
    c.info.IsMale = isMale ? 1 : 0;
    c.info.Longitude = 120.0f;
    c.info.Latitude = 30.0f;
    c.category = kTemporaryCategory;
    return c;
}

// The ordering key of a hit: the first position whose hit is not above (score)
// or not below (time) the new one.
bool GoesBefore(const SearchHit& newer, const SearchHit& old, SearchKind kind) {
    // InsertHit's binary search needs the list already in this order (scores falling, times
    // rising), so this test is false up to some index and true after it. For example, with scores
    // [90, 80, 80, 70] and a new 80 it gives false, true, true, true, and the new hit goes in at
    // index 1, ahead of both 80s.
    if (kind == SearchKind::kSimilar) return old.score <= newer.score;
    // sortTime is the engine's jdBirth set in JudgeCandidate; equal times also put the new hit
    // first.
    return old.sortTime >= newer.sortTime;
}

}  // namespace

void ResetSearchRequest(SearchRequest& request, int panelYear) {
    request = SearchRequest{};
    request.startYear = panelYear - 40;
    request.yearRange = 3;
    request.minSimilarity = 70;
}

// A false return leaves *hit as it was; only a kept candidate overwrites it.
bool JudgeCandidate(MVornSearchExtend& engine, const SearchRequest& request, SearchKind kind,
                    const SearchCandidate& candidate, SearchHit* hit) {
    if (!engine.CastCandidate(candidate.info)) return false;
    // Stays -1 unless a similarity score is computed; HitText reads -1 as no score to show.
    int score = -1;
    switch (kind) {
        case SearchKind::kSimilar:
            score = engine.SimilarityScore();
            if (score < request.minSimilarity) return false;
            break;
        case SearchKind::kRelation:
            // MatchRelations is false when no flag equals 1, so a relation search with nothing
            // ticked keeps no candidate.
            if (!engine.MatchRelations(request.relationFlags)) return false;
            break;
        case SearchKind::kCondition:
            // Without a reference chart, useSimilarity and useRelations are ignored and only the
            // chart's own conditions count; MatchConditions itself needs at least one group in
            // use.
            if (request.hasReference) {
                if (request.useSimilarity) {
                    score = engine.SimilarityScore();
                    if (score < request.minSimilarity) return false;
                }
                if (request.useRelations && !engine.MatchRelations(request.relationFlags)) return false;
            }
            if (!engine.MatchConditions(request.conditions)) return false;
            break;
    }
    // A null hit only asks whether the candidate is kept. The hit is reset before filling, so the
    // reused, moved-from SearchHit in RunSearch carries nothing over.
    if (hit) {
        *hit = SearchHit{};
        hit->name = candidate.info.Name;
        hit->isMale = candidate.info.IsMale;
        hit->pillars = engine.chart.Pillars;
        // Similarity lists are ordered by score, so their time is left at 0.
        hit->sortTime = kind == SearchKind::kSimilar ? 0.0 : engine.jdBirth;
        hit->date = candidate.info.Date;
        hit->isLunar = candidate.info.IsLunar;
        hit->isLeap = candidate.info.IsLeap;
        hit->category = candidate.category;
        hit->score = static_cast<int16_t>(score);
        hit->caseId = candidate.caseId;
    }
    return true;
}

void InsertHit(std::vector<SearchHit>& hits, SearchHit hit, SearchKind kind) {
    // Binary search for the first position the new hit goes before.
    size_t lo = 0;
    size_t hi = hits.size();
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (GoesBefore(hit, hits[mid], kind))
            hi = mid;
        else
            lo = mid + 1;
    }
    // lo equals hits.size() when no stored hit passes GoesBefore, which appends the new hit; each
    // insertion shifts every later hit.
    hits.insert(hits.begin() + static_cast<std::ptrdiff_t>(lo), std::move(hit));
}

std::vector<SearchHit> OrderHits(std::vector<SearchHit> kept, SearchKind kind) {
    // Inserting each hit before its equals leaves equal keys in the reverse
    // order of their arrival: reverse, then sort stably by the key alone.
    std::reverse(kept.begin(), kept.end());
    // Example: arrivals A(80), B(80), C(90) inserted one by one give C, B, A. Reversing gives C,
    // B, A, and the stable sort by score keeps B before A, so the result is the same list.
    if (kind == SearchKind::kSimilar)
        std::stable_sort(kept.begin(), kept.end(),
                         [](const SearchHit& a, const SearchHit& b) { return a.score > b.score; });
    else
        std::stable_sort(kept.begin(), kept.end(),
                         [](const SearchHit& a, const SearchHit& b) { return a.sortTime < b.sortTime; });
    return kept;
}

std::vector<SearchCandidate> RandomCandidates(Random& random, MYiDateEx& calendar, int currentYear, bool isMale,
                                              int count) {
    const int firstYear = currentYear - kRandomYears;
    std::vector<SearchCandidate> list;
    // A negative count gives an empty list; the max keeps the reserve size from wrapping to a huge
    // unsigned value.
    list.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 1; i <= count; ++i) {
        TShortDate date;
        // When the calendar rejects a date, all five fields are drawn again. A candidate may
        // therefore use any multiple of five draws, and the rest of the sequence depends on which
        // dates IsValidDate accepts.
        do {
            date.Year = static_cast<int16_t>(firstYear + random.Next() % kRandomYears);
            date.Month = static_cast<int16_t>(1 + random.Next() % 12);
            date.Day = static_cast<int16_t>(1 + random.Next() % 31);
            date.Hour = static_cast<int16_t>(random.Next() % 24);
            date.Minute = static_cast<int16_t>(random.Next() % 60);
        } while (!calendar.IsValidDate(date));
        list.push_back(Unnamed(i, date, isMale));
    }
    return list;
}

std::vector<SearchCandidate> YearRangeCandidates(MYiDateEx& calendar, int startYear, int yearRange, bool isMale) {
    std::vector<SearchCandidate> list;
    TShortDate moment{static_cast<int16_t>(startYear), 1, 1, 0, 30};
    double jd = calendar.DateToJD(moment);
    int number = 0;
    // Runs while the moment's year is below startYear + yearRange: with 2000 and 3, the last
    // candidate falls in 2002.
    while (moment.Year - startYear < yearRange) {
        list.push_back(Unnamed(++number, moment, isMale));
        // One twelfth of a Julian day is two hours. Each next moment comes from converting the
        // running jd back to a date, and a failed conversion ends the list early.
        jd += 1.0 / 12.0;
        if (!calendar.JDToDate(jd, moment)) break;
    }
    return list;
}

// Example: 3 years give trunc(3 × 365.25 × 12) = 13149.
int YearRangeProgressMax(int yearRange) { return static_cast<int>(yearRange * 365.25 * 12); }

std::string SearchCaption(const TMlInfo& info, const std::array<int16_t, 4>& pillars) {
    std::string text = "对照八字：" + info.Name + "，";
    text += info.IsMale ? "乾造，" : "坤造，";
    // Pillars are joined with two spaces here and with one in HitPillarsText; neither text ends
    // with a separator.
    for (size_t p = 0; p < 4; ++p) {
        text += std::string(PillarName(pillars[p])) + kPillarUnits[p];
        if (p < 3) text += "  ";
    }
    return text;
}

std::string HitPillarsText(const SearchHit& hit) {
    std::string text;
    for (size_t p = 0; p < 4; ++p) {
        text += std::string(PillarName(hit.pillars[p])) + kPillarUnits[p];
        if (p < 3) text += " ";
    }
    return text;
}

std::string HitText(const SearchHit& hit) {
    std::string text = hit.name + "，";
    text += hit.isMale ? "乾造，" : "坤造，";
    text += HitPillarsText(hit) + "，";
    // Month, day, hour and minute print without zero padding; the year goes through DisplayYear
    // first.
    char date[64];
    std::snprintf(date, sizeof date, "%d-%d-%d %d:%d", DisplayYear(hit.date.Year), hit.date.Month, hit.date.Day,
                  hit.date.Hour, hit.date.Minute);
    text += date;
    if (hit.isLunar) {
        text += "(农历";
        if (hit.isLeap) text += "-闰月";
        text += ")";
    }
    text += "，" + hit.category;
    if (hit.score != -1) text += "，" + std::to_string(hit.score);
    text += "。";
    return text;
}

std::string ExportText(const std::vector<SearchHit>& hits) {
    std::string text;
    // Numbering starts at 1, and every line, the last included, ends with CR LF; an empty list
    // gives an empty text.
    for (size_t i = 0; i < hits.size(); ++i) text += std::to_string(i + 1) + "：" + HitText(hits[i]) + "\r\n";
    return text;
}

bool ListCandidateReader::Read(int index, SearchCandidate& candidate) {
    // An index out of range returns false, which RunSearch treats as a skipped candidate; an index
    // in range copies the candidate out.
    if (index < 0 || static_cast<size_t>(index) >= list_->size()) return false;
    candidate = (*list_)[static_cast<size_t>(index)];
    return true;
}

namespace {

// Reports the candidates judged, in steps of ten, rising, at most once per
// interval.
class ProgressGate {
public:
    explicit ProgressGate(const SearchRun& run) : run_(run) {}
    void Add(int judged) {
        if (!run_.progress) return;
        // The running total lives in the atomic, so workers add to it without the lock. The rest
        // runs under the mutex, so a worker holding a total behind the last report returns at the
        // step test, and reports keep rising.
        const int done = done_.fetch_add(judged) + judged;
        const auto now = std::chrono::steady_clock::now();
        std::lock_guard<std::mutex> lock(mutex_);
        // Rounds down to a multiple of ten: 47 judged gives 40.
        const int step = done / 10 * 10;
        if (step <= reported_) return;
        // A zero interval turns the time test off. A step skipped here is reported only if a later
        // Add passes both tests.
        if (run_.progressInterval.count() > 0 && now - lastAt_ < run_.progressInterval) return;
        reported_ = step;
        lastAt_ = now;
        run_.progress(step);
    }

private:
    const SearchRun& run_;
    std::atomic<int> done_{0};
    std::mutex mutex_;
    int reported_ = 0;
    std::chrono::steady_clock::time_point lastAt_{};
};

// Without a stop flag the run never stops early; the relaxed load reads the flag alone and orders
// no other data with it.
bool Stopped(const SearchRun& run) { return run.stop && run.stop->load(std::memory_order_relaxed); }

}  // namespace

std::vector<SearchHit> RunSearch(const MVornSearchExtend& prepared, const SearchRequest& request,
                                 const SearchRun& run) {
    ProgressGate gate(run);
    if (run.threads <= 1) {
        // The plain loop: one engine, hits kept in candidate order and
        // ordered once at the end.
        MVornSearchExtend engine = prepared;
        std::unique_ptr<CandidateReader> reader = run.readers();
        std::vector<SearchHit> hits;
        SearchCandidate candidate;
        SearchHit hit;
        // Stop is tested before each candidate; an early stop still returns the hits found so far,
        // ordered.
        for (int i = 0; i < run.count && !Stopped(run); ++i) {
            if (reader->Read(i, candidate) && JudgeCandidate(engine, request, run.kind, candidate, &hit))
                hits.push_back(std::move(hit));
            // Progress moves in tens here, so for 25 candidates only 10 and 20 are passed on.
            if ((i + 1) % 10 == 0) gate.Add(10);
        }
        return OrderHits(std::move(hits), run.kind);
    }
    // Workers take blocks of candidates in turn; each block keeps its hits in
    // candidate order, and the blocks are joined in order at the end.
    constexpr int kBlock = 50;
    // Ceiling division: 120 candidates give 3 blocks (0..49, 50..99, 100..119); 0 candidates give
    // none.
    const int blocks = (run.count + kBlock - 1) / kBlock;
    // Each block's vector is written only by the worker that claimed it, so filling them needs no
    // lock.
    std::vector<std::vector<SearchHit>> kept(static_cast<size_t>(blocks));
    std::atomic<int> next{0};
    auto work = [&] {
        MVornSearchExtend engine = prepared;
        std::unique_ptr<CandidateReader> reader = run.readers();
        SearchCandidate candidate;
        SearchHit hit;
        // fetch_add hands out each block number once. Stop is tested only when claiming, so a
        // block already begun is judged to its end.
        for (int b = next.fetch_add(1); b < blocks && !Stopped(run); b = next.fetch_add(1)) {
            const int end = std::min(run.count, (b + 1) * kBlock);
            for (int i = b * kBlock; i < end; ++i)
                if (reader->Read(i, candidate) && JudgeCandidate(engine, request, run.kind, candidate, &hit))
                    kept[static_cast<size_t>(b)].push_back(std::move(hit));
            gate.Add(end - b * kBlock);
        }
    };
    // No more threads than blocks, and at least one: 8 threads for 120 candidates start only 3
    // workers.
    const int threads = std::min(run.threads, std::max(blocks, 1));
    std::vector<std::thread> pool;
    // The calling thread is one of the workers, so only threads - 1 new threads start.
    for (int t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    // Every worker must be joined before kept is read.
    for (std::thread& t : pool) t.join();
    std::vector<SearchHit> all;
    // Joining blocks in index order restores candidate order, the same sequence the plain loop
    // collects.
    for (auto& block : kept)
        for (SearchHit& h : block) all.push_back(std::move(h));
    return OrderHits(std::move(all), run.kind);
}

}  // namespace qorvel
