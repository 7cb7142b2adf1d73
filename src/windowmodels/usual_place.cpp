/*
 * Works out the usual place, the place "未知地" stands for, and keeps it in the [CommAddr] section of
 * the GBK settings file. At start the saved section wins; without it the last input-panel place is
 * taken only when its province was the unknown one, and otherwise the struct defaults stay.
 * ValidateCustomPlace turns the dialog texts into numbers. SaveUsualPlace stores the trimmed texts
 * as typed, not the parsed numbers, so the next start parses them again with ParseDegMin. Names
 * are cut with TruncGbk to the byte limit of wherever they go.
 */
#include "windowmodels/usual_place.h"

#include "platform/encoding.h"
#include "platform/ini_file.h"
#include "windowmodels/degree_text.h"

namespace qorvel {

namespace {

constexpr std::string_view kSection = "CommAddr";

std::string trimmed(std::string_view s) {
    // Only space, tab, CR and LF count as blank; other whitespace stays in the text.
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return std::string(s);
}

// False, with a message naming the field, when the text holds a character that
// the GBK settings file cannot hold.
bool GbkStorable(std::string_view field, std::string_view text, std::string* message) {
    std::string bad;
    // When the check fails, the part HasGbkForm puts into bad goes into the refusal message after
    // the field name.
    if (HasGbkForm(text, &bad)) return true;
    if (message) *message = std::string(field) + "中的" + GbkRefusalMessage(bad);
    return false;
}

}  // namespace

UsualPlace UsualPlaceAtStart(const IniFile& settings, int lastProvince, const PlaceChoice& lastPlace) {
    UsualPlace usual;
    // A saved section is used even when the last province was the unknown one.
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
    // The birth-block place has its own byte limit, so the name is cut again to kPlaceNameBytes.
    c.place = TruncGbk(usual.name, kPlaceNameBytes);
    return c;
}

UsualPlaceCheck ValidateCustomPlace(const UsualPlaceTexts& texts, UsualPlace& out) {
    std::string name = trimmed(texts.name);
    if (name.empty()) return {UsualPlaceField::Name, "请输入地名！"};
    // The name goes into the GBK settings file (as the usual or the last place).
    if (std::string message; !GbkStorable("地名", name, &message)) return {UsualPlaceField::Name, message};
    float longitude = ParseDegMin(trimmed(texts.longitude));
    // The test is written as a negated conjunction, so a NaN from ParseDegMin fails both
    // comparisons and is refused. The bounds are open: exactly 180 is refused.
    if (!(longitude > -180.0f && longitude < 180.0f)) return {UsualPlaceField::Longitude, "经度数据在-180到180之间！"};
    float latitude = ParseDegMin(trimmed(texts.latitude));
    if (!(latitude > -90.0f && latitude < 90.0f)) return {UsualPlaceField::Latitude, "纬度数据在-90到90之间！"};
    // out is written only after all three checks pass; a refused field leaves it as it was.
    out.name = TruncGbk(name, kUsualNameBytes);
    out.longitude = longitude;
    out.latitude = latitude;
    return {};
}

bool HasSavedUsualPlace(const IniFile& settings) { return settings.SectionExists(kSection); }

UsualPlaceTexts ReadSavedUsualPlace(const IniFile& settings) {
    // Each key that is missing falls back to its own default: the unknown-place name, or the
    // degree-minute texts "120 0" and "30 0".
    return {settings.ReadString(kSection, "name", kUnknownPlace), settings.ReadString(kSection, "long", "120 0"),
            settings.ReadString(kSection, "lat", "30 0")};
}

bool SaveUsualPlace(IniFile& settings, const UsualPlaceTexts& texts, std::string* error) {
    const std::string name = trimmed(texts.name), longitude = trimmed(texts.longitude),
                      latitude = trimmed(texts.latitude);
    // All three texts are checked before the first is written.
    if (!GbkStorable("地名", name, error) || !GbkStorable("经度", longitude, error) ||
        !GbkStorable("纬度", latitude, error))
        return false;
    settings.BeginUpdate();  // one write of the file for the three keys
    bool ok = settings.WriteString(kSection, "name", name);
    // Each write comes before the && so it still runs after an earlier failure, and ok keeps any
    // failure.
    ok = settings.WriteString(kSection, "long", longitude) && ok;
    ok = settings.WriteString(kSection, "lat", latitude) && ok;
    ok = settings.EndUpdate() && ok;
    // The message is the file object's own last error.
    if (!ok && error) *error = settings.lastError();
    return ok;
}

}  // namespace qorvel
