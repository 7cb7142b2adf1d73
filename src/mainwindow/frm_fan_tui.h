#pragma once
#include <array>
#include <cstdint>

#include <QDialog>

#include "calendar/my_idate_ex.h"
#include "calendar/short_date.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace qorvel {

class Clipboard;
class Prompts;
class TUpDown;

// "反推八字": birth moments that carry the chosen year pillar, month branch,
// day pillar and hour branch, one more per press of "反推"; "排盘" hands the
// chosen moment and sex to the main window.
class TFrmFanTui : public QDialog {
public:
    TFrmFanTui(Prompts& prompts, Clipboard& clipboard, QWidget* parent = nullptr);

    QComboBox* CboTian0;
    QComboBox* CboDi0;
    QComboBox* CboDi1;
    QComboBox* CboTian2;
    QComboBox* CboDi2;
    QComboBox* CboDi3;
    QRadioButton* RdoMan;
    QRadioButton* RdoWoman;
    QLineEdit* EdtYear;
    TUpDown* UpYear;
    QPushButton* BtnInver;  // 反推
    QPushButton* BtnPai;    // 排盘
    QListWidget* LstDate;
    QToolButton* Button2;  // ∨ 粘贴八字

    std::array<int, 4> wantedPillars{};
    TShortDate foundDate;  // astronomical year, minute 0
    bool foundMale = true;

    void FillPillarLists();
    // The pillars of the chart cast last (all 0 before a cast) and its sex.
    void SetPillarNumbers(const std::array<uint8_t, 4>& pillars, bool male);
    // A pasted chart: stems 甲 1 … 癸 0, branches 子 1 … 亥 0, -1 for none.
    void SetStemsAndBranches(const std::array<int16_t, 4>& stems, const std::array<int16_t, 4>& branches);

    void BtnInverClick();
    void BtnPaiClick();
    void UpYearClick();
    void Button2Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FitYearWidth();
    // The start year of the year field (display numbering) when it is one;
    // otherwise its message and false.
    bool StartYear(int& year);

    Prompts& prompts_;
    Clipboard& clipboard_;
    MYiDateEx calendar_;
};

// The window while it is open.
extern TFrmFanTui* FrmFanTui;

}  // namespace qorvel
