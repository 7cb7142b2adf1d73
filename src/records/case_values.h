#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/record_data.h"

namespace qorvel {

// The row form of a case in the table case_data: fourteen columns in a fixed
// order, three of them integers and the rest texts. Multi-value columns join
// their items with one blank.
namespace case_values {

inline constexpr int kColumnCount = 14;

enum Column : int {
    kId,
    kName,
    kSex,
    kClassName,
    kDateY,
    kDateNum,
    kDateStyle,
    kAddrInd,
    kAddrName,
    kAddrNum,
    kRemarkFile,
    kTag1,
    kTag2,
    kRemarkText
};

inline constexpr std::array<const char*, kColumnCount> kColumnNames = {
    "id",      "name",     "sex",     "className",  "dateY", "dateNum", "dateStyle",
    "addrInd", "addrName", "addrNum", "remarkFile", "tag1",  "tag2",    "remarkText"};

// Declared SQL type of each column, as in the table's create statement.
inline constexpr std::array<const char*, kColumnCount> kColumnTypes = {
    "integer primary key", "char(20)", "integer",  "char(20)",     "integer",      "char(30)", "char(5)", "char(30)",
    "varchar(150)",        "char(40)", "char(50)", "varchar(100)", "varchar(100)", "text"};

// What a case reads back as where its row holds nothing.
inline constexpr const char* kDefaultCategory = "临时保存";
inline constexpr const char* kDefaultRemark = "输入自己的评语：";
inline constexpr const char* kEmptyRemarkFile = " ";

// One column value: an integer for id, sex and dateY, a text otherwise.
struct Value {
    bool isInteger = false;
    int64_t number = 0;
    std::string text;
};
using Row = std::array<Value, kColumnCount>;

// The statement that creates case_data.
std::string CreateCaseTableSql();

// The fourteen values of a case, in column order.
Row RecordToValues(const TRecordData& rec);

// Fills a case from the texts of its fourteen columns (nullopt: the column is
// missing or NULL, read like an empty text). Every field is held to its
// limits, whatever the row holds. False when the birth moment could not be
// read as it stands (a year, month, day, hour or minute missing, not a whole
// number or too large for its field): the case then holds a stand-in moment,
// and a row from outside is left out.
bool RecordFromValues(const std::array<std::optional<std::string_view>, kColumnCount>& values, TRecordData& rec);

// Holds a case that comes in from outside (a database file imported or
// restored) to the limits the input panel sets: name and category cleaned to
// 10 characters and the place to 150 as typed names are, no quote in the
// comment text, the birth block held to its limits (FitLimits) and a province
// index outside the place lists read as the unknown place. True when
// something changed.
bool FitCaseFromOutside(TRecordData& rec);

// Text from another file as valid text (bytes that are not UTF-8 read as GBK)
// without the characters that would show as boxes or turn the text round:
// the controls C0, DEL and C1 (the comment keeps tab and line breaks), and in
// a one-line field (name, category, place) the marks that embed, override or
// isolate a run of text in another direction (U+202A to U+202E, U+2066 to
// U+2069).
void TextFromOutside(std::string& text, bool oneLine);

// Splits a multi-value text at the separator: while the separator occurs after
// the first character the text before it becomes the next item; the rest, when
// not empty, becomes the last item.
std::vector<std::string> SplitFields(std::string_view text, std::string_view separator = gFieldSeparator);

// Strict decimal numbers: the whole text must be the number.
std::optional<int64_t> ParseInteger(std::string_view text);
std::optional<double> ParseReal(std::string_view text);

// A real with six decimals, independent of the locale ("%1.6f").
std::string FormatSixDecimals(double value);

}  // namespace case_values

}  // namespace qorvel
