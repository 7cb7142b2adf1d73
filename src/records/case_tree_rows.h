#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "chartdata/ml_info.h"
#include "records/record_data.h"

namespace qorvel {

class MCaseReader;
class MRecordBase;
class MYiDateEx;

// What the case tree shows of stored cases, without Qt: one row per case with
// its caption and its two sort keys, the order the user chose and the
// categories that get a node.

// One row of a tree build.
struct TCusTreeItem {
    int32_t id = 0;
    std::string caption;   // CaseCaption
    std::string category;  // the case's className
    uint8_t male = 0;
    double birthJd = 0;      // Julian day of the solar birth moment; 0 without a sort
    int32_t surnameKey = 0;  // SurnameKey of the name; 0 without a sort

    friend bool operator==(const TCusTreeItem&, const TCusTreeItem&) = default;
};

// The orders of the tree ([tree] sort).
namespace TreeSort {
enum : int { kNone = 0, kTimeDescending = 1, kTimeAscending = 2, kSurnameAscending = 3, kSurnameDescending = 4 };
}

// The node caption: the name padded with blanks to 8 GBK bytes, "  农" or
// "  公", "闰" for a lunar leap month, and the entered date and time as
// "%04d-%02d-%02d %02d:%02d" with the year as shown (a stored year y <= 0
// shows as y - 1).
std::string CaseCaption(const TMlInfo& info);

// The 434 surnames whose positions rank surnames in the tree, joined.
const std::string& SurnameOrderText();

// The surname sort key of a name: the first character's pinyin initial
// (upper case for a Chinese character) as a signed byte times 1,000, plus the
// character's 1-based position in the surname order (0 when it is not there,
// and always 0 for an ASCII character, which keeps its case). 0 for an empty
// name.
int32_t SurnameKey(std::string_view name, std::u32string_view surnameOrder);

// Puts rows into the order of a sort: sorts 1 and 2 by birth moment (latest
// or earliest first), equal moments by surname key ascending; sorts 3 and 4
// by surname key (ascending or descending), equal keys by birth moment, the
// latest first; fully equal rows keep their order. Sort 0 leaves the rows.
void SortCaseRows(std::vector<TCusTreeItem>& rows, int treeSort);

// Makes the row of one stored case for a build in a given order.
class CaseTreeRowMaker {
public:
    CaseTreeRowMaker(int treeSort, std::string_view surnameOrder);
    ~CaseTreeRowMaker();
    CaseTreeRowMaker(const CaseTreeRowMaker&) = delete;
    CaseTreeRowMaker& operator=(const CaseTreeRowMaker&) = delete;

    // False when the case is left out: with a sort chosen, a lunar date that
    // has no solar date.
    bool Make(const TRecordData& rec, TCusTreeItem& row);

private:
    // The solar date of a lunar one, false when there is none. Lunar months
    // are looked up once per build: the solar date of their first day and
    // their length; a day past the length asks the calendar itself.
    bool SolarDateOf(const TShortDate& lunar, bool leap, TShortDate& solar);

    struct LunarMonth {
        bool exists = false;
        double firstDayJd = 0;  // noon of the first day
        int length = 0;
    };

    int sort_;
    std::u32string order_;
    std::unique_ptr<MYiDateEx> calendar_;                  // made for the first sorted case
    std::unordered_map<int64_t, LunarMonth> lunarMonths_;  // by year, month and leap flag
    std::unordered_map<char32_t, int32_t> surnameKeys_;    // by first character
};

// The outcome of a build's reading.
struct CaseTreeRows {
    std::vector<TCusTreeItem> rows;       // in the order to attach
    std::vector<std::string> categories;  // the listed categories with rows, in the list's order
};

// Reads the category list and then the cases of ids, in the given order, in
// one batch; ids without a row are skipped. False, with the database's
// message in *error, when the database cannot be read (rows then empty).
bool ReadCaseTreeRows(MRecordBase& base, const std::vector<int>& ids, int treeSort, std::string_view surnameOrder,
                      CaseTreeRows& out, std::string* error = nullptr);
// The same through a read-only batch that is already open (a worker's).
// stop is looked at between cases; a stop gives false with an empty *error.
bool ReadCaseTreeRows(MCaseReader& reader, const std::vector<int>& ids, int treeSort, std::string_view surnameOrder,
                      CaseTreeRows& out, std::string* error = nullptr, const std::atomic<bool>* stop = nullptr);
// Every case with an id from maxId down to 1, as the ids maxId, maxId - 1,
// ..., 1 would read them, in one pass over the table.
bool ReadAllCaseTreeRows(MCaseReader& reader, int maxId, int treeSort, std::string_view surnameOrder, CaseTreeRows& out,
                         std::string* error = nullptr, const std::atomic<bool>* stop = nullptr);

}  // namespace qorvel
