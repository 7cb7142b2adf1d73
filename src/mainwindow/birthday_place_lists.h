#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "records/birthday_files.h"

namespace qorvel {

class PlaceBook;

// The 35 place lists a birthday-file import reads places from: the 34
// provinces of the input panel, each with its cities of the address file in
// file order and their coordinates (a malformed value reads as 120, 30), and
// "未知地" last.
std::vector<BirthdayPlaceList> LoadProvinceCityLists(const PlaceBook& book);

// The coordinates of one city of the address file; false, with 120 and 30,
// when the province has no such city.
bool ReadCityCoordinates(const PlaceBook& book, std::string_view province, std::string_view city, float& longitude,
                         float& latitude);

}  // namespace qorvel
