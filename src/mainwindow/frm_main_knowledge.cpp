// The small knowledge windows and games: 河洛图像, 测怀孕 and 巧猜姓氏.
#include "mainwindow/frm_he_luo.h"
#include "mainwindow/frm_huai_yun.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/frm_test_name.h"

namespace qorvel {

void TFrmMain::mlpicClick() {
    TFrmHeLuo dialog(this);
    FrmHeLuo = &dialog;
    dialog.exec();
    FrmHeLuo = nullptr;
}

void TFrmMain::TnumhyClick() {
    TFrmHuaiYun dialog(prompts_, this);
    FrmHuaiYun = &dialog;
    dialog.exec();
    FrmHuaiYun = nullptr;
}

void TFrmMain::TmnuTnameClick() {
    TFrmTestName dialog(prompts_, this);
    FrmTestName = &dialog;
    dialog.exec();
    FrmTestName = nullptr;
}

}  // namespace qorvel
