/*
 * Looks up glossary items by splitting each item's key into terms and comparing them with a search
 * text. LoadGlossaryIndex walks the items in order, asks GlossaryTerms for each key's terms, and
 * sorts the hits into an exact group and a containing group that it joins at the end.
 */
#include "windowmodels/glossary_index.h"

#include "platform/ini_file.h"
#include "platform/program_folder.h"

namespace qorvel {

std::vector<std::string> GlossaryTerms(const std::string& key) {
    const size_t firstDash = key.find('-');
    // For example, "a-b-c" gives {"a", "b"} and "a-" gives {"a"}; "-a" and "abc" each stay whole.
    if (firstDash == std::string::npos || firstDash == 0) return {key};
    std::vector<std::string> terms;
    size_t from = 0;
    for (size_t dash = firstDash; dash != std::string::npos; dash = key.find('-', from)) {
        terms.push_back(key.substr(from, dash - from));
        from = dash + 1;
    }
    return terms;
}

int LoadGlossaryIndex(const IniFile& explain, const std::string& text, std::vector<int32_t>& items) {
    std::vector<int32_t> exact;
    std::vector<int32_t> partial;
    const int total = explain.ReadInteger("head", "total", 0);
    for (int i = 0; i < total; ++i) {
        const std::string section = "item" + std::to_string(i);
        if (!explain.SectionExists(section)) continue;
        for (const std::string& term : GlossaryTerms(explain.ReadString(section, "key"))) {
            // The break ends the scan at the first matching term. So for a key "abc-a" searched as
            // "a", the item lands in the partial group, even though its second term is an exact
            // match. An empty text is found in every term.
            if (term == text) {
                exact.push_back(i);
                break;
            }
            if (term.find(text) != std::string::npos) {
                partial.push_back(i);
                break;
            }
        }
    }
    items = std::move(exact);
    items.insert(items.end(), partial.begin(), partial.end());
    return static_cast<int>(items.size());
}

int LoadGlossaryIndex(const std::string& text, std::vector<int32_t>& items) {
    const IniFile explain(ProgramFolder() + "dat/explain.ini", false);
    return LoadGlossaryIndex(explain, text, items);
}

}  // namespace qorvel
