// One-time move of the cases of the old case file into the database.
//
// The cases, the category list and a row of the table old_file_conversion
// (which file was converted, how many cases, which old comment files move to
// which new names) are committed in one transaction. What follows happens on
// disk and is finished from that row, by this start or, after a kill, by the
// next: the comment files move and are written, the section [classes] leaves
// bzinit.ini, the old file becomes a backup, and only then the table goes.
// So a start finds the old file either not converted at all, or recorded as
// converted, and never stores its cases twice.
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <unordered_set>

#include "platform/ini_file.h"
#include "records/case_name.h"
#include "records/case_values.h"
#include "records/categories.h"
#include "records/database_errors.h"
#include "records/old_case_file.h"
#include "records/record_base.h"
#include "records/remark_rtf.h"

namespace qorvel {

namespace fs = std::filesystem;

namespace {

constexpr const char* kOldFileUnreadable = "无法读取旧版数据库文件！";
constexpr const char* kConversionFailed = "旧版数据库转换失败，旧文件保留，下次启动时将再次转换：";
constexpr const char* kBackupFailed = "旧版数据库文件无法改名为备份：";
constexpr const char* kUnfinished = "旧版数据库的转换尚未全部完成，下次启动时将继续：";

// A converted case and what happens to its old comment file.
struct PendingCase {
    TRecordData rec;
    bool nameChanged = false;
    std::string oldRemarkFile;   // base name of an existing old comment file, or empty
    std::string oldCommentPath;  // its path
};

std::string ConvertedMessage(int count) {
    return "已经把旧版数据库转换到新版，共转换 " + std::to_string(count) + " 个案例！";
}

// The first free name of the form "<path>.bak", "<path>.bak1", ...
std::string BackupPathOf(const std::string& path) {
    std::error_code ec;
    std::string candidate = path + ".bak";
    for (int n = 1; fs::symlink_status(candidate, ec).type() != fs::file_type::not_found; ++n)
        candidate = path + ".bak" + std::to_string(n);
    return candidate;
}

// What tells one old file from another: its size and the FNV-1a hash of its
// bytes; empty when it cannot be read.
std::string FileIdentity(const std::string& path) {
    std::string bytes;
    if (!qorvel::ReadFileBytes(path, bytes)) return {};
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
    char text[48];
    std::snprintf(text, sizeof text, "%zu:%016llx", bytes.size(), static_cast<unsigned long long>(hash));
    return text;
}

// Categories compare without the case of Latin letters.
std::string CategoryKey(std::string name) {
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

// The row of old_file_conversion.
struct MRecordBase::ConversionRecord {
    std::string oldFile;  // FileIdentity of the converted file
    int converted = 0;
    std::string moves;  // lines "<old base name>\t<new base name>"
};

// 1 when a converted file is recorded, 0 when none is, -1 on failure.
int MRecordBase::ReadConversionRecord(ConversionRecord& record) {
    lastError.clear();
    if (!TableExists("old_file_conversion")) return lastError.empty() ? 0 : -1;
    sqlite_db::Statement st(conn_.get(), "select oldFile, converted, moves from old_file_conversion;");
    const int rc = st ? st.step() : SQLITE_ERROR;
    if (rc == SQLITE_ROW) {
        record.oldFile = st.text(0);
        record.converted = static_cast<int>(case_values::ParseInteger(st.text(1)).value_or(0));
        record.moves = st.text(2);
        return 1;
    }
    if (rc == SQLITE_DONE && conn_.exec("drop table old_file_conversion;")) return 0;  // an empty record
    FailQuery();
    return -1;
}

bool MRecordBase::FinishConversion(const ConversionRecord& record, const std::string& oldPath, std::string* error) {
    std::error_code ec;
    // A renamed case keeps the user's comment: its old file moves to the new
    // name (a move done before is not found again; a failed one is written
    // from the comment text below).
    size_t at = 0;
    while (at < record.moves.size()) {
        size_t end = record.moves.find('\n', at);
        if (end == std::string::npos) end = record.moves.size();
        const std::string line = record.moves.substr(at, end - at);
        at = end + 1;
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        const std::string from = RemarkFilePath(line.substr(0, tab)), to = RemarkFilePath(line.substr(tab + 1));
        if (!from.empty() && !to.empty() && fs::is_regular_file(from, ec)) fs::rename(from, to, ec);
    }

    qorvel::IniFile ini(exeDir + "dat/bzinit.ini");
    if (ini.loaded()) ini.EraseSection("classes");

    std::string problem;
    // Temporary comment files of a run that a kill stopped go first.
    RemovePartFiles();
    if (record.converted > 0 && !WriteMissingRemarkFiles()) problem = lastError;

    // The old file becomes a backup; a different file put there since is
    // left to be converted on its own.
    if (fs::exists(oldPath, ec) && FileIdentity(oldPath) == record.oldFile) {
        fs::rename(oldPath, BackupPathOf(oldPath), ec);
        if (ec) fs::remove(oldPath, ec);
        if (fs::exists(oldPath, ec)) problem = kBackupFailed + oldPath;
        SyncFolder(exeDir + "dat");
    }

    if (problem.empty() && !conn_.exec("drop table old_file_conversion;")) {
        Fail(kUnfinished);
        problem = lastError;
    } else if (!problem.empty()) {
        problem = kUnfinished + problem;
    }
    if (error) *error = problem;
    return problem.empty();
}

int MRecordBase::ConvertOldDatabase() {
    const std::string oldPath = exeDir + "dat/" + gDbName + ".dat";
    std::error_code ec;
    int result = 0;
    std::string message;

    // A conversion that an earlier start committed and did not finish.
    {
        ConversionRecord earlier;
        const int found = ReadConversionRecord(earlier);
        if (found < 0) return -1;
        if (found > 0) {
            std::string problem;
            const bool finished = FinishConversion(earlier, oldPath, &problem);
            if (earlier.converted > 0) {
                result = 1;
                message = ConvertedMessage(earlier.converted);
            }
            if (!finished) {
                lastError = message.empty() ? problem : message + "\n" + problem;
                return result == 1 ? 1 : -1;
            }
        }
    }
    if (!fs::exists(oldPath, ec)) {
        if (result == 1) lastError = message;
        return result;
    }

    MDataBase old;
    old.Open(exeDir);
    const int count = old.CountRecords();
    const std::string identity = FileIdentity(old.Path());
    if (identity.empty() || !old.OpenForReading()) {
        lastError = kOldFileUnreadable;
        return -1;
    }

    // Read and clean every live record first; the database is written in one
    // transaction afterwards.
    std::vector<PendingCase> cases;
    std::vector<std::string> categories;
    std::unordered_set<std::string> categoryKeys;
    for (int n = 0; n < count; ++n) {
        OldCaseRecord::Bytes bytes;
        if (!old.ReadRecord(n, bytes)) continue;
        PendingCase pc;
        TRecordData& rec = pc.rec;
        rec = OldRecordToCase(bytes);
        qorvel::SanitizeCaseName(rec.info.Place, 150);
        qorvel::SanitizeCaseName(rec.className, 10);
        pc.nameChanged = qorvel::SanitizeCaseName(rec.info.Name, 10);
        rec.info.FitLimits();

        // The old comment file counts only under a plain name inside the comment folder.
        std::string oldComment = RemarkFilePath(rec.remarkFile);
        if (!oldComment.empty() && fs::is_regular_file(oldComment, ec)) {
            pc.oldCommentPath = oldComment;
            pc.oldRemarkFile = rec.remarkFile;
        }
        std::string text;
        if (!pc.oldCommentPath.empty() && ReadRemarkText(pc.oldCommentPath, text)) {
            std::erase(text, '\'');
            rec.remarkText = text;
        } else {
            rec.remarkText = case_values::kDefaultRemark;
        }
        if (pc.nameChanged || oldComment.empty()) rec.remarkFile.clear();  // named afresh below
        if (categoryKeys.insert(CategoryKey(rec.className)).second) categories.push_back(rec.className);
        cases.push_back(std::move(pc));
    }
    old.Close();

    for (const std::string& name : DefaultCategories())
        if (categoryKeys.insert(CategoryKey(name)).second) categories.push_back(name);

    // Every live record is stored, with the category list and the record of
    // this conversion, or nothing is and the old file stays for the next start.
    const int savedPrimaryId = primaryId;
    if (OpenDb() != SQLITE_OK) {
        lastError = kConversionFailed + lastError;
        return -1;
    }

    // Fresh comment-file names, unique among the files present, the names
    // stored and the names of this conversion.
    RemarkNameAllocator names = RemarkNames();
    ReserveStoredRemarkNames(names);
    for (const PendingCase& pc : cases)
        if (!pc.rec.remarkFile.empty()) names.Reserve(pc.rec.remarkFile);
    ConversionRecord record;
    record.oldFile = identity;
    for (PendingCase& pc : cases) {
        if (!pc.rec.remarkFile.empty()) continue;
        pc.rec.remarkFile = names.Next(RemarkBaseName(pc.rec.info));
        if (pc.nameChanged && !pc.oldRemarkFile.empty())
            record.moves += pc.oldRemarkFile + "\t" + pc.rec.remarkFile + "\n";
    }

    bool stored = true;
    for (PendingCase& pc : cases) {
        if (InsertCaseInOpenDb(pc.rec) == -1) {
            stored = false;
            break;
        }
        ++record.converted;
    }
    if (stored) stored = SetCategories(categories);
    if (stored) {
        sqlite_db::Statement st;
        stored = conn_.exec(
                     "create table if not exists old_file_conversion(oldFile, converted, moves);"
                     "delete from old_file_conversion;") &&
                 st.prepare(conn_.get(), "insert into old_file_conversion values (?, ?, ?);") &&
                 st.BindText(1, record.oldFile) && st.BindInt(2, record.converted) && st.BindText(3, record.moves) &&
                 st.run();
        if (!stored) Fail(kConversionFailed);
    }
    if (!stored || !CloseDb(true)) {
        std::string why = lastError;
        if (InBatch()) CloseDb(false);
        primaryId = savedPrimaryId;
        lastError = why.rfind(kConversionFailed, 0) == 0 ? why : kConversionFailed + why;
        return -1;
    }

    std::string problem;
    const bool finished = FinishConversion(record, oldPath, &problem);
    if (record.converted > 0) {
        result = 1;
        message += (message.empty() ? "" : "\n") + ConvertedMessage(record.converted);
    }
    if (!finished) message += (message.empty() ? "" : "\n") + problem;
    if (!message.empty()) {
        lastError = message;
        if (result == 0) result = -1;  // nothing converted, but the old file is still there
    }
    return result;
}

}  // namespace qorvel
