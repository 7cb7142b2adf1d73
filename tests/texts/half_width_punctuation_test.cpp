// Chinese texts use full-width punctuation. The only texts with a half-width
// comma, colon or semicolon next to a Chinese character are the sentences the
// rules quote exactly as they stand, listed in data/quoted_half_width_texts.txt;
// a new text with one, or a listed text that changed, fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace qorvel {

namespace {

// The code points of a UTF-8 line (a malformed byte stands for itself).
std::vector<char32_t> CodePoints(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        char32_t cp = n == 1 ? c : c & (0x3F >> (n - 1));
        for (int k = 1; k < n && i + static_cast<size_t>(k) < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(n);
    }
    return out;
}

// Chinese characters, CJK punctuation and full-width forms.
bool IsChinese(char32_t c) {
    return (c >= 0x3400 && c <= 0x9FFF) || (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF);
}

// True when a half-width comma, colon or semicolon stands next to a Chinese
// character (blanks between them do not count).
bool HasHalfWidthNextToChinese(const std::string& text) {
    const std::vector<char32_t> cp = CodePoints(text);
    for (size_t i = 0; i < cp.size(); ++i) {
        if (cp[i] != U',' && cp[i] != U':' && cp[i] != U';') continue;
        size_t before = i, after = i + 1;
        while (before > 0 && cp[before - 1] == U' ') --before;
        while (after < cp.size() && cp[after] == U' ') ++after;
        if ((before > 0 && IsChinese(cp[before - 1])) || (after < cp.size() && IsChinese(cp[after]))) return true;
    }
    return false;
}

// "folder/file<TAB>text" of every text line of the banks and the string table
// that holds such punctuation.
std::set<std::string> TextsWithHalfWidthPunctuation() {
    std::set<std::string> found;
    for (const char* folder : {"texts", "strings"}) {
        const std::filesystem::path dir = std::filesystem::path(QORVEL_RESOURCES) / folder;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (entry.path().extension() != ".txt") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            for (std::string line; std::getline(in, line);) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                std::string text = line;
                if (std::string(folder) == "strings") {
                    if (line.empty() || line[0] == '#') continue;
                    const size_t second = line.find('\t', line.find('\t') + 1);
                    if (second == std::string::npos) continue;
                    text = line.substr(second + 1);
                } else if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
                    continue;  // a key line
                }
                if (HasHalfWidthNextToChinese(text))
                    found.insert(std::string(folder) + "/" + entry.path().filename().string() + "\t" + text);
            }
        }
    }
    return found;
}

std::set<std::string> QuotedList() {
    std::set<std::string> list;
    std::ifstream in(std::string(QORVEL_TEST_DATA) + "/quoted_half_width_texts.txt", std::ios::binary);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') list.insert(line);
    return list;
}

}  // namespace

TEST(HalfWidthPunctuation, DetectsOnlyPunctuationNextToChinese) {
    const struct {
        const char* text;
        bool found;
    } cases[] = {
        {"农牧,中间人", true}, {"身弱遇财运, 为钱财奔波劳累", true},
        {"坟方位:北方", true}, {"农牧，中间人；", false},
        {"1.2两、2,3", false}, {"a, b: c; d", false},
    };
    for (const auto& c : cases) EXPECT_EQ(HasHalfWidthNextToChinese(c.text), c.found) << c.text;
}

TEST(HalfWidthPunctuation, OnlyQuotedTextsKeepIt) {
    const std::set<std::string> quoted = QuotedList();
    ASSERT_FALSE(quoted.empty());
    const std::set<std::string> found = TextsWithHalfWidthPunctuation();
    for (const std::string& text : found)
        EXPECT_TRUE(quoted.count(text)) << "half-width punctuation in a text of ours (use ，：；): " << text;
    for (const std::string& text : quoted)
        EXPECT_TRUE(found.count(text)) << "a quoted text changed or went away: " << text;
}

}  // namespace qorvel
