// The knowledge documents shipped under doc/: four folders of three
// documents, every kind the knowledge window shows, each of a readable length
// and written out in full.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "platform/rich_text_sink.h"
#include "platform/rtf_reader.h"

namespace qorvel {
namespace {

namespace fs = std::filesystem;

// A binary read keeps the bytes as stored; a missing file gives an empty string.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The text a reader sees, white space removed.
std::string VisibleText(const fs::path& path) {
    const std::string bytes = ReadAll(path);
    std::string text;
    const std::string ext = path.extension().string();
    if (ext == ".rtf") {
        RichDocument doc;
        std::string error;
        // EXPECT rather than ASSERT: a parse failure is reported, and whatever lines were read
        // still count; lines are joined with no separator.
        EXPECT_TRUE(ReadRtf(bytes, doc, &error)) << path << ": " << error;
        for (const RichLine& line : doc.lines) text += line.text();
    } else if (ext == ".html") {
        // The title is removed before the other tags so its words don't count toward the length;
        // only &gt; is decoded.
        text = std::regex_replace(bytes, std::regex("<title>[^<]*</title>"), "");
        text = std::regex_replace(text, std::regex("<[^>]*>"), "");
        text = std::regex_replace(text, std::regex("&gt;"), ">");
    } else {
        // Plain text, meaning .txt or any other extension, is taken as it is.
        text = bytes;
    }
    return std::regex_replace(text, std::regex("\\s+"), "");
}

size_t Utf8Chars(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

TEST(KnowledgeDocs, FourFoldersOfThreeDocumentsOfEveryKind) {
    const fs::path root = fs::path(QORVEL_RESOURCES) / "program" / "doc";
    std::map<std::string, int> perFolder;
    std::set<std::string> kinds;
    // Every top-level entry must be a folder; each entry inside, whatever its kind, counts toward
    // its folder and adds its extension to the set of kinds.
    for (const auto& folder : fs::directory_iterator(root)) {
        ASSERT_TRUE(folder.is_directory()) << folder.path();
        for (const auto& doc : fs::directory_iterator(folder.path())) {
            ++perFolder[folder.path().filename().string()];
            kinds.insert(doc.path().extension().string());
            const std::string text = VisibleText(doc.path());
            // Each document needs 1500 to 4000 characters of visible text.
            EXPECT_GE(Utf8Chars(text), 1500u) << doc.path();
            EXPECT_LE(Utf8Chars(text), 4000u) << doc.path();
            for (const char* word : {"待补", "TODO", "占位", "此处填写", "xxx", "FIXME", "\xEF\xBF\xBD"})
                EXPECT_EQ(text.find(word), std::string::npos) << doc.path() << " holds " << word;
        }
    }
    // Compared as whole maps, so a missing or extra folder fails just as a wrong count does.
    const std::map<std::string, int> expected{{"八字入门", 3}, {"五行与十神", 3}, {"历法与时间", 3}, {"使用技巧", 3}};
    EXPECT_EQ(perFolder, expected);
    // Each of the three extensions must occur at least once, and no other may occur.
    EXPECT_EQ(kinds, (std::set<std::string>{".html", ".rtf", ".txt"}));
}

}  // namespace
}  // namespace qorvel
