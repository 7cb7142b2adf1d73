#pragma once
#include <string>

namespace qorvel {

// Name cleaning for case names, categories and imported places: the
// characters " * < > ? \ / | : ' and the blank are removed; with maxChars > 0
// the text is cut to that many characters; an empty text, or one made only of
// removed characters, becomes "甲". True when the text was changed.
bool SanitizeCaseName(std::string& text, int maxChars);

}  // namespace qorvel
