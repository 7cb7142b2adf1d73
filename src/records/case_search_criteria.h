#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qorvel {

// What a search of the stored cases asks for. The main window keeps one for the
// run, so the search dialog shows the last criteria again. Texts are UTF-8 and
// held to the GBK byte sizes of their fields (20, 20 and 40 bytes).
struct CaseSearchCriteria {
    static constexpr int kNameMaxBytes = 20;
    static constexpr int kClassMaxBytes = 20;
    static constexpr int kKeywordMaxBytes = 40;

    std::string name;       // name to look for
    std::string className;  // category to look for
    std::string keyword;    // text to look for in the comment file
    uint8_t sex = 0;        // 1 male, 0 female
    int16_t yearFrom = 0;   // year range, counted astronomically, both ends included
    int16_t yearTo = 0;
    int16_t province = -1;  // province index to require; -1 = any
    uint8_t nameMode = 0;   // 0 no name test, 1 the name contains name, 2 the name equals it
    uint8_t classMode = 0;  // the same three values for the category
    uint8_t keywordOn = 0;  // test the comment
    uint8_t sexOn = 0;      // test the sex
    uint8_t yearOn = 0;     // test the year
};

// The text tests of a search. Texts are compared on whole characters: a UTF-8
// text holds another only at a character boundary. Equality ignores the case of
// ASCII letters; containment does not.
bool TextContains(const std::string& text, const std::string& part);
bool TextEqualsIgnoringAsciiCase(const std::string& a, const std::string& b);

struct TRecordData;

// The line of a hit in the same-name dialog: the name, the shown year, month,
// day, hour and minute of the entered date and the category.
std::string CaseHitLine(const TRecordData& rec);

// The keywords of a typed text: every maximal run of characters other than the
// ASCII blank, in order.
void SplitKeywords(const std::string& text, std::vector<std::string>& keywords);

// Whether a case node of the tree answers a typed name: the node's name (its
// caption up to the first blank) holds the answer and is less than 3 GBK bytes
// longer, so the answer may lack at most one double-byte character.
bool CaseNodeNameMatches(const std::string& caption, const std::string& answer);

}  // namespace qorvel
