#pragma once
// File names the user types into a save dialog.
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace qorvel {

// The name with the extension (".pdf") of the chosen file type after it,
// unless the name already ends with it in any case ("x.pdf", "x.PDF").
inline std::string WithExtension(const std::string& name, std::string_view extension) {
    const bool has =
        name.size() >= extension.size() &&
        std::equal(extension.begin(), extension.end(), name.end() - long(extension.size()), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
    return has ? name : name + std::string(extension);
}

}  // namespace qorvel
