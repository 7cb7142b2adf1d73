#pragma once
// The help document of the script functions: a UTF-8 table with one row per
// function (name, heading, 功能, 参数, 返回, 示例) and an opening text become
// the rich document that the script editor's 解释语言 page shows.
#include <string>
#include <string_view>
#include <vector>

#include "platform/rich_text_sink.h"

namespace qorvel::scripthelp {

struct HelpEntry {
    std::string name;       // the function's name as scripts call it
    std::string heading;    // "名称(参数)"
    std::string purpose;    // 功能
    std::string arguments;  // 参数
    std::string result;     // 返回
    std::string example;    // "call → result"
};

// Reads the table: a first line naming the columns, then one row of six
// tab-separated fields per function. False with a message on a malformed row,
// an empty field or a heading that does not start with the name and "(".
bool ParseHelpTable(std::string_view tsv, std::vector<HelpEntry>& entries, std::string* error = nullptr);

// The entries in the order they are written: table order, except that an
// entry moves up before the first earlier entry whose text holds its name and
// "(" (四柱 before 算四柱), so that the first name + "(" of the document is
// always the function's own heading.
std::vector<HelpEntry> DocumentOrder(std::vector<HelpEntry> entries);

// The document: the opening lines (a line starting with "# " is a bold
// title), then per entry its heading in bold blue and the lines "功能：",
// "参数：", "返回：", "示例：", and an empty line.
RichDocument HelpDocument(const std::vector<std::string>& openingLines, const std::vector<HelpEntry>& entries);

// The whole generator: the table and the opening text (UTF-8) to RTF.
bool HelpRtf(std::string_view tsv, std::string_view opening, std::string& rtf, std::string* error = nullptr);

}  // namespace qorvel::scripthelp
