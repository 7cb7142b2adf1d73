#pragma once
#include <string>
#include <vector>

namespace qorvel {

// The fifteen categories of a new database, in their order.
const std::vector<std::string>& DefaultCategories();

// The category list as stored: the names joined by one blank.
std::string JoinCategories(const std::vector<std::string>& names);

// True when the list holds the name (Latin letters compared without case).
bool HasCategory(const std::vector<std::string>& names, const std::string& name);

}  // namespace qorvel
