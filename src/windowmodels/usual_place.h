#pragma once
#include <string>
#include <string_view>

#include "chartdata/shared_labels.h"
#include "windowmodels/place_book.h"

namespace qorvel {

class IniFile;

// GBK bytes the usual place's name holds (without its terminating zero).
inline constexpr int kUsualNameBytes = 151;

// The usual place of the run: the place that "未知地" stands for.
struct UsualPlace {
    std::string name{kUnknownPlace};
    float longitude = kDefaultLongitude;
    float latitude = kDefaultLatitude;
};

// The usual place at start: [CommAddr] of the settings file when that section
// exists (its degree texts read with ParseDegMin); otherwise, when the last
// province was "未知地", the last place of the input panel; otherwise the defaults.
UsualPlace UsualPlaceAtStart(const IniFile& settings, int lastProvince, const PlaceChoice& lastPlace);

// The birth-block place that choosing the usual place gives.
PlaceChoice UsualPlaceChoice(const UsualPlace& usual);

// The texts of the usual-place dialog and the check of its three fields.
struct UsualPlaceTexts {
    std::string name, longitude, latitude;
};
enum class UsualPlaceField { None, Name, Longitude, Latitude };
struct UsualPlaceCheck {
    UsualPlaceField field = UsualPlaceField::None;  // the refused field
    std::string message;                            // its message
    bool ok() const { return field == UsualPlaceField::None; }
};
// Trims the texts, refuses an empty name, a name with a character that GBK
// cannot hold (it goes into the GBK settings file), a longitude outside
// (-180, 180) and a latitude outside (-90, 90); on success fills `out` (the
// name cut to kUsualNameBytes GBK bytes).
UsualPlaceCheck ValidateCustomPlace(const UsualPlaceTexts& texts, UsualPlace& out);

// [CommAddr] of the settings file: the saved usual place as typed. Saving
// writes the three trimmed texts at once; when one of them holds a character
// that GBK cannot hold, nothing is written and false comes back with a message
// naming the field in error (as it does when the file cannot be written).
bool HasSavedUsualPlace(const IniFile& settings);
UsualPlaceTexts ReadSavedUsualPlace(const IniFile& settings);
bool SaveUsualPlace(IniFile& settings, const UsualPlaceTexts& texts, std::string* error = nullptr);

}  // namespace qorvel
