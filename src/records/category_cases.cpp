/*
 * Serves the category editor: it loads the ids of every case under its category, orders and
 * formats the editor's lines, and applies deletes, renames and moves in batches. Each batch
 * function opens one batch on the MRecordBase with OpenDb, works case by case with the InOpenDb
 * calls, and ends with CloseDb. A read ends with CloseDb(false), and a change is committed through
 * CommitBatch with CloseDb(true). A failure on one case is collected in kept and does not stop the
 * batch. A failed commit turns every id into a kept one.
 */
#include "records/category_cases.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

#include "platform/encoding.h"
#include "records/record_base.h"

namespace qorvel {

namespace {

constexpr int kLineNameBytes = 12;
constexpr const char* kBatchUnopened = "无法打开案例库！";

bool Fail(std::string* error, const std::string& message) {
    // An empty message from the database falls back to the generic open-failure text, so a given
    // error pointer always receives some reason.
    if (error) *error = message.empty() ? kBatchUnopened : message;
    return false;
}

bool OpenBatch(MRecordBase& db, std::string* error) {
    if (db.OpenDb() == SQLITE_OK) return true;
    return Fail(error, db.lastError);
}

// Commits the batch; when that fails nothing of it stays, and every id is kept.
bool CommitBatch(MRecordBase& db, const std::vector<int>& ids, std::vector<int>* changed, std::vector<int>& kept,
                 std::string* error) {
    if (db.CloseDb(true)) return kept.empty();
    kept = ids;
    if (changed) changed->clear();
    return Fail(error, db.lastError);
}

}  // namespace

bool LoadCategoryCases(MRecordBase& db, CategoryCaseMap& cases, bool* carriedOnly, std::string* error) {
    cases.clear();
    if (carriedOnly) *carriedOnly = false;
    std::vector<std::string> stored;
    if (!db.GetCategories(stored)) return Fail(error, db.lastError);
    // operator[] creates an empty id list for each stored name, so a category without cases still
    // gets a line in the editor.
    for (const std::string& name : stored) cases[name];
    if (!OpenBatch(db, error)) return false;
    const int maxId = db.GetMaxId();
    TRecordData rec;
    // Ids are tried from 1 to the highest. Gaps left by deleted cases fail the read and are passed
    // over, and this order also keeps each list ascending.
    for (int id = 1; id <= maxId; ++id) {
        if (!db.ReadCaseInOpenDb(id, rec)) continue;
        auto [entry, added] = cases.try_emplace(rec.className);
        entry->second.push_back(id);
        // Only a name created here for the first time, which means a name absent from the stored
        // list, sets carriedOnly.
        if (added && carriedOnly) *carriedOnly = true;
    }
    db.CloseDb(false);
    return true;
}

std::vector<std::string> CategoryLineOrder(const std::vector<std::string>& stored, const CategoryCaseMap& cases,
                                           bool* carriedOnly) {
    std::vector<std::string> order;
    std::vector<std::string> listed;
    for (const std::string& name : stored) {
        // Skips stored names without an entry and repeated names. Example: stored {A, B, A} with
        // entries A and C gives {A} here, then C is appended below, and carriedOnly is set.
        if (!cases.count(name) || std::find(order.begin(), order.end(), name) != order.end()) continue;
        order.push_back(name);
    }
    listed = order;
    // A sorted copy lets each map name be found by binary search instead of a scan of order.
    std::sort(listed.begin(), listed.end());
    bool extra = false;
    for (const auto& [name, ids] : cases) {
        if (std::binary_search(listed.begin(), listed.end(), name)) continue;
        order.push_back(name);
        extra = true;
    }
    if (carriedOnly) *carriedOnly = extra;
    return order;
}

std::string CategoryLine(const std::string& name, int count) {
    char tail[32];
    // For count 3 the tail is two blanks, then 3, a blank and the word.
    std::snprintf(tail, sizeof tail, "  %d 案例", count);
    return PadGbk(name, kLineNameBytes) + tail;
}

// A line without a blank returns whole, because find gives npos and substr then takes everything.
std::string CategoryOfLine(const std::string& line) { return line.substr(0, line.find(' ')); }

bool DeleteCategoryCases(MRecordBase& db, const std::vector<int>& ids, std::vector<int>& kept, std::string* error) {
    kept.clear();
    if (!OpenBatch(db, error)) {
        kept = ids;
        return false;
    }
    for (int id : ids)
        if (!db.DeleteCaseInOpenDb(id)) kept.push_back(id);
    return CommitBatch(db, ids, nullptr, kept, error);
}

bool RenameCategoryCases(MRecordBase& db, const std::vector<int>& ids, const std::string& name, std::vector<int>& kept,
                         std::string* error) {
    kept.clear();
    if (!OpenBatch(db, error)) {
        kept = ids;
        return false;
    }
    TRecordData rec;
    for (int id : ids) {
        // A missing row is neither renamed nor kept, unlike in MoveCategoryCases.
        if (!db.ReadCaseInOpenDb(id, rec)) continue;
        rec.className = name;
        if (!db.UpdateCaseInOpenDb(id, rec)) kept.push_back(id);
    }
    return CommitBatch(db, ids, nullptr, kept, error);
}

bool MoveCategoryCases(MRecordBase& db, const std::vector<int>& ids, const std::string& target, std::vector<int>& moved,
                       std::vector<int>& kept, std::string* error) {
    moved.clear();
    kept.clear();
    if (!OpenBatch(db, error)) {
        kept = ids;
        return false;
    }
    TRecordData rec;
    for (int id : ids) {
        // A missing row and a failed update both go to kept, so moved and kept together hold every
        // id.
        if (db.ReadCaseInOpenDb(id, rec)) {
            rec.className = target;
            if (db.UpdateCaseInOpenDb(id, rec)) {
                moved.push_back(id);
                continue;
            }
        }
        kept.push_back(id);
    }
    return CommitBatch(db, ids, &moved, kept, error);
}

}  // namespace qorvel
