#include "chart/vorn_ex.h"
#include "platform/file_stamp.h"

namespace qorvel {

void CVornEx::LoadChartSettings() {
    // The file is parsed again only when it changed since the last cast; the
    // settings are taken afresh from it either way.
    const std::string path = ChartSettingsPath();
    const FileStamp stamp = StampOf(path);
    if (!stamp.Exists || path != settingsFile_.Path || !(stamp == settingsFile_.Stamp)) {
        settingsFile_.Read = ReadChartSettings(path);
        settingsFile_.Path = stamp.Exists ? path : std::string();
        settingsFile_.Stamp = stamp;
    }
    Settings = settingsFile_.Read;
    LinePrefix = Settings.bPreSymbol ? "●" : "";
}

bool CVornEx::SavePanelFont(const std::string& fontName) {
    bool ok = false;
    Settings.cPanelFont = WritePanelFont(ChartSettingsPath(), fontName, &ok);
    return ok;
}

}  // namespace qorvel
