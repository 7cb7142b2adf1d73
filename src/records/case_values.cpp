/*
 * Converts case records to and from the column values of the case_data table and cleans texts that
 * come from outside. RecordToValues writes a record as one Row in column order. RecordFromValues
 * reads the optional column texts back, gives a default to every missing or unreadable part, and
 * reports whether the birth moment was read whole. The parsers accept only whole, in-range
 * numbers. TextFromOutside and FitCaseFromOutside strip control and direction characters, fit
 * texts to their limits and report whether anything changed.
 */
#include "records/case_values.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/encoding.h"
#include "records/case_name.h"

namespace qorvel {

namespace case_values {

namespace {

constexpr int kNameMaxChars = 10;
constexpr int kPlaceMaxChars = 150;
constexpr int16_t kUnknownProvince = 34;

// An integer that fits the field type T, or nullopt.
template <class T>
std::optional<T> FieldNumber(std::string_view text) {
    auto n = ParseInteger(text);
    // A number outside T's range counts as unreadable: "40000" for an int16_t gives nullopt, so
    // the caller's default applies.
    if (!n || *n < std::numeric_limits<T>::min() || *n > std::numeric_limits<T>::max()) return std::nullopt;
    return static_cast<T>(*n);
}

// A text cut to a GBK byte limit. A text of no more UTF-8 bytes than the limit
// fits already: no character is wider in GBK than in UTF-8.
std::string FitGbk(std::string_view text, int maxBytes) {
    // A text of 18 UTF-8 bytes under a limit of 20 is returned as is, without a GBK conversion.
    if (text.size() <= static_cast<size_t>(maxBytes)) return std::string(text);
    return qorvel::TruncGbk(text, maxBytes);
}

std::string_view OrEmpty(const std::optional<std::string_view>& v) { return v ? *v : std::string_view{}; }

}  // namespace

std::string CreateCaseTableSql() {
    std::string sql = "create table case_data(";
    for (int i = 0; i < kColumnCount; ++i) {
        sql += kColumnNames[i];
        sql += ' ';
        sql += kColumnTypes[i];
        sql += i + 1 < kColumnCount ? "," : ");";
    }
    return sql;
}

std::optional<int64_t> ParseInteger(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int64_t v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be the number: from_chars rejects " 12", "+5" and "12a", and
    // out-of-range values set ec.
    if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
    return v;
}

std::optional<double> ParseReal(std::string_view text) {
    if (text.empty()) return std::nullopt;
    double v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    // Infinite and NaN results are rejected, as is an overflowing text such as "1e999", whose ec
    // is set.
    if (ec != std::errc() || p != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::string FormatSixDecimals(double value) {
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 6);
    // A value too long for 64 characters in fixed notation, such as 1e300, writes the zero text
    // instead.
    if (ec != std::errc()) return "0.000000";
    return std::string(buf, p);
}

std::vector<std::string> SplitFields(std::string_view text, std::string_view separator) {
    std::vector<std::string> items;
    if (separator.empty()) {
        if (!text.empty()) items.emplace_back(text);
        return items;
    }
    for (;;) {
        size_t pos = text.find(separator);
        // An item is cut only where at least one character comes before the separator. At a
        // separator at the start of the rest, the splitting stops and the whole rest becomes the
        // last item: with " ", "1  2" gives "1" and " 2".
        if (pos == std::string_view::npos || pos == 0) break;
        items.emplace_back(text.substr(0, pos));
        text.remove_prefix(pos + separator.size());
    }
    if (!text.empty()) items.emplace_back(text);
    return items;
}

Row RecordToValues(const TRecordData& rec) {
    const TMlInfo& in = rec.info;
    auto integer = [](int64_t n) { return Value{true, n, {}}; };
    auto text = [](std::string s) { return Value{false, 0, std::move(s)}; };

    // Month, day, hour and minute are joined with blanks, as in "5 10 14 30"; the year has its own
    // integer column.
    std::string dateNum = std::to_string(in.Date.Month) + ' ' + std::to_string(in.Date.Day) + ' ' +
                          std::to_string(in.Date.Hour) + ' ' + std::to_string(in.Date.Minute);
    std::string dateStyle = std::string(in.IsLunar ? "1" : "0") + ' ' + (in.IsLeap ? "1" : "0");
    std::string addrInd = std::to_string(in.Province) + ' ' + std::to_string(in.City);
    // The extra address indices end at the first -1; nothing after it is written.
    for (int32_t extra : rec.addrExtra) {
        if (extra == -1) break;
        addrInd += ' ' + std::to_string(extra);
    }
    std::string addrNum = FormatSixDecimals(in.Longitude) + ' ' + FormatSixDecimals(in.Latitude) + " 8";

    // The order of these values must match the column indices that RecordFromValues reads (kId,
    // kName and the rest).
    return Row{integer(rec.id),
               text(in.Name),
               integer(in.IsMale ? 1 : 0),
               text(rec.className),
               integer(in.Date.Year),
               text(std::move(dateNum)),
               text(std::move(dateStyle)),
               text(std::move(addrInd)),
               text(in.Place),
               text(std::move(addrNum)),
               text(rec.remarkFile),
               text(" "),
               text(" "),
               text(rec.remarkText)};
}

bool RecordFromValues(const std::array<std::optional<std::string_view>, kColumnCount>& values, TRecordData& rec) {
    TMlInfo& in = rec.info;

    // A missing or out-of-range id reads as 0.
    rec.id = FieldNumber<int32_t>(OrEmpty(values[kId])).value_or(0);

    in.Name = FitGbk(OrEmpty(values[kName]), TMlInfo::kNameMaxBytes);

    std::string_view sex = OrEmpty(values[kSex]);
    if (sex.empty()) {
        in.IsMale = 1;
    } else {
        auto n = ParseInteger(sex);
        // An empty or unreadable sex means male; only a number other than 1 means female.
        in.IsMale = !n || *n == 1 ? 1 : 0;
    }

    std::string_view cls = OrEmpty(values[kClassName]);
    rec.className = cls.empty() ? std::string(kDefaultCategory) : std::string(cls);

    const std::optional<int16_t> year = FieldNumber<int16_t>(OrEmpty(values[kDateY]));
    // momentRead turns false when the year is missing, fewer than 4 date items are stored, or any
    // of the first four is unreadable; missing parts become year 1900 and 1 for the rest.
    bool momentRead = year.has_value();
    in.Date.Year = year.value_or(1900);

    int16_t* dateParts[4] = {&in.Date.Month, &in.Date.Day, &in.Date.Hour, &in.Date.Minute};
    for (int16_t* part : dateParts) *part = 1;
    auto dateItems = SplitFields(OrEmpty(values[kDateNum]));
    if (dateItems.size() < 4) momentRead = false;
    for (size_t i = 0; i < dateItems.size() && i < 4; ++i) {
        const std::optional<int16_t> part = FieldNumber<int16_t>(dateItems[i]);
        if (!part) momentRead = false;
        *dateParts[i] = part.value_or(1);
    }

    uint8_t* flags[2] = {&in.IsLunar, &in.IsLeap};
    for (uint8_t* flag : flags) *flag = 0;
    auto styleItems = SplitFields(OrEmpty(values[kDateStyle]));
    for (size_t i = 0; i < styleItems.size() && i < 2; ++i) {
        auto n = ParseInteger(styleItems[i]);
        *flags[i] = !n || *n == 1 ? 1 : 0;
    }

    in.Province = 0;
    in.City = 0;
    rec.addrExtra.fill(-1);
    auto addrItems = SplitFields(OrEmpty(values[kAddrInd]));
    if (addrItems.size() > 0) in.Province = FieldNumber<int16_t>(addrItems[0]).value_or(0);
    if (addrItems.size() > 1) in.City = FieldNumber<int16_t>(addrItems[1]).value_or(0);
    // Extra indices beyond the array's size are ignored, and an unreadable one becomes -1, which
    // RecordToValues then takes as the end of the list.
    for (size_t i = 2; i < addrItems.size() && i < 2 + rec.addrExtra.size(); ++i)
        rec.addrExtra[i - 2] = FieldNumber<int32_t>(addrItems[i]).value_or(-1);

    in.Place = FitGbk(OrEmpty(values[kAddrName]), TMlInfo::kPlaceMaxBytes);

    in.Longitude = 120.0f;
    in.Latitude = 30.0f;
    auto numItems = SplitFields(OrEmpty(values[kAddrNum]));
    auto toFloat = [](const std::string& item, float def) {
        auto v = ParseReal(item);
        // A value beyond the float range keeps the default, just like a missing or unreadable one.
        if (!v || std::fabs(*v) > std::numeric_limits<float>::max()) return def;
        return static_cast<float>(*v);
    };
    if (numItems.size() > 0) in.Longitude = toFloat(numItems[0], 120.0f);
    if (numItems.size() > 1) in.Latitude = toFloat(numItems[1], 30.0f);

    std::string_view file = OrEmpty(values[kRemarkFile]);
    // Empty remark file and remark texts are replaced with their constants, so a read record never
    // holds them empty.
    rec.remarkFile = file.empty() ? std::string(kEmptyRemarkFile) : std::string(file);

    std::string_view remark = OrEmpty(values[kRemarkText]);
    rec.remarkText = remark.empty() ? std::string(kDefaultRemark) : std::string(remark);
    return momentRead;
}

namespace {

// The characters TextFromOutside removes, with whether the comment loses
// them too (it keeps tab and line breaks and its direction marks).
struct RemovedRange {
    char32_t first, last;
    bool fromComment;  // removed from the comment too
};
constexpr std::array<RemovedRange, 8> kRemovedFromOutside{{
    {0x00, 0x08, true},
    {0x09, 0x0A, false},  // tab, line feed
    {0x0B, 0x0C, true},
    {0x0D, 0x0D, false},  // carriage return
    {0x0E, 0x1F, true},
    {0x7F, 0x9F, true},
    {0x202A, 0x202E, false},
    {0x2066, 0x2069, false},
}};

bool RemovedFromOutside(char32_t c, bool oneLine) {
    for (const RemovedRange& r : kRemovedFromOutside)
        if (c >= r.first && c <= r.last) return oneLine || r.fromComment;
    return false;
}

}  // namespace

void TextFromOutside(std::string& text, bool oneLine) {
    // Text that is not valid UTF-8 is taken as GBK and converted first.
    if (!IsValidUtf8(text)) text = GbkToUtf8(text);
    std::u32string chars = Utf8ToU32(text);
    // The text is rebuilt only when a character was removed, so text that needs no change keeps
    // its exact bytes.
    if (std::erase_if(chars, [oneLine](char32_t c) { return RemovedFromOutside(c, oneLine); }) > 0)
        text = U32ToUtf8(chars);
}

bool FitCaseFromOutside(TRecordData& rec) {
    // The copy is compared at the end: true means cleaning changed the info, the category or the
    // remark.
    const TRecordData before = rec;
    TextFromOutside(rec.info.Name, true);
    TextFromOutside(rec.className, true);
    TextFromOutside(rec.info.Place, true);
    TextFromOutside(rec.remarkText, false);
    SanitizeCaseName(rec.info.Name, kNameMaxChars);
    SanitizeCaseName(rec.className, kNameMaxChars);
    SanitizeCaseName(rec.info.Place, kPlaceMaxChars);
    std::erase(rec.remarkText, '\'');
    rec.info.FitLimits();
    // Any province index outside 0..34 becomes kUnknownProvince, and the city is reset with it.
    if (rec.info.Province < 0 || rec.info.Province > kUnknownProvince) {
        rec.info.Province = kUnknownProvince;
        rec.info.City = 0;
    }
    if (rec.info.City < 0) rec.info.City = 0;
    return !(rec.info == before.info && rec.className == before.className && rec.remarkText == before.remarkText);
}

}  // namespace case_values

}  // namespace qorvel
