// The annual spirit stars of a flow moment: the report the window "流年神煞"
// shows and rebuilds, and the opening of that window.
#include <algorithm>
#include <memory>

#include <QComboBox>
#include <QTimer>

#include "chart/vorn_ex.h"
#include "mainwindow/app_services.h"
#include "mainwindow/frm_liu_shen_sha.h"
#include "mainwindow/frm_main.h"
#include "windowmodels/prompts.h"

namespace qorvel {

std::string TFrmMain::FlowSpiritStarReport(bool withMarks) {
    if (!gVornEx || !chartCast) return {};
    uint8_t ok = 0;
    return gVornEx->AnnualSpiritStarReport(flowMoment, withMarks, ok);
}

void TFrmMain::BtnLiuShenClick(const std::function<void(TFrmLiuShenSha&)>& whileOpen) {
    if (!chartCast || !gVornEx) {
        prompts_.Message("请先排一个正确的八字盘后才能看流年神煞！", "提示", Prompts::Icon::Information);
        return;
    }
    // The first day of the flow month at the chosen double hour, moved on by
    // the chosen day.
    TShortDate moment{};
    moment.Year = flowMonthStart[0];
    moment.Month = flowMonthStart[1];
    moment.Day = flowMonthStart[2];
    moment.Hour = static_cast<int16_t>(2 * std::max(0, CboLiuHour->currentIndex()));
    moment.Minute = 3;
    const int days = std::max(0, CboLiuDay->currentIndex());
    moment = gVornEx->Calendar.JDToDate(gVornEx->Calendar.DateToJD(moment) + days);
    ShowFlowSpiritStars(moment, whileOpen);
}

bool TFrmMain::ShowFlowSpiritStars(const TShortDate& moment, const std::function<void(TFrmLiuShenSha&)>& whileOpen) {
    if (!gVornEx || !chartCast) return false;
    flowMoment = moment;
    uint8_t ok = 0;
    const std::string report = gVornEx->AnnualSpiritStarReport(moment, false, ok);
    if (ok == 0) {
        prompts_.Notice(gVornEx->ErrorText);
        return false;
    }
    auto window = std::make_unique<TFrmLiuShenSha>(*this, this);
    window->SetText(report);
    if (whileOpen) {
        TFrmLiuShenSha* open = window.get();
        QTimer::singleShot(0, open, [open, &whileOpen] {
            whileOpen(*open);
            open->reject();
        });
    }
    window->exec();
    return true;
}

}  // namespace qorvel
