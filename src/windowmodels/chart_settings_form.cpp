/*
 * Moves the chart-settings dialog state between the INI section "set" and a ChartSettingsForm, and
 * builds and parses the font-step list and the left-position text. ReadChartSettingsForm starts
 * from ReadChartSettings and adds the dialog-only keys. WriteChartSettingsForm writes every key
 * between BeginUpdate and EndUpdate and reports lastError on failure. BuildFontStepList makes item
 * texts that FontStepOfItem reads back as numbers, so the two must agree on the "(...)" suffix
 * format.
 */
#include "windowmodels/chart_settings_form.h"

#include <charconv>
#include <cstdio>

#include "platform/ini_file.h"

namespace qorvel {

namespace {

constexpr const char* kSection = "set";
// Step s sits at list index kFontSteps - s: +10 at 0, "0(默认)" at 10, -10 at 20.
constexpr int kFontSteps = 10;  // the list runs from +kFontSteps to -kFontSteps
constexpr int kLeftPosMax = 500;

std::string_view Trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// A whole decimal integer with an optional sign; false for anything else.
bool ParseInt(std::string_view s, int* value) {
    s = Trim(s);
    // One leading "+" is removed by hand because from_chars does not accept it; a "-" is left for
    // from_chars.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be consumed and fit in an int: "12a" and an out-of-range value both give
    // false and leave *value untouched.
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    *value = v;
    return true;
}

std::string Format(const char* format, int value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

}  // namespace

ChartSettingsForm ReadChartSettingsForm(const qorvel::IniFile& ini) {
    ChartSettingsForm form;
    form.settings = ReadChartSettings(ini);
    // The dialog shows the natal stars for a missing key, though a cast then reads the annual ones.
    if (!ini.ValueExists(kSection, "i12GongShenSha")) form.settings.i12GongShenSha = 0;
    form.yiZhang = ini.ReadInteger(kSection, "iYiZhang", 0);
    form.fontStep = ini.ReadInteger(kSection, "iFontSizeVar", 0);
    form.changeMenuSize = ini.ReadBool(kSection, "bChangeMenuSize", false);
    return form;
}

bool WriteChartSettingsForm(qorvel::IniFile& ini, const ChartSettingsForm& form, std::string* error) {
    const ChartSettings& s = form.settings;
    const std::string& flags = s.SectionFlags;
    // The writes are grouped, and only EndUpdate's result decides success.
    ini.BeginUpdate();
    const auto integer = [&ini](const char* key, int v) { ini.WriteInteger(kSection, key, v); };
    // Any non-zero value is written as true.
    const auto flag = [&ini](const char* key, int v) { ini.WriteBool(kSection, key, v != 0); };
    integer("leftpos", s.leftpos);
    // The three keys each store one slice of SectionFlags: 8, 9 and 11 characters starting at the
    // named section positions.
    ini.WriteString(kSection, "jp1", flags.substr(SectionPos::LifetimeHexagram, 8));
    ini.WriteString(kSection, "jp2", flags.substr(SectionPos::Character, 9));
    ini.WriteString(kSection, "jp3", flags.substr(SectionPos::LuckBeforeStart, 11));
    integer("zishi", s.zishi);
    flag("biange", s.biange);
    integer("mgong", s.mgong);
    integer("zhong", s.zhong);
    integer("pai", s.pai);
    integer("selgua", s.selgua);
    flag("save", s.save);
    integer("idate", s.idate);
    integer("iYunLi", s.iYunLi);
    flag("congGe", s.congGe);
    integer("yangren", s.yangren);
    integer("iCaiName", s.iCaiName);
    integer("iCangGan", s.iCangGan);
    integer("iYiZhang", form.yiZhang);
    integer("i12GongShenSha", s.i12GongShenSha);
    integer("bkcolor", s.bkcolor);
    flag("bOldBk", s.bOldBk);
    flag("bDaylight", s.bDaylight);
    flag("bZhuMoreZhi", s.bZhuMoreZhi);
    flag("bZhuMoreDi", s.bZhuMoreDi);
    flag("bZhuMoreKong", s.bZhuMoreKong);
    flag("bYunMoreZhi", s.bYunMoreZhi);
    flag("bYunMoreYin", s.bYunMoreYin);
    flag("bYunBefore", s.bYunBefore);
    integer("iFontSizeVar", form.fontStep);
    flag("bChangeMenuSize", form.changeMenuSize);
    flag("bPreSymbol", s.bPreSymbol);
    flag("bExplainNeutral", s.bExplainNeutral);
    flag("bExplainGood", s.bExplainGood);
    flag("bExplainBad", s.bExplainBad);
    if (ini.EndUpdate()) return true;
    if (error) *error = ini.lastError();
    return false;
}

FontStepList BuildFontStepList(int recommended, int stored) {
    FontStepList list;
    for (int step = kFontSteps; step >= 1; --step) list.items.push_back(Format("+%d", step));
    list.items.emplace_back("0(默认)");
    for (int step = -1; step >= -kFontSteps; --step) list.items.push_back(Format("%d", step));
    // A recommended step within ±10 is marked in place, so 3 turns index 7 into "+3(推荐)". Outside
    // that range, 12 is appended as "12(推荐)" at index 21.
    if (recommended >= -kFontSteps && recommended <= kFontSteps)
        list.items[static_cast<size_t>(kFontSteps - recommended)] += "(推荐)";
    else
        list.items.push_back(Format("%d(推荐)", recommended));
    // The stored step is found by parsing each item back, so 0 selects "0(默认)". A stored 15
    // matches nothing and is appended as "15" and selected.
    for (size_t i = 0; i < list.items.size(); ++i)
        if (FontStepOfItem(list.items[i]) == stored) {
            list.selected = static_cast<int>(i);
            return list;
        }
    list.items.push_back(Format("%d", stored));
    list.selected = static_cast<int>(list.items.size()) - 1;
    return list;
}

int FontStepOfItem(std::string_view text) {
    const size_t bracket = text.find('(');
    // The text is cut at "(" only when something comes before it, so "+3(推荐)" parses as 3, while a
    // text starting with "(" fails.
    if (bracket != std::string_view::npos && bracket > 0) text = text.substr(0, bracket);
    int value = 0;
    // Unparsable text gives 0, the same as the default step.
    return ParseInt(text, &value) ? value : 0;
}

bool ParseLeftPos(std::string_view text, int* value) {
    int v = -1;
    // Values from 0 to 500 inclusive are accepted; anything else leaves *value unchanged.
    if (!ParseInt(text, &v) || v < 0 || v > kLeftPosMax) return false;
    *value = v;
    return true;
}

}  // namespace qorvel
