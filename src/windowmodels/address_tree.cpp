/*
 * Loads a province, city, county and town tree from an INI file and answers lookups by index,
 * coordinate queries, address text and name searches over it. The constructor seeds the provinces
 * from kProvinceNames. Load resets to that state, then fills each province section's lists through
 * SplitAddressList. CitiesOf, CountiesOf and TownsOf chain through At, so an out-of-range index at
 * any level yields an empty list instead of failing. PlaceCoordinates and ParsePlaceItem turn a
 * stored item into longitude and latitude, while SelectionByNames and Search map text to an
 * AddressSelection.
 */
#include "windowmodels/address_tree.h"

#include <array>
#include <filesystem>

#include "platform/encoding.h"
#include "platform/ini_file.h"
#include "platform/program_folder.h"
#include "windowmodels/place_book.h"

namespace qorvel {

namespace {

// With no "*", find gives npos and substr keeps the whole item, so a plain county name is its own
// name; "abc*1:2*3:4#" gives "abc".
std::string NameOf(std::string_view item) { return std::string(item.substr(0, item.find('*'))); }

bool Contains(std::string_view name, std::string_view text) { return name.find(text) != std::string_view::npos; }

template <class T>
const T* At(const std::vector<T>& list, int index) {
    // Compares as int so the -1 used for "none" yields nullptr, like any index past the end.
    return index >= 0 && index < static_cast<int>(list.size()) ? &list[index] : nullptr;
}

}  // namespace

std::vector<std::string> SplitAddressList(std::string_view value, char separator) {
    std::vector<std::string> items;
    size_t start = 0;
    while (start < value.size()) {
        size_t end = value.find(separator, start);
        if (end == std::string_view::npos) end = value.size();
        // "a-b-" gives {"a","b"} because the loop ends when start reaches the size, and a last
        // item without a separator is still taken. "a--b" gives only {"a"}, and a value starting
        // with the separator gives an empty list.
        if (end == start) break;  // an empty item ends the list
        items.emplace_back(value.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

bool ParsePlaceItem(std::string_view item, float& longitude, float& latitude) {
    // The defaults are set before any check, so every false return leaves 120, 30 in place.
    longitude = kDefaultLongitude;
    latitude = kDefaultLatitude;
    size_t star = item.find('*');
    if (star == std::string_view::npos) return false;
    // The coordinate text is everything after the first "*" up to "#": "X*120:30*30:15#" hands
    // "120:30*30:15" to ParseCityValue, whose result is returned.
    std::string_view coords = item.substr(star + 1);
    coords = coords.substr(0, coords.find('#'));
    return ParseCityValue(coords, longitude, latitude);
}

bool AddressOmitsCity(std::string_view province) {
    static constexpr std::array<std::string_view, 5> kNoCity = {"北京市", "天津市", "上海市", "重庆市", "澳门"};
    for (std::string_view p : kNoCity)
        if (p == province) return true;
    return false;
}

AddressTree::AddressTree() {
    provinces_.resize(kProvinceCount);
    for (int p = 0; p < kProvinceCount; ++p) provinces_[p].name = std::string(kProvinceNames[p]);
}

std::string AddressTree::DefaultPath() { return ProgramFolder() + "dat/AddrFull.ini"; }

bool AddressTree::Load(const std::string& path, std::string* error) {
    *this = AddressTree();
    std::error_code ec;
    // The error_code overload reports filesystem errors through ec instead of throwing, so they
    // take the same false path as a missing file.
    if (!std::filesystem::is_regular_file(path, ec)) {
        if (error) *error = "找不到详细地址文件：" + path;
        return false;
    }
    IniFile ini(path, false);
    if (!ini.loaded()) {
        if (error) *error = "无法读取详细地址文件：" + path;
        return false;
    }
    for (AddressProvince& province : provinces_) {
        const std::string& p = province.name;
        const std::vector<std::string> cities = SplitAddressList(ini.ReadString(p, "city"), '-');
        province.cities.resize(cities.size());
        for (size_t ci = 0; ci < cities.size(); ++ci) {
            AddressCity& city = province.cities[ci];
            city.name = cities[ci];
            const std::string countyKey = "county" + std::to_string(ci);
            for (std::string& item : SplitAddressList(ini.ReadString(p, countyKey), '-')) {
                AddressCounty county;
                county.name = NameOf(item);
                // The search starts at position 1, so a "*" in the first character does not make
                // the county a place.
                county.isPlace = item.find('*', 1) != std::string::npos;
                county.item = std::move(item);
                if (!county.isPlace) {
                    // counties.size() is read before this county is pushed, so it equals this
                    // county's index: the third county of city 1 reads "town1_2". Computing it
                    // after the push would shift every key by one.
                    const std::string townKey =
                        "town" + std::to_string(ci) + "_" + std::to_string(city.counties.size());
                    // Towns are split on "#", which also ends each town's coordinates, so a stored
                    // town item has no "#".
                    for (std::string& town : SplitAddressList(ini.ReadString(p, townKey), '#'))
                        county.towns.push_back({NameOf(town), std::move(town)});
                }
                city.counties.push_back(std::move(county));
            }
        }
    }
    loaded_ = true;
    return true;
}

const std::vector<AddressCity>& AddressTree::CitiesOf(int province) const {
    // The static empty list lets the function return a reference that stays valid when the index
    // misses.
    static const std::vector<AddressCity> kNone;
    const AddressProvince* p = At(provinces_, province);
    return p ? p->cities : kNone;
}

const std::vector<AddressCounty>& AddressTree::CountiesOf(int province, int city) const {
    static const std::vector<AddressCounty> kNone;
    const AddressCity* c = At(CitiesOf(province), city);
    return c ? c->counties : kNone;
}

const std::vector<AddressTown>& AddressTree::TownsOf(int province, int city, int county) const {
    static const std::vector<AddressTown> kNone;
    const AddressCounty* k = At(CountiesOf(province, city), county);
    return k ? k->towns : kNone;
}

bool AddressTree::CountyHasCoordinates(int p, int ci, int ki) const {
    const AddressCounty* k = At(CountiesOf(p, ci), ki);
    return k && k->isPlace;
}

bool AddressTree::PlaceCoordinates(const AddressSelection& s, bool countyIsPlace, float& longitude,
                                   float& latitude) const {
    longitude = kDefaultLongitude;
    latitude = kDefaultLatitude;
    const std::string* item = nullptr;
    if (countyIsPlace) {
        // A county with towns is not a place, so callers choose the level by countyIsPlace.
        if (const AddressCounty* k = At(CountiesOf(s.province, s.city), s.county)) item = &k->item;
    } else if (const AddressTown* t = At(TownsOf(s.province, s.city, s.county), s.town)) {
        item = &t->item;
    }
    if (!item) return false;
    // The result is true whenever the item exists, even if its coordinates failed to parse.
    ParsePlaceItem(*item, longitude, latitude);  // a malformed item keeps the defaults
    return true;
}

// Each missing level stops the text there. For 北京市 the city name is skipped but its county is
// still appended, giving province plus county.
std::string AddressTree::AddressText(const AddressSelection& s, bool withTown) const {
    const AddressProvince* p = At(provinces_, s.province);
    if (!p) return {};
    std::string text = p->name;
    const AddressCity* c = At(p->cities, s.city);
    if (!c) return text;
    if (!AddressOmitsCity(p->name)) text += c->name;
    const AddressCounty* k = At(c->counties, s.county);
    if (!k) return text;
    text += k->name;
    if (withTown)
        if (const AddressTown* t = At(k->towns, s.town)) text += t->name;
    return text;
}

AddressSelection AddressTree::SelectionByNames(std::string_view provinceText, std::string_view cityText) const {
    // A province index below 0 returns this all-zero selection, not -1s.
    AddressSelection s{0, 0, 0, 0};
    const int p = ProvinceIndex(provinceText);
    if (p < 0) return s;
    s.province = p;
    const std::vector<AddressCity>& cities = provinces_[p].cities;
    // When no city matches, counted stays at the full count and city stays 0, so every city's
    // counties are searched.
    int counted = static_cast<int>(cities.size());
    for (int ci = 0; ci < static_cast<int>(cities.size()); ++ci) {
        if (Contains(cities[ci].name, cityText)) {
            s.city = ci;
            // Counties are searched only up to the matched city. With cities A, B, C and the text
            // in B's name, counted is 2, and a county of A holding the text moves city back to 0.
            counted = ci + 1;
            break;
        }
    }
    for (int ci = 0; ci < counted; ++ci) {
        const std::vector<AddressCounty>& counties = cities[ci].counties;
        for (int ki = 0; ki < static_cast<int>(counties.size()); ++ki) {
            // An empty cityText is found in every name, so city 0 matches at once and county 0 of
            // city 0 is chosen when it exists.
            if (Contains(counties[ki].name, cityText)) {
                s.city = ci;
                s.county = ki;
                return s;
            }
        }
    }
    return s;
}

bool AddressTree::Search(std::string_view text, int tolerance, AddressSelection& out) const {
    // The limit is the text's GBK width plus tolerance, so a longer name matches only if its extra
    // bytes fit within tolerance.
    const int limit = GbkWidth(text) + tolerance;
    auto matches = [&](const std::string& name) { return Contains(name, text) && GbkWidth(name) <= limit; };
    // The first match of each level: province, city, county, town.
    std::array<AddressSelection, 4> found;
    std::array<bool, 4> has{};
    auto keep = [&](int level, AddressSelection s) {
        if (!has[level]) {
            has[level] = true;
            found[level] = s;
        }
    };
    // Every loop also stops once a town has matched, so provinces, cities and counties after the
    // first town match are never checked.
    for (int p = 0; p < static_cast<int>(provinces_.size()) && !has[3]; ++p) {
        const AddressProvince& province = provinces_[p];
        if (matches(province.name)) keep(0, {p, 0, 0, 0});
        for (int c = 0; c < static_cast<int>(province.cities.size()) && !has[3]; ++c) {
            const AddressCity& city = province.cities[c];
            if (matches(city.name)) keep(1, {p, c, 0, 0});
            for (int k = 0; k < static_cast<int>(city.counties.size()) && !has[3]; ++k) {
                const AddressCounty& county = city.counties[k];
                if (matches(county.name)) keep(2, {p, c, k, 0});
                if (county.isPlace) continue;
                // Only the first matching town of a county is looked at. Counties that are places
                // have no towns and were skipped above.
                for (int t = 0; t < static_cast<int>(county.towns.size()); ++t) {
                    if (matches(county.towns[t].name)) {
                        keep(3, {p, c, k, t});
                        break;
                    }
                }
            }
        }
    }
    // Levels are tried deepest first, so a town match beats an earlier county, city or province
    // match.
    for (int level = 3; level >= 0; --level) {
        if (has[level]) {
            out = found[level];
            return true;
        }
    }
    return false;
}

}  // namespace qorvel
