#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "chartdata/shared_labels.h"

namespace qorvel {

class IniFile;

// The provinces of the place lists, in the order of the input panel; each
// names one section of dat/address.ini. The input panel adds "未知地" after them.
inline constexpr int kProvinceCount = 34;
inline constexpr int kUnknownProvince = 34;
extern const std::array<std::string_view, kProvinceCount> kProvinceNames;

inline constexpr float kDefaultLongitude = 120.0f;
inline constexpr float kDefaultLatitude = 30.0f;
inline constexpr std::string_view kDefaultCityValue = "120:0*30:0";
// GBK bytes a birth block's place name holds (without its terminating zero).
inline constexpr int kPlaceNameBytes = 303;

// The input panel's province list: the 34 provinces and "未知地" (index 34).
std::vector<std::string> InputPanelProvinces();

// Index of a province name in kProvinceNames, -1 when it is none of them.
int ProvinceIndex(std::string_view name);

// A city value "lonDeg:lonMin*latDeg:latMin" as decimal degrees; the minutes
// are added as they stand, also to negative degrees (-73 and 30 give -72.5).
// A value that lacks its "*" or ":" or has a part that is no integer gives
// false and the default 120, 30.
bool ParseCityValue(std::string_view value, float& longitude, float& latitude);
std::string FormatCityValue(int lonDeg, int lonMin, int latDeg, int latMin);

// The four parts of a city value as texts, as the coordinate editor shows them.
struct CityValueTexts {
    std::string lonDeg, lonMin, latDeg, latMin;
};
CityValueTexts SplitCityValue(std::string_view value);

// The cities of one province, as the input panel's city list holds them:
// names, longitudes and latitudes always of the same length.
struct CityList {
    std::vector<std::string> names;
    std::vector<float> longitudes;
    std::vector<float> latitudes;
    int size() const { return static_cast<int>(names.size()); }
    void add(std::string name, float longitude, float latitude);
};

// What choosing a city (or the usual place) writes into a birth block.
struct PlaceChoice {
    float longitude = kDefaultLongitude;
    float latitude = kDefaultLatitude;
    std::string place;  // at most kPlaceNameBytes GBK bytes
};

// The place lists read from dat/address.ini. The file is read anew for every
// province, so changes made by the coordinate editor show at the next choice.
class PlaceBook {
public:
    explicit PlaceBook(std::string addressPath);
    // ProgramFolder() + "dat/address.ini".
    static std::string DefaultPath();
    const std::string& path() const { return path_; }

    // The cities of province index 0..33 in file order; for kUnknownProvince
    // the one entry "未知地" at 120, 30; empty for a province without a
    // section, a missing file or any other index. A malformed value gives
    // its city the default coordinates and the list goes on.
    CityList CitiesOf(int province) const;
    CityList CitiesOf(std::string_view provinceName) const;

private:
    std::string path_;
};

// The place of city `city` of a province's list: its coordinates and the name
// "<province>-<city>". False when the province is the "未知地" entry or the
// index is outside the list.
bool CityPlace(std::string_view provinceText, const CityList& cities, int city, PlaceChoice& out);

// Finding a city by typing: the first name that holds the typed text and is at
// most 2 GBK bytes (one Chinese character) longer; -1 when none or the text is empty.
int FindCityByTyping(const std::vector<std::string>& names, std::string_view typed);

class Prompts;
// The button ">" beside the city list: asks for part of a name (caption
// "输入", prompt "输入县、市、区名：") and finds it among the names; -1 when
// the input is cancelled or empty, or nothing matches.
int AskCityByTyping(Prompts& prompts, const std::vector<std::string>& names);

// The coordinate editor's input check. A part that is no integer reads as -300
// (degrees) or -1 (minutes), which the ranges refuse.
struct CityCoordinates {
    int lonDeg = 0, lonMin = 0, latDeg = 0, latMin = 0;
};
enum class CoordinateError { None, Longitude, Latitude };
CoordinateError CheckCityCoordinates(std::string_view lonDeg, std::string_view lonMin, std::string_view latDeg,
                                     std::string_view latMin, CityCoordinates& out);
// The messages of the two refusals.
std::string CoordinateErrorText(CoordinateError error);

// Writes a city's coordinates into the open address file; false when the file
// could not be written.
bool WriteCityCoordinates(IniFile& address, std::string_view province, std::string_view city, const CityCoordinates& c);

}  // namespace qorvel
