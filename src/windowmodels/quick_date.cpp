/*
 * Reads a quick-input date, either as a compact run of digits or as blank-separated numbers, into
 * a QuickDate, or answers with a refusal message or the help text. The fields are checked in
 * order, and the first one out of range ends the reading. ParsePastedChart separately reads four
 * pillars of stems and branches from pasted text laid out in one, two or four lines.
 */
#include "windowmodels/quick_date.h"

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/encoding.h"

namespace qorvel {

namespace {

constexpr const char* kYearMessage = "年份输入不对！";
constexpr const char* kMonthMessage = "月份输入不对！";
constexpr const char* kCompactDayMessage = "日子输入不对！";
constexpr const char* kSpacedDayMessage = "日输入不对！";
constexpr const char* kHourMessage = "时输入不对！";
constexpr const char* kMinuteMessage = "分输入不对！";
constexpr const char* kKindMessage = "1=公历，2=农历，3=农历并且是闰月，其他输入都不对！";

// The whole text as a decimal integer with an optional sign, or `fallback`.
int IntegerOr(std::string_view text, int fallback) {
    size_t i = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        i = 1;
    }
    if (i >= text.size()) return fallback;
    // A lone sign or an empty text gives the fallback. The value is built in 64 bits, so a run of
    // digits past the 32-bit maximum is caught before it overflows.
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return fallback;
        value = value * 10 + (text[i] - '0');
        if (value > std::numeric_limits<int32_t>::max()) return fallback;
    }
    return static_cast<int>(negative ? -value : value);
}

bool IsYear(int y) { return y != 0 && y >= -4713 && y <= 9999; }

QuickDateResult Refuse(const char* message) { return {QuickDateOutcome::Message, message, {}}; }

std::string_view Chars(std::string_view text, size_t first, size_t count) {
    // Past the end it gives an empty view, which IntegerOr turns into the fallback, so short texts
    // never read out of range.
    if (first >= text.size()) return {};
    return text.substr(first, count);
}

// The text before the next blank (which must follow at least one character),
// the rest after it with its leading blanks removed; false when there is none.
bool NextField(std::string_view& rest, std::string_view& field) {
    // Searching from position 1 means a field has at least one character. The last field, with no
    // blank after it, is not returned and stays in `rest` for the caller.
    const size_t blank = rest.find(' ', 1);
    if (rest.empty() || blank == std::string_view::npos) return false;
    field = rest.substr(0, blank);
    rest = rest.substr(blank + 1);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    return true;
}

}  // namespace

std::string QuickInputHelpText() {
    const std::string crlf = "\r\n";
    std::string t = "这里有模糊案例数据输入、八字输入、快速输入三种方式。" + crlf + crlf;
    t += "一：模糊案例数据输入示例：" + crlf;
    t += "例子1：张三（1929年5月15日13时8分），男，汉族，出生于湖南省宁乡市" + crlf;
    t += "例子2：李四 女 1918年，农历五月初三日寅时" + crlf;
    t += "例子3：王五 男 民国39年10月10日戌时" + crlf;
    t += "姓名、生日、性别、出生地之间没有固定的分隔符，可以识别多种分隔符，数据也不一定齐全，软件会尽量识别数据。"
         "可以从网上搜索复制数据文本。" +
         crlf;
    t += std::string(30, '-') + crlf + "二：八字输入：" + crlf + "支持横排、竖排、四行排八字格式。" + crlf;
    t += std::string(30, '-') + crlf + "三：快速输入方式" + crlf;
    t +=
        "1：年4位数（如果是公元前前面加 -），月2位数，日2位数，时2位数，分2位数。比如：202206010830，就是2022年6月1日8点30分。"
        "最后一个标志位：1表示公历（可以不输入），2表示农历，3表示农历并且是闰月。" +
        crlf + crlf;
    t += "2：时间之间用空格隔开，没有固定位数，是几就输入几，其他规则一样。比如：2022 6 1 8 30";
    return t;
}

QuickDateResult ReadQuickDate(std::string_view trimmed) {
    // A blank after the first character chooses the spaced form; anything else, even a single
    // character, goes to the compact reader.
    if (trimmed.size() > 1 && trimmed.find(' ', 1) != std::string_view::npos) return ReadSpacedDate(trimmed);
    return ReadCompactDate(trimmed);
}

QuickDateResult ReadCompactDate(std::string_view text) {
    // The compact form is ASCII; counted in characters of the memo's text.
    const std::u32string wide = Utf8ToU32(text);
    const std::string chars = [&] {
        std::string s;
        // Every non-ASCII character becomes one 0x7F byte, so positions count characters and such
        // a byte is never a digit.
        for (char32_t c : wide) s += c < 0x80 ? static_cast<char>(c) : '\x7f';
        return s;
    }();
    const QuickDateResult help{QuickDateOutcome::Help, QuickInputHelpText(), {}};
    // Twelve characters are a four-digit year plus eight digits; shorter input gets the help text
    // instead of a refusal.
    if (chars.size() < 12) return help;
    // A leading '-' widens the year to five characters: "-050003151230" reads as year -500, March
    // 15, 12:30, with the default kind.
    const size_t w = chars[0] == '-' ? 5 : 4;
    QuickDate d;
    const int year = IntegerOr(Chars(chars, 0, w), 0);
    if (!IsYear(year)) return Refuse(kYearMessage);
    const int month = IntegerOr(Chars(chars, w, 2), 0);
    if (month < 1 || month > 12) return Refuse(kMonthMessage);
    const int day = IntegerOr(Chars(chars, w + 2, 2), 0);
    if (day < 1 || day > 31) return Refuse(kCompactDayMessage);
    const int hour = IntegerOr(Chars(chars, w + 4, 2), -1);
    if (hour < 0 || hour > 23) return Refuse(kHourMessage);
    // A negative year needs thirteen characters, so this second check can still give the help text
    // after the hour has passed.
    if (chars.size() < w + 8) return help;
    const int minute = IntegerOr(Chars(chars, w + 6, 2), -1);
    if (minute < 0 || minute > 59) return Refuse(kMinuteMessage);
    // Only the one character after the minute is the kind, and later characters are ignored;
    // without it the date counts as Gregorian (1).
    const int kind = chars.size() < w + 9 ? 1 : IntegerOr(Chars(chars, w + 8, 1), 0);
    if (kind < 1 || kind > 3) return Refuse(kKindMessage);
    d.year = static_cast<int16_t>(year);
    d.month = static_cast<int16_t>(month);
    d.day = static_cast<int16_t>(day);
    d.hour = static_cast<int16_t>(hour);
    d.minute = static_cast<int16_t>(minute);
    d.calendarKind = static_cast<int16_t>(kind);
    return {QuickDateOutcome::Done, {}, d};
}

QuickDateResult ReadSpacedDate(std::string_view text) {
    QuickDate d;
    const size_t firstBlank = text.find(' ');
    const int year = IntegerOr(text.substr(0, firstBlank), 0);
    if (!IsYear(year)) return Refuse(kYearMessage);
    std::string_view rest = firstBlank == std::string_view::npos ? std::string_view() : text.substr(firstBlank + 1);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    std::string_view field;
    // "2022 6 1 8 30" gives month 6, day 1 and hour 8 here, which leaves "30" in `rest`.
    const int month = NextField(rest, field) ? IntegerOr(field, 0) : 0;
    if (month < 1 || month > 12) return Refuse(kMonthMessage);
    const int day = NextField(rest, field) ? IntegerOr(field, 0) : 0;
    if (day < 1 || day > 31) return Refuse(kSpacedDayMessage);
    const int hour = NextField(rest, field) ? IntegerOr(field, -1) : -1;
    if (hour < 0 || hour > 23) return Refuse(kHourMessage);
    int minute = -1;
    int kind = 1;
    bool kindFollows = false;
    if (NextField(rest, field)) {
        minute = IntegerOr(field, -1);
        kindFollows = !rest.empty();
    } else if (!rest.empty()) {
        minute = IntegerOr(rest, -1);
        rest = {};
    }
    if (minute < 0 || minute > 59) return Refuse(kMinuteMessage);
    if (kindFollows) {
        kind = IntegerOr(rest, 0);
        if (kind < 1 || kind > 3) return {};
    }
    d.year = static_cast<int16_t>(year);
    d.month = static_cast<int16_t>(month);
    d.day = static_cast<int16_t>(day);
    d.hour = static_cast<int16_t>(hour);
    d.minute = static_cast<int16_t>(minute);
    d.calendarKind = static_cast<int16_t>(kind);
    return {QuickDateOutcome::Done, {}, d};
}

bool ParsePastedChart(std::string_view text, std::array<int16_t, 4>& stems, std::array<int16_t, 4>& branches) {
    // Ten stems come first, then twelve branches; a character's position here, counted from 1,
    // gives its number.
    static const std::u32string kAlphabet = U"甲乙丙丁戊己庚辛壬癸子丑寅卯辰巳午未申酉戌亥";
    std::vector<std::u32string> lines;
    std::u32string line;
    int breaks = 0;
    // Every second line-break character closes a line, so a CR LF pair ends one; characters
    // outside the alphabet are dropped.
    for (char32_t c : Utf8ToU32(text)) {
        if (lines.size() >= 4) break;
        if (c == U'\r' || c == U'\n') {
            if (++breaks == 2) {
                if (!line.empty()) lines.push_back(line);
                line.clear();
                breaks = 0;
            }
        } else if (kAlphabet.find(c) != std::u32string::npos) {
            line += c;
        }
    }
    if (lines.size() < 4 && !line.empty()) lines.push_back(line);
    // Three lines fit no layout and are refused, as is a text with no stem or branch at all.
    if (lines.empty() || lines.size() == 3) return false;
    stems.fill(-1);
    branches.fill(-1);
    // Stems count 甲=1 … 壬=9 and 癸=0; branches count 子=1 … 戌=11 and 亥=0. Slots left unfilled stay
    // -1.
    const auto position = [](char32_t c) { return static_cast<int>(kAlphabet.find(c)) + 1; };
    const auto stemOf = [&](char32_t c) { return static_cast<int16_t>(position(c) % 10); };
    const auto branchOf = [&](char32_t c) { return static_cast<int16_t>(((position(c) - 10) % 12 + 12) % 12); };
    // One line alternates stem and branch pillar by pillar; two lines hold the stems, then the
    // branches; four lines hold one pillar each.
    if (lines.size() == 1) {
        size_t pillar = 0;
        for (size_t i = 0; i < lines[0].size() && pillar < 4; ++i) {
            if (i % 2 == 0) {
                stems[pillar] = stemOf(lines[0][i]);
            } else {
                branches[pillar] = branchOf(lines[0][i]);
                ++pillar;
            }
        }
    } else if (lines.size() == 2) {
        for (size_t i = 0; i < lines[0].size() && i < 4; ++i) stems[i] = stemOf(lines[0][i]);
        for (size_t i = 0; i < lines[1].size() && i < 4; ++i) branches[i] = branchOf(lines[1][i]);
    } else {
        for (size_t pillar = 0; pillar < 4; ++pillar) {
            stems[pillar] = stemOf(lines[pillar][0]);
            if (lines[pillar].size() > 1) branches[pillar] = branchOf(lines[pillar][1]);
        }
    }
    return true;
}

}  // namespace qorvel
