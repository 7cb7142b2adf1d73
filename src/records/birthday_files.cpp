#include "records/birthday_files.h"

#include <cstdio>
#include <filesystem>

#include "calendar/my_idate_ex.h"
#include "platform/ini_file.h"
#include "records/case_name.h"
#include "records/categories.h"
#include "records/record_base.h"

namespace qorvel {

namespace fs = std::filesystem;

namespace {

constexpr int kUnknownProvince = 34;
constexpr int kCategoryMaxChars = 10;
constexpr const char* kFolderFailed = "无法创建导出文件夹：";
constexpr const char* kFileFailed = "无法写入生日文件：";

// The calendar of the lunar conversions, made once.
MYiDateEx& Calendar() {
    static MYiDateEx calendar;
    return calendar;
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
    auto fail = [&](const std::string& why) {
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

}  // namespace qorvel
