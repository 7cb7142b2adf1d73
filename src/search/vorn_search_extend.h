#pragma once
// The extended search's engine: it casts a stream of candidate birth moments
// into the chart values the search judges (pillars, nayin, element counts,
// strengths and order, spirit-star flags) without any text, and scores and
// matches each candidate against a reference chart or a condition block.
//
// One object serves one search at a time and shares nothing with another
// object, so a window may run one engine per worker thread.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "calendar/my_idate_ex.h"
#include "calendar/short_date.h"
#include "chartdata/chart_results.h"
#include "chartdata/chart_settings.h"
#include "chartdata/five_pillars.h"
#include "chartdata/ml_info.h"
#include "search/search_conditions.h"

namespace qorvel {

// The first 35 star counters of each pillar of a candidate chart (the others
// are left as they are); the rules are the chart engine's own where the two
// agree, judged on the pillars the search names for each star.
void CandidateStarFlags(const std::array<int16_t, 4>& pillars, bool isMale, int yangren,
                        std::array<std::array<uint8_t, kSpiritStarCount>, 4>& flags);

class MVornSearchExtend {
public:
    MVornSearchExtend();

    // The chart the candidates are compared with.
    void SetReference(const TMlInfo& info, const ChartResults& chart);

    // Starts a search: reads the chart settings of dat/pan.ini once and keeps
    // them for every candidate until the next BeginSearch. A candidate cast
    // before any BeginSearch starts one itself.
    void BeginSearch();
    // Starts a search with the given settings (no file is read).
    void BeginSearch(const ChartSettings& settings);
    // Fills the cache of solar and lunar months for the Gregorian years
    // first..last, so that the candidates of those years need no solar-term
    // or lunar-calendar computation. Months a search meets are kept as well.
    void PrefillYears(int first, int last);
    // Off: every candidate computes its solar month anew (the cache is kept
    // empty). On by default.
    void SetCacheEnabled(bool on);

    // Casts one candidate. False, with errorText set and chart unchanged, when
    // the date does not exist or lies outside the calendar's years.
    bool CastCandidate(const TMlInfo& candidate);

    // Likeness of the candidate to the reference, 50..100.
    int SimilarityScore() const;
    // At least one relation ticked and every ticked one holds.
    bool MatchRelations(const RelationFlags& flags) const;
    // At least one condition group in use and every group in use holds.
    bool MatchConditions(const SearchConditions& conditions) const;

    // The relation codes that hold between the candidate and the reference.
    std::array<bool, kSearchRelationCount> RelationsHolding() const;

    MYiDateEx calendar;
    TShortDate calcDate;       // the moment after the time-base correction: day and hour pillars
    TShortDate lunarDate;      // lunar date of the pillar day
    double jdBirth = 0;        // Julian day of standardDate
    double jdMidTerm = 0;      // mid-term of the candidate's solar month
    double jdPrevJie = 0;      // the jie that opened the month
    double jdNextJie = 0;      // the next jie
    int32_t minutesToJie = 0;  // whole minutes to the next jie (forward luck) or from the previous one
    int32_t equationOfTime = 0;
    int32_t birthPillarYear = 0;
    int32_t lunarMonthLength = 0;
    TMlInfo refInfo;
    ChartResults refChart{};
    std::string errorText;
    uint8_t freshInput = 0;
    TMlInfo info;
    ChartSettings settings;
    ChartResults chart{};
    TShortDate standardDate;  // the moment in the input's time: year and month pillars

private:
    // One solar month as the pillar helper gives it, valid for the moments
    // strictly between its opening jie and the next one.
    struct SolarMonth {
        double startJd = 0;
        double endJd = 0;
        SolarYearMonth value;
    };
    // One lunar month: its first day (a day number), its length and the lunar
    // date of that day.
    struct LunarMonth {
        int32_t startDay = 0;
        int16_t length = 0;
        TShortDate first;
        bool leap = false;
    };
    bool CheckDate(std::string* error);
    bool LunarDateOf(const TShortDate& day, TShortDate& lunar, int16_t& length);
    // The calendar's LunarToSolar, answered from the lunar months met when the
    // month is among them.
    bool SolarDateOfLunar(const TShortDate& lunar, bool leap, TShortDate& solar, std::string& message);
    static int64_t LunarMonthKey(int year, int month, bool leap) {
        return static_cast<int64_t>(year) * 32 + month * 2 + (leap ? 1 : 0);
    }
    void SolarMonthOf(const TShortDate& moment, double jd, SolarYearMonth& out);
    void AddSolarMonth(const SolarYearMonth& value);
    void FillElements();

    bool searchBegun_ = false;
    bool cacheEnabled_ = true;
    std::vector<SolarMonth> months_;                         // sorted by startJd, not overlapping
    std::vector<LunarMonth> lunarMonths_;                    // sorted by startDay, not overlapping
    std::unordered_map<int64_t, LunarMonth> lunarByNumber_;  // the same months by LunarMonthKey
};

}  // namespace qorvel
