/*
 * Exercises IniFile against real files in a temporary folder. Reads fall back to the caller's
 * default for anything missing or malformed. A write reaches the file right away unless
 * BeginUpdate defers it to EndUpdate, and writes store GBK while leaving untouched lines byte for
 * byte. Names and text that could not be stored or read back as given are refused, with the reason
 * in lastError. The ProgramFolder tests set QORVEL_HOME and QORVEL_TEMPLATE and call
 * ResetProgramFolder, so the next ProgramFolder call looks at the environment again.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "common/temp_dir.h"
#include "platform/encoding.h"
#include "platform/ini_file.h"
#include "platform/program_folder.h"

namespace qorvel {

// Binary mode keeps line ends and odd bytes exactly as given. The temporary stream is flushed and
// closed at the end of the statement, so the file is complete before the next line reads it.
static void WriteRaw(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(IniFile, MissingFileGivesDefaults) {
    TempDir dir;
    IniFile ini(dir.path() + "none.ini");
    // loaded() is false for a missing file, and every typed read returns the default it was given.
    EXPECT_FALSE(ini.loaded());
    EXPECT_EQ(ini.ReadInteger("set", "zishi", 3), 3);
    EXPECT_EQ(ini.ReadString("set", "name", "x"), "x");
    EXPECT_TRUE(ini.ReadBool("set", "b", true));
}

// What is written is what a later read of the file gives back: blanks at the
// ends are dropped, and a name that would read back as another is refused.
TEST(IniFile, WritesReadBackAsWritten) {
    TempDir dir;
    const std::string path = dir.path() + "w.ini";
    {
        IniFile ini(path);
        EXPECT_TRUE(ini.WriteString("s", "k", "  x  "));
        // The value is stored trimmed, so the read gives "x", not "  x  ".
        EXPECT_EQ(ini.ReadString("s", "k", ""), "x");
        for (const auto& [section, key] : std::vector<std::pair<std::string, std::string>>{
                 {"a]b", "k"}, {"s", "k=v"}, {"s", ";k"}, {"s", "[k"}, {"s", "  "}}) {
            // Each name would parse as something else when the file is read back: ']' would end
            // the section header early, '=' would split the key, and a leading ';' or '[' would
            // make a comment or a header. A blank key trims to nothing.
            EXPECT_FALSE(ini.WriteString(section, key, "v")) << section << " " << key;
            EXPECT_FALSE(ini.lastError().empty());
        }
        EXPECT_FALSE(ini.SectionExists("a]b"));
    }
    // A fresh object sees only section "s", which shows that no refused write left anything in the
    // file.
    IniFile again(path);
    EXPECT_EQ(again.ReadString("s", "k", ""), "x");
    EXPECT_EQ(again.ReadSections(), (std::vector<std::string>{"s"}));
}

TEST(IniFile, NamesCompareWithoutLatinCase) {
    TempDir dir;
    IniFile ini(dir.path() + "a.ini");
    ASSERT_TRUE(ini.WriteInteger("Set", "flat", 7));
    IniFile again(dir.path() + "a.ini");
    EXPECT_EQ(again.ReadInteger("SET", "fLat", 0), 7);
    ASSERT_TRUE(again.WriteInteger("set", "FLAT", 8));
    // The write with other Latin case replaces the existing entry instead of adding a second one,
    // so the section still holds one line.
    EXPECT_EQ(again.ReadSection("set").size(), 1u);
    EXPECT_EQ(IniFile(dir.path() + "a.ini").ReadInteger("set", "flat", 0), 8);
}

TEST(IniFile, GbkOnDiskAndOrderKept) {
    TempDir dir;
    std::string p = dir.path() + "b.ini";
    WriteRaw(p,
             Utf8ToGbk("; 注释\r\n[地址]\r\n北京=116.4,39.9\r\n上海=121.4,31.2\r\nraw line\r\n[set]\r\nzishi=2\r\n"));
    IniFile ini(p);
    EXPECT_EQ(ini.ReadString("地址", "北京"), "116.4,39.9");
    ASSERT_TRUE(ini.WriteString("地址", "广州", "113.3,23.1"));
    ASSERT_TRUE(ini.WriteString("new", "k", "中文"));
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(p, bytes));
    // The new key goes after the last line of its section, after the raw line and before [set].
    // The new section goes at the end of the file, and the comment line and CRLF line ends are
    // kept.
    EXPECT_EQ(GbkToUtf8(bytes),
              "; 注释\r\n[地址]\r\n北京=116.4,39.9\r\n上海=121.4,31.2\r\nraw line\r\n广州=113.3,23.1\r\n"
              "[set]\r\nzishi=2\r\n[new]\r\nk=中文\r\n");
    auto lines = ini.ReadSectionLines("地址");
    // ReadSectionLines returns every line of the section, including the one without '=', in file
    // order.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2], "raw line");
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"地址", "set", "new"}));
}

TEST(IniFile, MalformedContentReadsAsDefaults) {
    TempDir dir;
    std::string p = dir.path() + "c.ini";
    WriteRaw(
        p,
        "garbage without section\n[set\nx=\n[set]\nnum=12abc\nhex=0x1F\nneg=-5\n=novalue\nbig=99999999999\n\xFF\xFE\n");
    IniFile ini(p);
    // A value must be a number as a whole, so "12abc" gives the default. Hex such as 0x1F (31) and
    // a minus sign are accepted, and 99999999999 does not fit an int, so it also falls back.
    EXPECT_EQ(ini.ReadInteger("set", "num", 4), 4);
    EXPECT_EQ(ini.ReadInteger("set", "hex", 0), 31);
    EXPECT_EQ(ini.ReadInteger("set", "neg", 0), -5);
    EXPECT_EQ(ini.ReadInteger("set", "big", 1), 1);
    EXPECT_EQ(ini.ReadInteger("set", "missing", 9), 9);
    // ReadFloat also rejects a value with trailing letters.
    EXPECT_EQ(ini.ReadFloat("set", "num", 1.5), 1.5);
}

TEST(IniFile, WriteIntoReadOnlyFolderIsReported) {
    TempDir dir;
    std::string p = dir.path() + "ro.ini";
    WriteRaw(p, "[set]\na=1\n");
    ::chmod(dir.path().c_str(), 0555);
    IniFile ini(p);
    ASSERT_TRUE(ini.loaded());
    // root ignores folder permissions: write as an unprivileged user instead.
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        // As root the folder mode would not stop the write, so the write runs as user 65534 and
        // the effective user is switched back right after it.
        ASSERT_EQ(::seteuid(65534), 0);
    }
    const bool written = ini.WriteInteger("set", "a", 2);
    if (asRoot) {
        ASSERT_EQ(::seteuid(0), 0);
    }
    EXPECT_FALSE(written);
    EXPECT_FALSE(ini.lastError().empty());
    ::chmod(dir.path().c_str(), 0700);
    // The failed write left the file as it was: it still reads 1. The folder was opened again
    // first so the file can be read and the temporary folder removed.
    EXPECT_EQ(IniFile(p).ReadInteger("set", "a", 0), 1);
    // No temporary file named after the process id is left behind by the failed write.
    EXPECT_FALSE(std::filesystem::exists(p + ".tmp" + std::to_string(::getpid())));

    // A folder that does not exist fails the same way.
    IniFile missing("/nonexistent-folder-qorvel/x.ini");
    EXPECT_FALSE(missing.WriteInteger("set", "a", 1));
    EXPECT_FALSE(missing.lastError().empty());
}

TEST(ProgramFolder, EnvironmentOverridesAndTemplateSeedsWithoutOverwriting) {
    TempDir home, tmpl;
    std::filesystem::create_directories(tmpl.path() + "dat");
    WriteRaw(tmpl.path() + "dat/pan.ini", "[set]\nzishi=1\n");
    WriteRaw(tmpl.path() + "dat/keep.ini", "template");
    std::filesystem::create_directories(home.path() + "dat");
    WriteRaw(home.path() + "dat/keep.ini", "mine");
    // Files the template has and the home lacks are copied, and an existing keep.ini keeps its own
    // bytes.
    ASSERT_TRUE(SeedFromTemplate(tmpl.path(), home.path()));
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(home.path() + "dat/keep.ini", bytes));
    EXPECT_EQ(bytes, "mine");
    EXPECT_TRUE(std::filesystem::exists(home.path() + "dat/pan.ini"));

    ::setenv("QORVEL_HOME", home.path().c_str(), 1);
    ResetProgramFolder();
    // With QORVEL_HOME set, ProgramFolder returns that folder.
    EXPECT_EQ(ProgramFolder(), home.path());
    ::unsetenv("QORVEL_HOME");
    ResetProgramFolder();
}

// QORVEL_HOME naming a folder without dat/ (missing, empty, or holding other
// files) gets the template without losing a file; one with dat/ is taken as it is.
TEST(ProgramFolder, HomeWithoutDatIsSeededOneWithDatIsNot) {
    TempDir tmpl, root;
    std::filesystem::create_directories(tmpl.path() + "dat");
    std::filesystem::create_directories(tmpl.path() + "script");
    WriteRaw(tmpl.path() + "dat/address.ini", "[湖北省]\n");
    WriteRaw(tmpl.path() + "script/list.txt", "template");
    ::setenv("QORVEL_TEMPLATE", tmpl.path().c_str(), 1);
    const auto bytesOf = [](const std::string& path) {
        std::string bytes;
        return ReadFileBytes(path, bytes) ? bytes : std::string("(missing)");
    };
    struct Case {
        const char* what;
        std::string home;
        std::function<void(const std::string&)> before;
        const char* address;  // dat/address.ini afterwards
        const char* list;     // script/list.txt afterwards
    };
    const Case cases[] = {
        {"a folder that does not exist", root.path() + "new/qorvel", [](const std::string&) {}, "[湖北省]\n",
         "template"},
        {"an empty folder", root.path() + "empty/",
         [](const std::string& h) { std::filesystem::create_directories(h); }, "[湖北省]\n", "template"},
        {"a folder with a file of the template but no dat/", root.path() + "partly/",
         [](const std::string& h) {
             std::filesystem::create_directories(h + "script");
             WriteRaw(h + "script/list.txt", "mine");
         },
         "[湖北省]\n", "mine"},
        {"a folder with dat/", root.path() + "used/",
         [](const std::string& h) { std::filesystem::create_directories(h + "dat"); }, "(missing)", "(missing)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // before builds the home's starting state: nothing, an empty folder, a folder holding only
        // script/list.txt, or one holding dat/.
        c.before(c.home);
        ::setenv("QORVEL_HOME", c.home.c_str(), 1);
        ResetProgramFolder();
        std::string expected = c.home;
        // ProgramFolder ends in '/' even when QORVEL_HOME does not, e.g. "…/new/qorvel" is
        // expected as "…/new/qorvel/".
        if (expected.back() != '/') expected += '/';
        EXPECT_EQ(ProgramFolder(), expected);
        EXPECT_EQ(bytesOf(expected + "dat/address.ini"), c.address);
        // In the "partly" case address.ini is seeded while the user's list.txt stays "mine". A
        // home that already has dat/ gets neither file.
        EXPECT_EQ(bytesOf(expected + "script/list.txt"), c.list);
    }
    ::unsetenv("QORVEL_HOME");
    ::unsetenv("QORVEL_TEMPLATE");
    ResetProgramFolder();
}

TEST(IniFile, LineBreaksInValuesCannotAddLines) {
    TempDir dir;
    std::string p = dir.path() + "n.ini";
    IniFile ini(p);
    ASSERT_TRUE(ini.WriteString("set", "name", "a\r\n[evil]\r\nx=1"));
    IniFile again(p);
    EXPECT_FALSE(again.SectionExists("evil"));
    // Each CR and LF in a value becomes a space, so "\r\n" turns into two spaces and the value
    // stays on one line.
    EXPECT_EQ(again.ReadString("set", "name"), "a  [evil]  x=1");
}

TEST(IniFile, FloatsUseAPointWhateverTheLocale) {
    TempDir dir;
    IniFile ini(dir.path() + "f.ini");
    ASSERT_TRUE(ini.WriteFloat("address", "flong", 116.4));
    // The value is written with a decimal point, and a comma value such as "116,4" is not read as
    // a number, so the default 1.5 comes back.
    EXPECT_EQ(ini.ReadString("address", "flong"), "116.4");
    EXPECT_DOUBLE_EQ(ini.ReadFloat("address", "flong", 0), 116.4);
    ASSERT_TRUE(ini.WriteString("address", "bad", "116,4"));
    EXPECT_DOUBLE_EQ(ini.ReadFloat("address", "bad", 1.5), 1.5);
}

TEST(IniFile, AnUnreadableFileIsNeverReplaced) {
    TempDir dir;
    std::string p = dir.path() + "d.ini";
    std::filesystem::create_directories(p);  // there, but not a readable file
    IniFile ini(p);
    EXPECT_FALSE(ini.loaded());
    // The path is a folder. The object never loaded it, so it refuses to write rather than replace
    // the folder with a file.
    EXPECT_FALSE(ini.WriteInteger("set", "a", 1));
    EXPECT_FALSE(ini.lastError().empty());
    EXPECT_TRUE(std::filesystem::is_directory(p));
}

TEST(IniFile, DeferredWritesReachTheFileOnceAtTheEnd) {
    TempDir dir;
    std::string p = dir.path() + "u.ini";
    IniFile ini(p);
    ini.BeginUpdate();
    ASSERT_TRUE(ini.WriteInteger("window", "left", 10));
    ASSERT_TRUE(ini.WriteInteger("window", "top", 20));
    // Between BeginUpdate and EndUpdate the file is not created at all.
    EXPECT_FALSE(std::filesystem::exists(p));
    ASSERT_TRUE(ini.EndUpdate());
    IniFile again(p);
    EXPECT_EQ(again.ReadInteger("window", "left", 0), 10);
    EXPECT_EQ(again.ReadInteger("window", "top", 0), 20);

    IniFile broken("/nonexistent-folder-qorvel/u.ini");
    broken.BeginUpdate();
    // A deferred write only changes the object, so it succeeds even when the folder is missing.
    // The failure is reported by EndUpdate.
    EXPECT_TRUE(broken.WriteInteger("set", "a", 1));
    EXPECT_FALSE(broken.EndUpdate());
}

// A text GBK cannot hold is refused before anything changes: nothing becomes
// '?', the file keeps its bytes and the object its content.
TEST(IniFile, WritesRefuseTextWithoutGbkForm) {
    TempDir dir;
    const std::string p = dir.path() + "bzinit.ini";
    const std::string before = Utf8ToGbk("[address]\r\nname=北京\r\nfLong=116.4\r\n");
    WriteRaw(p, before);
    struct Case {
        const char* name;
        std::function<bool(IniFile&)> write;
        const char* bad;
    };
    const Case cases[] = {
        {"emoji place name", [](IniFile& i) { return i.WriteString("address", "name", "北京😀"); }, "😀"},
        {"value ending in a stray lead byte", [](IniFile& i) { return i.WriteString("address", "name", "abc\xE4"); },
         "\xEF\xBF\xBD"},
        {"key", [](IniFile& i) { return i.WriteInteger("address", "😀", 1); }, "😀"},
        {"new section", [](IniFile& i) { return i.WriteInteger("地址😀", "a", 1); }, "😀"},
        {"section lines",
         [](IniFile& i) {
             return i.WriteSectionLines("address", {"name=上海", "x=한"});
         },
         "한"},
    };
    for (const Case& c : cases) {
        for (bool deferred : {false, true}) {
            IniFile ini(p);
            if (deferred) ini.BeginUpdate();
            // Each refusal is checked both directly and under BeginUpdate. The error names the
            // first character GBK cannot hold; a stray byte is named as U+FFFD.
            EXPECT_FALSE(c.write(ini)) << c.name;
            EXPECT_EQ(ini.lastError(), GbkRefusalMessage(c.bad)) << c.name;
            if (deferred) {
                // A refused write leaves nothing pending, so EndUpdate still succeeds.
                EXPECT_TRUE(ini.EndUpdate()) << c.name;
            }
            EXPECT_EQ(ini.ReadSections(), std::vector<std::string>{"address"}) << c.name;
            EXPECT_EQ(ini.ReadSectionLines("address"), (std::vector<std::string>{"name=北京", "fLong=116.4"}))
                << c.name;
            std::string after;
            ASSERT_TRUE(ReadFileBytes(p, after));
            // Neither the object's lines nor the file's bytes changed after the refusal.
            EXPECT_EQ(after, before) << c.name;
        }
    }
    // The same object writes again once the text is storable.
    IniFile ini(p);
    ASSERT_FALSE(ini.WriteString("address", "name", "北京😀"));
    ASSERT_TRUE(ini.WriteString("address", "name", "北京"));
    // A later successful write clears the earlier error.
    EXPECT_TRUE(ini.lastError().empty());
}

// A NUL is a blank at the ends of a line, name or value and an ordinary byte
// inside one: it neither reads as a number nor hides a section.
TEST(IniFile, NulBytesInLines) {
    TempDir dir;
    const std::string p = dir.path() + "nul.ini";
    using namespace std::string_literals;
    const std::string bytes =
        "[set]\r\n"
        "zero=\0\r\n"
        "inner=1\0"
        "2\r\n"
        "trailing=7\0\0\r\n"
        "text=a\0b\r\n"
        "\0\0[window]\r\n"
        "left=10\r\n"s;
    WriteRaw(p, bytes);
    IniFile ini(p);
    struct Case {
        const char* section;
        const char* key;
        int value;  // read with the default -1
    };
    const Case cases[] = {
        {"set", "zero", -1},
        {"set", "inner", -1},
        {"set", "trailing", 7},
        {"window", "left", 10},
    };
    // NULs at the ends are trimmed as blanks: "zero=\0" reads as empty and "trailing=7\0\0" as 7.
    // Inside a value a NUL stays, so "1\0" "2" is no number. Leading NULs before "[window]" are
    // trimmed, so that header is still found.
    for (const Case& c : cases) EXPECT_EQ(ini.ReadInteger(c.section, c.key, -1), c.value) << c.key;
    EXPECT_EQ(ini.ReadString("set", "text"), std::string("a\0b", 3));
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"set", "window"}));
}

// Lines the program does not change keep their bytes, also bytes that are not
// GBK (a file saved as UTF-8 by an editor, a damaged byte).
TEST(IniFile, UnchangedLinesKeepTheirBytes) {
    TempDir dir;
    const std::string p = dir.path() + "address.ini";
    const std::string utf8Line = "note=北京";  // UTF-8 bytes, read as GBK
    const std::string damaged = "x=\xFF\xFF";
    WriteRaw(p, "[\xB5\xD8\xD6\xB7] ; kept\r\n" + utf8Line + "\r\n" + damaged + "\n[set]\r\nzishi=1\r\n");
    IniFile ini(p);
    ASSERT_TRUE(ini.SectionExists("地址"));
    ASSERT_TRUE(ini.WriteInteger("set", "zishi", 2));
    std::string after;
    ASSERT_TRUE(ReadFileBytes(p, after));
    // Untouched lines keep their bytes, including UTF-8 text and 0xFF bytes. The LF after the
    // damaged line comes back as CRLF when the file is rewritten.
    EXPECT_EQ(after, "[\xB5\xD8\xD6\xB7] ; kept\r\n" + utf8Line + "\r\n" + damaged + "\r\n[set]\r\nzishi=2\r\n");
}

}  // namespace qorvel
