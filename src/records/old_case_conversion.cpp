// One-time move of the cases of the old case file into the database.
#include <filesystem>

#include "platform/ini_file.h"
#include "records/case_name.h"
#include "records/case_values.h"
#include "records/categories.h"
#include "records/old_case_file.h"
#include "records/record_base.h"
#include "records/remark_rtf.h"

namespace qorvel {

namespace fs = std::filesystem;

namespace {

constexpr const char* kOldFileUnreadable = "无法读取旧版数据库文件！";
constexpr const char* kConversionFailed = "旧版数据库转换失败，旧文件保留，下次启动时将再次转换：";
constexpr const char* kBackupFailed = "旧版数据库文件无法改名为备份：";

// A converted case and what happens to its old comment file.
struct PendingCase {
    TRecordData rec;
    bool nameChanged = false;
    std::string oldCommentPath;  // existing old comment file, or empty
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

}  // namespace

int MRecordBase::ConvertOldDatabase() {
    const std::string OldPath = exeDir + "dat/" + gDbName + ".dat";
    std::error_code ec;
    if (!fs::exists(OldPath, ec)) return 0;

    MDataBase old;
    old.Open(exeDir);
    const int count = old.CountRecords();
    if (!old.OpenForReading()) {
        lastError = kOldFileUnreadable;
        return -1;
    }

    // Read and clean every live record first; the database is written in one
    // transaction afterwards.
    std::vector<PendingCase> cases;
    std::vector<std::string> categories;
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
        if (!oldComment.empty() && fs::is_regular_file(oldComment, ec)) pc.oldCommentPath = oldComment;
        std::string text;
        if (!pc.oldCommentPath.empty() && ReadRemarkText(pc.oldCommentPath, text)) {
            std::erase(text, '\'');
            rec.remarkText = text;
        } else {
            rec.remarkText = case_values::kDefaultRemark;
        }
        if (pc.nameChanged || oldComment.empty()) rec.remarkFile.clear();  // named afresh below
        if (!HasCategory(categories, rec.className)) categories.push_back(rec.className);
        cases.push_back(std::move(pc));
    }
    old.Close();

    // Fresh comment-file names, unique among the files present and the names of
    // this conversion.
    std::vector<std::string> taken;
    for (const PendingCase& pc : cases)
        if (!pc.rec.remarkFile.empty()) taken.push_back(pc.rec.remarkFile);
    for (PendingCase& pc : cases) {
        if (!pc.rec.remarkFile.empty()) continue;
        MakeRemarkFileName(pc.rec, pc.rec.remarkFile, taken);
        taken.push_back(pc.rec.remarkFile);
    }

    // Every live record is stored, or none is and the old file stays for the
    // next start.
    const int savedPrimaryId = primaryId;
    if (OpenDb() != SQLITE_OK) {
        lastError = kConversionFailed + lastError;
        return -1;
    }
    int converted = 0;
    for (PendingCase& pc : cases) {
        if (InsertCaseInOpenDb(pc.rec) == -1) break;
        ++converted;
    }
    if (converted != static_cast<int>(cases.size()) || !CloseDb(true)) {
        std::string why = lastError;
        if (InBatch()) CloseDb(false);
        primaryId = savedPrimaryId;
        lastError = kConversionFailed + why;
        return -1;
    }

    // A renamed case keeps the user's comment: its old file moves to the new name.
    for (const PendingCase& pc : cases) {
        if (!pc.nameChanged || pc.oldCommentPath.empty()) continue;
        std::string newPath = RemarkFilePath(pc.rec.remarkFile);
        fs::rename(pc.oldCommentPath, newPath, ec);  // on failure the text is written below
    }

    for (const std::string& name : DefaultCategories())
        if (!HasCategory(categories, name)) categories.push_back(name);
    SetCategories(categories);

    qorvel::IniFile ini(exeDir + "dat/bzinit.ini");
    if (ini.loaded()) ini.EraseSection("classes");

    int result = 0;
    std::string message;
    if (converted > 0) {
        WriteMissingRemarkFiles();
        message = ConvertedMessage(converted);
        result = 1;
    }
    const std::string backup = BackupPathOf(OldPath);
    fs::rename(OldPath, backup, ec);
    if (ec) {
        // Never leave the file to be converted a second time.
        fs::remove(OldPath, ec);
        if (fs::exists(OldPath)) message += (message.empty() ? "" : "\n") + std::string(kBackupFailed) + OldPath;
    }
    if (!message.empty()) {
        lastError = message;
        if (result == 0) result = -1;  // nothing converted, but the old file is still there
    }
    return result;
}

}  // namespace qorvel
