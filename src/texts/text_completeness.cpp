/*
 * Checks that every text the program declares it uses actually exists and has content. Code
 * describes its needs as TextUseList objects made of TextUse entries: ranges of string ids,
 * numbered lines of a resource, or keyed sections of a resource. Each list adds itself to a shared
 * registry on construction and leaves it on destruction. CheckAllTextUses reports the string
 * table's parse faults, then every problem of every registered list, each prefixed with the list's
 * name.
 */
#include "texts/text_completeness.h"

#include <algorithm>

#include "texts/string_table.h"

namespace qorvel {

namespace {

// A function-local static is constructed on first call, so lists defined as statics in other files
// can register whatever order those files start in.
std::vector<const TextUseList*>& Registry() {
    static std::vector<const TextUseList*> lists;
    return lists;
}

// Range(3, 3) gives "3" and Range(3, 7) gives "3..7".
std::string Range(int first, int last) {
    return first == last ? std::to_string(first) : std::to_string(first) + ".." + std::to_string(last);
}

}  // namespace

TextUse StringIds(int first, int last) {
    TextUse u;
    u.kind = TextUse::Kind::StringIds;
    u.first = first;
    u.last = last;
    return u;
}

TextUse ResourceLines(std::string resource, int first, int last) {
    TextUse u;
    u.kind = TextUse::Kind::ResourceLines;
    u.resource = std::move(resource);
    u.first = first;
    u.last = last;
    return u;
}

TextUse ResourceSections(std::string resource, std::vector<std::string> keys, SectionRules rules) {
    TextUse u;
    u.kind = TextUse::Kind::ResourceSections;
    u.resource = std::move(resource);
    u.keys = std::move(keys);
    u.rules = rules;
    return u;
}

// NumberedKeys(1, 3) gives "[1]", "[2]", "[3]"; a first greater than last gives no keys.
std::vector<std::string> NumberedKeys(int first, int last) {
    return MakeKeys(first, last, [](int i) { return "[" + std::to_string(i) + "]"; });
}

std::vector<std::string> MakeKeys(int first, int last, const std::function<std::string(int)>& key) {
    std::vector<std::string> keys;
    for (int i = first; i <= last; ++i) keys.push_back(key(i));
    return keys;
}

// The registry holds this object's address, so the list must outlive any check run over it.
TextUseList::TextUseList(std::string name, std::initializer_list<TextUse> uses) : name_(std::move(name)), uses_(uses) {
    Registry().push_back(this);
}

TextUseList::~TextUseList() {
    auto& lists = Registry();
    lists.erase(std::remove(lists.begin(), lists.end(), this), lists.end());
}

const std::vector<const TextUseList*>& RegisteredTextUses() { return Registry(); }

std::vector<std::string> CheckTextUse(const TextUse& use) {
    std::vector<std::string> problems;
    switch (use.kind) {
        case TextUse::Kind::StringIds: {
            const auto& table = StringTable::Instance();
            // Both ends are inclusive. A text that TrimBlanks reduces to nothing counts as empty,
            // just like a missing id.
            for (int id = use.first; id <= use.last; ++id) {
                if (!table.Has(id))
                    problems.push_back("string " + std::to_string(id) + " is missing");
                else if (TrimBlanks(table.Text(id)).empty())
                    problems.push_back("string " + std::to_string(id) + " is empty");
            }
            break;
        }
        case TextUse::Kind::ResourceLines:
        case TextUse::Kind::ResourceSections:
            // A missing resource gives one problem naming what was expected, instead of one per
            // line or section.
            if (!TextResource::Exists(use.resource)) {
                std::string what = use.kind == TextUse::Kind::ResourceLines
                                       ? "lines " + Range(use.first, use.last)
                                       : std::to_string(use.keys.size()) + " sections";
                problems.push_back("resource " + use.resource + " is missing (" + what + ")");
            } else {
                problems = CheckResourceUse(use, TextResource::Named(use.resource));
            }
            break;
    }
    return problems;
}

std::vector<std::string> CheckResourceUse(const TextUse& use, const TextResource& res) {
    std::vector<std::string> problems;
    if (use.kind == TextUse::Kind::ResourceLines) {
        // Line n of the resource must hold something besides blanks; a line past the end is
        // reported the same way.
        for (int n = use.first; n <= use.last; ++n)
            if (TrimBlanks(res.Line(n)).empty())
                problems.push_back(use.resource + " line " + std::to_string(n) + " is empty or missing");
    } else if (use.kind == TextUse::Kind::ResourceSections) {
        for (const auto& key : use.keys) {
            bool closed = false;
            auto body = res.Section(key, use.rules, &closed);
            bool blank = true;
            // An absent body leaves blank true, but the missing check below comes first.
            if (body)
                for (const auto& line : *body) blank = blank && TrimBlanks(line).empty();
            // Only the first failing condition is reported for each key: missing, then empty, then
            // lacking its [end] line.
            if (!body)
                problems.push_back(use.resource + " section " + key + " is missing");
            else if (blank)
                problems.push_back(use.resource + " section " + key + " is empty");
            else if (!closed)
                problems.push_back(use.resource + " section " + key + " has no [end] line");
        }
    }
    return problems;
}

std::vector<std::string> CheckTextUses(const TextUseList& list) {
    std::vector<std::string> problems;
    for (const auto& use : list.Uses())
        for (auto& p : CheckTextUse(use)) problems.push_back(list.Name() + ": " + p);
    return problems;
}

std::vector<std::string> CheckAllTextUses() {
    std::vector<std::string> problems;
    // Parse faults come first, since they can explain later missing-string reports.
    for (const auto& f : StringTable::Instance().Faults()) problems.push_back("string table: " + f);
    for (const auto* list : Registry())
        for (auto& p : CheckTextUses(*list)) problems.push_back(std::move(p));
    return problems;
}

}  // namespace qorvel
