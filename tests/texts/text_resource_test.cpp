/*
 * Tests the text resource reader. A TextResource splits its text into lines that Line addresses
 * from 1. Section finds a key line and returns the lines up to an "[end]" line; an absent section
 * tests false, and an optional flag reports whether "[end]" was found. SectionRules change how key
 * lines and content lines are trimmed and kept. Named loads an embedded file by name, and the last
 * test checks that the build embedded each file byte for byte.
 */
#include "texts/text_resource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "texts/embedded_files.h"

namespace qorvel {

namespace {

using Lines = std::vector<std::string>;

TEST(TextResourceTest, SplitsLinesAndAddressesThemFromOne) {
    TextResource r("一\r\n二\n\r\n四\r\n");
    EXPECT_EQ(r.Lines(), (Lines{"一", "二", "", "四"}));
    EXPECT_EQ(r.Line(1), "一");
    EXPECT_EQ(r.Line(4), "四");
    EXPECT_EQ(r.Line(0), "");
    EXPECT_EQ(r.Line(5), "");
    EXPECT_EQ(TextResource("a\rb").Lines(), (Lines{"a", "b"}));
    EXPECT_TRUE(TextResource("").Lines().empty());
}

TEST(TextResourceTest, ExactSectionsOfTheClimateKind) {
    // Keys match whole lines exactly: "[51]" does not match "[511]", "[511]" does not swallow
    // "[5111]", and a trailing blank after "[00]" prevents a match.
    TextResource r("[00]\r\n癸水亥月\r\n[end]\r\n[511]\r\n  甲乙\r\n\r\n丙 \r\n[end]\r\n[5111]\r\nx\r\n[end]\r\n");
    EXPECT_EQ(r.Section("[00]"), (Lines{"癸水亥月"}));
    // By default content lines keep their leading and trailing blanks, and blank lines stay in the
    // section.
    EXPECT_EQ(r.Section("[511]"), (Lines{"  甲乙", "", "丙 "}));
    EXPECT_FALSE(r.Section("[51]"));
    EXPECT_FALSE(r.Section("[00] "));
    // The flag starts true so the test shows the call setting it false; a section that runs to the
    // end of the text still returns its lines.
    bool closed = true;
    EXPECT_EQ(TextResource("[1]\na\nb").Section("[1]", {}, &closed), (Lines{"a", "b"}));
    EXPECT_FALSE(closed);
    EXPECT_EQ(r.Section("[5111]", {}, &closed), (Lines{"x"}));
    EXPECT_TRUE(closed);
}

TEST(TextResourceTest, TrimmingRulesOfTheDayPillarAndYearPillarKinds) {
    const char* text =
        "[1]  \r\n"
        "  甲子日  \r\n"
        "\r\n"
        "第二段\t\r\n"
        "[end]   \r\n"
        "[0]\r\n"
        "癸亥\r\n"
        "[end]\r\n";
    TextResource r(text);
    // With right trimming the padded key and "[end]" lines match, and the content loses trailing
    // blanks (the tab too) but keeps leading ones and the empty line.
    SectionRules right{SectionRules::Trim::Right};
    EXPECT_EQ(r.Section("[1]", right), (Lines{"  甲子日", "", "第二段"}));
    EXPECT_FALSE(r.Section("[1]"));  // exact: the key line has trailing blanks

    // Under these rules both ends are trimmed and the empty line is dropped from the section.
    SectionRules both{SectionRules::Trim::Both, true, true};
    EXPECT_EQ(r.Section("[1]", both), (Lines{"甲子日", "第二段"}));
    EXPECT_EQ(r.Section("[0]", both), (Lines{"癸亥"}));
    // "[end]" anywhere in the line ends the section.
    EXPECT_EQ(TextResource("[2]\nabc\nxx[end]yy\nz").Section("[2]", both), (Lines{"abc"}));
}

TEST(TextResourceTest, MissingResourceIsEmpty) {
    EXPECT_FALSE(TextResource::Exists("NO_SUCH_RESOURCE"));
    // A missing resource behaves as an empty one: no lines, and each Line is "".
    EXPECT_TRUE(TextResource::Named("NO_SUCH_RESOURCE").Lines().empty());
    EXPECT_EQ(TextResource::Named("NO_SUCH_RESOURCE").Line(1), "");
}

// The build embeds every file byte for byte.
TEST(TextResourceTest, EmbeddedFilesMatchTheirSources) {
    namespace fs = std::filesystem;
    // Walks an array that ends at an entry with a null name and compares each entry with its
    // source file's bytes. Embedded names carry no ".txt".
    auto check = [](const embedded::EmbeddedFile* files, const char* folder) {
        int count = 0;
        for (const auto* f = files; f->name; ++f, ++count) {
            fs::path p = fs::path(QORVEL_RESOURCES) / folder / (std::string(f->name) + ".txt");
            std::ifstream in(p, std::ios::binary);
            // An ASSERT inside the lambda returns only from the lambda, so the other folder is
            // still checked.
            ASSERT_TRUE(in) << p;
            std::stringstream ss;
            ss << in.rdbuf();
            EXPECT_EQ(ss.str(), std::string(reinterpret_cast<const char*>(f->data), f->size)) << p;
        }
        // Counting the .txt files on disk catches a source file that was never embedded; a folder
        // that does not exist counts as zero files.
        int onDisk = 0;
        if (fs::exists(fs::path(QORVEL_RESOURCES) / folder))
            for (const auto& e : fs::directory_iterator(fs::path(QORVEL_RESOURCES) / folder))
                onDisk += e.path().extension() == ".txt";
        EXPECT_EQ(count, onDisk) << folder;
    };
    check(embedded::StringFiles(), "strings");
    check(embedded::TextFiles(), "texts");
}

}  // namespace

}  // namespace qorvel
