/*
 * Implements TextResource. Every compiled-in file from embedded::TextFiles is split into lines
 * once and kept in a map keyed by name, and Named, Exists and Names all read that map. Line and
 * Section read the split lines. When the resource has a name and a ServedTextLog is open, they
 * also note what they return, under "name:number" or "name:key". Section trims each line by its
 * rules before comparing it with the key or the end marker.
 */
#include "texts/text_resource.h"

#include <map>

#include "texts/embedded_files.h"
#include "texts/served_texts.h"

namespace qorvel {

namespace {

// The cast to unsigned char keeps UTF-8 bytes above 0x7F from counting as blank where char is
// signed, so only spaces and control bytes are trimmed.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 0x20; }

std::vector<std::string> SplitResourceLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // For "a\r\nb\n" the lines are "a" and "b". For "\n\n" they are two empty lines. A final line
    // end adds no empty line, because start then equals the size.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.emplace_back(text.substr(start, i - start));
        // A "\r" directly followed by "\n" is one line end; stepping over the "\n" keeps it from
        // closing a second, empty line.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

std::string_view Bytes(const embedded::EmbeddedFile& f) {
    return std::string_view(reinterpret_cast<const char*>(f.data), f.size);
}

// Every compiled-in resource, split into lines once on first use.
const std::map<std::string, TextResource, std::less<>>& AllResources() {
    static const auto all = [] {
        std::map<std::string, TextResource, std::less<>> m;
        // The table ends at the entry whose name is null. emplace keeps the first of two files
        // with the same name. Each resource gets its name, so its reads are noted.
        for (const auto* f = embedded::TextFiles(); f->name; ++f) m.emplace(f->name, TextResource(Bytes(*f), f->name));
        return m;
    }();
    return all;
}

std::string_view RightTrimmedView(std::string_view s) {
    size_t n = s.size();
    while (n > 0 && IsBlank(s[n - 1])) --n;
    return s.substr(0, n);
}

std::string_view TrimmedView(std::string_view s) {
    size_t b = 0;
    while (b < s.size() && IsBlank(s[b])) ++b;
    return RightTrimmedView(s.substr(b));
}

std::string_view Trimmed(std::string_view line, SectionRules::Trim trim) {
    switch (trim) {
        case SectionRules::Trim::Right: return RightTrimmedView(line);
        case SectionRules::Trim::Both: return TrimmedView(line);
        case SectionRules::Trim::None: break;
    }
    return line;
}

}  // namespace

std::string TrimRightBlanks(std::string_view s) { return std::string(RightTrimmedView(s)); }

std::string TrimBlanks(std::string_view s) { return std::string(TrimmedView(s)); }

const TextResource& TextResource::Named(std::string_view name) {
    // A missing name gets one shared empty, unnamed resource, so Line returns empty strings,
    // Section returns no value, and neither notes anything.
    static const TextResource empty;
    const auto& all = AllResources();
    auto it = all.find(name);
    return it == all.end() ? empty : it->second;
}

bool TextResource::Exists(std::string_view name) { return AllResources().count(name) != 0; }

std::vector<std::string> TextResource::Names() {
    std::vector<std::string> names;
    for (const auto& [name, res] : AllResources()) names.push_back(name);
    return names;
}

TextResource::TextResource(std::string_view text) : lines_(SplitResourceLines(text)) {}

TextResource::TextResource(std::string_view text, std::string name)
    : lines_(SplitResourceLines(text)), name_(std::move(name)) {}

std::string TextResource::Line(int number) const {
    // Numbers below 1 or past the last line return an empty string without noting.
    if (number < 1 || number > int(lines_.size())) return std::string();
    if (!name_.empty() && ServedTextLog::Open())
        ServedTextLog::Note(name_ + ":" + std::to_string(number), lines_[size_t(number - 1)]);
    return lines_[size_t(number - 1)];
}

std::optional<std::vector<std::string>> TextResource::Section(std::string_view key, const SectionRules& rules,
                                                              bool* closed) const {
    // The body stays without a value until the first line that equals the key. A later copy of the
    // key line is then kept as an ordinary body line.
    std::optional<std::vector<std::string>> body;
    if (closed) *closed = false;
    for (const auto& raw : lines_) {
        // The key, the end marker and the kept body all use the trimmed form of the line.
        const std::string_view line = Trimmed(raw, rules.trim);
        if (!body) {
            if (line == key) body.emplace();
            continue;
        }
        // With endAnywhere, a line like "x [end]" closes the section; otherwise the trimmed line
        // must be exactly "[end]".
        const bool isEnd = rules.endAnywhere ? line.find("[end]") != std::string_view::npos : line == "[end]";
        if (isEnd) {
            if (closed) *closed = true;
            break;
        }
        // Blankness is judged after full trimming, so with Trim::None a line of spaces is still
        // dropped, though kept lines keep their blanks.
        if (rules.skipBlankLines && TrimmedView(line).empty()) continue;
        body->emplace_back(line);
    }
    // Only a found section is noted; its body lines go into one text under "name:key".
    if (body && !name_.empty() && ServedTextLog::Open()) {
        std::string joined;
        for (const std::string& line : *body) joined.append(joined.empty() ? "" : "\n").append(line);
        ServedTextLog::Note(name_ + ":" + std::string(key), joined);
    }
    return body;
}

}  // namespace qorvel
