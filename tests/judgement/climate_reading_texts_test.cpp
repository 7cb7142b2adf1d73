// The climate reading's banks QT01 and QT02 against the table of climate useful
// stems and the house style of the judgement texts.
#include "judgement/climate_reading_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "chartdata/chart_tables.h"
#include "judgement/climate_useful_stems.h"
#include "texts/text_completeness.h"
#include "texts/text_resource.h"

namespace qorvel {

namespace judgement {

namespace {

// kOpening prefixes every opening line; kEnd is the line that closes each section in the banks.
constexpr const char* kOpening = "调候用神：";
constexpr const char* kEnd = "[end]";

// Label for SCOPED_TRACE naming the day stem and month number of the section under test.
std::string Where(int s, int m) { return "s " + std::to_string(s) + ", m " + std::to_string(m); }

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }
bool EndsWith(const std::string& s, const std::string& suffix) {
    // The size check comes first, so a suffix longer than s gives false instead of an out-of-range
    // compare.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

size_t Count(const std::string& s, const std::string& what) {
    size_t n = 0;
    // Each search resumes just past the previous match, so matches do not overlap; Count("。。。",
    // "。") is 3.
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + what.size())) ++n;
    return n;
}

// Empty parts are kept, and the text after the last separator is always pushed, so a string with
// no separator yields one part and "" yields {""}.
std::vector<std::string> Split(const std::string& s, const std::string& separator) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t at = s.find(separator); at != std::string::npos; at = s.find(separator, from)) {
        parts.push_back(s.substr(from, at - from));
        from = at + separator.size();
    }
    parts.push_back(s.substr(from));
    return parts;
}

// The code points of a UTF-8 text; false on a malformed sequence.
bool CodePoints(const std::string& text, std::vector<char32_t>* out) {
    // Decodes one code point per step: the lead byte fixes how many continuation bytes follow,
    // each continuation byte must have the form 10xxxxxx, and its six low bits are shifted in.
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        char32_t c = lead;
        if (lead >= 0x80) {
            if ((lead & 0xE0) == 0xC0)
                extra = 1;
            else if ((lead & 0xF0) == 0xE0)
                extra = 2;
            else if ((lead & 0xF8) == 0xF0)
                extra = 3;
            else
                return false;
            // All extra continuation bytes must lie inside the text; a lead byte cut short at the
            // end returns false.
            if (i + extra >= text.size()) return false;
            // 0x3F >> extra keeps the lead's payload bits: 0x1F, 0x0F or 0x07. For 中 (E4 B8 AD):
            // E4 & 0x0F = 4, then (4 << 6) | 0x38 = 0x138, then (0x138 << 6) | 0x2D = 0x4E2D.
            c = lead & (0x3F >> extra);
        }
        for (size_t k = 1; k <= extra; ++k) {
            const auto trail = static_cast<unsigned char>(text[i + k]);
            if ((trail & 0xC0) != 0x80) return false;
            c = (c << 6) | (trail & 0x3F);
        }
        out->push_back(c);
        i += extra + 1;
    }
    return true;
}

// A character the judgement texts never hold: anything ASCII (Latin letters,
// digits, "%", half-width punctuation, blanks) and the full-width digits,
// letters and percent sign.
bool Forbidden(char32_t c) {
    return c < 0x80 || c == U'％' || (c >= U'０' && c <= U'９') || (c >= U'Ａ' && c <= U'Ｚ') ||
           (c >= U'ａ' && c <= U'ｚ');
}

// Searches StemName over 0 to 9; -1 stands for an unknown name, which then fails the comparison
// with the table.
int StemNumber(const std::string& name) {
    for (int s = 0; s < 10; ++s)
        if (StemName(s) == name) return s;
    return -1;
}

// Looks the registered list up by its name string; null when no list is registered under that
// name, which the completeness test asserts against.
const TextUseList* DeclaredList() {
    for (const TextUseList* list : RegisteredTextUses())
        if (list->Name() == "kClimateReadingTexts") return list;
    return nullptr;
}

TEST(ClimateReadingTextsTest, KeysResourcesAndOpeningLine) {
    // Keys are "[" followed by the stem and month numbers unpadded, so 5 and 11 give "[511]";
    // numbers wrap, so 10 and 13 give the key for 0 and 1.
    EXPECT_EQ(ClimateReadingKey(0, 0), "[00]");
    EXPECT_EQ(ClimateReadingKey(2, 9), "[29]");
    EXPECT_EQ(ClimateReadingKey(5, 11), "[511]");
    EXPECT_EQ(ClimateReadingKey(10, 13), "[01]");
    // Stems 0 to 5 are read from QT01 and 6 to 9 from QT02; stem 10 wraps to 0 and so reads from
    // QT01.
    EXPECT_EQ(ClimateReadingResource(5), "QT01");
    EXPECT_EQ(ClimateReadingResource(6), "QT02");
    EXPECT_EQ(ClimateReadingResource(10), "QT01");
    EXPECT_EQ(ClimateOpeningLine(1, 3), "调候用神：丙、癸。");
    EXPECT_EQ(ClimateOpeningLine(2, 1), "调候用神：丙。");
}

TEST(ClimateReadingTextsTest, DeclaredSectionsAreComplete) {
    const TextUseList* list = DeclaredList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(CheckTextUses(*list), std::vector<std::string>{});
}

// Each bank holds exactly its day stems' sections, in the order s, then m: a
// key line, the opening line, one or two reading lines, "[end]", and nothing
// else. So every key is there once and in its own bank.
TEST(ClimateReadingTextsTest, BanksHoldTheirSectionsOnceInOrder) {
    struct Bank {
        const char* name;
        int firstStem, lastStem;
    };
    for (const Bank& bank : {Bank{"QT01", 0, 5}, Bank{"QT02", 6, 9}}) {
        SCOPED_TRACE(bank.name);
        ASSERT_TRUE(TextResource::Exists(bank.name));
        const auto& lines = TextResource::Named(bank.name).Lines();
        size_t at = 0;
        for (int s = bank.firstStem; s <= bank.lastStem; ++s)
            for (int m = 0; m < 12; ++m) {
                SCOPED_TRACE(Where(s, m));
                EXPECT_EQ(ClimateReadingResource(s), bank.name);
                ASSERT_LT(at, lines.size());
                // at must sit exactly on the next expected key, so a missing, extra or misordered
                // section stops the bank at its first mismatch.
                ASSERT_EQ(lines[at], ClimateReadingKey(s, m));
                // end is the first "[end]" at or after at; the section's own lines run from at + 1
                // to end - 1.
                const size_t end =
                    static_cast<size_t>(std::find(lines.begin() + long(at), lines.end(), kEnd) - lines.begin());
                ASSERT_LT(end, lines.size()) << "no [end] line";
                // With the key at 10, the opening line at 11, one reading line at 12 and "[end]"
                // at 13, end - at is 3; a second reading line makes it 4.
                EXPECT_GE(end - at, 3u) << "an opening line and a reading";
                EXPECT_LE(end - at, 4u) << "an opening line and one or two reading lines";
                // No inner line may start with "[", so a lost "[end]" cannot swallow the next key
                // into this section.
                for (size_t i = at + 1; i < end; ++i) EXPECT_FALSE(StartsWith(lines[i], "[")) << lines[i];
                at = end + 1;
            }
        EXPECT_EQ(at, lines.size()) << "lines after the last section";
    }
}

TEST(ClimateReadingTextsTest, FilesAreUtf8WithLfLineEnds) {
    for (const char* name : {"QT01", "QT02"}) {
        // Opened in binary so carriage returns reach the check below unchanged; QORVEL_RESOURCES
        // is a macro holding the resource root.
        std::ifstream in(std::string(QORVEL_RESOURCES) + "/texts/" + name + ".txt", std::ios::binary);
        ASSERT_TRUE(in) << name;
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.find('\r'), std::string::npos) << name;
        EXPECT_TRUE(EndsWith(bytes, "\n")) << name;
        std::vector<char32_t> points;
        EXPECT_TRUE(CodePoints(bytes, &points)) << name;
    }
}

TEST(ClimateReadingTextsTest, OpeningLineNamesTheTableStemsInOrder) {
    for (int s = 0; s < 10; ++s)
        for (int m = 0; m < 12; ++m) {
            SCOPED_TRACE(Where(s, m));
            const auto body = TextResource::Named(ClimateReadingResource(s)).Section(ClimateReadingKey(s, m));
            ASSERT_TRUE(body && !body->empty());
            const std::string& opening = body->front();
            EXPECT_EQ(opening, ClimateOpeningLine(s, m));
            ASSERT_TRUE(StartsWith(opening, kOpening) && EndsWith(opening, "。")) << opening;
            // The stem list lies between the prefix and the final "。", which is three bytes in
            // UTF-8. "调候用神：丙、癸。" leaves "丙、癸", split into 丙 and 癸 and compared in order with the
            // table's numbers.
            const std::string list =
                opening.substr(std::string(kOpening).size(), opening.size() - std::string(kOpening).size() - 3);
            std::vector<int> named;
            for (const auto& name : Split(list, "、")) named.push_back(StemNumber(name));
            EXPECT_EQ(named, ClimateUsefulStems(s, m)) << opening;
        }
}

// The readings: each names its day stem and month first, speaks of every one of
// its useful stems, holds two to four full sentences and is its own.
TEST(ClimateReadingTextsTest, EachReadingIsAboutItsStemMonthAndUsefulStems) {
    // Holds every reading seen so far over all 120 sections; an insert that finds its reading
    // already there fails the test.
    std::set<std::string> readings;
    for (int s = 0; s < 10; ++s)
        for (int m = 0; m < 12; ++m) {
            SCOPED_TRACE(Where(s, m));
            const auto body = TextResource::Named(ClimateReadingResource(s)).Section(ClimateReadingKey(s, m));
            ASSERT_TRUE(body && body->size() >= 2);
            std::string reading;
            for (size_t i = 1; i < body->size(); ++i) {
                const std::string& line = (*body)[i];
                EXPECT_TRUE(EndsWith(line, "。")) << line;
                EXPECT_GE(Count(line, "。"), 1u) << line;
                EXPECT_LE(Count(line, "。"), 3u) << line;
                reading += line;
            }
            // The reading must begin with stem, element, "生于", branch and "月"; for stem 1 and
            // month 3 that is 甲木生于寅月.
            const std::string subject = std::string(StemName(s)) + std::string(kElementNames[size_t(StemElement(s))]) +
                                        "生于" + std::string(BranchName(m)) + "月";
            EXPECT_TRUE(StartsWith(reading, subject)) << reading;
            const size_t sentences = Count(reading, "。");
            EXPECT_GE(sentences, 2u);
            EXPECT_LE(sentences, 4u);
            for (int stem : ClimateUsefulStems(s, m))
                EXPECT_NE(reading.find(std::string(StemName(stem))), std::string::npos) << StemName(stem);
            EXPECT_TRUE(readings.insert(reading).second) << "the same reading stands twice";
        }
}

TEST(ClimateReadingTextsTest, NoAsciiNorFullWidthLetterDigitOrPercentInAnyTextLine) {
    for (int s = 0; s < 10; ++s)
        for (int m = 0; m < 12; ++m) {
            const auto body = TextResource::Named(ClimateReadingResource(s)).Section(ClimateReadingKey(s, m));
            ASSERT_TRUE(body) << Where(s, m);
            for (const auto& line : *body) {
                std::vector<char32_t> points;
                // A line that does not decode stops its section with an assert, since the code
                // point check below would be meaningless.
                ASSERT_TRUE(CodePoints(line, &points)) << Where(s, m) << ": not UTF-8";
                EXPECT_TRUE(std::none_of(points.begin(), points.end(), Forbidden)) << Where(s, m) << ": " << line;
            }
        }
}

}  // namespace

}  // namespace judgement

}  // namespace qorvel
