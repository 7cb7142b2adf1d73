#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include <QImage>
#include <QMainWindow>

#include "drawing/image_canvas.h"
#include "mainwindow/up_down.h"
#include "records/record_data.h"
#include "windowmodels/main_settings.h"

class QAction;
class QMenu;
class QProgressBar;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QScrollArea;
class QSplitter;
class QTabWidget;
class QTextEdit;
class QWidget;

namespace qorvel {

class Clock;
class InputPanel;
class MLuaMachine;
class Prompts;
class ScriptHost;
class QtRichText;
struct PlaceChoice;

// The main window: the input panel on the right, the chart pages in the middle
// with the remark box under them, and the menus. Its handlers are kept in one
// file per area: frm_main.cpp (construction, layout, first show and close),
// frm_main_settings.cpp, frm_main_cast.cpp, frm_main_cases.cpp,
// frm_main_places.cpp and frm_main_scripts.cpp.
class TFrmMain : public QMainWindow {
public:
    // prompts: every message box and question of the window. clock: "now" for
    // the input panel's start date.
    explicit TFrmMain(qorvel::Prompts& prompts, const qorvel::Clock* clock = nullptr, QWidget* parent = nullptr);
    ~TFrmMain() override;

    // ---- members ---------------------------------------------------------------
    uint8_t chartCast = 0;             // a chart is on screen
    std::array<uint8_t, 4> pillars{};  // year, month, day, hour pillar numbers of the last cast
    TRecordData currentCase;           // its birth block is the cast input
    TRecordData savedCase;             // the current case as last saved
    int32_t treeShowStyle = 0;         // kept for the case tree ([tree] showStyle)
    int32_t treeSort = 0;              // [tree] sort
    int32_t savedWindowState = 0;      // [window] state, applied at the end of the first show
    int16_t flowYear = 2006;           // date of the flow controls
    int16_t flowMonth = 6;
    std::unique_ptr<qorvel::MLuaMachine> scriptMachine;  // the script machine
    uint8_t scriptStop = 0;                              // the user asked to stop the script run

    // ---- controls ----------------------------------------------------------------
    QMenu* MenuFile;
    QAction* fnumclose;  // 退出
    QMenu* MenuTools;
    QAction* TmnuDili;  // 经纬度修改
    QMenu* MenuOptions;
    QAction* menu_PanInput;  // 输入面板
    QAction* menu_Remark;    // 评语框

    QSplitter* SplitMain;   // pages | input panel
    QSplitter* SplitPages;  // pages over the remark box
    QTabWidget* PageControl;
    QWidget* TabAnalysis;   // "八字分析"
    QTextEdit* Redt;        // the chart text
    QTextEdit* RedtPingYu;  // the remark box

    QWidget* TabScript;        // "解释程序"
    QTreeWidget* ListScript;   // the scripts: check box, "脚本" and "ID"
    QToolButton* ToolButton1;  // 开始解释
    QWidget* PanProcess;       // the progress of a run (hidden)
    QProgressBar* ProgScript;  // position: index of the row last run
    QPushButton* BtoProCan;    // 取消
    QTextEdit* RedtParser;     // the script pane

    QScrollArea* PanInputScroll;   // holds the input panel
    qorvel::InputPanel* PanInput;  // the birth moment, person and place

    // The chart pane as the engine writes it.
    qorvel::QtRichText& RedtSink() { return *redtSink_; }

    // ---- lifecycle and layout (frm_main.cpp) ---------------------------------------
    void FormCreate();
    void FormShow();
    // Asks, saves and releases; false when the window stays open.
    bool FormClose();
    void menu_PanInputClick();
    void menu_RemarkClick();
    // The one font size of the window's controls (what the engine is told).
    int FormFontSize() const;

    // ---- settings (frm_main_settings.cpp) --------------------------------------------
    void LoadMainSettings();
    void SaveMainSettings();

    // ---- casting and showing the chart (frm_main_cast.cpp) -------------------------------
    void BtnPaiClick();
    void ShowChartResult();
    bool UpDownHourChangingEx(TUpDown::Button button);
    void ShiftBirthHour(int hours);
    void CboWatchChange();

    // ---- cases (frm_main_cases.cpp) -------------------------------------------------------
    void BtoNewClick();
    void ClearCurrentCase();

    // ---- places (frm_main_places.cpp) -------------------------------------------------------
    // A city chosen in the panel's lists becomes the birth block's place.
    void PlaceChosen(int province, int city, const qorvel::PlaceChoice& place);
    // "未知地" chosen by the user: the usual-place dialog; its 确定 puts the
    // usual place into the birth block.
    void UsualPlaceWanted(int province);
    void TmnuDiliClick();

    // ---- scripts (frm_main_scripts.cpp) -------------------------------------------------------
    // The rows of the script list, in slot order.
    void LoadScriptList();
    // Runs every ticked script on a copy of the chart and shows their output.
    void RunCheckedScripts();
    void ToolButton1Click();
    void BtoProCanClick();
    // True while RunCheckedScripts runs (the window refuses to close).
    bool ScriptRunning() const { return scriptRunning_; }
    qorvel::QtRichText& RedtParserSink() { return *redtParserSink_; }

    // The first show runs FormShow before the window exists on the screen, so
    // that the window manager puts the frame where it was saved.
    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    void BuildPages();
    void BuildInputPanel();
    void BuildScriptPage();
    // The script pane takes the chart pane's font and background.
    void ApplyScriptPaneFont();
    void ApplyChartFont();
    // The input panel's column: the whole panel and a scroll bar beside it.
    void FitInputPanelWidth();
    // [window] left, top, width and height onto the window, kept on a screen.
    void RestoreGeometry();
    // The client size of a first start: the whole input panel without scrolling.
    QSize FirstStartSize() const;

    qorvel::Prompts& prompts_;
    const qorvel::Clock* clock_;
    std::unique_ptr<qorvel::QtRichText> redtSink_;
    std::unique_ptr<qorvel::QtRichText> redtParserSink_;
    std::unique_ptr<qorvel::ScriptHost> scriptHost_;
    bool scriptRunning_ = false;
    qorvel::ImageCanvas ImgVorn{640, 480};  // the engine's diagram picture (no page shows it yet)
    qorvel::MainSettings settings_;         // what dat/bzinit.ini held at start
    bool shown_ = false;
    bool closed_ = false;
};

// The main window while it exists.
extern TFrmMain* FrmMain;

}  // namespace qorvel
