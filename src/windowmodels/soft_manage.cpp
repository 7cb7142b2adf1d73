/*
 * Keeps the downloadable-program catalogue of one mode, pc or and, under the program folder's
 * soft/. LoadCatalogue reads each INI section into entries_. It sets aside any section whose file
 * is not a plain name or whose hash is malformed. SnapshotCatalogue copies that list so that later
 * loads can be compared with it. ViewRows marks each row by whether its file is on disk and
 * whether the snapshot holds an older verCode. CheckCatalogueText screens a fetched catalogue's
 * bytes, and MayRunDownloadedFile lets a download run only when its SHA-256 matches the entry.
 */
#include "windowmodels/soft_manage.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "platform/ini_file.h"

namespace qorvel {

namespace {

// Both tables are indexed by mode_, which SetMode keeps at 0 or 1.
constexpr const char* kModeFolders[] = {"pc", "and"};
constexpr const char* kRemotePaths[] = {"/DownPcB/soft.txt", "/DownAnd/soft.txt"};

// Requires exactly 64 hex digits; case is not checked because LoadCatalogue lowers the text first.
bool IsSha256Text(const std::string& text) {
    if (text.size() != 64) return false;
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string Lower(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

const char* CatalogueStateText(CatalogueState state) {
    switch (state) {
        case CatalogueState::Newest: return "最新版";
        case CatalogueState::Present: return "正常";
        case CatalogueState::Upgrade: return "需要升级";
        case CatalogueState::Download: return "需要下载";
    }
    return "";
}

MSoftManage::MSoftManage(const std::string& programFolder) : folder_(programFolder) {
    // A missing trailing slash is added so "soft/" joins as a subfolder; an empty folder gives the
    // relative "soft/".
    if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
    folder_ += "soft/";
}

void MSoftManage::SetMode(int mode) { mode_ = mode == 1 ? 1 : 0; }

std::string MSoftManage::CatalogueIniPath() const { return CatalogueFolder() + "/soft.ini"; }

std::string MSoftManage::CatalogueFolder() const { return folder_ + kModeFolders[mode_]; }

std::string MSoftManage::RemoteCatalogueUrl(const std::string& server) const {
    std::string base = server;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + kRemotePaths[mode_];
}

bool MSoftManage::LoadCatalogue() {
    const std::string path = CatalogueIniPath();
    // Checked before clearing, so a missing file leaves entries_ and refused_ as they were.
    if (!FileExists(path)) return false;
    IniFile ini(path, false);
    entries_.clear();
    refused_.clear();
    for (const std::string& section : ini.ReadSections()) {
        CatalogueEntry e;
        e.name = ini.ReadString(section, "name");
        e.verCode = ini.ReadInteger(section, "verCode", 0);
        e.verName = ini.ReadString(section, "verName");
        e.file = ini.ReadString(section, "file");
        e.url0 = ini.ReadString(section, "url0");
        e.url1 = ini.ReadString(section, "url1");
        // Lowered so the comparison in MayRunDownloadedFile also matches catalogues that give
        // upper-case hex.
        e.sha256 = Lower(ini.ReadString(section, "sha256"));
        // A name with a path separator or ".." could place localPath outside the catalogue folder;
        // an empty sha256 passes here and is refused only when running the file.
        if (!IsPlainFileName(e.file) || (!e.sha256.empty() && !IsSha256Text(e.sha256))) {
            refused_.push_back(section);
            continue;
        }
        e.localPath = CatalogueFolder() + "/" + e.file;
        entries_.push_back(std::move(e));
    }
    return true;
}

bool MSoftManage::SnapshotCatalogue() {
    if (!LoadCatalogue()) return false;
    snapshot_ = entries_;
    return true;
}

const CatalogueEntry* MSoftManage::EntryAt(int index) const {
    if (index < 0 || index >= int(entries_.size())) return nullptr;
    return &entries_[index];
}

int MSoftManage::SnapshotVersionOf(const std::vector<CatalogueEntry>& list, const std::string& name) {
    for (const CatalogueEntry& e : list)
        if (e.name == name) return e.verCode;
    return 0;
}

void MSoftManage::UpdateSnapshotEntry(const CatalogueEntry& entry) {
    for (CatalogueEntry& e : snapshot_)
        if (e.name == entry.name) {
            e = entry;
            return;
        }
}

std::vector<CatalogueRow> MSoftManage::ViewRows() const {
    std::vector<CatalogueRow> rows;
    rows.reserve(entries_.size());
    for (const CatalogueEntry& e : entries_) {
        CatalogueRow row;
        row.name = e.name;
        row.verName = e.verName;
        if (FileExists(e.localPath)) {
            row.file = e.file;
            row.fileTime = FileTimeText(e.localPath);
            const int v = SnapshotVersionOf(snapshot_, e.name);
            // Snapshot version 0 means no entry of that name, which never shows an upgrade;
            // snapshot 3 and current 5 give Upgrade, while 5 and 5 give Present.
            row.image = v != 0 && v < e.verCode ? CatalogueState::Upgrade : CatalogueState::Present;
        } else {
            row.file = "无";
            row.fileTime = "无";
            row.image = CatalogueState::Download;
        }
        row.state = CatalogueStateText(row.image);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string FileTimeText(const std::string& path) {
    std::ifstream probe(path, std::ios::binary);
    // An unreadable file yields an empty text even when stat would succeed.
    if (!probe) return {};
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    std::tm t{};
    const std::time_t when = st.st_mtime;
    if (!::localtime_r(&when, &t)) return {};
    char text[64];
    // There is no zero padding: a minute of 5 prints as 5, not 05.
    std::snprintf(text, sizeof text, "%d-%d-%d %d:%d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min);
    return text;
}

bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

bool CheckCatalogueText(const std::string& bytes, std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
        return false;
    };
    if (bytes.find('\0') != std::string::npos) return fail("软件目录格式错误：含有二进制数据。");
    std::size_t start = 0;
    int lineNo = 0;
    // The <= also reads the piece after a final LF; it is empty and skipped, and an empty input
    // passes.
    while (start <= bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        ++lineNo;
        start = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
        std::size_t lead = 0;
        while (lead < line.size() && (line[lead] == ' ' || line[lead] == '\t')) ++lead;
        line.erase(0, lead);
        // A UTF-8 byte-order mark is removed from the first line only.
        if (lineNo == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[' && line.back() == ']') continue;
        const std::size_t eq = line.find('=');
        // eq > 0 requires a key before '=', so a line beginning with '=' is refused.
        if (eq != std::string::npos && eq > 0) continue;
        // The first unrecognised line stops the check, and its 1-based number goes into the
        // message.
        return fail("软件目录格式错误：第" + std::to_string(lineNo) + "行无法识别。");
    }
    return true;
}

bool MayRunDownloadedFile(const CatalogueEntry& entry, const std::string& fileSha256, std::string* reason) {
    auto refuse = [&](const char* message) {
        if (reason) *reason = message;
        return false;
    };
    if (entry.sha256.empty())
        return refuse(
            "软件目录没有给出这个文件的校验码（sha256），无法确认下载的文件完整可信，为安全起见不能打开。"
            "可以在文件夹中自行查看。");
    // The given hash is lowered, so upper-case hex from the caller still matches.
    if (Lower(fileSha256) != entry.sha256)
        return refuse("下载的文件与软件目录给出的校验码不符，可能已损坏或被改动，不能打开，请重新下载更新！");
    return true;
}

}  // namespace qorvel
