/*
 * Builds the reading's closing block from the string table's closing remark and, when enabled, an
 * outside file converted from GBK to UTF-8.
 */
#include "judgement/closing_block.h"

#include <fstream>
#include <sstream>

#include "platform/encoding.h"
#include "texts/string_ids.h"
#include "texts/string_table.h"
#include "texts/text_completeness.h"

namespace qorvel::judgement {

// The driver's fixed texts: two fixed tips, the twins line and the closing remark.
QORVEL_TEXT_USES(kDriverTexts, StringIds(text_id::TipLifePalace, text_id::ClosingRemark));

std::string ClosingBlockText(const ChartSettings& settings, const std::string& endInfoPath) {
    std::string text = LoadStr(text_id::ClosingRemark) + "\r\n";
    // A setting that is switched off, or a file that cannot be opened, leaves the remark alone
    // with its one line end.
    if (!settings.endinfo) return text;
    std::ifstream in(endInfoPath, std::ios::binary);
    if (!in) return text;
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::istringstream lines(GbkToUtf8(bytes.str()));
    for (std::string line; std::getline(lines, line);) {
        // Drops the CR of CRLF lines, so each copied line ends in exactly one "\r\n".
        if (!line.empty() && line.back() == '\r') line.pop_back();
        text += line + "\r\n";
    }
    return text;
}

}  // namespace qorvel::judgement
