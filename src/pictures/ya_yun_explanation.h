#pragma once
// The explanation of the palace-passing luck method shown beside its picture.
#include <string>
#include <vector>

namespace qorvel {

// The lines of the explanation, in order.
const std::vector<std::string>& YaYunExplanationLines();
// The whole explanation, lines joined with "\n", an empty line after each spirit.
std::string YaYunExplanation();

}  // namespace qorvel
