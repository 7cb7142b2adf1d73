/*
 * Reads the chart options from section "set" of an INI file into a ChartSettings, and writes the
 * panel font back. Each key falls back to the value a default-constructed ChartSettings holds,
 * except the three switch keys, which default to strings of '1'. BuildSectionFlags joins those
 * three keys into the fixed 28-character switch string that SectionOn reads. Byte-sized options
 * keep only the low byte of the integer read, while leftpos and bkcolor keep the full integer.
 */
#include "chartdata/chart_settings.h"

#include "platform/encoding.h"
#include "platform/ini_file.h"
#include "platform/program_folder.h"

namespace qorvel {

namespace {

constexpr const char* kSection = "set";

// Widths of the three switch keys.
constexpr int kJp1Width = 8;
// The three widths add up to 28, so the joined string is exactly ChartSettings::kSectionCount
// characters long.
constexpr int kJp2Width = 9;
constexpr int kJp3Width = 11;

// Appends exactly `width` characters. Missing positions become '1' (on) and surplus characters are
// dropped; for example, jp2 "0" with width 9 gives "0" followed by eight '1'.
void FitInto(std::string& flags, const std::string& value, int width) {
    for (int i = 0; i < width; ++i)
        flags.push_back(i < static_cast<int>(value.size()) ? value[static_cast<size_t>(i)] : '1');
}

// Only the low byte survives, so a stored 300 reads back as 44; each reader of the field decides
// what an unlisted value means.
uint8_t ReadByte(const qorvel::IniFile& ini, const char* key, int def) {
    return static_cast<uint8_t>(ini.ReadInteger(kSection, key, def) & 0xFF);
}

uint8_t ReadFlag(const qorvel::IniFile& ini, const char* key, bool def) {
    return ini.ReadBool(kSection, key, def) ? 1 : 0;
}

}  // namespace

// The jp1 characters land at positions 0-7, jp2 at 8-16 and jp3 at 17-27, matching the positions
// in SectionPos.
std::string BuildSectionFlags(const std::string& jp1, const std::string& jp2, const std::string& jp3) {
    std::string flags;
    flags.reserve(ChartSettings::kSectionCount);
    FitInto(flags, jp1, kJp1Width);
    FitInto(flags, jp2, kJp2Width);
    FitInto(flags, jp3, kJp3Width);
    return flags;
}

std::string ChartSettingsPath() { return qorvel::ProgramFolder() + "dat/pan.ini"; }

ChartSettings ReadChartSettings(const std::string& iniPath) {
    return ReadChartSettings(qorvel::IniFile(iniPath, false));
}

ChartSettings ReadChartSettings(const qorvel::IniFile& ini) {
    // A default-constructed ChartSettings supplies every fallback, so defaults are kept in one
    // place, the field initialisers.
    const ChartSettings d;  // the defaults
    ChartSettings s;
    s.zishi = ReadByte(ini, "zishi", d.zishi);
    s.biange = ReadFlag(ini, "biange", d.biange);
    s.mgong = ReadByte(ini, "mgong", d.mgong);
    s.endinfo = ReadFlag(ini, "endinfo", d.endinfo);
    // The switch keys default to all '1' at their full widths, so a missing key turns every
    // section in its range on.
    const std::string jp1 = ini.ReadString(kSection, "jp1", "11111111");
    const std::string jp2 = ini.ReadString(kSection, "jp2", "111111111");
    const std::string jp3 = ini.ReadString(kSection, "jp3", "11111111111");
    s.SectionFlags = BuildSectionFlags(jp1, jp2, jp3);
    s.pai = ReadByte(ini, "pai", d.pai);
    s.zhong = ReadByte(ini, "zhong", d.zhong);
    s.selgua = ReadByte(ini, "selgua", d.selgua);
    s.idate = ReadByte(ini, "idate", d.idate);
    s.iYunLi = ReadByte(ini, "iYunLi", d.iYunLi);
    s.save = ReadFlag(ini, "save", d.save);
    // leftpos and bkcolor keep the whole integer rather than the low byte, because a colour such
    // as 0x00BBGGRR needs all three bytes.
    s.leftpos = ini.ReadInteger(kSection, "leftpos", d.leftpos);
    s.congGe = ReadFlag(ini, "congGe", d.congGe);
    s.yangren = ReadByte(ini, "yangren", d.yangren);
    s.iCaiName = ReadByte(ini, "iCaiName", d.iCaiName);
    s.iCangGan = ReadByte(ini, "iCangGan", d.iCangGan);
    s.i12GongShenSha = ReadByte(ini, "i12GongShenSha", d.i12GongShenSha);
    s.bkcolor = ini.ReadInteger(kSection, "bkcolor", d.bkcolor);
    s.bOldBk = ReadFlag(ini, "bOldBk", d.bOldBk);
    s.bDaylight = ReadFlag(ini, "bDaylight", d.bDaylight);
    // The name read from the file is cut to the same GBK byte limit that WritePanelFont applies.
    s.cPanelFont =
        qorvel::TruncGbk(ini.ReadString(kSection, "cPanelFont", d.cPanelFont), ChartSettings::kPanelFontMaxBytes);
    s.bZhuMoreZhi = ReadFlag(ini, "bZhuMoreZhi", d.bZhuMoreZhi);
    s.bZhuMoreDi = ReadFlag(ini, "bZhuMoreDi", d.bZhuMoreDi);
    s.bZhuMoreKong = ReadFlag(ini, "bZhuMoreKong", d.bZhuMoreKong);
    s.bYunMoreZhi = ReadFlag(ini, "bYunMoreZhi", d.bYunMoreZhi);
    s.bYunMoreYin = ReadFlag(ini, "bYunMoreYin", d.bYunMoreYin);
    s.bYunBefore = ReadFlag(ini, "bYunBefore", d.bYunBefore);
    s.bPreSymbol = ReadFlag(ini, "bPreSymbol", d.bPreSymbol);
    s.bExplainNeutral = ReadFlag(ini, "bExplainNeutral", d.bExplainNeutral);
    s.bExplainGood = ReadFlag(ini, "bExplainGood", d.bExplainGood);
    s.bExplainBad = ReadFlag(ini, "bExplainBad", d.bExplainBad);
    return s;
}

// The name is cut before writing, so the stored value and the returned string agree. ok is
// optional and receives the result of WriteString.
std::string WritePanelFont(const std::string& iniPath, const std::string& fontName, bool* ok) {
    const std::string name = qorvel::TruncGbk(fontName, ChartSettings::kPanelFontMaxBytes);
    qorvel::IniFile ini(iniPath, true);
    const bool written = ini.WriteString(kSection, "cPanelFont", name);
    if (ok) *ok = written;
    return name;
}

}  // namespace qorvel
