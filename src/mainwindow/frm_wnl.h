#pragma once
#include <functional>
#include <string>
#include <vector>

#include <QImage>
#include <QPointer>
#include <QWidget>

#include "calendar/my_idate_ex.h"
#include "mainwindow/qt_prompts.h"
#include "windowmodels/month_page.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace qorvel {

class Clock;
class Prompts;
class TUpDown;

// The moment the calendar hands to the main window for a cast: the year as
// typed (display numbering) and the indexes of the month, day, hour and minute
// lists.
struct CalendarMoment {
    std::string yearText;
    int monthIndex = 0;
    int dayIndex = 0;
    int hour = 0;
    int minute = 0;
};

// "Qorvel万年历": one Gregorian month as a grid with lunar dates and solar
// terms, the term moments of the month, the pillars and reign eras of the
// chosen moment, a day count between two clicked dates with a jump, and a cast
// of the moment in the main window. Closing releases the window.
class TFrmWnl : public QWidget {
public:
    // castInMain: fills the main window's input panel and casts.
    TFrmWnl(Prompts& prompts, const Clock& clock, std::function<void(const CalendarMoment&)> castInMain,
            QWidget* parent = nullptr);
    ~TFrmWnl() override;

    // Shows a date whose year is in display numbering.
    void GoToDate(const TShortDate& date);

    // ---- controls -----------------------------------------------------------
    QLabel* LabShow;
    QToolButton* BitBtn2;  // 上一月
    QToolButton* BitBtn1;  // 下一月
    QToolButton* BtoNow;
    QLineEdit* EdtYear;
    TUpDown* UpYear;
    QComboBox* CboM;
    QComboBox* CboD;
    QComboBox* CboH;
    QComboBox* CboMinute;
    QLabel* Img;
    QPlainTextEdit* MeoTitle;
    QPlainTextEdit* MeoJie;
    QPlainTextEdit* MeoGanZhi;
    QPushButton* BtnPai;
    QPushButton* BitBtn3;  // 间隔日期
    QWidget* PanRange;
    QLabel* TxtLast;
    QLabel* TxtCurrent;
    QLineEdit* EdtRange;
    QPushButton* BtoRange;

    // ---- state --------------------------------------------------------------
    TShortDate ShownDate;  // astronomical year
    MonthPage Page;        // the month on the image
    std::vector<TTermRow> YearTerms;
    double LastJD = -1;
    double CurrentJD = -1;
    bool Compact = true;
    QImage Picture{450, 330, QImage::Format_RGB32};

    // ---- handlers -----------------------------------------------------------
    void FormCreate();
    void UpYearClick();
    void BitBtn2Click();
    void BitBtn1Click();
    void BtoNowClick();
    void EdtYearKeyPress();
    void ImgMouseDown(int x, int y);
    void BtnPaiClick();
    void BitBtn3Click();
    void BtoRangeClick();

    void LoadYearTerms();
    // Redraws the month of the controls; false when the year or day was refused.
    bool DrawMonth();
    void ShowPillars();
    void ShowRange();
    void SetCompact(bool flag);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The room of one cell of the page at the window's font.
    QSize CellSize() const;
    // Sizes the page, the year field and the memos for the window's font.
    void FitToFont();
    void SetYearControls(int displayYear);
    void SetLists(int month, int day, int hour, int minute);
    void PaintPage();
    int TypedYear(int fallback) const;

    WindowPrompts prompts_;  // the boxes and file dialogs this window asks for are its own
    const Clock& clock_;
    std::function<void(const CalendarMoment&)> castInMain_;
    bool filling_ = false;  // lists set by the program do not redraw one by one
};

// The calendar window while it is open (the main window's calendar command
// creates it when this is empty).
extern QPointer<TFrmWnl> FrmWnl;

// The calendar's date service, one for the run.
MYiDateEx& CalendarDates();

}  // namespace qorvel
