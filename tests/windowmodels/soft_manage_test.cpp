// The catalogue of downloadable programs: its paths per mode, reading the
// local catalogue, the row states against the snapshot and the checks of what
// a server sends.
#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "common/temp_dir.h"
#include "platform/ini_file.h"
#include "windowmodels/soft_manage.h"

namespace qorvel {
namespace {

// These are the keys of one catalogue section. url1 is always written, even when empty, but an
// empty sha256 leaves the key out of the file.
struct EntryText {
    const char* section;
    const char* name;
    int verCode;
    const char* file;
    const char* url1 = "";
    const char* sha256 = "";
};

class SoftManageTest : public ::testing::Test {
protected:
    // Writes the catalogue of `mode` with the given entries.
    void WriteCatalogue(int mode, std::initializer_list<EntryText> entries) {
        // A separate manager is used only to get the paths for this mode.
        MSoftManage m(home.path());
        m.SetMode(mode);
        std::filesystem::create_directories(m.CatalogueFolder());
        // The old file is removed first, so sections from an earlier call cannot survive into this
        // catalogue.
        std::filesystem::remove(m.CatalogueIniPath());
        IniFile ini(m.CatalogueIniPath(), false);
        for (const EntryText& e : entries) {
            ini.WriteString(e.section, "name", e.name);
            ini.WriteInteger(e.section, "verCode", e.verCode);
            ini.WriteString(e.section, "verName", "v" + std::to_string(e.verCode));
            ini.WriteString(e.section, "file", e.file);
            ini.WriteString(e.section, "url0", std::string("https://a.test/") + e.section);
            ini.WriteString(e.section, "url1", e.url1);
            if (*e.sha256) ini.WriteString(e.section, "sha256", e.sha256);
        }
        // Only UpdateFile puts the written keys on disk. If it fails, lastError explains why.
        ASSERT_TRUE(ini.UpdateFile()) << ini.lastError();
    }
    void Touch(const std::string& path, const std::string& body = "x") { std::ofstream(path) << body; }

    TempDir home;
};

TEST_F(SoftManageTest, EachModeHasItsOwnFolderCatalogueAndRemotePath) {
    MSoftManage m(home.path());
    EXPECT_EQ(m.GetMode(), 0);
    // Mode 0 uses the pc folder and the DownPcB remote path, and mode 1 uses the and folder and
    // DownAnd. The remote URL gets exactly one slash whether or not the base ends in one.
    EXPECT_EQ(m.CatalogueFolder(), home.path() + "soft/pc");
    EXPECT_EQ(m.CatalogueIniPath(), home.path() + "soft/pc/soft.ini");
    EXPECT_EQ(m.RemoteCatalogueUrl("https://s.test/"), "https://s.test/DownPcB/soft.txt");
    m.SetMode(1);
    EXPECT_EQ(m.CatalogueFolder(), home.path() + "soft/and");
    EXPECT_EQ(m.CatalogueIniPath(), home.path() + "soft/and/soft.ini");
    EXPECT_EQ(m.RemoteCatalogueUrl("https://s.test"), "https://s.test/DownAnd/soft.txt");

    // The same file name in both catalogues is two files.
    WriteCatalogue(0, {{"a", "排盘助手", 3, "tool.bin"}});
    WriteCatalogue(1, {{"a", "排盘助手", 3, "tool.bin"}});
    MSoftManage pc(home.path()), phone(home.path());
    phone.SetMode(1);
    ASSERT_TRUE(pc.LoadCatalogue());
    ASSERT_TRUE(phone.LoadCatalogue());
    // localPath is the mode's folder plus the file name, so touching the pc copy makes only the pc
    // row Present.
    EXPECT_EQ(pc.EntryAt(0)->localPath, home.path() + "soft/pc/tool.bin");
    EXPECT_EQ(phone.EntryAt(0)->localPath, home.path() + "soft/and/tool.bin");
    Touch(pc.EntryAt(0)->localPath);
    EXPECT_EQ(pc.ViewRows()[0].image, CatalogueState::Present);
    EXPECT_EQ(phone.ViewRows()[0].image, CatalogueState::Download);
}

TEST_F(SoftManageTest, LoadingReadsEveryKeyAndRefusesFileNamesThatLeaveTheFolder) {
    MSoftManage m(home.path());
    // LoadCatalogue fails when no catalogue file exists yet.
    EXPECT_FALSE(m.LoadCatalogue());  // no catalogue yet
    const std::string sum(64, 'A');
    // The name is longer than 23 bytes and must be kept whole. The 64 uppercase letters of the
    // checksum are stored lowercase. The rest are refused: "..", a parent step, an absolute path,
    // a backslash, an empty name, and a four-character checksum.
    WriteCatalogue(0, {{"one", "很长的软件名称超过二十三个字节也完整保留", 12, "first-long-file-name-kept.bin",
                        "https://b.test/one", sum.c_str()},
                       {"up", "上级", 1, "../x"},
                       {"abs", "绝对", 1, "/etc/x"},
                       {"dot", "点", 1, ".."},
                       {"back", "反斜", 1, "a\\b"},
                       {"empty", "空", 1, ""},
                       {"badsum", "校验", 1, "y.bin", "", "1234"},
                       {"two", "第二", 5, "two.apk"}});
    ASSERT_TRUE(m.LoadCatalogue());
    ASSERT_EQ(m.EntryCount(), 2);
    const CatalogueEntry& e = *m.EntryAt(0);
    EXPECT_EQ(e.name, "很长的软件名称超过二十三个字节也完整保留");
    EXPECT_EQ(e.verCode, 12);
    EXPECT_EQ(e.verName, "v12");
    EXPECT_EQ(e.file, "first-long-file-name-kept.bin");
    EXPECT_EQ(e.url0, "https://a.test/one");
    EXPECT_EQ(e.url1, "https://b.test/one");
    EXPECT_EQ(e.sha256, std::string(64, 'a'));
    EXPECT_EQ(m.EntryAt(1)->url1, "");
    EXPECT_EQ(m.EntryAt(1)->sha256, "");
    EXPECT_EQ(m.EntryAt(2), nullptr);
    EXPECT_EQ(m.EntryAt(-1), nullptr);
    // Only the two accepted sections remain, in file order. The refused ones are listed by section
    // name, also in file order. Indexes past the end or below 0 give nullptr.
    EXPECT_EQ(m.RefusedEntries(), (std::vector<std::string>{"up", "abs", "dot", "back", "empty", "badsum"}));

    // A missing catalogue leaves the list as it was.
    std::filesystem::remove(m.CatalogueIniPath());
    // A failed load keeps the entries of the last good one.
    EXPECT_FALSE(m.LoadCatalogue());
    EXPECT_EQ(m.EntryCount(), 2);
}

TEST_F(SoftManageTest, RowStatesCompareTheCurrentVersionWithTheSnapshotAndKeepOldFiles) {
    // The snapshot taken below holds these version-2 entries, before any file exists.
    WriteCatalogue(
        0,
        {{"a", "升级", 2, "a.bin"}, {"b", "同版", 2, "b.bin"}, {"c", "零版", 0, "c.bin"}, {"d", "缺失", 2, "d.bin"}});
    MSoftManage m(home.path());
    ASSERT_TRUE(m.SnapshotCatalogue());
    for (const char* f : {"a.bin", "b.bin", "c.bin"}) Touch(m.CatalogueFolder() + "/" + f);
    // The server raises a and c, lowers b and brings e, a program new to the snapshot.
    WriteCatalogue(0, {{"a", "升级", 3, "a.bin"},
                       {"b", "同版", 1, "b.bin"},
                       {"c", "零版", 9, "c.bin"},
                       {"d", "缺失", 7, "d.bin"},
                       {"e", "新的", 4, "e.bin"}});
    Touch(m.CatalogueFolder() + "/e.bin");
    ASSERT_TRUE(m.LoadCatalogue());
    struct Expect {
        const char* state;
        CatalogueState image;
    };
    // Outcomes against the snapshot: a, raised from 2 to 3 with its file present, needs an
    // upgrade. b, lowered, is normal. c, snapshot version 0, stays normal even at 9. d has no file
    // and needs a download. e, absent from the snapshot, is normal.
    const Expect expected[] = {{"需要升级", CatalogueState::Upgrade},
                               {"正常", CatalogueState::Present},
                               {"正常", CatalogueState::Present},
                               {"需要下载", CatalogueState::Download},
                               {"正常", CatalogueState::Present}};
    const std::vector<CatalogueRow> rows = m.ViewRows();
    ASSERT_EQ(rows.size(), 5u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].state, expected[i].state) << rows[i].name;
        EXPECT_EQ(rows[i].image, expected[i].image) << rows[i].name;
    }
    EXPECT_EQ(rows[0].file, "a.bin");
    // A row without a local file shows 无 for both its file name and its time.
    EXPECT_EQ(rows[3].file, "无");
    EXPECT_EQ(rows[3].fileTime, "无");
    // Viewing deletes nothing: the file that needs an upgrade is still there.
    EXPECT_TRUE(std::filesystem::exists(m.CatalogueFolder() + "/a.bin"));
    EXPECT_EQ(m.ViewRows()[0].state, "需要升级");

    // A finished download brings the snapshot up to the current entry.
    EXPECT_EQ(MSoftManage::SnapshotVersionOf(m.Snapshot(), "升级"), 2);
    EXPECT_EQ(MSoftManage::SnapshotVersionOf(m.Snapshot(), "新的"), 0);
    m.UpdateSnapshotEntry(*m.EntryAt(0));
    // UpdateSnapshotEntry only raises an existing snapshot entry to the current verCode. It never
    // adds one, so the count stays at 4.
    m.UpdateSnapshotEntry(*m.EntryAt(4));  // not in the snapshot: no change
    EXPECT_EQ(MSoftManage::SnapshotVersionOf(m.Snapshot(), "升级"), 3);
    EXPECT_EQ(m.Snapshot().size(), 4u);
    EXPECT_EQ(m.ViewRows()[0].state, "正常");
}

TEST_F(SoftManageTest, FileTimeTextIsLocalTimeWithoutLeadingZeros) {
    const std::string path = home.path() + "f.bin";
    Touch(path);
    // tm_year counts from 1900 and tm_mon from 0, so this is 5 March 2024, 7:04 local time.
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 7;
    t.tm_min = 4;
    // -1 lets mktime work out daylight saving itself, so the local time reads back unchanged.
    t.tm_isdst = -1;
    const std::time_t when = std::mktime(&t);
    utimbuf times{when, when};
    // utime sets both the access and the modification time to the chosen moment.
    ASSERT_EQ(::utime(path.c_str(), &times), 0);
    EXPECT_EQ(FileTimeText(path), "2024-3-5 7:4");
    EXPECT_EQ(FileTimeText(home.path() + "missing.bin"), "");
    // Root can still read a file with mode 0, so the unreadable case is checked only for other
    // users.
    if (::geteuid() != 0) {
        ::chmod(path.c_str(), 0);
        EXPECT_EQ(FileTimeText(path), "");
    }
}

TEST(SoftCatalogueText, ServerCataloguesMustBeIniText) {
    struct Case {
        std::string bytes;
        bool ok;
    };
    // An empty text is accepted, and so are a UTF-8 byte order mark, mixed line ends, ';' and '#'
    // comments, blank lines and spaces around '='. Rejected are markup, a line that is neither a
    // section nor a key, a NUL byte and an empty key.
    const Case cases[] = {
        {"", true},
        {"\xEF\xBB\xBF[a]\r\nname=x\r\n; note\r\n\r\n# other\n  verCode = 3\n", true},
        {"<html><body>Not found</body></html>", false},
        {"[a]\nname=x\njust words\n", false},
        {std::string("[a]\nname=x\0y\n", 13), false},
        {"=value\n", false},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(CheckCatalogueText(c.bytes, &error), c.ok) << c.bytes;
        // The error text is filled exactly when the check fails, and a null error pointer is
        // accepted.
        EXPECT_EQ(error.empty(), c.ok) << c.bytes;
    }
    EXPECT_FALSE(CheckCatalogueText("junk", nullptr));
}

TEST(SoftCatalogueText, PlainFileNames) {
    // Dots inside or around a name and spaces are allowed. Only the exact names "." and "..",
    // either slash, control characters like the tab, and the empty name are refused.
    for (const char* good : {"a.bin", "排盘.apk", "..x", "x..", "a b"}) EXPECT_TRUE(IsPlainFileName(good)) << good;
    for (const char* bad : {"", ".", "..", "../x", "/etc/x", "a/b", "a\\b", "a\tb"})
        EXPECT_FALSE(IsPlainFileName(bad)) << bad;
}

}  // namespace
}  // namespace qorvel

namespace qorvel {

// Downloaded code runs only verified: an entry without a checksum never, one
// with a checksum only when the file has it (letters of either case).
TEST(SoftRunCheckTest, OnlyAFileMatchingItsEntrysChecksumMayRun) {
    const std::string sum = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";
    std::string upper = sum;
    // Each char goes through unsigned char before std::toupper, since a negative value other than
    // EOF is undefined there.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    struct Case {
        std::string entrySum, fileSum;
        bool runs;
        const char* reasonStart;
    };
    // With no checksum in the entry the file never runs, whatever its sum. With one, letter case
    // does not matter, and any other sum, empty included, is refused with the mismatch reason.
    const Case cases[] = {
        {"", sum, false, "软件目录没有给出这个文件的校验码"},
        {"", "", false, "软件目录没有给出这个文件的校验码"},
        {sum, sum, true, ""},
        {sum, upper, true, ""},
        {sum, "", false, "下载的文件与软件目录给出的校验码不符"},
        {sum, std::string(64, '0'), false, "下载的文件与软件目录给出的校验码不符"},
    };
    for (const Case& c : cases) {
        CatalogueEntry entry;
        entry.sha256 = c.entrySum;
        std::string reason;
        EXPECT_EQ(MayRunDownloadedFile(entry, c.fileSum, &reason), c.runs) << c.entrySum << " " << c.fileSum;
        // The reason is compared by its start only, through rfind at position 0.
        EXPECT_EQ(reason.rfind(c.reasonStart, 0), 0u) << reason;
    }
}

}  // namespace qorvel
