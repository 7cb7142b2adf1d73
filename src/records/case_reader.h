#pragma once
#include <sqlite3.h>

#include <array>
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

    MCaseReader() = default;
    ~MCaseReader() { Close(); }
    MCaseReader(const MCaseReader&) = delete;
    MCaseReader& operator=(const MCaseReader&) = delete;

    // Opens the file read-only and begins the read transaction. False, with a
    // Chinese message in *error, when the file cannot be opened or read.
    bool Open(const std::string& dbPath, std::string* error = nullptr);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }

    // The case of one id; kFailed with the message in *error when the read
    // itself failed.
    Read ReadCase(int id, TRecordData& rec, std::string* error = nullptr);
    // The stored category list.
    bool ReadCategories(std::vector<std::string>& list, std::string* error = nullptr);

private:
    bool Fail(std::string* error, const std::string& message);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* read_ = nullptr;
    std::vector<int> columns_;  // column of each case_data column in the read's result (-1: missing)
};

}  // namespace qorvel
