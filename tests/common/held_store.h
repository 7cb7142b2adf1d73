#pragma once
// Another program holding the case database: a connection of its own in a
// transaction that keeps the whole file ("begin exclusive"), optionally with
// a change to every case that has spilled into the file itself before the
// transaction ends (a cache of ten pages), as a program writing a large
// change does.
#include <sqlite3.h>

#include <string>

namespace qorvel {

class HeldStore {
public:
    HeldStore(const std::string& path, bool spill) {
        sqlite3_open(path.c_str(), &db_);
        ok_ = Exec("pragma cache_size=10") && Exec("begin exclusive") &&
              (!spill || Exec("update case_data set remarkText = '未提交的改动' || hex(randomblob(400));"));
    }
    ~HeldStore() { Release(); }
    HeldStore(const HeldStore&) = delete;
    HeldStore& operator=(const HeldStore&) = delete;

    // The transaction is open (and its change made).
    bool Ok() const { return ok_; }
    // Rolls the transaction back and closes the connection.
    void Release() {
        if (!db_) return;
        Exec("rollback");
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    bool Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    sqlite3* db_ = nullptr;
    bool ok_ = false;
};

}  // namespace qorvel
