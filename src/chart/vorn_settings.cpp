#include "chart/vorn_ex.h"

namespace qorvel {

void CVornEx::LoadChartSettings() {
    Settings = ReadChartSettings(ChartSettingsPath());
    LinePrefix = Settings.bPreSymbol ? "●" : "";
}

bool CVornEx::SavePanelFont(const std::string& fontName) {
    bool ok = false;
    Settings.cPanelFont = WritePanelFont(ChartSettingsPath(), fontName, &ok);
    return ok;
}

}  // namespace qorvel
