#pragma once
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace qorvel {

class MRecordBase;

// The cases of every category, as the category editor keeps them: each name
// of the stored list and each category a stored case carries, with the ids of
// its cases (ascending when loaded). Names are compared byte for byte, and the
// map's order is their byte order.
using CategoryCaseMap = std::map<std::string, std::vector<int>>;

// The category names whose cases an editor run changed, case by case: the
// category a case carries now, and the cases that were deleted.
struct CategoryCaseChanges {
    std::unordered_map<int, std::string> newCategory;
    std::vector<int> deleted;
};

// Fills `cases` with an empty entry per stored category and then, in one
// batch, the id of every stored case under its category. `carriedOnly` is set
// when a case carries a category the stored list lacks. False, with the
// reason in *error, when the list or the cases cannot be read.
bool LoadCategoryCases(MRecordBase& db, CategoryCaseMap& cases, bool* carriedOnly, std::string* error);

// The names of the editor's lines: the stored list in its order (each once,
// and only when it has an entry), then the entries the list lacks in byte
// order. `carriedOnly` is set when there are any of the latter.
std::vector<std::string> CategoryLineOrder(const std::vector<std::string>& stored, const CategoryCaseMap& cases,
                                           bool* carriedOnly);

// A line of the editor: the name padded with blanks to 12 GBK bytes, then
// "  %d 案例".
std::string CategoryLine(const std::string& name, int count);
// The name of a line: its text up to the first blank.
std::string CategoryOfLine(const std::string& line);

// The batches of the editor. Each opens one batch on `db` and commits it at
// its end; what succeeded is kept, and `kept` receives the ids whose change
// failed. When the batch cannot be opened or committed, every id is kept and
// the reason is in *error. True when nothing was kept.
//
// Deletes the cases of `ids`.
bool DeleteCategoryCases(MRecordBase& db, const std::vector<int>& ids, std::vector<int>& kept, std::string* error);
// Gives the cases of `ids` the category `name`; an id without a row is passed
// over (it is neither moved nor kept).
bool RenameCategoryCases(MRecordBase& db, const std::vector<int>& ids, const std::string& name, std::vector<int>& kept,
                         std::string* error);
// Moves the cases of `ids` into the category `target`: `moved` receives the
// ids changed, `kept` those without a row or whose change failed.
bool MoveCategoryCases(MRecordBase& db, const std::vector<int>& ids, const std::string& target, std::vector<int>& moved,
                       std::vector<int>& kept, std::string* error);

}  // namespace qorvel
