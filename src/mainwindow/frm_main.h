#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QImage>
#include <QMainWindow>

#include "records/record_data.h"
#include "windowmodels/main_settings.h"
#include "windowmodels/usual_place.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSplitter;
class QTabWidget;
class QTextEdit;
class QToolButton;
class QWidget;

class CVornEx;
class MRecordBase;
class MUiFont;

namespace qorvel {
class Clock;
class IniFile;
class Prompts;
class QtRichText;
}  // namespace qorvel

// A small pair of arrow buttons holding a position between a minimum and a
// maximum. Clicking an arrow asks `changing` (when set) whether the position
// may move; a refused move leaves the position as it is. `clicked` runs after
// every arrow click that was not refused.
class TUpDown : public QWidget {
public:
    enum class Button { Up, Down };

    explicit TUpDown(QWidget* parent = nullptr);

    int Position() const { return position_; }
    void SetPosition(int p);
    void SetRange(int min, int max);
    int Min() const { return min_; }
    int Max() const { return max_; }

    // Presses an arrow as the user would.
    void Press(Button button);

    std::function<bool(Button)> changing;
    std::function<void(Button)> clicked;

    QToolButton* up() const { return up_; }
    QToolButton* down() const { return down_; }

private:
    QToolButton* up_;
    QToolButton* down_;
    int position_ = 0;
    int min_ = 0;
    int max_ = 100;
};

// The main window: the input panel on the right, the chart pages in the middle
// with the remark box under them, and the menus.
class TFrmMain : public QMainWindow {
public:
    // prompts: every message box and question of the window. clock: "now" for
    // the input panel's start date.
    explicit TFrmMain(qorvel::Prompts& prompts, const qorvel::Clock* clock = nullptr, QWidget* parent = nullptr);
    ~TFrmMain() override;

    // ---- members ---------------------------------------------------------------
    uint8_t placeSetByProgram = 0;       // the province list is being set by code
    std::vector<float> cityLongitudes;   // per city of the chosen province
    std::vector<float> cityLatitudes;
    uint8_t chartCast = 0;               // a chart is on screen
    std::array<uint8_t, 4> pillars{};    // year, month, day, hour pillar numbers of the last cast
    TRecordData currentCase;             // its birth block is the cast input
    TRecordData savedCase;               // the current case as last saved
    int32_t treeShowStyle = 0;           // kept for the case tree ([tree] showStyle)
    int32_t treeSort = 0;                // [tree] sort
    int32_t savedWindowState = 0;        // [window] state, applied at the end of the first show
    int16_t flowYear = 2006;             // date of the flow controls
    int16_t flowMonth = 6;

    // ---- controls ----------------------------------------------------------------
    QMenu* MenuFile;
    QAction* fnumclose;      // 退出
    QMenu* MenuTools;
    QAction* TmnuDili;       // 经纬度修改
    QMenu* MenuOptions;
    QAction* menu_PanInput;  // 输入面板
    QAction* menu_Remark;    // 评语框

    QSplitter* SplitMain;    // pages | input panel
    QSplitter* SplitPages;   // pages over the remark box
    QTabWidget* PageControl;
    QWidget* TabAnalysis;    // "八字分析"
    QTextEdit* Redt;         // the chart text
    QTextEdit* RedtPingYu;   // the remark box

    QScrollArea* PanInputScroll;  // holds the input panel
    QWidget* PanInput;
    QPushButton* BtoNew;
    QPushButton* BtoSave;
    QLineEdit* EdtYear;
    TUpDown* UpYear;
    QComboBox* CboM;
    QComboBox* CboD;
    QComboBox* CboH;
    TUpDown* UpDownHour;
    QComboBox* CboMinute;
    QRadioButton* RdoGong;
    QRadioButton* RdoNong;
    QCheckBox* ChkRun;
    QRadioButton* RdoMan;
    QRadioButton* RdoWoman;
    QLineEdit* EdtName;
    QComboBox* CboProv;
    QComboBox* CboCity;
    QToolButton* SpeedButton1;  // find a city by typing
    QPushButton* BtnPai;
    QComboBox* CboWatch;
    QLabel* LabOther;
    QComboBox* CboOther;

    // The chart pane as the engine writes it.
    qorvel::QtRichText& RedtSink() { return *redtSink_; }

    // ---- lifecycle -----------------------------------------------------------------
    void FormCreate();
    void FormShow();
    // Asks, saves and releases; false when the window stays open.
    bool FormClose();
    void FillInputCombos();
    void LoadMainSettings();
    void SaveMainSettings();

    // ---- input panel ----------------------------------------------------------------
    void BtnPaiClick();
    void ShowChartResult();
    void UpYearClick();
    bool UpDownHourChangingEx(TUpDown::Button button);
    void ShiftBirthHour(int hours);
    void BtoNewClick();
    void ClearCurrentCase();
    void menu_PanInputClick();
    void menu_RemarkClick();
    void CboWatchChange();

    // ---- places ---------------------------------------------------------------------
    void CboProvClick();
    void CboCityClick();
    void SpeedButton1Click();
    void TmnuDiliClick();

    // The one font size of the window's controls (what the engine is told).
    int FormFontSize() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildPages();
    void buildInputPanel();
    void applyChartFont();
    void setInputDate(const TShortDate& date, bool leap);

    qorvel::Prompts& prompts_;
    const qorvel::Clock* clock_;
    std::unique_ptr<qorvel::QtRichText> redtSink_;
    QImage ImgVorn;                   // the engine's diagram picture (no page shows it yet)
    qorvel::MainSettings settings_;   // what dat/bzinit.ini held at start
    bool shown_ = false;
    bool closed_ = false;
};

// Globals of the main window. The service objects are made by MainServices, in
// this order, right after the application object, and freed in reverse; the
// usual place lives in the application tools (gAppTools, chart/app_space.h).
extern std::string gProgramFolder;        // ends in "/"; set by TFrmMain::FormCreate
extern MRecordBase* gRecordBase;          // the case database
extern CVornEx* gVornEx;                  // the chart engine, from the first show to the close
extern qorvel::IniFile* gMainIni;         // dat/bzinit.ini, from the first show to the close
extern uint8_t gCaseStored;               // the current case is stored in the database
extern TFrmMain* FrmMain;

// The global services of the run.
class MainServices {
public:
    MainServices();
    ~MainServices();
    MainServices(const MainServices&) = delete;
    MainServices& operator=(const MainServices&) = delete;
};

// The window caption before any cast.
extern const char* const kProgramTitle;

// The name cleaner's message, shown when a typed name had to be changed.
extern const char* const kNameCleanedMessage;
// The year check's message and caption.
extern const char* const kYearErrorMessage;
extern const char* const kYearErrorCaption;
