// The handbook shipped as dat/bzzs.html: well-formed, every chapter present
// and filled, every link of the contents resolves, every star the program
// shows is explained, and nothing is left unwritten.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "chartdata/chart_tables.h"
#include "pictures/gong12_calc.h"

namespace qorvel {
namespace {

// Reads the whole file in binary so the UTF-8 bytes arrive untouched; a missing file yields an
// empty string, which the first test stops on.
std::string Handbook() {
    std::ifstream in(std::string(QORVEL_RESOURCES) + "/program/dat/bzzs.html", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The visible text of an HTML fragment: tags dropped, entities of the
// handbook decoded, white space removed.
std::string VisibleText(const std::string& html) {
    // Tags are dropped before entities are decoded, so an escaped &lt;b&gt; survives as visible
    // "<b>" instead of being stripped; &amp; is decoded last, so "&amp;lt;" ends as "&lt;" rather
    // than "<".
    std::string text = std::regex_replace(html, std::regex("<[^>]*>"), "");
    text = std::regex_replace(text, std::regex("&lt;"), "<");
    text = std::regex_replace(text, std::regex("&gt;"), ">");
    text = std::regex_replace(text, std::regex("&amp;"), "&");
    return std::regex_replace(text, std::regex("\\s+"), "");
}

// Counts code points by skipping UTF-8 continuation bytes (10xxxxxx): a three-byte CJK character
// adds 1, as does an ASCII letter.
size_t Utf8Chars(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// Checks that every element is closed in order (void elements excepted);
// returns the first fault, empty when the page is well-formed.
std::string TagFault(const std::string& html) {
    // Void elements are skipped whether opening or closing, so <br> needs no close; the name
    // pattern admits a leading '!' so <!DOCTYPE html> matches as "!DOCTYPE".
    static const std::set<std::string> kVoid{"meta", "br", "hr", "img", "link", "input", "!DOCTYPE"};
    std::vector<std::string> open;
    const std::regex tag("<(/?)([!A-Za-z][A-Za-z0-9]*)[^>]*>");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), tag); it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[2];
        if (kVoid.count(name) != 0) continue;
        if ((*it)[1].length() == 0) {
            open.push_back(name);
        } else {
            // A close must match the innermost open element: in <p><b></p> the check fails at </p>
            // because "b" is on top.
            if (open.empty() || open.back() != name) return "unexpected </" + name + ">";
            open.pop_back();
        }
    }
    // When several elements stay open, only the innermost is named.
    return open.empty() ? std::string() : "unclosed <" + open.back() + ">";
}

TEST(Handbook, IsWellFormedAndItsContentsResolve) {
    const std::string html = Handbook();
    ASSERT_FALSE(html.empty());
    EXPECT_EQ(TagFault(html), "");
    EXPECT_NE(html.find("<title>命理相关知识</title>"), std::string::npos);

    // Ids go into a set, so each link is checked only for having a target: the count is 1 exactly
    // when the id exists.
    std::set<std::string> ids;
    const std::regex id("id=\"([^\"]+)\"");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), id); it != std::sregex_iterator(); ++it)
        ids.insert((*it)[1]);
    const std::regex href("href=\"#([^\"]+)\"");
    int links = 0;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), href); it != std::sregex_iterator(); ++it, ++links)
        EXPECT_EQ(ids.count((*it)[1]), 1u) << "link to #" << (*it)[1];
    // More than 18 in-page links are required, so at least 19.
    EXPECT_GT(links, 18);
}

TEST(Handbook, EveryChapterIsThereAndFilled) {
    const std::string html = Handbook();
    const std::vector<std::string> chapters{"天干地支与阴阳",
                                            "五行生克",
                                            "地支藏干",
                                            "十神",
                                            "十二长生",
                                            "纳音",
                                            "空亡",
                                            "神煞",
                                            "五行力量与日主旺衰",
                                            "格局",
                                            "用神喜忌",
                                            "大运与起运",
                                            "流年与小运",
                                            "命宫、胎元、身宫",
                                            "节气与月令",
                                            "真太阳时与地方时",
                                            "夏令时",
                                            "子时的四种算法"};
    for (size_t i = 0; i < chapters.size(); ++i) {
        // Chapter names go into the pattern unescaped, so they must hold no regex metacharacters;
        // any numbering may come before the '、'.
        const std::regex heading("<h2 id=\"[^\"]+\">[^<]*、" + chapters[i] + "</h2>");
        std::smatch m;
        ASSERT_TRUE(std::regex_search(html, m, heading)) << chapters[i];
        const size_t bodyStart = static_cast<size_t>(m.position(0) + m.length(0));
        // For the last chapter no further <h2> exists: find gives npos and substr clamps the
        // length, so the body runs to the end of the file.
        const size_t next = html.find("<h2", bodyStart);
        const std::string body = VisibleText(html.substr(bodyStart, next - bodyStart));
        EXPECT_GT(Utf8Chars(body), 200u) << chapters[i];
    }
    // Counting starts at <body>, so head text such as the title is left out; without a <body> tag
    // find gives npos and substr throws std::out_of_range.
    const size_t chars = Utf8Chars(VisibleText(html.substr(html.find("<body>"))));
    EXPECT_GE(chars, 12000u);
    EXPECT_LE(chars, 20000u);
}

TEST(Handbook, ExplainsEveryStarTheProgramShows) {
    const std::string html = Handbook();
    const std::string text = VisibleText(html);
    // Each of the four-pillar stars has its own entry headed by its name.
    for (std::string_view star : kSpiritStarNames)
        EXPECT_NE(html.find("<li><b>" + std::string(star) + "</b>"), std::string::npos) << star;
    // Each palace star must appear as a whole table cell in the raw HTML, so extra markup or
    // spaces inside the <td> would not match.
    for (int i = 0; i < palace_stars::kCount; ++i) {
        const std::string cell = "<td>" + std::string(palace_stars::StarName(i)) + "</td>";
        EXPECT_NE(html.find(cell), std::string::npos) << palace_stars::StarName(i);
    }
    // The remaining name tables need only appear somewhere in the visible text; because white
    // space was removed, a name split across a line break still counts.
    for (std::string_view nayin : kNayinNames) EXPECT_NE(text.find(nayin), std::string::npos) << nayin;
    for (std::string_view phase : kGrowthPhaseNames) EXPECT_NE(text.find(phase), std::string::npos) << phase;
    for (std::string_view god : kTenGodNames) EXPECT_NE(text.find(god), std::string::npos) << god;
    for (std::string_view cls : kStrengthClassNames) EXPECT_NE(text.find(cls), std::string::npos) << cls;
    for (std::string_view role : kRoleNames) EXPECT_NE(text.find(role), std::string::npos) << role;
}

TEST(Handbook, HasNoUnwrittenText) {
    const std::string text = VisibleText(Handbook());
    for (const char* word : {"待补", "TODO", "占位", "此处填写", "xxx", "TBD", "FIXME", "……待"})
        EXPECT_EQ(text.find(word), std::string::npos) << word;
}

}  // namespace
}  // namespace qorvel
