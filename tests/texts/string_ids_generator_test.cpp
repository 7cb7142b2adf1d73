// cmake/string_ids.cmake, run the way the build runs it, on string files written
// into a temporary folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/temp_dir.h"

namespace qorvel {

namespace {

// Reads the whole file in binary mode, so CRLF endings and UTF-8 bytes reach the comparisons
// unchanged. A file that could not be opened yields an empty string, which is what a failed run
// leaves in the header.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The temporary stream is flushed and closed at the end of the statement, so the file is complete
// before the generator runs. Binary mode writes "\r\n" exactly as given.
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The result of one generator run: the exit status, the header text and everything cmake printed.
struct Generation {
    bool ok = false;
    std::string header;  // the written header, when ok
    std::string output;  // what cmake printed
};

// Runs the generator over files {name, text}.
Generation Generate(const std::vector<std::pair<std::string, std::string>>& files) {
    // Each run gets its own folder, so the files of one call never meet the files of another.
    TempDir dir;
    // Each {name, text} pair becomes one file in the folder, whatever its extension, so the
    // generator itself must pick which files count.
    for (const auto& [name, text] : files) WriteFile(dir.path() + name, text);
    std::string out = dir.path() + "string_ids.h";
    std::string log = dir.path() + "log";
    // Runs cmake in script mode with the folder and output path passed as -D variables. Stdout and
    // stderr both go into the log, so a failing case can print why it failed.
    std::string command = std::string("\"") + QORVEL_CMAKE_COMMAND + "\" -DSTRINGS_DIR=" + dir.path() +
                          " -DOUTPUT=" + out + " -P \"" + QORVEL_STRING_IDS_SCRIPT + "\" >" + log + " 2>&1";
    Generation run;
    // std::system returns 0 only when cmake exits cleanly; a fatal message in the script makes the
    // run count as failed.
    run.ok = std::system(command.c_str()) == 0;
    run.output = ReadFile(log);
    // The header is read only on success, so after a failure it stays empty and only the log is
    // worth reading.
    if (run.ok) run.header = ReadFile(out);
    return run;
}

// The files are given out of order, yet the entries come out by file name: 0100_a before 0200_b.
// "0101" loses its leading zero. The CRLF, comment and blank lines, the escapes and the empty text
// of 102 leave the names alone, and README.md contributes nothing.
TEST(StringIdsGeneratorTest, NamesEveryEntryOfEveryFileInFileOrder) {
    Generation run = Generate({
        {"0200_b.txt", "# comment; with [brackets]\r\n200\tLater\t文字\r\n"},
        {"0100_a.txt", "\n0101\tFirst\t甲;乙[丙\\\n102\tSecond2\t\n"},
        {"README.md", "1\tNotAString\tx\n"},
    });
    ASSERT_TRUE(run.ok) << run.output;
    // The test searches for the block instead of comparing the whole header, so text before the
    // namespace may change freely.
    EXPECT_NE(run.header.find("namespace qorvel::text_id {\n\n"
                              "inline constexpr int First = 101;\n"
                              "inline constexpr int Second2 = 102;\n"
                              "inline constexpr int Later = 200;\n"
                              "\n}  // namespace qorvel::text_id\n"),
              std::string::npos)
        << run.header;
    EXPECT_EQ(run.header.find("NotAString"), std::string::npos);
}

// The header depends only on ids and names. Changing a text, adding a blank line or emptying a
// text must yield byte-identical output.
TEST(StringIdsGeneratorTest, EditingATextGivesTheSameHeader) {
    Generation before = Generate({{"0100_a.txt", "101\tFirst\t甲\n102\tSecond\t乙\n"}});
    Generation after = Generate({{"0100_a.txt", "101\tFirst\t甲子年\\r\\n\n\n102\tSecond\t\n"}});
    ASSERT_TRUE(before.ok && after.ok) << before.output << after.output;
    EXPECT_EQ(before.header, after.header);
}

TEST(StringIdsGeneratorTest, RepeatedOrMalformedEntriesStopWithFileAndLine) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> files;
        std::string message;
    };
    const Case cases[] = {
        {{{"0100_a.txt", "101\tFirst\t甲\n"}, {"0200_b.txt", "#\n101\tOther\t乙\n"}},
         "0200_b.txt:2: id 101 given twice (first at 0100_a.txt:1)"},
        {{{"0100_a.txt", "101\tFirst\t甲\n102\tFirst\t乙\n"}},
         "0100_a.txt:2: name First given twice (first at 0100_a.txt:1)"},
        {{{"0100_a.txt", "101\t甲\n"}}, "0100_a.txt:1: expected \"id<TAB>Name<TAB>text\""},
        {{{"0100_a.txt", "101\tfirst\t甲\n"}}, "0100_a.txt:1: expected \"id<TAB>Name<TAB>text\""},
        {{{"0100_a.txt", "x101\tFirst\t甲\n"}}, "0100_a.txt:1: expected \"id<TAB>Name<TAB>text\""},
    };
    for (const auto& c : cases) {
        Generation run = Generate(c.files);
        // The expected message is streamed here so that a failure shows which case ran.
        EXPECT_FALSE(run.ok) << c.message;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

}  // namespace

}  // namespace qorvel
