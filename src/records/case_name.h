#pragma once
#include <string>

namespace qorvel {

// Name cleaning for case names, categories and imported places: an empty text
// becomes "甲"; the characters " * < > ? \ / | : ' and the blank are removed;
// with maxChars > 0 the text is cut to that many characters. True when the
// text was changed. A text made only of removed characters stays empty.
bool SanitizeCaseName(std::string& text, int maxChars);

}  // namespace qorvel
