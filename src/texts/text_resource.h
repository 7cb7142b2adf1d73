#pragma once
// Compiled-in text resources (resources/texts/<NAME>.txt, UTF-8): whole texts
// read as lines, line-addressed resources and sections opened by a key line
// such as "[12]" and closed by "[end]".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qorvel {

// How a section reader compares and keeps lines. The usual readers:
// - exact lines (climate texts): the default rules;
// - key lines with trailing blanks allowed, text lines kept with their
//   leading blanks (day-pillar texts): {Trim::Right};
// - every line trimmed, blank lines dropped, an end line with anything around
//   "[end]" (year-pillar character texts): {Trim::Both, true, true}.
struct SectionRules {
    enum class Trim { None, Right, Both };
    // Blanks and control characters removed from every line before it is
    // compared and kept.
    Trim trim = Trim::None;
    bool skipBlankLines = false;  // lines empty after trimming are dropped
    bool endAnywhere = false;     // a line containing "[end]" ends the section
};

class TextResource {
public:
    // The compiled-in resource of that name; a missing one is empty.
    static const TextResource& Named(std::string_view name);
    static bool Exists(std::string_view name);
    static std::vector<std::string> Names();

    // A resource made from a text (tests, files read at run time).
    explicit TextResource(std::string_view text);
    // A resource whose lines and sections are noted, while a ServedTextLog is
    // open, as served from the bank of that name.
    TextResource(std::string_view text, std::string name);
    TextResource() = default;

    // Lines without their ends ("\r\n", "\n" or "\r"); a final line end does
    // not start another line.
    const std::vector<std::string>& Lines() const { return lines_; }
    // The bank name of a compiled-in resource; empty for one made from a text.
    const std::string& Name() const { return name_; }
    // Line by 1-based number; empty when out of range.
    std::string Line(int number) const;
    // The lines between the key line and the end line (neither included).
    // No value when the key line is missing; a section without an end line
    // runs to the end of the resource (closed, when given, tells which).
    std::optional<std::vector<std::string>> Section(std::string_view key, const SectionRules& rules = {},
                                                    bool* closed = nullptr) const;

private:
    std::vector<std::string> lines_;
    std::string name_;  // of a compiled-in resource: what Line and Section note as their source
};

// Blanks and control characters (bytes up to 0x20) trimmed.
std::string TrimRightBlanks(std::string_view s);
std::string TrimBlanks(std::string_view s);

}  // namespace qorvel
