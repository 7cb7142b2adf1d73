// The main window's side of the perpetual calendar.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "mainwindow/frm_main.h"
#include "mainwindow/frm_wnl.h"
#include "mainwindow/input_panel.h"
#include "platform/clock.h"

namespace qorvel {

void TFrmMain::ShowCalendar() {
    if (!FrmWnl) {
        FrmWnl = new TFrmWnl(prompts_, *clock_, [this](const CalendarMoment& m) { CastFromCalendar(m); });
    }
    int year = 0;
    if (!PanInput->TypedYear(&year) || !IsCalendarYear(year)) year = clock_->LocalNow().Year;
    const TShortDate date{static_cast<int16_t>(year), static_cast<int16_t>(PanInput->CboM->currentIndex() + 1),
                          static_cast<int16_t>(PanInput->CboD->currentIndex() + 1),
                          static_cast<int16_t>(PanInput->CboH->currentIndex()),
                          static_cast<int16_t>(PanInput->CboMinute->currentIndex())};
    FrmWnl->GoToDate(date);
    FrmWnl->show();
    FrmWnl->raise();
}

void TFrmMain::CastFromCalendar(const CalendarMoment& moment) {
    PanInput->EdtYear->setText(QString::fromStdString(moment.yearText));
    PanInput->CboM->setCurrentIndex(moment.monthIndex);
    PanInput->CboD->setCurrentIndex(moment.dayIndex);
    PanInput->CboH->setCurrentIndex(moment.hour);
    PanInput->CboMinute->setCurrentIndex(moment.minute);
    PanInput->RdoGong->setChecked(true);
    PanInput->RdoNong->setChecked(false);
    PanInput->ChkRun->setChecked(false);
    BtnPaiClick();
}

}  // namespace qorvel
