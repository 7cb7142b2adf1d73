// The annual spirit stars of a flow moment: the report the window "流年神煞"
// shows and rebuilds, and the opening of that window.
#include <memory>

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
    return gVornEx->AnnualSpiritStarReport(flowStarMoment, withMarks, ok);
}

bool TFrmMain::ShowFlowSpiritStars(const TShortDate& moment, const std::function<void(TFrmLiuShenSha&)>& whileOpen) {
    if (!gVornEx || !chartCast) return false;
    flowStarMoment = moment;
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
