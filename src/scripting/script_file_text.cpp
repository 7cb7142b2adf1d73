/*
 * Decides whether a script file's bytes are UTF-8, then returns GBK for the machine or UTF-8 for
 * the editor. Either way a byte order mark is dropped, and text in the other encoding is
 * converted.
 */
#include "scripting/script_file_text.h"

#include "platform/encoding.h"

namespace qorvel {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// In valid UTF-8, a byte of 0xE0 or above starts a sequence of three or more bytes.
bool HasLongSequence(std::string_view bytes) {
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0xE0) return true;
    return false;
}

}  // namespace

bool ScriptFileIsUtf8(std::string_view bytes) {
    if (bytes.starts_with(kBom)) return true;
    return IsValidUtf8(bytes) && HasLongSequence(bytes);
}

std::string ScriptFileGbk(std::string_view bytes) {
    // A file read as GBK passes through unchanged.
    if (!ScriptFileIsUtf8(bytes)) return std::string(bytes);
    if (bytes.starts_with(kBom)) bytes.remove_prefix(kBom.size());
    return Utf8ToGbk(bytes);
}

std::string ScriptFileUtf8(std::string_view bytes) {
    if (!ScriptFileIsUtf8(bytes)) return GbkToUtf8(bytes);
    if (bytes.starts_with(kBom)) bytes.remove_prefix(kBom.size());
    return std::string(bytes);
}

}  // namespace qorvel
