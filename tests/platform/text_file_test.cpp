/*
 * Checks the text file helpers: imports accept UTF-8 or GBK bytes and return UTF-8. The GBK writer
 * refuses text GBK cannot hold before it touches the file.
 */
#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/temp_dir.h"
#include "platform/encoding.h"
#include "platform/ini_file.h"

namespace qorvel {

TEST(TextFile, ImportReadsUtf8OrGbk) {
    TempDir dir;
    const std::string p = dir.path() + "in.txt";
    for (const std::string& bytes : {std::string("甲子 命理\r\n"), Utf8ToGbk("甲子 命理\r\n")}) {
        std::ofstream(p, std::ios::binary) << bytes;
        std::string text;
        ASSERT_TRUE(ReadImportedTextFile(p, text));
        EXPECT_EQ(text, "甲子 命理\r\n");
    }
    std::string text, error;
    EXPECT_FALSE(ReadImportedTextFile(dir.path() + "missing.txt", text, &error));
    EXPECT_FALSE(error.empty());
}

TEST(TextFile, GbkWriterRefusesBeforeWriting) {
    TempDir dir;
    const std::string p = dir.path() + "out.txt";
    // € is held by GBK, here as the single byte 0x80 that the byte check expects.
    ASSERT_TRUE(WriteGbkTextFile(p, "命理€\r\n"));
    std::string bytes, error;
    ASSERT_TRUE(ReadFileBytes(p, bytes));
    EXPECT_EQ(bytes, "\xC3\xFC\xC0\xED\x80\r\n");
    // The refusal message names the character that cannot be written, and the file keeps the bytes
    // of the earlier write.
    EXPECT_FALSE(WriteGbkTextFile(p, "北京😀\r\n", &error));
    EXPECT_EQ(error, GbkRefusalMessage("😀"));
    ASSERT_TRUE(ReadFileBytes(p, bytes));
    EXPECT_EQ(bytes, "\xC3\xFC\xC0\xED\x80\r\n");
    EXPECT_FALSE(WriteGbkTextFile(dir.path() + "new.txt", "😀"));
    // A refused write to a new path leaves no file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "new.txt"));
}

}  // namespace qorvel
