#pragma once
// The extended search's request, its hits and the loop that judges a stream
// of candidates: the three sources of birth moments (stored cases, random
// birthdays, every two hours of a range of years), the three searches
// (similarity, relations, conditions), the order of the hit list and the
// texts of a hit.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "calendar/my_idate_ex.h"
#include "calendar/short_date.h"
#include "chartdata/chart_results.h"
#include "chartdata/ml_info.h"
#include "platform/random.h"
#include "search/search_conditions.h"
#include "search/vorn_search_extend.h"

namespace qorvel {

// The category of random and year-range hits.
inline constexpr const char* kTemporaryCategory = "临时保存";
// Random birthdays judged by one search.
inline constexpr int kRandomCandidateCount = 10000;

enum class SearchSource : uint8_t { kStored = 0, kRandom = 1, kYearRange = 2 };
enum class SearchKind { kSimilar, kRelation, kCondition };

// The settings of the extended search, kept by the main window for the run.
struct SearchRequest {
    uint8_t hasReference = 0;  // a reference chart is present
    TMlInfo refInfo;           // its birth block
    ChartResults refChart{};   // its results
    uint8_t source = 0;        // SearchSource
    int32_t startYear = 0;     // first year of the year range, astronomical
    int32_t yearRange = 0;     // years of the year range, 1..5
    std::string caption;       // the reference line
    int32_t minSimilarity = 0;
    RelationFlags relationFlags{};
    SearchConditions conditions;
    uint8_t useSimilarity = 0;  // the condition search also requires minSimilarity
    uint8_t useRelations = 0;   // the condition search also requires the ticked relations
};

// The request of a new run: all zero, the start year 40 years before
// `panelYear`, three years, at least 70％.
void ResetSearchRequest(SearchRequest& request, int panelYear);

// One hit. Name and category are held whole (a case name has up to 21 GBK
// bytes, a category up to 20).
struct SearchHit {
    std::string name;
    uint8_t isMale = 0;
    std::array<int16_t, 4> pillars{};  // year, month, day, hour (0 = 癸亥)
    double sortTime = 0;               // Julian day of the candidate's standard moment
    TShortDate date;                   // the input date (lunar for a lunar stored case)
    uint8_t isLunar = 0;
    uint8_t isLeap = 0;
    std::string category;
    int16_t score = -1;  // similarity 50..100, -1 when none was computed
    int32_t caseId = 0;  // stored-case hits only

    friend bool operator==(const SearchHit&, const SearchHit&) = default;
};

// One birth moment to judge.
struct SearchCandidate {
    TMlInfo info;
    std::string category;
    int32_t caseId = 0;
};

// Casts the candidate and judges it for the search; true and the hit filled
// when it is kept. A candidate whose cast fails is not kept.
bool JudgeCandidate(MVornSearchExtend& engine, const SearchRequest& request, SearchKind kind,
                    const SearchCandidate& candidate, SearchHit* hit);

// Inserts a hit as the search orders its list: the similarity search by score
// (highest first, a new hit before the hits of equal score), the others by
// time (earliest first, a new hit before the hits of equal time).
void InsertHit(std::vector<SearchHit>& hits, SearchHit hit, SearchKind kind);
// The list that inserting `kept` (in candidate order) one by one gives.
std::vector<SearchHit> OrderHits(std::vector<SearchHit> kept, SearchKind kind);

// The random birthdays: year currentYear - 120 + (r mod 120), month, day, hour
// and minute from fresh draws, all five drawn again until the date exists;
// named "某人_%d" from 1, of the given sex, at 120° E 30° N.
std::vector<SearchCandidate> RandomCandidates(Random& random, MYiDateEx& calendar, int currentYear, bool isMale,
                                              int count = kRandomCandidateCount);
// Every two hours (00:30, 02:30 … 22:30) of `yearRange` years from startYear.
std::vector<SearchCandidate> YearRangeCandidates(MYiDateEx& calendar, int startYear, int yearRange, bool isMale);
// The progress bar's maximum of the year range: trunc(years × 365.25 × 12).
int YearRangeProgressMax(int yearRange);

// ---- texts -------------------------------------------------------------------
// "对照八字：<name>，乾造，甲子年  …  甲子时".
std::string SearchCaption(const TMlInfo& info, const std::array<int16_t, 4>& pillars);
// The pillars of a list row: "甲子年 乙丑月 丙寅日 丁卯时".
std::string HitPillarsText(const SearchHit& hit);
// The text of a hit as copied and exported.
std::string HitText(const SearchHit& hit);
// The export: "1：" and the text of each hit, lines ended by CR LF.
std::string ExportText(const std::vector<SearchHit>& hits);

// ---- the loop ------------------------------------------------------------------
// Gives the candidates of a search by their number (0-based); false skips the
// number. Each worker has its own.
class CandidateReader {
public:
    virtual ~CandidateReader() = default;
    virtual bool Read(int index, SearchCandidate& candidate) = 0;
};
using CandidateReaderFactory = std::function<std::unique_ptr<CandidateReader>()>;

// Reads from a list made beforehand.
class ListCandidateReader final : public CandidateReader {
public:
    explicit ListCandidateReader(std::shared_ptr<const std::vector<SearchCandidate>> list) : list_(std::move(list)) {}
    bool Read(int index, SearchCandidate& candidate) override;

private:
    std::shared_ptr<const std::vector<SearchCandidate>> list_;
};

struct SearchRun {
    SearchKind kind = SearchKind::kSimilar;
    int count = 0;                   // candidates 0..count-1
    CandidateReaderFactory readers;  // one reader per worker
    int threads = 1;                 // 1: the plain loop on the calling thread
    // Candidates judged so far, in steps of ten, rising; called from the
    // workers, never twice at once, at most once per interval.
    std::function<void(int)> progress;
    std::chrono::milliseconds progressInterval{15};
    const std::atomic<bool>* stop = nullptr;  // ends the run early when set
};

// Judges every candidate with a copy of `prepared` (its settings, reference
// and month cache) per worker and returns the hit list in the search's order;
// the list is the same for any number of threads.
std::vector<SearchHit> RunSearch(const MVornSearchExtend& prepared, const SearchRequest& request, const SearchRun& run);

}  // namespace qorvel
