#pragma once
#include <string>
#include <string_view>

namespace qorvel {

// Failures of the case database as the user reads them: a Chinese reason for
// the common SQLite result codes, with SQLite's own text after it as detail.

// The Chinese reason of a SQLite result code (primary or extended); empty for a
// code that has no reason of its own (a refused statement, a constraint).
std::string_view DatabaseFailureReason(int code);

// The reason followed by SQLite's text in full-width brackets, e.g.
// "磁盘空间已满，无法写入案例数据库。（database or disk is full）"; SQLite's text alone
// for a code without a reason.
std::string DatabaseFailureText(int code, std::string_view sqliteText);

// A message of the program followed by the reason of the failure, when the code
// has one: "无法保存案例！磁盘空间已满，……（…）"; the message alone otherwise.
std::string WithDatabaseReason(std::string_view message, int code, std::string_view sqliteText);

// The file itself is damaged (not a database, or a malformed page).
bool IsDatabaseDamage(int code);

}  // namespace qorvel
