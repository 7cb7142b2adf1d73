/*
 * Keeps the list of attached outside tools in dat/external.ini, with one section per tool named by
 * its table id, and manages each tool's folder under external/. A row of OutsideToolTable is the
 * common key: the ini stores it as `index`, and the id and the folder name come from that row.
 * Every call opens the ini anew.
 */
#include "windowmodels/outside_tools.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "chartdata/outside_tool_table.h"
#include "platform/encoding.h"
#include "platform/ini_file.h"

namespace qorvel {

namespace {

namespace fs = std::filesystem;

constexpr size_t kJudgeTextLimit = 722;

// The program folder is joined without a separator, so it must end in one.
std::string ExternalIni(const std::string& programFolder) { return programFolder + "dat/external.ini"; }

bool EndsWithNoCase(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && SameName(text.substr(text.size() - end.size()), end);
}

}  // namespace

std::vector<int> AttachedToolRows(const std::string& programFolder) {
    const IniFile ini(ExternalIni(programFolder));
    std::vector<int> rows;
    // Rows follow the section order and are not deduplicated, so two sections with one index give
    // that row twice.
    for (const std::string& section : ini.ReadSections()) {
        const int row = ini.ReadInteger(section, "index", 0);
        if (IsOutsideToolRow(row)) rows.push_back(row);
    }
    return rows;
}

bool IsToolAttached(const std::string& programFolder, int row) {
    if (!IsOutsideToolRow(row)) return false;
    return IniFile(ExternalIni(programFolder)).ValueExists(OutsideToolTable[static_cast<size_t>(row)].id, "active");
}

bool RecordAttachedTool(const std::string& programFolder, int row, std::string* error) {
    IniFile ini(ExternalIni(programFolder));
    const std::string_view id = OutsideToolTable[static_cast<size_t>(row)].id;
    ini.BeginUpdate();
    const bool written = ini.WriteBool(id, "active", true) && ini.WriteInteger(id, "index", row);
    // EndUpdate runs even after a failed write, so the batch is always closed; a failed `active`
    // write skips the `index` write.
    const bool saved = ini.EndUpdate();
    if (written && saved) return true;
    if (error) *error = ini.lastError();
    return false;
}

int FindOutsideToolRow(std::string_view baseName) {
    for (size_t i = 0; i < OutsideToolTable.size(); ++i)
        if (SameName(OutsideToolTable[i].name, baseName)) return static_cast<int>(i);
    return -1;
}

std::string ToolBaseName(const std::string& path) {
    // Decoding first makes the cut fall on whole characters: "abc.qvl" gives "abc", and a name of
    // four characters or fewer gives an empty text.
    std::u32string name = Utf8ToU32(fs::path(path).filename().string());
    name.resize(name.size() > 4 ? name.size() - 4 : 0);
    return U32ToUtf8(name);
}

std::string ToolFolderOf(const std::string& programFolder, int row) {
    return programFolder + "external/" + std::string(OutsideToolTable[static_cast<size_t>(row)].name);
}

void ClearToolFolder(const std::string& folder, std::string_view toolName) {
    std::error_code ec;
    std::vector<fs::path> doomed;
    // Paths are gathered before any removal, so the folder is not changed while it is listed; a
    // listing error ends the loop.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (SameName(name, toolName) || EndsWithNoCase(name, ".ndt")) continue;
        doomed.push_back(it->path());
    }
    for (const fs::path& path : doomed) fs::remove(path, ec);
}

bool CopyToolProgram(const std::string& source, const std::string& folder, std::string_view name, std::string* error) {
    const fs::path target = fs::path(folder) / std::string(name);
    // The temporary file sits beside the target, so the rename replaces the target in a single
    // step within one folder.
    const fs::path temporary = fs::path(folder) / ("." + std::string(name) + ".new");
    std::error_code ec;
    fs::copy_file(source, temporary, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::permissions(temporary, fs::perms(0755), fs::perm_options::replace, ec);
    if (!ec) fs::rename(temporary, target, ec);
    if (!ec) return true;
    std::error_code ignored;
    fs::remove(temporary, ignored);
    if (error) *error = ec.message();
    return false;
}

void CleanJudgeText(std::string& text) {
    // UTF-8 never puts an ASCII byte inside a character, so a byte match is
    // always a whole character.
    for (char unwanted : {'\r', '\n', ' ', '\\', '"'}) std::erase(text, unwanted);
}

std::string JudgeTextOf(std::string_view remark) {
    std::string text(remark);
    CleanJudgeText(text);
    const std::u32string wide = Utf8ToU32(text);
    // A longer text, say 800 characters, is cut to its first 722 code points.
    if (wide.size() <= kJudgeTextLimit) return text;
    return U32ToUtf8(std::u32string_view(wide).substr(0, kJudgeTextLimit));
}

}  // namespace qorvel
