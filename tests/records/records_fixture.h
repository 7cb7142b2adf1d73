#pragma once
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "common/temp_dir.h"
#include "platform/program_folder.h"
#include "records/record_base.h"

namespace qorvel {

// A fresh program folder (with dat/) per test, and raw SQL on the database file
// to look at what is stored or to plant rows made elsewhere.
class RecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("QORVEL_HOME", home.path().c_str(), 1);
        qorvel::ResetProgramFolder();
        std::filesystem::create_directories(home.path() + "dat");
    }
    void TearDown() override {
        ::unsetenv("QORVEL_HOME");
        qorvel::ResetProgramFolder();
    }

    std::string dbPath() const { return home.path() + "dat/Vorn.db"; }
    std::string RemarkDir() const { return home.path() + "Vorn_f/"; }

    // Runs statements; fails the test on an error.
    void sql(const std::string& statements) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(dbPath().c_str(), &db), SQLITE_OK);
        char* err = nullptr;
        int rc = sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &err);
        std::string msg = err ? err : "";
        sqlite3_free(err);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << msg << " in " << statements;
    }

    // The first column of every row of a query, as text ("<null>" for NULL).
    std::vector<std::string> column(const std::string& query) {
        std::vector<std::string> out;
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(dbPath().c_str(), &db), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, query.c_str(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        while (st && sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            out.push_back(t ? reinterpret_cast<const char*>(t) : "<null>");
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        return out;
    }
    std::string value(const std::string& query) {
        auto rows = column(query);
        return rows.empty() ? "<no row>" : rows.front();
    }

    // Writes bytes over the start of the page in the middle of the store
    // (a whole page of zeros when none are given); gives the page size and count.
    std::pair<int, int> OverwriteMiddlePage(std::string bytes = {}) {
        const int pageSize = std::stoi(value("pragma page_size"));
        const int pages = std::stoi(value("pragma page_count"));
        if (bytes.empty()) bytes.assign(static_cast<size_t>(pageSize), '\0');
        std::fstream file(dbPath(), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(pages / 2) * pageSize);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return {pageSize, pages};
    }

    static TRecordData SampleCase() {
        TRecordData rec;
        rec.info.Name = "张三丰";
        rec.info.Date = {1990, 4, 5, 8, 30};
        rec.info.IsLunar = 1;
        rec.info.IsLeap = 0;
        rec.info.IsMale = 1;
        rec.info.Province = 1;
        rec.info.City = 2;
        rec.info.Longitude = 116.4f;
        rec.info.Latitude = 39.9f;
        rec.info.Place = "北京市海淀区中关村";
        rec.className = "家人";
        rec.remarkText = "性格开朗，\r\n喜欢书法与太极。";
        rec.remarkFile = "张三丰_199004050830";
        return rec;
    }
    static TRecordData SampleCase(const std::string& name) {
        TRecordData rec = SampleCase();
        rec.info.Name = name;
        return rec;
    }

    TempDir home;
};

}  // namespace qorvel
