// Birth data and dates: 公历, 农历, 农历闰月, 性别, 姓名, 出生年, 节气时间, 现时, 儒略日, 公转农, 算四柱.
#include <string>

#include "calendar/my_idate_ex.h"
#include "platform/clock.h"
#include "platform/encoding.h"
#include "scripting/four_pillars_of_moment.h"
#include "scripting/lua_machine.h"
#include "scripting/script_args.h"
#include "scripting/script_function_table.h"

namespace qorvel {

namespace {

using namespace scriptargs;

// Year, month, day, hour and minute: the five fields every date table here carries. The lunar
// tables add a sixth field for the leap flag.
constexpr int kDateFields = 5;

// Writes the five fields in that order into out, which must hold at least five ints.
void DateFields(const TShortDate& d, int* out) {
    out[0] = d.Year;
    out[1] = d.Month;
    out[2] = d.Day;
    out[3] = d.Hour;
    out[4] = d.Minute;
}

// -1: the whole date as a table; another non-negative n: field n mod 5; a
// negative n: 0.
int DateOrField(lua_State* L, const TShortDate& date, int extra, bool withExtra) {
    const int n = Int(L, 1);
    // The slot past the five holds extra, so -1 can push six values when withExtra is set.
    int fields[kDateFields + 1];
    DateFields(date, fields);
    fields[kDateFields] = extra;
    if (n == -1)
        PushIntTable(L, fields, withExtra ? kDateFields + 1 : kDateFields);
    else
        lua_pushinteger(L, n < 0 ? 0 : fields[n % kDateFields]);
    return 1;
}

// The extra 0 is never pushed, since withExtra is false.
int Gregorian(lua_State* L) { return DateOrField(L, MLuaMachine::Of(L)->Data().calcDate, 0, false); }

int Lunar(lua_State* L) {
    const ScriptChartData& d = MLuaMachine::Of(L)->Data();
    // The sixth entry of the table is 1 for a leap lunar month, else 0.
    return DateOrField(L, d.lunarDate, d.birthInfo.IsLeap ? 1 : 0, true);
}

int LunarLeap(lua_State* L) {
    lua_pushboolean(L, MLuaMachine::Of(L)->Data().birthInfo.IsLeap != 0);
    return 1;
}

bool SexMatches(bool male, std::string_view text) {
    // The two GBK words are converted once, on the first call. They are compared byte for byte
    // with the argument, so any other text, the empty one included, gives false.
    static const std::string man = Utf8ToGbk("男");
    static const std::string woman = Utf8ToGbk("女");
    return (male && text == man) || (!male && text == woman);
}

int Sex(lua_State* L) {
    const std::string_view text = Text(L, 1);
    lua_pushboolean(L, SexMatches(MLuaMachine::Of(L)->Data().birthInfo.IsMale != 0, text));
    return 1;
}

// On any exception the scratch string is emptied, so Name pushes an empty text instead of the
// previous call's result.
bool NameGbk(MLuaMachine* m) {
    try {
        m->Scratch() = Utf8ToGbk(m->Data().birthInfo.Name);
        return true;
    } catch (...) {
        m->Scratch().clear();
        return false;
    }
}

int Name(lua_State* L) {
    MLuaMachine* m = MLuaMachine::Of(L);
    NameGbk(m);
    PushText(L, m->Scratch());
    return 1;
}

int BirthPillarYear(lua_State* L) {
    lua_pushinteger(L, MLuaMachine::Of(L)->Data().results.PillarYear);
    return 1;
}

// The moment of a solar term of the month of branch b (1 子 .. 0 亥) in year y:
// the opening term for kind 0, else the middle term; five zeros outside 101..2999.
void TermMoment(int year, int b, int kind, int* out) {
    // The branch maps to a calendar month as b mod 12 minus 1, wrapped below 1: b = 3 gives 2, b =
    // 1 (子) gives 0 and then 12, b = 0 gives 11.
    int m = b % 12 - 1;
    if (m < 1) m += 12;
    // The 丑 month (m = 1) falls in January, so its term is looked up in year + 1.
    const long long y = m == 1 ? static_cast<long long>(year) + 1 : year;
    // Zeros are written first, so an out-of-range year or a calendar exception leaves five zeros.
    for (int i = 0; i < kDateFields; ++i) out[i] = 0;
    // The check is on the adjusted year: year 2999 with branch 2 gives 3000 and zeros.
    if (y < 101 || y > 2999) return;
    try {
        MYiDateEx calendar;
        TShortDate t;
        // Kind 0 passes 1 to the calendar; any other kind passes 0.
        calendar.SolarTermMoment(static_cast<int16_t>(y), static_cast<int16_t>(m), kind == 0 ? 1 : 0, t);
        DateFields(t, out);
    } catch (...) {
    }
}

// The arguments are year, branch and kind. A five-entry table is always pushed.
int SolarTerm(lua_State* L) {
    const int y = Int(L, 1);
    const int b = Int(L, 2);
    const int k = Int(L, 3);
    int fields[kDateFields];
    TermMoment(y, b, k, fields);
    PushIntTable(L, fields, kDateFields);
    return 1;
}

int Now(lua_State* L) {
    // The machine's clock is used, so a clock given to the machine fixes what 现时 returns.
    const ClockTime t = MLuaMachine::Of(L)->ClockSource().LocalNow();
    const int fields[kDateFields]{t.Year, t.Month, t.Day, t.Hour, t.Minute};
    PushIntTable(L, fields, kDateFields);
    return 1;
}

// The date of a table argument and its count: the count's first fields (at
// most five) of the table, the others 0. A non-table or a missing count is a
// Lua argument error.
TShortDate TableDate(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    const lua_Number count = luaL_checknumber(L, 2);
    // The count is clamped. NaN, zero or a negative count read no fields, and 5 or more reads
    // five. A fraction is truncated, so 3.7 reads the year, month and day.
    const int n = !(count > 0) ? 0 : count >= 5 ? 5 : static_cast<int>(count);
    int fields[kDateFields]{0, 0, 0, 0, 0};
    for (int i = 0; i < n; ++i) {
        // Entries 1..n are read raw, without metamethods.
        lua_rawgeti(L, 1, i + 1);
        fields[i] = Int(L, -1);
        lua_pop(L, 1);
    }
    // Each field narrows to int16_t for TShortDate.
    return {static_cast<int16_t>(fields[0]), static_cast<int16_t>(fields[1]), static_cast<int16_t>(fields[2]),
            static_cast<int16_t>(fields[3]), static_cast<int16_t>(fields[4])};
}

// This function has no year range check. Any calendar exception gives 0.
double JulianDay(const TShortDate& date) {
    try {
        MYiDateEx calendar;
        return calendar.DateToJD(date);
    } catch (...) {
        return 0;
    }
}

int JulianDayFunction(lua_State* L) {
    const TShortDate date = TableDate(L);
    lua_pushnumber(L, JulianDay(date));
    return 1;
}

void LunarOf(const TShortDate& date, int* out) {
    for (int i = 0; i < kDateFields + 1; ++i) out[i] = 0;
    // Six zeros are returned, with no calendar call, for a year outside 101..2999.
    if (date.Year < 101 || date.Year > 2999) return;
    try {
        MYiDateEx calendar;
        TShortDate lunar;
        const bool leap = calendar.SolarToLunar(date, lunar);
        DateFields(lunar, out);
        // The sixth field is the leap flag returned by SolarToLunar.
        out[kDateFields] = leap ? 1 : 0;
    } catch (...) {
    }
}

int SolarToLunarFunction(lua_State* L) {
    const TShortDate date = TableDate(L);
    int fields[kDateFields + 1];
    LunarOf(date, fields);
    PushIntTable(L, fields, kDateFields + 1);
    return 1;
}

void PillarsOf(const TShortDate& date, int* out) {
    try {
        const auto p = FourPillarsOfMoment(date);
        for (int i = 0; i < 4; ++i) out[i] = p[static_cast<size_t>(i)];
    } catch (...) {
        // An exception leaves four zeros.
        for (int i = 0; i < 4; ++i) out[i] = 0;
    }
}

int FourPillars(lua_State* L) {
    const TShortDate date = TableDate(L);
    int fields[4];
    PillarsOf(date, fields);
    PushIntTable(L, fields, 4);
    return 1;
}

constexpr ScriptFunctionEntry kEntries[]{
    {14, Gregorian},
    {15, Lunar},
    {16, LunarLeap},
    {17, Sex},
    {18, Name},
    {19, BirthPillarYear},
    {20, SolarTerm},
    {21, Now},
    {22, JulianDayFunction},
    {23, SolarToLunarFunction},
    {24, FourPillars},
};

}  // namespace

// The span views the static array, so it stays valid for the whole program.
std::span<const ScriptFunctionEntry> DateFunctions() { return kEntries; }

}  // namespace qorvel
