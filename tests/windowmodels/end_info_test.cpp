/*
 * These tests cover the file that holds the chart's closing note. It is stored as GBK with a CR LF
 * after every line, including the last, and is read back as UTF-8 with plain line feeds and no
 * final newline. A write containing a character that GBK cannot encode fails, its error mentions
 * GBK, and the old file is kept. The shipped template must also be complete GBK text of three to
 * five non-empty lines.
 */
#include "windowmodels/end_info.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "common/temp_dir.h"
#include "platform/encoding.h"
#include "platform/ini_file.h"

namespace qorvel {

TEST(EndInfo, WritesGbkLinesEndingInCrLfAndReadsThemBack) {
    TempDir dir;
    const std::string path = dir.path() + "EndInfo.txt";
    std::string text;
    // Reading a path with no file returns false and leaves the text empty.
    EXPECT_FALSE(ReadEndInfo(path, text));
    EXPECT_EQ(text, "");

    ASSERT_TRUE(WriteEndInfo(path, "仅供参考。\n\n某某批", nullptr));
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(path, bytes));
    // Each line feed becomes CR LF, and one more CR LF closes the last line.
    EXPECT_EQ(bytes, Utf8ToGbk("仅供参考。\r\n\r\n某某批\r\n"));
    ASSERT_TRUE(ReadEndInfo(path, text));
    EXPECT_EQ(text, "仅供参考。\n\n某某批");
}

TEST(EndInfo, RefusesACharacterWithoutGbkFormAndKeepsTheFile) {
    TempDir dir;
    const std::string path = dir.path() + "EndInfo.txt";
    ASSERT_TRUE(WriteEndInfo(path, "旧的", nullptr));
    std::string error;
    // The emoji has no GBK form, so the whole write is refused.
    EXPECT_FALSE(WriteEndInfo(path, "新的😀", &error));
    EXPECT_NE(error.find("GBK"), std::string::npos) << error;
    std::string text;
    ASSERT_TRUE(ReadEndInfo(path, text));
    EXPECT_EQ(text, "旧的");
}

// The closing note that the data template brings.
TEST(EndInfo, TemplateFileIsCompleteGbkText) {
    const std::string path = std::string(QORVEL_RESOURCES) + "/program/dat/EndInfo.txt";
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(path, bytes));
    const std::string utf8 = GbkToUtf8(bytes);
    // Bytes that do not decode as GBK show up as the UTF-8 replacement character. Encoding the
    // result again must also reproduce the file byte for byte.
    ASSERT_EQ(utf8.find("\xEF\xBF\xBD"), std::string::npos) << "not GBK";
    ASSERT_EQ(Utf8ToGbk(utf8), bytes);
    ASSERT_GE(utf8.size(), 2u);
    EXPECT_EQ(utf8.substr(utf8.size() - 2), "\r\n");
    int lines = 0;
    size_t start = 0;
    // The text is split at each CR LF. A line must be non-empty, contain no stray line feed, and
    // contain none of the listed marks.
    while (start < utf8.size()) {
        const size_t end = utf8.find("\r\n", start);
        ASSERT_NE(end, std::string::npos) << "a line without CR LF";
        const std::string line = utf8.substr(start, end - start);
        EXPECT_FALSE(line.empty()) << "empty line " << lines + 1;
        EXPECT_EQ(line.find('\n'), std::string::npos);
        for (const char* mark : {"TODO", "FIXME", "XXX", "待补", "待定", "占位", "……", "..."})
            EXPECT_EQ(line.find(mark), std::string::npos) << line;
        ++lines;
        start = end + 2;
    }
    // The note must run to at least 3 and at most 5 lines.
    EXPECT_GE(lines, 3);
    EXPECT_LE(lines, 5);
}

}  // namespace qorvel
