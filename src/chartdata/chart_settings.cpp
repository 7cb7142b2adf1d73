#include "chartdata/chart_settings.h"

#include "platform/encoding.h"
#include "platform/ini_file.h"
#include "platform/program_folder.h"

namespace {

constexpr const char* kSection = "set";

// Widths of the three switch keys.
constexpr int kJp1Width = 8;
constexpr int kJp2Width = 9;
constexpr int kJp3Width = 11;

void fitInto(std::string& flags, const std::string& value, int width) {
    for (int i = 0; i < width; ++i)
        flags.push_back(i < static_cast<int>(value.size()) ? value[static_cast<size_t>(i)] : '1');
}

uint8_t readByte(const qorvel::IniFile& ini, const char* key, int def) {
    return static_cast<uint8_t>(ini.ReadInteger(kSection, key, def) & 0xFF);
}

uint8_t readFlag(const qorvel::IniFile& ini, const char* key, bool def) {
    return ini.ReadBool(kSection, key, def) ? 1 : 0;
}

}  // namespace

std::string BuildSectionFlags(const std::string& jp1, const std::string& jp2, const std::string& jp3) {
    std::string flags;
    flags.reserve(ChartSettings::kSectionCount);
    fitInto(flags, jp1, kJp1Width);
    fitInto(flags, jp2, kJp2Width);
    fitInto(flags, jp3, kJp3Width);
    return flags;
}

std::string ChartSettingsPath() { return qorvel::ProgramFolder() + "dat/pan.ini"; }

ChartSettings ReadChartSettings(const std::string& iniPath) {
    const ChartSettings d;  // the defaults
    const qorvel::IniFile ini(iniPath, false);
    ChartSettings s;
    s.zishi = readByte(ini, "zishi", d.zishi);
    s.biange = readFlag(ini, "biange", d.biange);
    s.mgong = readByte(ini, "mgong", d.mgong);
    s.endinfo = readFlag(ini, "endinfo", d.endinfo);
    const std::string jp1 = ini.ReadString(kSection, "jp1", "11111111");
    const std::string jp2 = ini.ReadString(kSection, "jp2", "111111111");
    const std::string jp3 = ini.ReadString(kSection, "jp3", "11111111111");
    s.SectionFlags = BuildSectionFlags(jp1, jp2, jp3);
    s.pai = readByte(ini, "pai", d.pai);
    s.zhong = readByte(ini, "zhong", d.zhong);
    s.selgua = readByte(ini, "selgua", d.selgua);
    s.idate = readByte(ini, "idate", d.idate);
    s.iYunLi = readByte(ini, "iYunLi", d.iYunLi);
    s.save = readFlag(ini, "save", d.save);
    s.leftpos = ini.ReadInteger(kSection, "leftpos", d.leftpos);
    s.congGe = readFlag(ini, "congGe", d.congGe);
    s.yangren = readByte(ini, "yangren", d.yangren);
    s.iCaiName = readByte(ini, "iCaiName", d.iCaiName);
    s.iCangGan = readByte(ini, "iCangGan", d.iCangGan);
    s.i12GongShenSha = readByte(ini, "i12GongShenSha", d.i12GongShenSha);
    s.bkcolor = ini.ReadInteger(kSection, "bkcolor", d.bkcolor);
    s.bOldBk = readFlag(ini, "bOldBk", d.bOldBk);
    s.bDaylight = readFlag(ini, "bDaylight", d.bDaylight);
    s.cPanelFont = qorvel::truncGbk(ini.ReadString(kSection, "cPanelFont", d.cPanelFont),
                                    ChartSettings::kPanelFontMaxBytes);
    s.bZhuMoreZhi = readFlag(ini, "bZhuMoreZhi", d.bZhuMoreZhi);
    s.bZhuMoreDi = readFlag(ini, "bZhuMoreDi", d.bZhuMoreDi);
    s.bZhuMoreKong = readFlag(ini, "bZhuMoreKong", d.bZhuMoreKong);
    s.bYunMoreZhi = readFlag(ini, "bYunMoreZhi", d.bYunMoreZhi);
    s.bYunMoreYin = readFlag(ini, "bYunMoreYin", d.bYunMoreYin);
    s.bYunBefore = readFlag(ini, "bYunBefore", d.bYunBefore);
    s.bPreSymbol = readFlag(ini, "bPreSymbol", d.bPreSymbol);
    s.bExplainNeutral = readFlag(ini, "bExplainNeutral", d.bExplainNeutral);
    s.bExplainGood = readFlag(ini, "bExplainGood", d.bExplainGood);
    s.bExplainBad = readFlag(ini, "bExplainBad", d.bExplainBad);
    return s;
}

std::string WritePanelFont(const std::string& iniPath, const std::string& fontName, bool* ok) {
    const std::string name = qorvel::truncGbk(fontName, ChartSettings::kPanelFontMaxBytes);
    qorvel::IniFile ini(iniPath, true);
    const bool written = ini.WriteString(kSection, "cPanelFont", name);
    if (ok) *ok = written;
    return name;
}
