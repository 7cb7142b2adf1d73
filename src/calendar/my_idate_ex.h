#pragma once
// The calendar service: Gregorian/Julian dates and Julian days, solar terms,
// true solar time and the Chinese lunisolar calendar. Every user keeps its own
// instance; an instance is not re-entrant (WorkDate and the computed lunar
// year are scratch space of the call in progress).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/astro_model.h"
#include "calendar/short_date.h"

namespace qorvel {

// One solar-term moment: the moment rounded to the minute, a spare field that
// is never written, and the term number 0 (小寒) .. 23 (冬至). A list of rows
// ends with a row whose year is kTermListEnd.
struct TTermRow {
    TShortDate Date;
    int16_t Spare = 0;
    int16_t TermNumber = 0;
};

inline constexpr int16_t kTermListEnd = -5000;

// The day numbers (days from 2000-01-01) the lunar calendar works with: far
// beyond every date a TShortDate holds (years -32768..32767), and small enough
// that every term and new-moon day stays an int32_t.
inline constexpr double kDayNumberLimit = 2.0e7;

class MYiDateEx {
public:
    // ---- state ---------------------------------------------------------
    std::string NewMoonCorrections;  // one digit '0'/'1'/'2' per synodic month
    std::string TermCorrections;     // one digit per solar term
    int32_t LeapIndex = 0;           // 1..13 into the month arrays, 0 = no leap month
    std::array<int32_t, 14> MonthNumbers{};
    std::array<int32_t, 25> Terms{};     // day numbers, Terms[0] = opening winter solstice
    std::array<int32_t, 15> NewMoons{};  // day numbers, NewMoons[0] on or before Terms[0]
    std::array<int32_t, 14> MonthLengths{};
    const qorvel::AstroModel* Model = &qorvel::SharedAstroModel();
    std::array<int32_t, 6> WorkDate{2000, 1, 1, 12, 0, 0};  // y, m, d, h, min, s
    int32_t CurrentDay = 0;                                 // day number of the date last converted to lunar

    // ---- dates and Julian days -------------------------------------------
    // Julian day of the date's minute plus one second (sets WorkDate).
    double DateToJD(const TShortDate& date);
    // Calendar date of a Julian day, rounded to the minute (a second of
    // exactly 30 is not rounded up). False, with out and WorkDate left as they
    // were, for a Julian day that is not finite or whose date has a year a
    // TShortDate cannot hold.
    bool JDToDate(double jd, TShortDate& out, std::string* error = nullptr);
    // The same; a refused Julian day gives TShortDate{}.
    TShortDate JDToDate(double jd);
    bool IsValidDate(const TShortDate& date);
    // False, with the date unchanged, when the next day is beyond the year 32767.
    bool NextDay(TShortDate& date, std::string* error = nullptr);
    int WeekdayOf(const TShortDate& date);       // 0 = Sunday
    int DayCycleNumber(const TShortDate& date);  // 1 = 甲子 .. 59 = 壬戌, 0 = 癸亥
    static int16_t CycleNumber(int16_t stem, int16_t branch);
    static double RoundTo(double x, int n);        // an exact half goes down
    static std::string ChineseNumeral(int16_t n);  // UTF-8

    // Julian day of WorkDate (year, month, day, hour, minute, second).
    double WorkDateJD() const;
    // Julian day of a calendar date with a fractional day; Gregorian from
    // 1582-10-15 on, Julian before.
    static double CalendarToJD(int year, int month, double dayWithFraction);

    // ---- solar terms and true solar time ---------------------------------
    // Beijing-time Julian day of the term at angle offset dDeg (degrees from
    // the March equinox of the Gregorian year).
    static double TermMoment(int year, int dDeg);
    // The same, kept once computed: the value depends on (year, dDeg) alone,
    // so a moment asked for again is read back, never computed twice.
    double CachedTermMoment(int year, int dDeg);
    // False (out unchanged) when the moment lies beyond the years a TShortDate holds.
    bool SolarTermMoment(int16_t year, int16_t month, uint8_t jie, TShortDate& out);
    // Month branch (1 = 子 .. 11 = 戌, 0 = 亥); terms = the jie on or before
    // the date, the mid-term after it and the next jie.
    int MonthTermsOf(const TShortDate& date, std::array<TShortDate, 3>& terms);
    int MonthBranchOf(const TShortDate& date);
    // Every term of the Gregorian year, then the end row (year kTermListEnd);
    // a year outside -4713..9999 gives the end row alone.
    std::vector<TTermRow> TermsOfYear(int year);
    // Mode 1: true solar time (returns the equation of time in whole
    // seconds); mode 2: local mean time (returns 0). The date is shifted in place.
    int ToTrueSolarTime(float longitude, TShortDate& date, int mode);
    // Seconds between Beijing time and local mean time at a longitude east,
    // (120 - longitude) * 240 truncated down to whole seconds.
    static int LongitudeCorrectionSeconds(float longitude);
    double EquationOfTimeSeconds(const TShortDate& date);

    // =====================================================================
    // ---- lunar calendar ---------------------------------------------------
    // (defined in lunar_calendar.cpp)
    MYiDateEx();
    // Builds the packed correction texts and expands them into
    // NewMoonCorrections and TermCorrections; sets Model.
    void UnpackCorrectionTables();
    // True when d is a day count the lunar calendar works with: finite and
    // within kDayNumberLimit of 2000-01-01.
    static bool IsDayNumberInRange(double d);
    // Day number of the solar term (kind "气") or new moon (kind "朔", or
    // any other text) nearest the day count d. A day count out of range is
    // taken at the nearer limit (NaN as 0); check it with IsDayNumberInRange.
    int32_t TermOrNewMoonDay(double d, std::string_view kind);
    // Fills LeapIndex, MonthNumbers, Terms, NewMoons and MonthLengths for the
    // lunar year around day number x; false, with nothing changed, when x is
    // out of range.
    bool ComputeLunarYear(double x, std::string* error = nullptr);
    // The lunar date of a Gregorian date (hour and minute copied), its leap
    // flag and the length of its month (when length is given). False, with
    // the outputs unchanged, when the date lies beyond the day range or its
    // lunar year is one a TShortDate cannot hold (most of the year -32768).
    bool ConvertSolarToLunar(const TShortDate& date, TShortDate& lunar, bool& leap, int16_t* length,
                             std::string* error = nullptr);
    // Returns the leap flag; a date ConvertSolarToLunar refuses leaves lunar
    // (and length) unchanged and gives false.
    bool SolarToLunar(const TShortDate& date, TShortDate& lunar);
    bool SolarToLunarWithMonthLength(const TShortDate& date, TShortDate& lunar, int16_t& length);
    // True when converted; false with the message set.
    bool LunarToSolar(const TShortDate& lunar, TShortDate& solar, bool leap, std::string& message);
    // Forgets the lunar years kept for reuse; call after changing the
    // correction texts.
    void ClearLunarYearCache();

private:
    // Lunar date (year, month, day) of the day number CurrentDay, its leap
    // flag and, when asked, the month length; false, with nothing written,
    // when the day is out of range or its lunar year does not fit.
    bool LunarDateOfCurrentDay(TShortDate& lunar, bool& leap, int16_t* length, std::string* error);
    // Solstice day of a start estimate W (step 1 of ComputeLunarYear), memoised.
    int32_t SolsticeDayOf(double w);

    // Computed lunar years, keyed by the exact start estimate W they were
    // computed from, so that other days of the year reuse them with results
    // identical to computing afresh.
    struct LunarYearCacheEntry {
        bool Valid = false;
        double W = 0;
        int32_t LeapIndex = 0;
        std::array<int32_t, 14> MonthNumbers{};
        std::array<int32_t, 25> Terms{};
        std::array<int32_t, 15> NewMoons{};
        std::array<int32_t, 14> MonthLengths{};
    };
    struct SolsticeCacheEntry {
        bool Valid = false;
        double W = 0;
        int32_t Day = 0;
    };
    // Term moments by (year, angle offset), direct-mapped: about twenty years
    // of every term.
    struct TermMomentEntry {
        bool Valid = false;
        int32_t Year = 0;
        int32_t Degrees = 0;
        double JD = 0;
    };
    static constexpr int kTermCacheSize = 512;
    std::array<TermMomentEntry, kTermCacheSize> TermMomentCache{};

    // Both direct-mapped by the year of W: a search over births of many
    // years computes each year once. Made at the first use.
    static constexpr int kLunarCacheSize = 256;
    std::vector<LunarYearCacheEntry> LunarYearCache;
    std::vector<SolsticeCacheEntry> SolsticeCache;
    static std::size_t LunarCacheSlot(double w);

public:
    // =====================================================================
};

// ---- lunar calendar helpers (defined in lunar_calendar.cpp) -------------
std::string ExpandPacked(std::string_view packed);
std::string ReplaceAll(std::string text, char pattern, std::string_view replacement);
// Beijing-time moments in days from J2000 of the unwrapped angle w.
double AccurateTermMoment(double w);
double AccurateNewMoonMoment(double w);
double LowTermMoment(double w);
double LowNewMoonMoment(double w);

}  // namespace qorvel
