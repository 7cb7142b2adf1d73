/*
 * Reads the place book's city lists for a birthday-file import and looks up one city's
 * coordinates.
 */
#include "mainwindow/birthday_place_lists.h"

#include "windowmodels/place_book.h"

namespace qorvel {

std::vector<BirthdayPlaceList> LoadProvinceCityLists(const PlaceBook& book) {
    std::vector<BirthdayPlaceList> lists;
    lists.reserve(kProvinceCount + 1);
    // The bound is inclusive: index kProvinceCount is the extra list, captioned "未知地", which comes
    // after the named provinces.
    for (int p = 0; p <= kProvinceCount; ++p) {
        CityList cities = book.CitiesOf(p);
        BirthdayPlaceList list;
        list.province = p < kProvinceCount ? std::string(kProvinceNames[p]) : "未知地";
        list.cities = std::move(cities.names);
        list.longitudes = std::move(cities.longitudes);
        list.latitudes = std::move(cities.latitudes);
        lists.push_back(std::move(list));
    }
    return lists;
}

bool ReadCityCoordinates(const PlaceBook& book, std::string_view province, std::string_view city, float& longitude,
                         float& latitude) {
    // The defaults are set first, so a city that is not found leaves them in the outputs.
    longitude = kDefaultLongitude;
    latitude = kDefaultLatitude;
    const CityList cities = book.CitiesOf(province);
    for (int i = 0; i < cities.size(); ++i) {
        // Names must match exactly, and the first match in the list wins.
        if (cities.names[i] != city) continue;
        longitude = cities.longitudes[i];
        latitude = cities.latitudes[i];
        return true;
    }
    return false;
}

}  // namespace qorvel
