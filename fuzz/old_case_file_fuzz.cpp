// The conversion of the old case file dat/Vorn.dat: any bytes as the file, converted into a fresh database.
// Every live record (whole 152-byte records not marked deleted) must become exactly one case, a second start
// must convert nothing more, and every stored text must be well-formed UTF-8 within its limits.
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/encoding.h"
#include "platform/program_folder.h"
#include "records/old_case_file.h"
#include "records/record_base.h"

namespace qorvel::fuzz {

namespace {

namespace fs = std::filesystem;

// The program folder of this process, made once.
const std::string& Home() {
    static const std::string home = [] {
        const std::string folder = ScratchFolder() + "home/";
        ::setenv("QORVEL_HOME", folder.c_str(), 1);
        ResetProgramFolder();
        return folder;
    }();
    return home;
}

std::vector<int> CaseIds(const std::string& dbPath) {
    std::vector<int> ids;
    sqlite3* db = nullptr;
    Check(sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK, "cannot open the database");
    sqlite3_stmt* st = nullptr;
    Check(sqlite3_prepare_v2(db, "select id from case_data", -1, &st, nullptr) == SQLITE_OK, "cannot list cases");
    while (sqlite3_step(st) == SQLITE_ROW) ids.push_back(sqlite3_column_int(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ids;
}

}  // namespace

}  // namespace qorvel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qorvel;
    using namespace qorvel::fuzz;
    namespace fs = std::filesystem;
    const std::string& home = Home();
    std::error_code ec;
    fs::remove_all(home, ec);
    fs::create_directories(home + "dat", ec);
    {
        std::ofstream out(home + "dat/Vorn.dat", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    int live = 0;
    for (size_t at = 0; at + OldCaseRecord::kSize <= size; at += OldCaseRecord::kSize)
        if (data[at + OldCaseRecord::kDeleted] == 0) ++live;

    const std::string dbPath = home + "dat/Vorn.db";
    {
        MRecordBase base;
        if (base.OpenDatabase(dbPath, true) == -1) {
            Check(!base.lastError.empty(), "a failed conversion without a message");
            return 0;
        }
    }
    const std::vector<int> ids = CaseIds(dbPath);
    Check(static_cast<int>(ids.size()) == live, "the cases are not the live records of the old file");

    MRecordBase again;
    Check(again.OpenDatabase(dbPath, true) != -1, "the second start failed");
    Check(CaseIds(dbPath).size() == ids.size(), "the second start converted again");
    for (const int id : ids) {
        TRecordData rec;
        Check(again.ReadCase(id, rec), "a converted case cannot be read");
        for (const std::string* text : {&rec.info.Name, &rec.info.Place, &rec.className, &rec.remarkFile})
            Check(IsWellFormedUtf8(*text), "a converted text is not valid UTF-8");
        Check(GbkWidth(rec.info.Name) <= TMlInfo::kNameMaxBytes && GbkWidth(rec.info.Place) <= TMlInfo::kPlaceMaxBytes,
              "a converted text is longer than its field");
    }
    return 0;
}
