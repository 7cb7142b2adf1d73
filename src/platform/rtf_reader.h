#pragma once
// Reads RTF into a rich document: groups, control words with parameters,
// \'hh bytes in the code page of the current font (GBK for charset 134 and
// under \ansicpg936), \uN with \ucN fallback skipping, \par, \line, \tab,
// \plain, \pard, font and colour tables, and skipped destinations (\* groups,
// style sheet, document info, pictures, objects, headers and footers).
// Runs in the document's default font (\deff) get an empty font name; colour
// 0 (auto) reads as black. A final empty paragraph after the last \par is
// dropped, as a rich edit shows it.
#include <string>
#include <string_view>

#include "platform/rich_text_sink.h"

namespace qorvel {

// True when the bytes start (after blanks) with "{\rtf".
bool LooksLikeRtf(std::string_view data);

// False, with a message in error, when the data is not RTF.
bool ReadRtf(std::string_view rtf, RichDocument& document, std::string* error = nullptr);

}  // namespace qorvel
