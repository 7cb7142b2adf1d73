#pragma once
#include <string_view>

#include "platform/rich_text_sink.h"

namespace qorvel {

// The script pane's document for a run's collected output (UTF-8; a line
// ends at CR LF, at a lone CR or at a lone LF, as a pane breaks it): every script header from its "***-" to the next
// "-***" red, the rest in the base format. A file name holding "-***" ends its red span there.
RichDocument ScriptOutputDocument(std::string_view utf8, const CharFormat& base);

}  // namespace qorvel
