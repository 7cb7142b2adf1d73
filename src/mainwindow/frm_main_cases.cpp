// The main window: the current case.
#include "mainwindow/frm_main.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>

#include "mainwindow/app_services.h"
#include "mainwindow/input_panel.h"
#include "mainwindow/messages.h"
#include "mainwindow/qt_rich_text.h"
#include "windowmodels/prompts.h"

namespace qorvel {

void TFrmMain::BtoNewClick() {
    if (!prompts_.Ask("确定要开始建立一个新命例吗?这将清除现有评语！", "新建", Prompts::Icon::Information)) return;
    ClearCurrentCase();
}

void TFrmMain::ClearCurrentCase() {
    PageControl->setCurrentIndex(0);
    redtSink_->Clear();
    gCaseStored = 0;
    RedtPingYu->setPlainText(QString::fromUtf8(kRemarkPrompt));
    RedtPingYu->document()->setModified(false);
    chartCast = 0;
    PanInput->BtnPai->setEnabled(true);
    PanInput->BtoSave->setText(QStringLiteral("存新"));
    QPalette p = PanInput->BtoSave->palette();
    p.setColor(QPalette::ButtonText, Qt::black);
    PanInput->BtoSave->setPalette(p);
    currentCase.addrExtra.fill(-1);
}

}  // namespace qorvel
