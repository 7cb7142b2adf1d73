#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace qorvel {

// The place tree of dat/AddrFull.ini, read by the detailed-birthplace dialog.
//
// One section per province of kProvinceNames. Key "city" lists the cities,
// each followed by "-"; key "county<ci>" the county items of city ci, each
// followed by "-"; key "town<ci>_<ki>" the towns of county ki, written one
// after another. A county item is a plain name (the county has towns) or a
// place "name*lonDeg:lonMin*latDeg:latMin#"; a town is always such a place.
// A list ends at its first empty item or at the end of its value; a missing
// key is an empty list.

// A selection: province (0..33), city, county and town indexes, -1 for none.
struct AddressSelection {
    int province = -1;
    int city = -1;
    int county = -1;
    int town = -1;
    bool operator==(const AddressSelection&) const = default;
};

struct AddressTown {
    std::string name;  // the item's text before its first "*"
    std::string item;  // the whole item as stored (without its "#")
};

struct AddressCounty {
    std::string name;                // the item's text before its first "*"
    std::string item;                // the whole item as stored
    bool isPlace = false;            // the item carries coordinates ("*" after its first character)
    std::vector<AddressTown> towns;  // read only for a county without coordinates
};

struct AddressCity {
    std::string name;
    std::vector<AddressCounty> counties;
};

struct AddressProvince {
    std::string name;
    std::vector<AddressCity> cities;
};

class AddressTree {
public:
    // The 34 provinces without cities.
    AddressTree();

    // ProgramFolder() + "dat/AddrFull.ini".
    static std::string DefaultPath();

    // Reads the whole file once. A missing or unreadable file gives false (with
    // a Chinese message) and leaves the 34 provinces without cities; a
    // malformed value never stops the reading.
    bool Load(const std::string& path, std::string* error = nullptr);
    bool loaded() const { return loaded_; }

    const std::vector<AddressProvince>& provinces() const { return provinces_; }
    // The city, county or town list of a selection's level; empty for an
    // index outside its list.
    const std::vector<AddressCity>& CitiesOf(int province) const;
    const std::vector<AddressCounty>& CountiesOf(int province, int city) const;
    const std::vector<AddressTown>& TownsOf(int province, int city, int county) const;

    // True when county ki of city ci of province p carries its own coordinates;
    // false when there is no such county.
    bool CountyHasCoordinates(int p, int ci, int ki) const;

    // The coordinates of the selected place: the county when countyIsPlace,
    // else the town. False when that item does not exist; a coordinate part
    // that is no integer gives the default 120, 30 (and true).
    bool PlaceCoordinates(const AddressSelection& s, bool countyIsPlace, float& longitude, float& latitude) const;

    // The address text: province, city (left out for 北京市, 天津市, 上海市,
    // 重庆市 and 澳门), county and, with withTown, town; no separators. A level
    // outside its list adds nothing.
    std::string AddressText(const AddressSelection& s, bool withTown) const;

    // The selection for a province and a city text of the input panel: the
    // province of that name (all zero when none), the first city whose name
    // holds the city text, then the first county holding it among the cities up
    // to that one (its city wins); town 0.
    AddressSelection SelectionByNames(std::string_view provinceText, std::string_view cityText) const;

    // Finds a place by name. A name matches when it holds the text and is at
    // most `tolerance` GBK bytes longer. Each level keeps its first match; the
    // first town match ends the walk; the deepest level found wins (lower
    // indexes 0). False when nothing matched.
    bool Search(std::string_view text, int tolerance, AddressSelection& out) const;

private:
    std::vector<AddressProvince> provinces_;
    bool loaded_ = false;
};

// The items of a list value up to its first empty item.
std::vector<std::string> SplitAddressList(std::string_view value, char separator);

// The coordinates of a place item "name*lonDeg:lonMin*latDeg:latMin#": false
// and the default 120, 30 when the item has no "*" or a part is no integer.
bool ParsePlaceItem(std::string_view item, float& longitude, float& latitude);

// True for the provinces whose address text names no city.
bool AddressOmitsCity(std::string_view province);

}  // namespace qorvel
