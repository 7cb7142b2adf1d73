#pragma once
#include <string>
#include <string_view>

namespace qorvel {

// Lua 5.3 takes only ASCII letters in names, while scripts name their
// functions and variables in Chinese (GBK). Before loading, every name that
// holds a GBK character is written as an ASCII name of its own ("_Q" and the
// hex digits of its bytes); strings and comments stay as they are, and their
// ends are found as Lua finds them. The machine registers every function under
// both forms, and error messages get the Chinese names back.
std::string TranslateGbkIdentifiers(std::string_view source);
// The ASCII form of one GBK name.
std::string GbkIdentifierAlias(std::string_view gbkName);
// A text with every "_Q<hex>" alias written back as its GBK name.
std::string RestoreGbkIdentifiers(std::string_view text);

}  // namespace qorvel
