/*
 * Reads and writes the closing text. Reading decodes GBK and drops every CR, so lines are joined
 * by "\n". Writing turns each "\n" back into CR LF before the GBK writer replaces the file.
 */
#include "windowmodels/end_info.h"

#include "platform/encoding.h"
#include "platform/ini_file.h"
#include "platform/program_folder.h"
#include "platform/text_file.h"

namespace qorvel {

std::string EndInfoPath() { return qorvel::ProgramFolder() + "dat/EndInfo.txt"; }

bool ReadEndInfo(const std::string& path, std::string& text) {
    text.clear();
    std::string bytes;
    if (!qorvel::ReadFileBytes(path, bytes)) return false;
    const std::string utf8 = qorvel::GbkToUtf8(bytes);
    for (char c : utf8)
        if (c != '\r') text.push_back(c);
    // Only one final line end is dropped: "a\r\n\r\n" reads as "a\n".
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return true;
}

bool WriteEndInfo(const std::string& path, const std::string& text, std::string* error) {
    std::string out;
    std::string line;
    for (char c : text) {
        if (c == '\r') continue;
        if (c == '\n') {
            out += line + "\r\n";
            line.clear();
        } else {
            line.push_back(c);
        }
    }
    // The last line always gets CR LF, so the text "a" writes "a\r\n", which reads back as "a".
    out += line + "\r\n";
    return qorvel::WriteGbkTextFile(path, out, error);
}

}  // namespace qorvel
