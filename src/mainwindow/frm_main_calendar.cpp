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
    // The calendar takes the year as the panel shows it: no year 0, the years
    // before it one less (the panel's stored year 0 is shown as -1).
    int year = 0;
    int shownYear = 0;
    if (PanInput->TypedYear(&year)) shownYear = year <= 0 ? year - 1 : year;
    if (!IsCalendarYear(shownYear)) shownYear = clock_->LocalNow().Year;
    const TShortDate date{static_cast<int16_t>(shownYear), static_cast<int16_t>(PanInput->CboM->currentIndex() + 1),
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
