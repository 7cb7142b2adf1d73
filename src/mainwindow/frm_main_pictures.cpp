// The main window's picture commands: the fortune-curve window.
#include "chart/vorn_ex.h"
#include "mainwindow/app_services.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/frm_yun_shi.h"
#include "mainwindow/screen_fit.h"
#include "windowmodels/prompts.h"

namespace qorvel {

void TFrmMain::TBtoYunShiClick() {
    if (!chartCast || !gVornEx) {
        prompts_.Message("请先排一个正确的盘", "排盘", Prompts::Icon::Information);
        return;
    }
    if (!FrmYunShi) {
        FrmYunShi = new TFrmYunShi(*gVornEx, ShownMonthLink{&flowYear, &flowMonth}, prompts_, desktop_, this);
        // Beside the input panel, which stays in sight and usable for the
        // next cast, wherever the panel goes; where the free part is narrow
        // the window scrolls inside.
        qorvel::KeepBeside(FrmYunShi, PanInputScroll, TFrmYunShi::kUsableWidth);
    }
    FrmYunShi->show();
    FrmYunShi->raise();
    FrmYunShi->activateWindow();
}

}  // namespace qorvel
