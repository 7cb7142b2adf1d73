#include "windowmodels/usual_place.h"

#include "platform/encoding.h"
#include "platform/ini_file.h"
#include "windowmodels/degree_text.h"

namespace qorvel {

namespace {

constexpr std::string_view kSection = "CommAddr";

std::string trimmed(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return std::string(s);
}

}  // namespace

UsualPlace UsualPlaceAtStart(const IniFile& settings, int lastProvince, const PlaceChoice& lastPlace) {
    UsualPlace usual;
    if (HasSavedUsualPlace(settings)) {
        UsualPlaceTexts t = ReadSavedUsualPlace(settings);
        usual.name = TruncGbk(t.name, kUsualNameBytes);
        usual.longitude = ParseDegMin(t.longitude);
        usual.latitude = ParseDegMin(t.latitude);
    } else if (lastProvince == kUnknownProvince) {
        usual.name = TruncGbk(lastPlace.place, kUsualNameBytes);
        usual.longitude = lastPlace.longitude;
        usual.latitude = lastPlace.latitude;
    }
    return usual;
}

PlaceChoice UsualPlaceChoice(const UsualPlace& usual) {
    PlaceChoice c;
    c.longitude = usual.longitude;
    c.latitude = usual.latitude;
    c.place = TruncGbk(usual.name, kPlaceNameBytes);
    return c;
}

UsualPlaceCheck ValidateCustomPlace(const UsualPlaceTexts& texts, UsualPlace& out) {
    std::string name = trimmed(texts.name);
    if (name.empty()) return {UsualPlaceField::Name, "请输入地名！"};
    float longitude = ParseDegMin(trimmed(texts.longitude));
    if (!(longitude > -180.0f && longitude < 180.0f)) return {UsualPlaceField::Longitude, "经度数据在-180到180之间！"};
    float latitude = ParseDegMin(trimmed(texts.latitude));
    if (!(latitude > -90.0f && latitude < 90.0f)) return {UsualPlaceField::Latitude, "纬度数据在-90到90之间！"};
    out.name = TruncGbk(name, kUsualNameBytes);
    out.longitude = longitude;
    out.latitude = latitude;
    return {};
}

bool HasSavedUsualPlace(const IniFile& settings) { return settings.SectionExists(kSection); }

UsualPlaceTexts ReadSavedUsualPlace(const IniFile& settings) {
    return {settings.ReadString(kSection, "name", kUnknownPlace), settings.ReadString(kSection, "long", "120 0"),
            settings.ReadString(kSection, "lat", "30 0")};
}

bool SaveUsualPlace(IniFile& settings, const UsualPlaceTexts& texts) {
    bool ok = settings.WriteString(kSection, "name", trimmed(texts.name));
    ok = settings.WriteString(kSection, "long", trimmed(texts.longitude)) && ok;
    ok = settings.WriteString(kSection, "lat", trimmed(texts.latitude)) && ok;
    return ok;
}

}  // namespace qorvel
