#include "records/birthday_files.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <unordered_set>

#include "calendar/my_idate_ex.h"
#include "platform/encoding.h"
#include "platform/ini_file.h"
#include "records/birth_moment.h"
#include "records/case_name.h"
#include "records/case_values.h"
#include "records/categories.h"
#include "records/record_base.h"

namespace qorvel {

namespace fs = std::filesystem;

namespace {

constexpr int kUnknownProvince = 34;
constexpr int kCategoryMaxChars = 10;
constexpr const char* kFolderFailed = "无法创建导出文件夹：";
constexpr const char* kFileFailed = "无法写入生日文件：";
constexpr const char* kReadFailed = "无法读取生日文件：";
constexpr const char* kRewriteFailed = "无法改写生日文件：";
constexpr const char* kUnknownPlace = "未知地";
constexpr const char* kNewComment = "输入自己的评语：";
constexpr int kShortestLine = 10;
constexpr int kNameMaxBytes = 20;
constexpr int kNameMaxChars = 10;
constexpr int kPlaceMaxBytes = 300;
constexpr int kPlaceMaxChars = 150;
constexpr int kCategoryMaxBytes = 20;
constexpr float kUnknownLongitude = 120.0f;
constexpr float kUnknownLatitude = 30.0f;
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// The calendar of the lunar conversions, made once.
MYiDateEx& Calendar() {
    static MYiDateEx calendar;
    return calendar;
}

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// The text before the next mark, taken off `rest` with the mark; false when
// there is no mark or it starts the text.
bool TakeField(std::string_view& rest, char mark, std::string_view& field) {
    const size_t at = rest.find(mark);
    if (at == std::string_view::npos || at == 0) return false;
    field = rest.substr(0, at);
    rest.remove_prefix(at + 1);
    return true;
}

// A date field as a number; the default when it is none or does not fit the
// stored 16-bit field.
int16_t FieldNumber(std::string_view text, int16_t fallback) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return fallback;
    if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max()) return fallback;
    return static_cast<int16_t>(value);
}

void SetUnknownPlace(TMlInfo& info) {
    info.Place = kUnknownPlace;
    info.Province = static_cast<int16_t>(kUnknownProvince);
    info.City = 0;
    info.Longitude = kUnknownLongitude;
    info.Latitude = kUnknownLatitude;
}

// Province and city of a place text from the lists; false when no province or
// no city of it is named.
bool FindPlace(std::string text, const std::vector<BirthdayPlaceList>& places, TMlInfo& info) {
    const size_t provinces = std::min<size_t>(places.size(), kUnknownProvince);
    for (size_t p = 0; p < provinces; ++p) {
        const BirthdayPlaceList& list = places[p];
        if (list.province.empty()) continue;
        const size_t at = text.find(list.province);
        if (at == std::string::npos) continue;
        text.erase(at, list.province.size());
        for (size_t c = 0; c < list.cities.size(); ++c) {
            if (list.cities[c].empty() || text.find(list.cities[c]) == std::string::npos) continue;
            if (c >= list.longitudes.size() || c >= list.latitudes.size()) return false;
            info.Province = static_cast<int16_t>(p);
            info.City = static_cast<int16_t>(c);
            info.Longitude = list.longitudes[c];
            info.Latitude = list.latitudes[c];
            return true;
        }
        return false;
    }
    return false;
}

// The category a file names: its file name without the last four characters.
std::string CategoryOfFile(const std::string& path) {
    std::u32string name = Utf8ToU32(fs::path(path).filename().string());
    name.resize(name.size() > 4 ? name.size() - 4 : 0);
    return U32ToUtf8(name);
}

}  // namespace

std::string BirthdayLine(const TRecordData& rec) {
    TShortDate date = rec.info.Date;
    if (rec.info.IsLunar) {
        TShortDate solar = date;
        std::string message;
        if (Calendar().LunarToSolar(date, solar, rec.info.IsLeap != 0, message)) date = solar;
    }
    char moment[64];
    std::snprintf(moment, sizeof moment, " %d-%d-%d-%d:%d", date.Year, date.Month, date.Day, date.Hour, date.Minute);
    std::string line = rec.info.Name + (rec.info.IsMale ? " 男" : " 女") + moment;
    if (rec.info.Province != kUnknownProvince) line += " " + rec.info.Place;
    return line;
}

std::string BirthdayFileCategory(const std::string& category) {
    std::string name = category;
    qorvel::SanitizeCaseName(name, kCategoryMaxChars);
    while (name.find("..") != std::string::npos) name.erase(name.find(".."), 2);
    if (name.empty() || name == ".") name = "甲";
    return name;
}

int ExportCategoryTextFiles(MRecordBase& base, const std::string& folder, const std::vector<std::string>& categories,
                            bool all, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = why;
        return -1;
    };
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) return fail(kFolderFailed + folder);

    // One group per file name met, in the order met.
    std::vector<std::string> names;
    std::vector<std::string> texts;
    int count = 0;
    if (base.OpenDb() != SQLITE_OK) return fail(base.lastError);
    const int maxId = base.GetMaxId();
    for (int id = 0; id <= maxId; ++id) {
        TRecordData rec;
        if (!base.ReadCaseInOpenDb(id, rec)) continue;
        if (!all && !HasCategory(categories, rec.className)) continue;
        const std::string name = BirthdayFileCategory(rec.className);
        size_t group = 0;
        while (group < names.size() && !HasCategory({names[group]}, name)) ++group;
        if (group == names.size()) {
            names.push_back(name);
            texts.emplace_back();
        }
        texts[group] += BirthdayLine(rec) + "\r\n";
        ++count;
    }
    base.CloseDb(false);
    for (size_t i = 0; i < names.size(); ++i) {
        std::string why;
        if (!WriteFileAtomic(folder + names[i] + ".txt", texts[i], &why)) return fail(kFileFailed + names[i] + ".txt");
    }
    return count;
}

bool ParseBirthdayLine(std::string_view line, const std::vector<BirthdayPlaceList>& places, TRecordData& rec) {
    std::string_view rest = Trim(line);
    if (GbkWidth(rest) < kShortestLine) return false;
    std::string_view name, sex, year, month, day, hour;
    if (!TakeField(rest, ' ', name) || GbkWidth(name) > kNameMaxBytes) return false;
    rest = Trim(rest);
    if (!TakeField(rest, ' ', sex)) return false;
    rest = Trim(rest);
    if (!TakeField(rest, '-', year) || !TakeField(rest, '-', month) || !TakeField(rest, '-', day) ||
        !TakeField(rest, ':', hour))
        return false;
    TMlInfo& info = rec.info;
    std::string_view minute = rest;
    std::string place;
    const size_t blank = rest.find(' ');
    if (blank != std::string_view::npos) {
        minute = rest.substr(0, blank);
        const std::string_view placeText = Trim(rest.substr(blank + 1));
        if (GbkWidth(placeText) > kPlaceMaxBytes) return false;
        place = placeText;
    }
    info.Name = name;
    case_values::TextFromOutside(info.Name, true);
    SanitizeCaseName(info.Name, kNameMaxChars);
    info.IsMale = sex == "男" ? 1 : 0;
    info.Date.Year = FieldNumber(year, 1900);
    info.Date.Month = FieldNumber(month, 6);
    info.Date.Day = FieldNumber(day, 15);
    info.Date.Hour = FieldNumber(hour, 12);
    info.Date.Minute = FieldNumber(minute, 30);
    if (!SolarMomentExists(info.Date)) return false;
    SetUnknownPlace(info);
    if (blank != std::string_view::npos) {
        case_values::TextFromOutside(place, true);
        SanitizeCaseName(place, kPlaceMaxChars);
        TMlInfo found = info;
        found.Place = place;
        if (FindPlace(place, places, found)) info = found;
    }
    info.FitLimits();
    return true;
}

bool StripUtf8Bom(const std::string& path, std::string* error) {
    if (error) error->clear();
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) {
        if (error) *error = kReadFailed + path;
        return false;
    }
    if (bytes.size() < 4 || bytes.compare(0, kBom.size(), kBom) != 0) return false;
    if (!WriteFileAtomic(path, std::string_view(bytes).substr(kBom.size()), nullptr)) {
        if (error) *error = kRewriteFailed + path;
        return false;
    }
    return true;
}

namespace {

// The result of a file whose case the database refused.
constexpr int kDatabaseFailed = -2;

// Adds the cases of one file to the open batch: the number stored, -1 with
// the reason when the file cannot be read, kDatabaseFailed with the reason
// when a case cannot be stored. remarkNames holds the comment-file
// names given in this batch; the numbers of the lines skipped go to
// *unreadLines.
int AddCasesOfFile(MRecordBase& base, const std::string& path, const std::vector<BirthdayPlaceList>& places,
                   std::unordered_set<std::string>& remarkNames, std::string* error, std::vector<int>* unreadLines) {
    auto fail = [&](std::string why) {
        if (error) *error = why;
        return -1;
    };
    std::string why;
    if (!StripUtf8Bom(path, &why) && !why.empty()) return fail(why);
    std::string category = CategoryOfFile(path);
    if (GbkWidth(category) > kCategoryMaxBytes) return 0;
    case_values::TextFromOutside(category, true);
    SanitizeCaseName(category, kCategoryMaxChars);
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) return fail(kReadFailed + path);
    const std::string text = ImportedTextToUtf8(bytes);

    TRecordData blank;
    blank.className = category;
    blank.remarkText = kNewComment;
    base.AddCategory(category);
    // Two equal cases of the batch would be given the same comment-file name
    // before either file exists; a repeated name is left empty, and the comment
    // files' writer then gives that case a fresh one.
    int count = 0;
    int lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view line(text.data() + start, end - start);
        start = end + 1;
        ++lineNumber;
        TRecordData rec = blank;
        if (!ParseBirthdayLine(line, places, rec)) {
            if (unreadLines && !Trim(line).empty()) unreadLines->push_back(lineNumber);
            continue;
        }
        base.MakeRemarkFileName(rec, rec.remarkFile);
        if (!remarkNames.insert(rec.remarkFile).second) rec.remarkFile.clear();
        // A case the database refuses (a full disk) ends the whole import.
        if (base.InsertCaseInOpenDb(rec) <= 0) {
            if (error) *error = base.lastError;
            return kDatabaseFailed;
        }
        ++count;
    }
    return count;
}

// The files as one batch; failed receives whether a file could not be read.
int ImportFiles(MRecordBase& base, const std::vector<std::string>& paths, const std::vector<BirthdayPlaceList>& places,
                std::string* error, bool* failed, std::vector<std::vector<int>>* unreadLines) {
    if (base.OpenAddingBatch() != SQLITE_OK) {
        if (error) *error = base.lastError;
        return -1;
    }
    std::unordered_set<std::string> remarkNames;
    if (unreadLines) unreadLines->assign(paths.size(), {});
    int total = 0;
    for (size_t i = 0; i < paths.size(); ++i) {
        const std::string& path = paths[i];
        std::string why;
        const int count =
            AddCasesOfFile(base, path, places, remarkNames, &why, unreadLines ? &(*unreadLines)[i] : nullptr);
        if (count == kDatabaseFailed) {
            // Nothing of the command is stored; the reason is the database's.
            base.CloseAddingBatch(false);
            if (error) *error = why;
            if (failed) *failed = true;
            return -1;
        }
        if (count > 0) total += count;
        if (count < 0 && failed) *failed = true;
        if (!why.empty() && error && error->empty()) *error = why;
    }
    // A failed commit stores nothing; a comment file left unwritten is written
    // by the next start, and the cases are in.
    const bool stored = base.CloseAddingBatch(true);
    if (!base.lastError.empty() && error && error->empty()) *error = base.lastError;
    return stored ? total : -1;
}

}  // namespace

int ImportCategoryTextFile(MRecordBase& base, const std::string& path, const std::vector<BirthdayPlaceList>& places,
                           std::string* error, std::vector<int>* unreadLines) {
    bool failed = false;
    std::vector<std::vector<int>> unread;
    const int count = ImportFiles(base, {path}, places, error, &failed, unreadLines ? &unread : nullptr);
    if (unreadLines) *unreadLines = std::move(unread.front());
    return failed ? -1 : count;
}

int ImportCategoryTextFiles(MRecordBase& base, const std::vector<std::string>& paths,
                            const std::vector<BirthdayPlaceList>& places, std::string* error,
                            std::vector<std::vector<int>>* unreadLines) {
    return ImportFiles(base, paths, places, error, nullptr, unreadLines);
}

}  // namespace qorvel
