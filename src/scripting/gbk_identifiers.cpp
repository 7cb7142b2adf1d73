/*
 * Rewrites Lua source so that names holding GBK bytes become ASCII aliases, and turns such aliases
 * in a text back into bytes. TranslateGbkIdentifiers scans the source once. It copies comments,
 * long brackets, quoted strings and numbers unchanged and passes each name through
 * GbkIdentifierAlias. RestoreGbkIdentifiers decodes each "_Q" followed by an even, nonzero count
 * of lowercase hex digits.
 */
#include "scripting/gbk_identifiers.h"

namespace qorvel {

namespace {

// The prefix is shared by both directions. An ASCII name in a message that begins with "_Q" and
// hex digits is decoded as well.
constexpr std::string_view kAliasPrefix = "_Q";

bool IsAsciiNameChar(unsigned char c) {
    // c | 0x20 folds upper-case letters to lower case, so one range tests both.
    return c == '_' || (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
}
// Any byte 0x81..0xFE starts a two-byte character; the second byte is not checked.
bool IsGbkLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// Length of a long bracket "[" "="* "[" at i, or 0; level receives the count of "=".
size_t LongBracket(std::string_view s, size_t i, size_t& level) {
    if (i >= s.size() || s[i] != '[') return 0;
    size_t j = i + 1;
    while (j < s.size() && s[j] == '=') ++j;
    if (j < s.size() && s[j] == '[') {
        level = j - i - 1;
        // For "[==[" at i, level is 2 and the length is 4. "[=" with no second "[" gives 0.
        return j - i + 1;
    }
    return 0;
}

// The end (one past) of a long bracket's body closed by "]" "="*level "]" from i.
size_t LongBracketEnd(std::string_view s, size_t i, size_t level) {
    const std::string close = "]" + std::string(level, '=') + "]";
    const size_t e = s.find(close, i);
    // An unclosed bracket runs to the end of the text.
    return e == std::string_view::npos ? s.size() : e + close.size();
}

// Only lowercase digits are accepted, as the alias writer emits, so uppercase hex ends an alias.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string GbkIdentifierAlias(std::string_view gbkName) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out(kAliasPrefix);
    for (const char c : gbkName) {
        const auto u = static_cast<unsigned char>(c);
        // Each byte becomes two hex digits, high nibble first: the bytes 0xD6 0xD0 give "_Qd6d0".
        out += kHex[u >> 4];
        out += kHex[u & 15];
    }
    return out;
}

std::string TranslateGbkIdentifiers(std::string_view s) {
    std::string out;
    out.reserve(s.size() + s.size() / 2);
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t level = 0;
        if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
            size_t end;
            if (const size_t open = LongBracket(s, i + 2, level))
                end = LongBracketEnd(s, i + 2 + open, level);
            else
                end = std::min(s.size(), s.find('\n', i) == std::string_view::npos ? s.size() : s.find('\n', i));
            out.append(s.substr(i, end - i));
            i = end;
        } else if (const size_t open = LongBracket(s, i, level)) {
            const size_t end = LongBracketEnd(s, i + open, level);
            out.append(s.substr(i, end - i));
            i = end;
        } else if (c == '"' || c == '\'') {
            size_t j = i + 1;
            while (j < s.size() && s[j] != s[i] && s[j] != '\n') j += s[j] == '\\' ? 2 : 1;
            const size_t end = std::min(s.size(), j + 1);
            out.append(s.substr(i, end - i));
            i = end;
        } else if (IsGbkLead(c) || c == '_' || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z')) {
            size_t j = i;
            bool gbk = false;
            while (j < s.size()) {
                const auto b = static_cast<unsigned char>(s[j]);
                // A lead byte takes the byte after it too, so a trail byte that is an ASCII letter
                // stays inside the name.
                if (IsGbkLead(b) && j + 1 < s.size()) {
                    gbk = true;
                    j += 2;
                } else if (IsAsciiNameChar(b)) {
                    ++j;
                } else {
                    break;
                }
            }
            if (j == i) j = i + 1;  // a lone lead byte at the end
            const std::string_view name = s.substr(i, j - i);
            if (gbk)
                out += GbkIdentifierAlias(name);
            else
                out.append(name);
            i = j;
        } else if (c >= '0' && c <= '9') {
            // A number with its letters (0x1F, 1e5) stays as it is.
            size_t j = i;
            while (j < s.size() && (IsAsciiNameChar(static_cast<unsigned char>(s[j])) || s[j] == '.')) ++j;
            out.append(s.substr(i, j - i));
            i = j;
        } else {
            out += s[i++];
        }
    }
    return out;
}

std::string RestoreGbkIdentifiers(std::string_view text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const size_t p = text.find(kAliasPrefix, i);
        if (p == std::string_view::npos) break;
        size_t j = p + kAliasPrefix.size();
        while (j < text.size() && HexValue(text[j]) >= 0) ++j;
        const size_t digits = j - p - kAliasPrefix.size();
        out.append(text.substr(i, p - i));
        // Fewer than two or an odd count of digits leaves the text as it is: "_Qd6d" stays.
        if (digits >= 2 && digits % 2 == 0) {
            for (size_t k = p + kAliasPrefix.size(); k < j; k += 2)
                out += static_cast<char>(HexValue(text[k]) * 16 + HexValue(text[k + 1]));
        } else {
            out.append(text.substr(p, j - p));
        }
        i = j;
    }
    out.append(text.substr(i));
    return out;
}

}  // namespace qorvel
