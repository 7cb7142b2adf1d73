/*
 * Turns the province sections of dat/address.ini into city lists with decimal coordinates, and
 * checks and writes the coordinate editor's values. A city value has the form
 * "lonDeg:lonMin*latDeg:latMin". ParseCityValue reads it as degrees, SplitCityValue splits it into
 * texts for editing, and FormatCityValue writes it back. Province indices follow kProvinceNames,
 * and kUnknownProvince lies one past its end for the "未知地" entry.
 */
#include "windowmodels/place_book.h"

#include <cstdio>

#include "platform/encoding.h"
#include "platform/ini_file.h"
#include "platform/program_folder.h"
#include "windowmodels/degree_text.h"
#include "windowmodels/prompts.h"

namespace qorvel {

// ProvinceIndex and CitiesOf(int) both index this array, so its order decides which section a
// panel index reads.
const std::array<std::string_view, kProvinceCount> kProvinceNames = {
    "福建省", "北京市", "天津市", "河北省", "山西省", "内蒙古", "辽宁省", "吉林省", "黑龙江省",
    "上海市", "江苏省", "浙江省", "安徽省", "江西省", "山东省", "河南省", "湖北省", "湖南省",
    "广东省", "广西",   "海南省", "四川省", "重庆市", "贵州省", "云南省", "西藏",   "陕西省",
    "甘肃省", "青海省", "宁夏",   "新疆",   "台湾省", "香港",   "澳门",
};

std::vector<std::string> InputPanelProvinces() {
    std::vector<std::string> list(kProvinceNames.begin(), kProvinceNames.end());
    // The unknown entry goes last, at index 34, which matches kUnknownProvince.
    list.emplace_back(kUnknownPlace);
    return list;
}

int ProvinceIndex(std::string_view name) {
    for (int i = 0; i < kProvinceCount; ++i)
        if (kProvinceNames[i] == name) return i;
    return -1;
}

namespace {

// Splits "a:b" at its first ':'; false when there is none.
bool SplitPair(std::string_view half, std::string_view& a, std::string_view& b) {
    size_t colon = half.find(':');
    if (colon == std::string_view::npos) return false;
    a = half.substr(0, colon);
    b = half.substr(colon + 1);
    return true;
}

}  // namespace

bool ParseCityValue(std::string_view value, float& longitude, float& latitude) {
    longitude = kDefaultLongitude;
    latitude = kDefaultLatitude;
    size_t star = value.find('*');
    if (star == std::string_view::npos) return false;
    std::string_view a, b, c, d;
    if (!SplitPair(value.substr(0, star), a, b) || !SplitPair(value.substr(star + 1), c, d)) return false;
    int lonDeg, lonMin, latDeg, latMin;
    if (!ParseIntStrict(a, lonDeg) || !ParseIntStrict(b, lonMin) || !ParseIntStrict(c, latDeg) ||
        !ParseIntStrict(d, latMin))
        return false;
    // "116:23*39:54" gives 116 + 23/60 = 116.383 and 39 + 54/60 = 39.9.
    longitude = static_cast<float>(lonDeg + lonMin / 60.0);
    latitude = static_cast<float>(latDeg + latMin / 60.0);
    return true;
}

std::string FormatCityValue(int lonDeg, int lonMin, int latDeg, int latMin) {
    char buf[64];
    // The buffer holds four ints of at most 11 characters each plus three separators.
    std::snprintf(buf, sizeof buf, "%d:%d*%d:%d", lonDeg, lonMin, latDeg, latMin);
    return buf;
}

CityValueTexts SplitCityValue(std::string_view value) {
    CityValueTexts t;
    // A value without '*' makes the whole text the longitude part and leaves the latitude empty; a
    // half without ':' goes whole into the degrees field.
    size_t star = value.find('*');
    std::string_view lon = value.substr(0, star);
    std::string_view lat = star == std::string_view::npos ? std::string_view() : value.substr(star + 1);
    std::string_view a, b;
    if (SplitPair(lon, a, b)) {
        t.lonDeg = a;
        t.lonMin = b;
    } else {
        t.lonDeg = lon;
    }
    if (SplitPair(lat, a, b)) {
        t.latDeg = a;
        t.latMin = b;
    } else {
        t.latDeg = lat;
    }
    return t;
}

void CityList::add(std::string name, float longitude, float latitude) {
    // Appending to all three vectors together keeps the equal lengths that CityPlace's indexing
    // relies on.
    names.push_back(std::move(name));
    longitudes.push_back(longitude);
    latitudes.push_back(latitude);
}

PlaceBook::PlaceBook(std::string addressPath) : path_(std::move(addressPath)) {}

std::string PlaceBook::DefaultPath() { return ProgramFolder() + "dat/address.ini"; }

CityList PlaceBook::CitiesOf(int province) const {
    if (province == kUnknownProvince) {
        CityList list;
        list.add(std::string(kUnknownPlace), kDefaultLongitude, kDefaultLatitude);
        return list;
    }
    if (province < 0 || province >= kProvinceCount) return {};
    return CitiesOf(kProvinceNames[province]);
}

CityList PlaceBook::CitiesOf(std::string_view provinceName) const {
    CityList list;
    IniFile ini(path_, false);
    for (const std::string& pair : ini.ReadSectionValues(provinceName)) {
        // A line without '=' becomes a key with an empty value, which, like any empty value, takes
        // the default 120:0*30:0.
        size_t eq = pair.find('=');
        std::string key = pair.substr(0, eq);
        std::string_view value = eq == std::string::npos ? std::string_view() : std::string_view(pair).substr(eq + 1);
        if (value.empty()) value = kDefaultCityValue;
        float lon, lat;
        ParseCityValue(value, lon, lat);  // a malformed value keeps the defaults
        list.add(std::move(key), lon, lat);
    }
    return list;
}

bool CityPlace(std::string_view provinceText, const CityList& cities, int city, PlaceChoice& out) {
    // The unknown entry and an index outside the list are refused before any of the three vectors
    // is read.
    if (provinceText == kUnknownPlace || city < 0 || city >= cities.size()) return false;
    out.longitude = cities.longitudes[city];
    out.latitude = cities.latitudes[city];
    // The combined name is cut to kPlaceNameBytes GBK bytes so that it fits the birth block.
    out.place = TruncGbk(std::string(provinceText) + "-" + cities.names[city], kPlaceNameBytes);
    return true;
}

int FindCityByTyping(const std::vector<std::string>& names, std::string_view typed) {
    if (typed.empty()) return -1;
    int width = GbkWidth(typed);
    // "宁乡" is 4 GBK bytes, so "宁乡市" (6 bytes) matches but an 8-byte name holding it does not; the
    // first match in list order wins.
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i].find(typed) != std::string::npos && GbkWidth(names[i]) <= width + 2) return static_cast<int>(i);
    return -1;
}

int AskCityByTyping(Prompts& prompts, const std::vector<std::string>& names) {
    std::string typed;
    if (!prompts.Input("输入", "输入县、市、区名：", typed) || typed.empty()) return -1;
    return FindCityByTyping(names, typed);
}

namespace {

int IntOr(std::string_view text, int fallback) {
    int v;
    return ParseIntStrict(text, v) ? v : fallback;
}

}  // namespace

CoordinateError CheckCityCoordinates(std::string_view lonDeg, std::string_view lonMin, std::string_view latDeg,
                                     std::string_view latMin, CityCoordinates& out) {
    // The fallback values lie outside the accepted ranges, so a non-integer fails the same test.
    // The bounds are exclusive, so 180 and -90 are refused.
    out.lonDeg = IntOr(lonDeg, -300);
    out.lonMin = IntOr(lonMin, -1);
    if (!(out.lonDeg > -180 && out.lonDeg < 180 && out.lonMin >= 0 && out.lonMin < 60))
        return CoordinateError::Longitude;
    // The latitude parts are read only after the longitude passes, so on a longitude refusal the
    // latitude fields of `out` keep their earlier values.
    out.latDeg = IntOr(latDeg, -300);
    out.latMin = IntOr(latMin, -1);
    if (!(out.latDeg > -90 && out.latDeg < 90 && out.latMin >= 0 && out.latMin < 60)) return CoordinateError::Latitude;
    return CoordinateError::None;
}

std::string CoordinateErrorText(CoordinateError error) {
    switch (error) {
        case CoordinateError::Longitude: return "经度在-180到180之间，分数在0-60之间";
        case CoordinateError::Latitude: return "纬度在-90到90之间，分数在0-60之间";
        case CoordinateError::None: break;
    }
    return {};
}

bool WriteCityCoordinates(IniFile& address, std::string_view province, std::string_view city,
                          const CityCoordinates& c) {
    // The city name is the key within the province's section, and the formatted text is its value.
    return address.WriteString(province, city, FormatCityValue(c.lonDeg, c.lonMin, c.latDeg, c.latMin));
}

}  // namespace qorvel
