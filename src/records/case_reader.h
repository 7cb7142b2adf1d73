#pragma once
#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

#include "records/record_data.h"

namespace qorvel {

// A read-only batch on the case database for a worker thread: its own
// connection, opened read-only, and one read transaction from Open to Close,
// so the worker sees one state of the file. It never writes, so it needs none
// of MRecordBase's bookkeeping (highest id, comment files). One object is used
// by one thread.
class MCaseReader {
public:
    enum class Read { kRow, kNoRow, kFailed };
    // What a read fills: every field, only what a list of cases shows (the
    // id, the birth block's name, date, calendar and sex, and the category;
    // the rest keeps what an empty column reads as), or that and the
    // coordinates of the birthplace (what a cast of the birth needs).
    enum class Fields { kAll, kListed, kBirth };

    MCaseReader() = default;
    ~MCaseReader() { Close(); }
    MCaseReader(const MCaseReader&) = delete;
    MCaseReader& operator=(const MCaseReader&) = delete;

    // Opens the file read-only and begins the read transaction. False, with a
    // Chinese message in *error, when the file cannot be opened or read.
    bool Open(const std::string& dbPath, std::string* error = nullptr, Fields fields = Fields::kAll);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }

    // The case of one id; kFailed with the message in *error when the read
    // itself failed.
    Read ReadCase(int id, TRecordData& rec, std::string* error = nullptr);
    // The same, for ids asked for in rising order: one query walks up the
    // table and each read steps it forward; a step back or a far jump starts
    // the walk again at the id asked for.
    Read ReadCaseInOrder(int id, TRecordData& rec, std::string* error = nullptr);
    // Every case with an id from maxId down to 1, highest first, in one pass
    // over the table; visit returns false to stop the walk. False with the
    // message in *error when the read failed.
    bool ForEachCaseDown(int maxId, const std::function<bool(TRecordData&)>& visit, std::string* error = nullptr);
    // The lowest and highest birth year (the stored year, dateY) of the
    // cases; false when there is no case or the read failed.
    bool BirthYearRange(int& lowest, int& highest, std::string* error = nullptr);
    // The stored category list.
    bool ReadCategories(std::vector<std::string>& list, std::string* error = nullptr);

private:
    bool Fail(std::string* error, const std::string& message);
    bool Prepare(const std::string& where, sqlite3_stmt** st);
    void Fill(sqlite3_stmt* st, TRecordData& rec) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* read_ = nullptr;
    sqlite3_stmt* walk_ = nullptr;  // the rising walk of ReadCaseInOrder
    int64_t walkId_ = 0;            // id of the row the walk stands on
    int64_t walkAsked_ = 0;         // the id last asked for
    bool walkRow_ = false;          // the walk stands on a row (else it is over or not begun)
    bool walkBegun_ = false;
    std::string columnList_;    // the columns the reads select
    std::vector<int> columns_;  // result column of each case_data column (-1: not read)
};

}  // namespace qorvel
