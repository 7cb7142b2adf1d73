#pragma once
#include <array>
#include <cstdint>
#include <string>

#include <QDialog>

#include "chartdata/ml_info.h"

class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace qorvel {

class Clipboard;
class Clock;
class Prompts;

// "快速输入": a birth moment typed as digits, a whole case read out of free
// text, or the four pillars of a pasted chart. The dialog only reads and
// checks; it closes with its result code and the main window applies it.
class TFrmFastDate : public QDialog {
public:
    // Result codes.
    static constexpr int kNothing = 0;
    static constexpr int kTypedDate = 1;
    static constexpr int kTextCase = 2;
    static constexpr int kPastedChart = 3;

    TFrmFastDate(Prompts& prompts, Clipboard& clipboard, const Clock& clock, std::string addressPath,
                 QWidget* parent = nullptr);

    QPlainTextEdit* MeoIn;
    QPushButton* Button1;  // 快速输入
    QPushButton* BitBtn3;  // 模糊输入 (the default button)
    QPushButton* Button3;  // 八字输入
    QPushButton* BitBtn2;  // 返回
    QToolButton* BtnHelp;  // the help button, its caption emptied
    QToolButton* Button2;  // ∨ (paste)

    // ---- the result -----------------------------------------------------------
    int Tag = kNothing;
    int16_t quickYear = 0;  // display numbering
    int16_t quickMonth = 0;
    int16_t quickDay = 0;
    int16_t quickHour = 0;
    int16_t quickMinute = 0;
    int16_t calendarKind = 1;  // 1 solar, 2 lunar, 3 lunar with a leap month
    TMlInfo parsedCase;        // the year in display numbering; -30000 where not found
    std::array<int16_t, 4> pastedStems{-1, -1, -1, -1};
    std::array<int16_t, 4> pastedBranches{-1, -1, -1, -1};

    // ---- handlers -------------------------------------------------------------
    void BtnHelpClick();
    void Button1Click();
    void BitBtn3Click();
    void Button3Click();
    void Button2Click();
    // The clipboard's text into the memo; false (with its message) when there is none.
    bool PasteIntoMemo();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Close(int code);

    Prompts& prompts_;
    Clipboard& clipboard_;
    const Clock& clock_;
    std::string addressPath_;
    bool shown_ = false;
};

// The dialog while it is open.
extern TFrmFastDate* FrmFastDate;

}  // namespace qorvel
