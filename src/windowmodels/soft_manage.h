#pragma once
// The catalogue of downloadable programs: one local catalogue file per
// platform (soft/pc/soft.ini, soft/and/soft.ini), its entries, a snapshot of
// them taken when the catalogue window opens and the state of each row.
#include <string>
#include <vector>

#include "windowmodels/connection_state.h"

namespace qorvel {

// One program of a catalogue. Texts are UTF-8 and kept whole.
struct CatalogueEntry {
    std::string name;       // shown in the list; matched between catalogue versions
    int verCode = 0;        // a larger number is newer
    std::string verName;    // the version as shown
    std::string file;       // the downloaded file's base name
    std::string url0;       // main address
    std::string url1;       // mirror address, empty when none
    std::string sha256;     // expected SHA-256 of the download (lower-case hex), empty when not given
    std::string localPath;  // the catalogue folder of the mode + file
};

// The state images of the rows, by their index.
enum class CatalogueState { Newest = 0, Present = 1, Upgrade = 2, Download = 3 };

// One row of the catalogue window's list.
struct CatalogueRow {
    std::string name;
    std::string verName;
    std::string file;      // "无" when the file is missing
    std::string fileTime;  // "无" when the file is missing
    std::string state;     // 最新版, 正常, 需要升级, 需要下载
    CatalogueState image = CatalogueState::Download;
};

// The text of a state: "最新版", "正常", "需要升级", "需要下载".
const char* CatalogueStateText(CatalogueState state);

// Whether a downloaded file may be run (or opened), and the user asked:
// only when its catalogue entry gives a SHA-256 and the file on disk has it.
// Downloaded code never runs unverified. `fileSha256` is the file's SHA-256
// in lower-case hex; reason receives the Chinese message of a refusal.
bool MayRunDownloadedFile(const CatalogueEntry& entry, const std::string& fileSha256, std::string* reason);

class MSoftManage {
public:
    // `programFolder` ends in "/"; the catalogue folder is its soft/.
    explicit MSoftManage(const std::string& programFolder);

    void SetMode(int mode);  // 0 programs for this computer, 1 for Android
    int GetMode() const { return mode_; }

    std::string CatalogueIniPath() const;  // soft/pc/soft.ini or soft/and/soft.ini
    std::string CatalogueFolder() const;   // soft/pc or soft/and, without a trailing "/"
    // The remote catalogue of the mode on `server` (a base address such as
    // "https://example.org"): server + "/DownPcB/soft.txt" or "/DownAnd/soft.txt".
    std::string RemoteCatalogueUrl(const std::string& server) const;

    // Reads the local catalogue into the current list. False, with the list
    // unchanged, when the file is missing. An entry whose `file` is no plain
    // file name, or whose `sha256` is no SHA-256 text, is left out and its
    // section name kept in RefusedEntries().
    bool LoadCatalogue();
    // LoadCatalogue, then the snapshot becomes a copy of the current list.
    bool SnapshotCatalogue();

    int EntryCount() const { return int(entries_.size()); }
    // The current entry at `index` (rows and entries share their order); null outside the list.
    const CatalogueEntry* EntryAt(int index) const;
    const std::vector<CatalogueEntry>& Entries() const { return entries_; }
    const std::vector<CatalogueEntry>& Snapshot() const { return snapshot_; }
    const std::vector<std::string>& RefusedEntries() const { return refused_; }

    // verCode of the first entry of `list` named `name`; 0 when none is.
    static int SnapshotVersionOf(const std::vector<CatalogueEntry>& list, const std::string& name);
    // Overwrites the first snapshot entry named as `entry` by a copy of it.
    void UpdateSnapshotEntry(const CatalogueEntry& entry);

    // The rows of the catalogue window, one per current entry in list order.
    // A present file whose snapshot version is not 0 and lower than the
    // current one is "需要升级"; the file itself is kept until its new version
    // is saved over it.
    std::vector<CatalogueRow> ViewRows() const;

    // The connection state asked by IsOnline (none: online).
    void SetConnectionState(ConnectionState* state) { connection_ = state; }
    bool IsOnline() const { return !connection_ || connection_->IsOnline(); }

private:
    std::string folder_;  // program folder + "soft/"
    int mode_ = 0;
    std::vector<CatalogueEntry> entries_;
    std::vector<CatalogueEntry> snapshot_;
    std::vector<std::string> refused_;
    ConnectionState* connection_ = nullptr;
};

// The file's last-write time in local time as "%d-%d-%d %d:%d" (no leading
// zeros); empty when the file cannot be opened for reading.
std::string FileTimeText(const std::string& path);

// True for a plain base name: not empty, not "." or "..", without "/" or "\"
// and without control characters.
bool IsPlainFileName(const std::string& name);

// Checks the bytes of a catalogue fetched from a server before it replaces the
// local one: INI lines only (sections, key=value, comments, blanks), no NUL
// byte. False with a Chinese message otherwise.
bool CheckCatalogueText(const std::string& bytes, std::string* error);

}  // namespace qorvel
