// The searches of the stored cases.
#include <algorithm>
#include <cstdio>

#include <sqlite3.h>

#include "chartdata/chart_tables.h"
#include "chartdata/stem_branch.h"
#include "records/record_base.h"
#include "records/remark_rtf.h"

namespace qorvel {

namespace {

// The text test of a search mode: 1 contains, 2 equals ignoring ASCII case.
bool TextPasses(uint8_t mode, const std::string& text, const std::string& wanted) {
    // Any mode other than 1 or 2 lets every text pass, so that field takes no part in the search.
    switch (mode) {
        case 1: return TextContains(text, wanted);
        case 2: return TextEqualsIgnoringAsciiCase(text, wanted);
        default: return true;
    }
}

// Numbered(1990, "年") gives "1990年"; snprintf cuts off anything longer than 31 bytes.
std::string Numbered(int n, const char* unit) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d%s", n, unit);
    return buf;
}

}  // namespace

// Gives an empty string when the case has no comment-file path or the file cannot be read.
std::string MRecordBase::CommentFileText(const TRecordData& rec) const {
    const std::string path = RemarkFilePath(rec.remarkFile);
    std::string text;
    if (path.empty() || !ReadRemarkText(path, text)) return {};
    return text;
}

// The cells, in this order, are what FuzzySearchCases matches keywords against: name, sex, place,
// category, year, month, day and hour branch.
void MRecordBase::FillCaseCells(const TRecordData& rec, std::vector<std::string>& cells) {
    const TMlInfo& info = rec.info;
    cells.clear();
    cells.push_back(info.Name);
    cells.push_back(info.IsMale ? "男" : "女");
    cells.push_back(info.Place);
    cells.push_back(rec.className);
    cells.push_back(Numbered(info.Date.Year, "年"));
    cells.push_back(Numbered(info.Date.Month, "月"));
    cells.push_back(Numbered(info.Date.Day, "日"));
    // The hour is turned into its branch name, so a keyword holding that name matches.
    cells.push_back(std::string(BranchName(HourBranchOf(info.Date.Hour))) + "时");
}

// Tries every id from 1 to GetMaxId; ids that cannot be read are skipped. A set stop flag ends the
// scan early, yet the database is still closed and true is returned with the ids found so far.
// False comes only when the database cannot be opened.
bool MRecordBase::SearchCases(const CaseSearchCriteria& criteria, std::vector<int>& ids,
                              const std::atomic<bool>* stop) {
    ids.clear();
    if (OpenDb() != SQLITE_OK) return false;
    const int maxId = GetMaxId();
    TRecordData rec;
    for (int id = 1; id <= maxId; ++id) {
        if (stop && stop->load(std::memory_order_relaxed)) break;
        if (!ReadCaseInOpenDb(id, rec)) continue;
        const TMlInfo& info = rec.info;
        if (!TextPasses(criteria.nameMode, info.Name, criteria.name)) continue;
        if (!TextPasses(criteria.classMode, rec.className, criteria.className)) continue;
        // The comment file is read for each case that passed the name and category tests.
        if (criteria.keywordOn && !TextContains(CommentFileText(rec), criteria.keyword)) continue;
        if (criteria.sexOn && info.IsMale != criteria.sex) continue;
        // Both ends of the year range are included.
        if (criteria.yearOn && (info.Date.Year < criteria.yearFrom || info.Date.Year > criteria.yearTo)) continue;
        // A province of -1 accepts any province.
        if (criteria.province != -1 && info.Province != criteria.province) continue;
        ids.push_back(id);
    }
    CloseDb(false);
    return true;
}

// A case matches when each keyword is found in a different cell or in the comment text. Example:
// {"张", "1990"} matches a case named "张三" whose year cell is "1990年", while {"张", "张"} needs two
// cells that both hold "张". An empty list returns true with no ids, without opening the database.
bool MRecordBase::FuzzySearchCases(const std::vector<std::string>& keywords, std::vector<int>& ids) {
    ids.clear();
    if (keywords.empty()) return true;
    if (OpenDb() != SQLITE_OK) return false;
    const int maxId = GetMaxId();
    TRecordData rec;
    std::vector<std::string> cells;
    std::vector<std::string> left;
    for (int id = 1; id <= maxId; ++id) {
        if (!ReadCaseInOpenDb(id, rec)) continue;
        FillCaseCells(rec, cells);
        // The open keywords start again from the full list for each case.
        left = keywords;
        // Each cell satisfies at most one keyword: the first in list order it holds.
        auto takeOne = [&left](const std::string& cell) {
            const auto hit =
                std::find_if(left.begin(), left.end(), [&cell](const std::string& k) { return TextContains(cell, k); });
            if (hit != left.end()) left.erase(hit);
        };
        for (const std::string& cell : cells) {
            if (left.empty()) break;
            takeOne(cell);
        }
        // The comment file is read only when a keyword is still open.
        if (!left.empty()) takeOne(CommentFileText(rec));
        if (left.empty()) ids.push_back(id);
    }
    CloseDb(false);
    return true;
}

}  // namespace qorvel
