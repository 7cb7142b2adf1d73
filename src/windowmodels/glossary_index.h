#pragma once
// The glossary's search over dat/explain.ini: [head] total, and sections
// item0 … item(total-1) with a `key` of terms and an `explain` text.
#include <cstdint>
#include <string>
#include <vector>

namespace qorvel {

class IniFile;

// The terms of a key: every text standing before a "-", from the start. A key
// without "-" (or beginning with one) is one term as a whole; text after the
// last "-" is no term.
std::vector<std::string> GlossaryTerms(const std::string& key);

// The items whose terms match `text`: those with a term equal to it first,
// then those with a term containing it, each group in item order. The first
// term that matches either way decides for an item. Letter case counts.
// Fills `items` and returns their number.
int LoadGlossaryIndex(const IniFile& explain, const std::string& text, std::vector<int32_t>& items);

// The same over the program folder's dat/explain.ini; a missing file finds nothing.
int LoadGlossaryIndex(const std::string& text, std::vector<int32_t>& items);

}  // namespace qorvel
