#pragma once
// A program folder with cases and comment files, and helpers that compare the
// whole case data (database bytes and comment files) before and after.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "records/exchange_files.h"
#include "records/remark_rtf.h"
#include "records_fixture.h"

namespace qorvel {

class ExchangeTest : public RecordsTest {
protected:
    void TearDown() override {
        exchange::SetFaultHook({});
        RecordsTest::TearDown();
    }

    static std::string Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void Write(const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Every file of a folder (not below it) with its bytes.
    static std::map<std::string, std::string> Files(const std::string& folder) {
        std::map<std::string, std::string> files;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
            if (entry.is_regular_file()) files[entry.path().filename().string()] = Bytes(entry.path().string());
        return files;
    }
    // Every entry below the program folder, as relative paths.
    std::vector<std::string> Tree() const {
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home.path()))
            out.push_back(std::filesystem::relative(entry.path(), home.path()).string());
        std::sort(out.begin(), out.end());
        return out;
    }

    // Stores `n` cases named prefix0, prefix1, ... with a comment file each.
    void Store(MRecordBase& base, int n, const std::string& prefix, const std::string& category = "家人") {
        ASSERT_EQ(base.OpenDb(), SQLITE_OK) << base.lastError;
        for (int i = 0; i < n; ++i) {
            TRecordData rec = SampleCase(prefix + std::to_string(i));
            rec.className = category;
            rec.remarkFile = prefix + std::to_string(i);
            rec.remarkText = "评语" + prefix + std::to_string(i);
            ASSERT_NE(base.InsertCaseInOpenDb(rec), -1) << base.lastError;
        }
        ASSERT_TRUE(base.CloseDb());
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(
                WriteRemarkFile(base.RemarkFilePath(prefix + std::to_string(i)), "评语" + prefix + std::to_string(i)));
    }

    // The first column of a query on any database file (opened read-only).
    static std::vector<std::string> ColumnIn(const std::string& path, const std::string& query) {
        std::vector<std::string> out;
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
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

    // The names of the stored cases in id order.
    std::vector<std::string> Names() { return column("select name from case_data order by id"); }
};

}  // namespace qorvel
