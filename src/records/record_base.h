#pragma once
#include <memory>
#include <string>
#include <vector>

#include "records/record_data.h"
#include "records/sqlite_connection.h"

namespace qorvel {

// The case database: one SQLite file with the table case_data (one row per
// case) and the one-row table case_extra (kind, layout version, highest id
// issued, category list), plus one comment file (RTF) per case in the comment
// folder "Vorn_f" of the program folder.
//
// Single operations open the file, run their statements and close it again.
// A caller that touches many cases brackets a batch with OpenDb / CloseDb and
// uses only the *InOpenDb twins in between; a batch is one transaction.
// Failures are reported by the result, with a Chinese message in lastError.
//
// One object is used by one thread at a time; a second thread uses its own
// object on the same file (each has its own connection).
class MRecordBase {
public:
    MRecordBase();
    ~MRecordBase();  // an unfinished batch is rolled back
    MRecordBase(const MRecordBase&) = delete;
    MRecordBase& operator=(const MRecordBase&) = delete;

    // The user's database: dat/Vorn.db in the program folder.
    static std::string DefaultDatabasePath();

    // Opens the database file, creating it with its tables when missing, and
    // makes the comment folder. 0 ready; -1 failed; 1 ready and an old case file
    // was converted (convertOld set; the success message is in lastError).
    int OpenDatabase(const std::string& path, bool convertOld);

    // Batch bracket. OpenDb gives SQLite's result (SQLITE_OK when the batch is
    // open); after a failed open every twin fails with the open's message.
    // CloseDb commits (or, with commit false, drops) the batch's changes and is
    // true when they were committed.
    int OpenDb();
    bool CloseDb(bool commit = true);
    bool InBatch() const { return static_cast<bool>(db); }

    int GetMaxId() const { return primaryId; }
    int ReadPrimaryId();

    int InsertCase(TRecordData& rec);  // the new id (also put into rec.id), or -1
    int InsertCaseInOpenDb(TRecordData& rec);
    // False when the write failed or touched no row.
    bool UpdateCase(int id, const TRecordData& rec);
    bool UpdateCaseInOpenDb(int id, const TRecordData& rec);
    bool DeleteCase(int id);
    bool DeleteCaseInOpenDb(int id);
    bool ReadCase(int id, TRecordData& rec);  // true when the row exists
    bool ReadCaseInOpenDb(int id, TRecordData& rec);

    bool TableExists(const std::string& table);
    bool CreateCaseTable();
    bool CreateExtraTable();
    bool CheckBaseType(const std::string& expected);

    static bool SanitizeCaseName(std::string& text, int maxChars);

    // Comment files.
    std::string RemarkFolder() const;  // ends in "/"
    // Full path of the comment file of a plain base name; empty for any other.
    std::string RemarkFilePath(const std::string& remarkFile) const;
    // Full path of a comment file that does not exist yet, made from the case's
    // name and date; the chosen base name goes into remarkFile.
    std::string MakeRemarkFileName(const TRecordData& rec, std::string& remarkFile) const;
    // Full path of the case's comment file. A stored base name that is not
    // plain is replaced by a fresh one, which is written into the case's row
    // (inside a batch through the batch). Empty when the fresh name could not
    // be stored.
    std::string RemarkPathOfCase(TRecordData& rec);
    // Writes the comment file of every stored case that has none, from its
    // comment text. False when the highest id cannot be read or a file cannot be
    // written.
    bool WriteMissingRemarkFiles();

    // Categories (the list in case_extra).
    bool GetCategories(std::vector<std::string>& list);
    bool SetCategories(const std::vector<std::string>& list);
    bool AddCategory(const std::string& name);

    // One-time move of the cases of the old case file dat/Vorn.dat into the
    // database: 1 when cases were converted, 0 when there was nothing to do,
    // -1 when the conversion failed (message in lastError; the old file stays).
    int ConvertOldDatabase();

    const std::string& DbPath() const { return dbPath; }

    std::string lastError;  // text of the last failure

private:
    struct CaseStatements;

    bool OpenSingle(sqlite_db::Connection& conn, bool create = false);
    int InsertOn(sqlite_db::Connection& conn, CaseStatements& st, TRecordData& rec);
    bool UpdateOn(CaseStatements& st, int id, const TRecordData& rec);
    bool DeleteOn(CaseStatements& st, int id);
    bool ReadOn(sqlite_db::Connection& conn, CaseStatements& st, int id, TRecordData& rec);
    bool CreateCaseTableOn(sqlite_db::Connection& conn);
    bool CreateExtraTableOn(sqlite_db::Connection& conn);
    bool BatchReady();
    std::string MakeRemarkFileName(const TRecordData& rec, std::string& remarkFile,
                                   const std::vector<std::string>& taken) const;

    std::string exeDir;                      // program folder, ending in "/"
    std::string dbPath;                      // path of the database file
    int primaryId = 0;                       // cached highest id issued
    sqlite_db::Connection db;                // connection of the open batch
    std::unique_ptr<CaseStatements> batch_;  // its prepared statements
};

}  // namespace qorvel
