// The main window's quick input: the dialog's result applied to the input panel.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "mainwindow/frm_fan_tui.h"
#include "mainwindow/frm_fast_date.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/input_panel.h"
#include "windowmodels/fuzzy_input.h"
#include "windowmodels/place_book.h"

namespace qorvel {

namespace {

// A display year into the year field and the up-down (one higher when negative).
void ShowYear(InputPanel& panel, int year) {
    panel.EdtYear->setText(QString::number(year));
    // The up-down is one higher than the display year for negative years: -1 gives position 0 and
    // -5 gives -4. Positive years pass unchanged. RunReverseSearch applies the inverse.
    panel.UpYear->SetPosition(year < 0 ? year + 1 : year);
}

}  // namespace

// The dialog's Tag picks which result is applied. Any other Tag, such as a closed dialog, leaves
// the panel as it was.
void TFrmMain::BtoFastClick() {
    TFrmFastDate dialog(prompts_, *desktop().clipboard, *clock_, PlaceBook::DefaultPath(), this);
    FrmFastDate = &dialog;
    dialog.exec();
    FrmFastDate = nullptr;
    switch (dialog.Tag) {
        case TFrmFastDate::kTypedDate:
            ShowYear(*PanInput, dialog.quickYear);
            // Month and day are one-based while their combos are zero-based. Hour and minute
            // values are used as indexes directly.
            PanInput->CboM->setCurrentIndex(dialog.quickMonth - 1);
            PanInput->CboD->setCurrentIndex(dialog.quickDay - 1);
            PanInput->CboH->setCurrentIndex(dialog.quickHour);
            PanInput->CboMinute->setCurrentIndex(dialog.quickMinute);
            (dialog.calendarKind == 1 ? PanInput->RdoGong : PanInput->RdoNong)->setChecked(true);
            PanInput->ChkRun->setChecked(dialog.calendarKind == 3);
            break;
        case TFrmFastDate::kTextCase: ApplyParsedCase(dialog.parsedCase); break;
        case TFrmFastDate::kPastedChart: {
            TFrmFanTui window(prompts_, *desktop().clipboard, this);
            window.SetStemsAndBranches(dialog.pastedStems, dialog.pastedBranches);
            RunReverseSearch(window);
            break;
        }
        default: break;
    }
}

// Clears the case, then copies only the parsed fields not marked kNotFound, and finally casts the
// chart.
void TFrmMain::ApplyParsedCase(const TMlInfo& record) {
    ClearCurrentCase();
    const TShortDate& d = record.Date;
    if (d.Year != kNotFound) ShowYear(*PanInput, d.Year);
    if (d.Month != kNotFound) PanInput->CboM->setCurrentIndex(d.Month - 1);
    if (d.Day != kNotFound) PanInput->CboD->setCurrentIndex(d.Day - 1);
    if (d.Hour != kNotFound) PanInput->CboH->setCurrentIndex(d.Hour);
    if (d.Minute != kNotFound) PanInput->CboMinute->setCurrentIndex(d.Minute);
    (record.IsLunar ? PanInput->RdoNong : PanInput->RdoGong)->setChecked(true);
    PanInput->ChkRun->setChecked(record.IsLeap != 0);
    // A province outside the combo's range leaves both province and city untouched.
    // placeSetByProgram is raised only around the province handler.
    if (record.Province != kNotFound && record.Province >= 0 && record.Province < PanInput->CboProv->count()) {
        PanInput->placeSetByProgram = 1;
        PanInput->CboProv->setCurrentIndex(record.Province);
        PanInput->CboProvClick();
        PanInput->placeSetByProgram = 0;
        if (record.City != kNotFound) {
            // A city index past the end of the refreshed city list falls back to the first city.
            PanInput->CboCity->setCurrentIndex(record.City < PanInput->CboCity->count() ? record.City : 0);
            PanInput->CboCityClick();
        }
    }
    (record.IsMale ? PanInput->RdoMan : PanInput->RdoWoman)->setChecked(true);
    if (!record.Name.empty()) PanInput->EdtName->setText(QString::fromStdString(record.Name));
    BtnPaiClick();
}

void TFrmMain::TmfangtuiClick() {
    TFrmFanTui window(prompts_, *desktop().clipboard, this);
    window.SetPillarNumbers(pillars, PanInput->RdoMan->isChecked());
    RunReverseSearch(window);
}

// A found date is always entered as a Gong date with leap unchecked and minute 0, and the chart is
// cast at once.
void TFrmMain::RunReverseSearch(TFrmFanTui& window) {
    FrmFanTui = &window;
    const int result = window.exec();
    FrmFanTui = nullptr;
    if (result != QDialog::Accepted) return;
    const TShortDate& d = window.foundDate;
    PanInput->RdoGong->setChecked(true);
    PanInput->RdoNong->setChecked(false);
    PanInput->ChkRun->setChecked(false);
    (window.foundMale ? PanInput->RdoMan : PanInput->RdoWoman)->setChecked(true);
    PanInput->UpYear->SetPosition(d.Year);
    // Position 0 shows as -1 and -4 as -5, the inverse of ShowYear.
    PanInput->EdtYear->setText(QString::number(d.Year <= 0 ? d.Year - 1 : d.Year));
    PanInput->CboM->setCurrentIndex(d.Month - 1);
    PanInput->CboD->setCurrentIndex(d.Day - 1);
    PanInput->CboH->setCurrentIndex(d.Hour);
    PanInput->CboMinute->setCurrentIndex(0);
    BtnPaiClick();
}

}  // namespace qorvel
