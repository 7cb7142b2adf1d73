/*
 * Turns SQLite result codes into user-facing Chinese reasons through a small table and builds
 * messages from them.
 */
#include "records/database_errors.h"

#include <sqlite3.h>

#include <array>

namespace qorvel {

namespace {

struct Reason {
    int code;  // primary result code
    const char* text;
};

constexpr std::array<Reason, 8> kReasons{{
    {SQLITE_BUSY, "案例数据库正被其他程序占用。"},
    {SQLITE_LOCKED, "案例数据库正被其他程序占用。"},
    {SQLITE_NOTADB, "案例数据库文件已损坏，或者不是数据库文件。"},
    {SQLITE_CORRUPT, "案例数据库文件已损坏。"},
    {SQLITE_FULL, "磁盘空间已满，无法写入案例数据库。"},
    {SQLITE_READONLY, "案例数据库文件是只读的，无法写入。"},
    {SQLITE_IOERR, "读写案例数据库文件时出错。"},
    {SQLITE_PERM, "没有访问案例数据库文件的权限。"},
}};

// A failure of no common kind: SQLite's own text follows as the detail.
constexpr const char* kOtherFailure = "案例数据库操作失败。";

}  // namespace

std::string_view DatabaseFailureReason(int code) {
    for (const Reason& r : kReasons)
        if (r.code == (code & 0xFF)) return r.text;
    return {};
}

std::string DatabaseFailureText(int code, std::string_view sqliteText) {
    std::string_view reason = DatabaseFailureReason(code);
    // A code without its own reason still gets the generic failure text before SQLite's detail.
    if (reason.empty()) reason = kOtherFailure;
    std::string text(reason);
    if (!sqliteText.empty()) text.append("（").append(sqliteText).append("）");
    return text;
}

std::string WithDatabaseReason(std::string_view message, int code, std::string_view sqliteText) {
    std::string text(message);
    // Unlike DatabaseFailureText, a code without its own reason adds nothing here, and the message
    // stays alone.
    if (!DatabaseFailureReason(code).empty()) text += DatabaseFailureText(code, sqliteText);
    return text;
}

bool IsDatabaseDamage(int code) { return (code & 0xFF) == SQLITE_CORRUPT || (code & 0xFF) == SQLITE_NOTADB; }

}  // namespace qorvel
