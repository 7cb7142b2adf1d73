/*
 * Pulls a birth record out of free text. ParseCaseText stores the text as UTF-32 in text_ and
 * fills info_ by running DetectCalendar, FindDateParts, MatchBirthPlace, TakeName and DetectSex in
 * that order. Each step cuts out what it recognised, so later steps no longer see it; TakeName
 * depends on this when it takes the first remaining word as the name. FindPart reads each date
 * part through ReadNumberBefore and may also mark the date lunar. CityKeys keeps the place file's
 * city names per province between calls, guarded by a mutex, and FormatCaseSummary renders the
 * result.
 */
#include "windowmodels/fuzzy_input.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>
#include <vector>

#include "chartdata/chart_tables.h"
#include "platform/clock.h"
#include "platform/encoding.h"
#include "windowmodels/place_book.h"

namespace qorvel {

namespace {

// Both ASCII and full-width punctuation and the ideographic space end a run; '-' is a separator
// here, though kDigits also lists it.
constexpr std::u32string_view kSeparators = U" ,.\"()[]\u3000，。“（）【】—-:：*#=";
constexpr std::u32string_view kDigits = U"0123456789０１２３４５６７８９-－";
constexpr std::u32string_view kNumerals =
    U"○〇零一二三四五六七八九十正初廿甲乙丙丁戊己庚辛壬癸子丑寅卯辰巳午未申酉戌亥";
// ○, 〇 and 零 read as 0, and 一 at position 3 reads as 1, so a digit's value is its position minus
// 2.
constexpr std::u32string_view kChineseDigits = U"○〇零一二三四五六七八九";  // value: position, the first three 0
constexpr std::array<std::u32string_view, 3> kSolarWords{U"公历", U"阳历", U"新历"};
constexpr std::array<std::u32string_view, 3> kLunarWords{U"农历", U"阴历", U"旧历"};
constexpr std::array<std::u32string_view, 4> kFemaleWords{U"女命", U"坤造", U"女士", U"小姐"};
constexpr std::array<std::u32string_view, 3> kMaleWords{U"男命", U"乾造", U"先生"};
constexpr std::array<std::u32string_view, kProvinceCount> kShortProvinceNames{
    U"福建", U"北京", U"天津", U"河北", U"山西", U"内蒙古", U"辽宁", U"吉林", U"黑龙江", U"上海", U"江苏", U"浙江",
    U"安徽", U"江西", U"山东", U"河南", U"湖北", U"湖南",   U"广东", U"广西", U"海南",   U"四川", U"重庆", U"贵州",
    U"云南", U"西藏", U"陕西", U"甘肃", U"青海", U"宁夏",   U"新疆", U"台湾", U"香港",   U"澳门"};
constexpr std::u32string_view kRepublic = U"民国";
// Starting with 癸 and 亥 lets number % 10 and number % 12 index pillar numbers in which 0 is 癸亥 and
// 1 is 甲子.
constexpr std::u32string_view kStems = U"癸甲乙丙丁戊己庚辛壬";
constexpr std::u32string_view kBranches = U"亥子丑寅卯辰巳午未申酉戌";
// 子 comes first, so the branch at position b stands for hour 2b: 午 gives 12.
constexpr std::u32string_view kHourBranches = U"子丑寅卯辰巳午未申酉戌亥";

struct NamedNumber {
    std::u32string_view name;
    int value;
};
constexpr NamedNumber kMonthNames[] = {
    {U"一", 1},  {U"正", 1},    {U"二", 2},  {U"三", 3},    {U"四", 4},  {U"五", 5}, {U"仲夏", 5},
    {U"六", 6},  {U"七", 7},    {U"伏", 7},  {U"八", 8},    {U"九", 9},  {U"菊", 9}, {U"十", 10},
    {U"冬", 10}, {U"十一", 11}, {U"寒", 11}, {U"十二", 12}, {U"腊", 12},
};
constexpr std::array<std::string_view, 5> kUnits{"年", "月", "日", "时", "分"};
struct Range {
    int min, max;
};
constexpr Range kRanges[5] = {{-4713, 9999}, {1, 12}, {1, 31}, {0, 23}, {0, 59}};

bool IsOneOf(char32_t c, std::u32string_view set) { return set.find(c) != std::u32string_view::npos; }
bool IsSeparator(char32_t c) { return IsOneOf(c, kSeparators); }

// The day names 初一 … 初十, 十一 … 二十, 廿一 … 廿九 or 二十一 … 二十九, 三十.
int DayNameValue(std::u32string_view text) {
    const std::u32string_view digits = U"一二三四五六七八九";
    const auto digit = [&](char32_t c) {
        const size_t i = digits.find(c);
        return i == std::u32string_view::npos ? 0 : static_cast<int>(i) + 1;
    };
    if (text.size() == 2 && text[0] == U'初') {
        if (text[1] == U'十') return 10;
        return digit(text[1]);
    }
    if (text.size() == 2 && text[0] == U'十') return digit(text[1]) ? 10 + digit(text[1]) : 0;
    if (text == U"二十") return 20;
    if (text == U"三十") return 30;
    if (text.size() == 2 && text[0] == U'廿') return digit(text[1]) ? 20 + digit(text[1]) : 0;
    if (text.size() == 3 && text.substr(0, 2) == U"二十") return digit(text[2]) ? 20 + digit(text[2]) : 0;
    return 0;
}

// A decimal integer with an optional sign, all of the text; kNotFound otherwise.
int DecimalValue(std::u32string_view text) {
    size_t i = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == U'-' || text[0] == U'+')) {
        negative = text[0] == U'-';
        i = 1;
    }
    if (i >= text.size()) return kNotFound;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < U'0' || text[i] > U'9') return kNotFound;
        value = value * 10 + (text[i] - U'0');
        if (value > std::numeric_limits<int32_t>::max()) return kNotFound;
    }
    return static_cast<int>(negative ? -value : value);
}

std::string Utf8(std::u32string_view text) { return U32ToUtf8(text); }

// The city keys of a province in the place file, kept while the file stays the
// same (its size and time), so that a paste is read without parsing the whole
// file again.
std::vector<std::u32string> CityKeys(const std::string& path, int province) {
    struct Cache {
        std::string path;
        std::filesystem::file_time_type time;
        uintmax_t size = 0;
        std::array<std::optional<std::vector<std::u32string>>, kProvinceCount> keys;
    };
    static std::mutex mutex;
    static Cache cache;
    std::error_code error;
    const auto time = std::filesystem::last_write_time(path, error);
    const uintmax_t size = error ? 0 : std::filesystem::file_size(path, error);
    const std::lock_guard<std::mutex> lock(mutex);
    if (error || cache.path != path || cache.time != time || cache.size != size) {
        cache = Cache{};
        if (!error) {
            cache.path = path;
            cache.time = time;
            cache.size = size;
        }
    }
    std::optional<std::vector<std::u32string>>& slot = cache.keys[static_cast<size_t>(province)];
    if (!slot) {
        slot.emplace();
        // Each province is read only on its first request after the file changes.
        for (const std::string& name : PlaceBook(path).CitiesOf(province).names) slot->push_back(Utf8ToU32(name));
    }
    return *slot;
}

}  // namespace

MFuzzyInput::MFuzzyInput(const Clock& clock, std::string addressPath)
    : clock_(clock), addressPath_(std::move(addressPath)) {}

std::string MFuzzyInput::WorkingText() const { return Utf8(text_); }

void MFuzzyInput::CutOut(size_t start, size_t length, bool blank) {
    text_.erase(start, length);
    // With blank set, a single space takes the cut's place, so the words on either side stay apart
    // and FindSeparator still sees a boundary there.
    if (blank) text_.insert(start, 1, U' ');
}

size_t MFuzzyInput::FindSeparator(size_t from, int direction) const {
    if (text_.empty() || from >= text_.size()) return std::u32string::npos;
    // Checks `from` itself first, then walks one way until it meets a separator or the end of the
    // text.
    for (size_t i = from;; i += direction) {
        if (IsSeparator(text_[i])) return i;
        if (direction < 0 ? i == 0 : i + 1 >= text_.size()) return std::u32string::npos;
    }
}

// The marker is the first marker character at or after p, else the next separator. The run before
// it is taken as digits, else numerals, else everything back to the previous separator. Length
// counts the marker, and the text does not. Example: "1984年" from p = 0 gives start 0, length 5,
// text "1984" and value 1984.
MFuzzyInput::Run MFuzzyInput::ReadNumberBefore(std::u32string_view markers, size_t& p) const {
    Run run;
    size_t marker = std::u32string::npos;
    for (size_t i = p; i < text_.size() && marker == std::u32string::npos; ++i)
        if (IsOneOf(text_[i], markers)) marker = i;
    if (marker == std::u32string::npos) marker = FindSeparator(p, +1);
    if (marker == std::u32string::npos) return run;  // value not found, length 0

    const auto runOf = [&](std::u32string_view set) {
        size_t start = marker;
        while (start > 0 && IsOneOf(text_[start - 1], set)) --start;
        return start;
    };
    size_t start = runOf(kDigits);
    if (start == marker) start = runOf(kNumerals);
    if (start == marker) {
        const size_t separator = marker > 0 ? FindSeparator(marker - 1, -1) : std::u32string::npos;
        // Neither digits nor numerals precede the marker: take everything back to the previous
        // separator, or back to p when there is none.
        start = separator == std::u32string::npos ? p : separator + 1;
        if (start > marker) start = marker;
    }
    run.start = start;
    run.length = marker - start + 1;
    run.text = text_.substr(start, marker - start);
    run.value = DecimalValue(run.text);
    p = start;
    return run;
}

MFuzzyInput::Run MFuzzyInput::FindPart(Part part, size_t& p) {
    switch (part) {
        case Part::Year: {
            Run run = ReadNumberBefore(U"年", p);
            const bool republic = text_.find(kRepublic) != std::u32string::npos;
            if (run.value != kNotFound) {
                // 民国 anywhere in the text shifts years 1..300 by 1911, so 民国38年 gives 1949.
                if (run.value > 0 && run.value <= 300 && republic) run.value += 1911;
                return run;
            }
            for (int number = 0; number < 60; ++number) {
                std::u32string name;
                name += kStems[static_cast<size_t>(number % 10)];
                name += kBranches[static_cast<size_t>(number % 12)];
                // The first pillar number 0..59 whose stem-branch name occurs in the run wins.
                if (run.text.find(name) == std::u32string::npos) continue;
                const int y = clock_.LocalNow().Year;
                // The result is the latest year with that pillar within the 60 years ending at the
                // current local year.
                run.value = y - (FloorMod(y + 6897, 60) - number + 60) % 60;
                info_.IsLunar = 1;
                return run;
            }
            // Chinese digit strings such as 一九八四 read digit by digit as 1984. At most nine digits
            // keep the value within int, and any other character returns the run with no value.
            if (!run.text.empty() && run.text.size() <= 9) {
                int value = 0;
                for (char32_t c : run.text) {
                    const size_t d = kChineseDigits.find(c);
                    if (d == std::u32string_view::npos) return run;
                    value = value * 10 + (d < 3 ? 0 : static_cast<int>(d) - 2);
                }
                info_.IsLunar = 1;
                run.value = (value > 0 && value <= 300 && republic) ? value + 1911 : value;
            }
            return run;
        }
        case Part::Month: {
            Run run = ReadNumberBefore(U"月", p);
            if (run.value != kNotFound) return run;
            for (const NamedNumber& m : kMonthNames) {
                // The run text excludes the 月 marker, so "冬月" reads as 冬, giving 10 and marking
                // the date lunar.
                if (run.text == m.name) {
                    run.value = m.value;
                    info_.IsLunar = 1;
                    break;
                }
            }
            return run;
        }
        case Part::Day: {
            Run run = ReadNumberBefore(U"日", p);
            if (run.value != kNotFound) return run;
            if (const int day = DayNameValue(run.text); day > 0) {
                run.value = day;
                info_.IsLunar = 1;
            }
            return run;
        }
        case Part::Hour: {
            Run run = ReadNumberBefore(U"点时", p);
            if (run.value != kNotFound) return run;
            // A single branch character before 点 or 时 gives its hour, so 卯时 reads as 6.
            if (run.text.size() == 1) {
                const size_t b = kHourBranches.find(run.text[0]);
                if (b != std::u32string_view::npos) run.value = 2 * static_cast<int>(b);
            }
            return run;
        }
        case Part::Minute: return ReadNumberBefore(U"分", p);
    }
    return {};
}

void MFuzzyInput::FindDateParts() {
    int16_t* fields[5] = {&info_.Date.Year, &info_.Date.Month, &info_.Date.Day, &info_.Date.Hour, &info_.Date.Minute};
    size_t p = 0;
    // Parts are tried in fixed order from year to minute. Each part starts where the previous one
    // stopped and wraps to 0 at the end, so the parts can occur in any order.
    for (int k = 0; k < 5; ++k) {
        *fields[k] = static_cast<int16_t>(kNotFound);
        // Keeps trying later runs until one yields an in-range value or no marker or separator
        // remains.
        while (p < text_.size()) {
            Run run = FindPart(static_cast<Part>(k), p);
            int value = run.value;
            // A value outside its range, or year 0, counts as not found, though FindPart may
            // already have marked the date lunar.
            if (value != kNotFound && (value < kRanges[k].min || value > kRanges[k].max || (k == 0 && value == 0)))
                value = kNotFound;
            *fields[k] = static_cast<int16_t>(value);
            if (value != kNotFound) {
                CutOut(run.start, run.length);
                p = run.start + 1;
                break;
            }
            if (run.length == 0) break;
            // A rejected run is skipped, marker included.
            p = run.start + run.length;
        }
        if (p >= text_.size()) p = 0;
    }
}

std::string MFuzzyInput::ParseCaseText(std::string_view text) {
    text_ = Utf8ToU32(text);
    // Every call starts from an empty record, so the same object can parse text after text.
    info_ = TMlInfo{};
    info_.Date = TShortDate{0, 0, 0, 0, 0};
    DetectCalendar();
    FindDateParts();
    MatchBirthPlace();
    TakeName();
    DetectSex();
    return FormatCaseSummary();
}

void MFuzzyInput::DetectCalendar() {
    info_.IsLunar = 0;
    info_.IsLeap = 0;
    // The first solar keyword that occurs, else the first lunar one, decides
    // and is deleted without a blank.
    for (const std::u32string_view word : kSolarWords) {
        if (const size_t at = text_.find(word); at != std::u32string::npos) {
            CutOut(at, word.size(), false);
            return;
        }
    }
    for (const std::u32string_view word : kLunarWords) {
        if (const size_t at = text_.find(word); at != std::u32string::npos) {
            info_.IsLunar = 1;
            CutOut(at, word.size(), false);
            return;
        }
    }
}

void MFuzzyInput::MatchBirthPlace() {
    info_.Province = static_cast<int16_t>(kNotFound);
    info_.City = static_cast<int16_t>(kNotFound);
    info_.Place.clear();
    // The province: the first whose full name occurs, else the first whose
    // short name does.
    int province = -1;
    std::u32string matched;
    for (int pass = 0; pass < 2 && province < 0; ++pass) {
        for (int i = 0; i < kProvinceCount; ++i) {
            const std::u32string name = pass == 0 ? Utf8ToU32(kProvinceNames[static_cast<size_t>(i)])
                                                  : std::u32string(kShortProvinceNames[static_cast<size_t>(i)]);
            if (text_.find(name) == std::u32string::npos) continue;
            province = i;
            matched = name;
            break;
        }
    }
    if (province < 0) return;
    info_.Province = static_cast<int16_t>(province);
    info_.Place = Utf8(matched);
    // Only the first occurrence of the matched province name is cut out.
    CutOut(text_.find(matched), matched.size());

    const std::vector<std::u32string> cities = CityKeys(addressPath_, province);
    // Pass 0 looks for each city key whole, and pass 1 for each key without its last character.
    // The first hit is cut out, and its index becomes City.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < cities.size(); ++i) {
            std::u32string name = cities[i];
            if (pass == 1 && !name.empty()) name.pop_back();
            if (name.empty()) continue;
            const size_t at = text_.find(name);
            if (at == std::u32string::npos) continue;
            info_.City = static_cast<int16_t>(i);
            // Place joins the matched province text and the matched city text with nothing between
            // them.
            info_.Place += Utf8(name);
            CutOut(at, name.size());
            return;
        }
    }
}

void MFuzzyInput::TakeName() {
    size_t start = 0;
    while (start < text_.size() && IsSeparator(text_[start])) ++start;
    size_t end = start;
    while (end < text_.size() && !IsSeparator(text_[end])) ++end;
    const std::string word = Utf8(std::u32string_view(text_).substr(start, end - start));
    // The first word left after the earlier cuts becomes the name only when GbkWidth gives at most
    // 20; the word is cut out even when it is too long.
    info_.Name = GbkWidth(word) <= 20 ? word : std::string();
    if (end > start) CutOut(start, end - start);
}

void MFuzzyInput::DetectSex() {
    info_.IsMale = 1;
    size_t at = text_.find(U'男');
    // 女 is sought only when no 男 occurs at all.
    if (at == std::u32string::npos) at = text_.find(U'女');
    if (at == std::u32string::npos) return;
    // A sex character counts alone only with a separator on both sides, so one at the very start
    // or end of the text falls through to the word lists.
    const bool alone = at > 0 && at + 1 < text_.size() && IsSeparator(text_[at - 1]) && IsSeparator(text_[at + 1]);
    if (alone) {
        info_.IsMale = text_[at] == U'男' ? 1 : 0;
        CutOut(at, 1);
        return;
    }
    // Female words are tried before male ones; the first that occurs decides and is cut out.
    for (std::u32string_view word : kFemaleWords) {
        if (const size_t w = text_.find(word); w != std::u32string::npos) {
            info_.IsMale = 0;
            CutOut(w, word.size());
            return;
        }
    }
    for (std::u32string_view word : kMaleWords) {
        if (const size_t w = text_.find(word); w != std::u32string::npos) {
            info_.IsMale = 1;
            CutOut(w, word.size());
            return;
        }
    }
}

std::string MFuzzyInput::FormatCaseSummary() const {
    std::string summary;
    if (!info_.Name.empty()) summary += "姓名：" + info_.Name + (info_.IsMale ? "，男" : "，女") + "\r\n\r\n";
    const int16_t values[5] = {info_.Date.Year, info_.Date.Month, info_.Date.Day, info_.Date.Hour, info_.Date.Minute};
    std::string date;
    for (int k = 0; k < 5; ++k) {
        // Parts still at kNotFound are left out, so a text that gave only year and month shows
        // those two.
        if (values[k] == kNotFound) continue;
        date += std::to_string(values[k]) + std::string(kUnits[static_cast<size_t>(k)]) + " ";
    }
    // The calendar note follows the date only when some date part was found.
    if (!date.empty()) summary += date + (info_.IsLunar ? "(农历)" : "(公历)") + "\r\n\r\n";
    if (!info_.Place.empty()) summary += "地名：" + info_.Place + "\r\n\r\n";
    return summary;
}

}  // namespace qorvel
