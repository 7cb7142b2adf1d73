/*
 * Names and shows three of the other-methods reports, items 0, 2 and 6. The chart engine fills
 * each one as a single text, which is shown in a modal report window.
 */
#include "mainwindow/birth_pillar_report_window.h"

#include <QString>

#include "chart/vorn_ex.h"
#include "mainwindow/frm_date_duan.h"

namespace qorvel {

namespace {

enum ReportItem : int { kBirthDateVerdict = 0, kJiaziCharacter = 2, kOnePillar = 6 };

}  // namespace

std::string BirthPillarReportCaption(int item) {
    switch (item) {
        case kBirthDateVerdict: return "年月日时断命";
        case kJiaziCharacter: return "六十甲子性格断";
        case kOnePillar: return "一柱论命";
        // Items between and beyond these numbers have no caption here.
        default: return {};
    }
}

bool ShowBirthPillarReport(const CVornEx& engine, int item, QWidget* owner) {
    std::string text;
    switch (item) {
        case kBirthDateVerdict: engine.BirthDateVerdictReport(text); break;
        case kJiaziCharacter: engine.JiaziCharacterReport(text); break;
        case kOnePillar: engine.OnePillarReading(text); break;
        default: return false;
    }
    TFrmDateDuan window(owner);
    window.setWindowTitle(QString::fromStdString(BirthPillarReportCaption(item)));
    window.SetText(QString::fromStdString(text));
    // The global points at the window only while exec runs, and it is cleared before the window on
    // the stack is destroyed.
    FrmDateDuan = &window;
    window.exec();
    FrmDateDuan = nullptr;
    return true;
}

}  // namespace qorvel
