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
    // What a read fills: every field, or only what a list of cases shows (the
    // id, the birth block's name, date, calendar and sex, and the category;
    // the rest keeps what an empty column reads as).
    enum class Fields { kAll, kListed };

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
    // Every case with an id from maxId down to 1, highest first, in one pass
    // over the table; visit returns false to stop the walk. False with the
    // message in *error when the read failed.
    bool ForEachCaseDown(int maxId, const std::function<bool(TRecordData&)>& visit, std::string* error = nullptr);
    // The stored category list.
    bool ReadCategories(std::vector<std::string>& list, std::string* error = nullptr);

private:
    bool Fail(std::string* error, const std::string& message);
    bool Prepare(const std::string& where, sqlite3_stmt** st);
    void Fill(sqlite3_stmt* st, TRecordData& rec) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* read_ = nullptr;
    std::string columnList_;    // the columns the reads select
    std::vector<int> columns_;  // result column of each case_data column (-1: not read)
};

}  // namespace qorvel
