#pragma once
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QImage>
#include <QMainWindow>
#include <QPointer>

#include "calendar/short_date.h"
#include "drawing/gong12.h"
#include "drawing/image_canvas.h"
#include "mainwindow/desktop_services.h"
#include "mainwindow/frm_liu_shen_sha.h"
#include "mainwindow/remark_edit.h"
#include "mainwindow/soft_transfer.h"
#include "mainwindow/up_down.h"
#include "platform/rich_text_sink.h"
#include "records/case_search_criteria.h"
#include "records/record_data.h"
#include "search/extended_search.h"
#include "windowmodels/main_settings.h"
#include "windowmodels/prompts.h"

class QAction;
class QActionGroup;
class QMenu;
class QProcess;
class QModelIndex;
class QPoint;
class QProgressBar;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QButtonGroup;
class QComboBox;
class QLabel;
class QScrollArea;
class QSplitter;
class QTabWidget;
class QTextEdit;
class QTimer;
class QTreeView;
class QVBoxLayout;
class QWidget;

namespace qorvel {

class CaseTreeModel;
struct CaseTreeRow;
class Clock;
class InputPanel;
struct CalendarMoment;
class TFrmWnl;
class TFrmFanTui;
class MScriptRunner;
struct MExternalVorn;
class Prompts;
class Random;
class ScriptHost;
class QtRichText;
class TextBoxGuard;
class TFrmYunShi;
class TFrmYaYun;
class TFrmTxtHelp;
class TFrmYiExplain;
class TFrmDateDuan;
class TFrmPrint;
class TFindDialog;
class TReplaceDialog;
class TFrmSoftManage;
class ConnectionState;
class TFrmHtml;
class MusicPlayer;
struct ClipboardDate;
struct PlaceChoice;

// The main window: the case tree on the left, the input panel on the right,
// the chart pages in the middle with the remark box under them, and the menus.
// Its handlers are kept in one file per area: frm_main.cpp (construction,
// layout, first show and close), frm_main_settings.cpp, frm_main_cast.cpp,
// frm_main_cases.cpp, frm_main_places.cpp, frm_main_tree.cpp and
// frm_main_scripts.cpp, frm_main_search.cpp and frm_main_find.cpp.
class TFrmMain : public QMainWindow, public qorvel::FlowStarReportSource {
public:
    // prompts: every message box and question of the window. clock: "now" for
    // the input panel's start date.
    explicit TFrmMain(qorvel::Prompts& prompts, const qorvel::Clock* clock = nullptr, QWidget* parent = nullptr);
    ~TFrmMain() override;
    // The clipboard, launcher, print dialog and program end of the commands.
    qorvel::DesktopServices& desktop() { return desktop_; }

    // ---- members ---------------------------------------------------------------
    uint8_t chartCast = 0;              // a chart is on screen
    std::array<uint8_t, 4> pillars{};   // year, month, day, hour pillar numbers of the last cast
    TRecordData currentCase;            // its birth block is the cast input
    TRecordData savedCase;              // the current case as last read or saved
    std::vector<TMlInfo> unsavedCases;  // cast but never saved, oldest first, at most 30
    int32_t treeShowStyle = 0;          // kept for the case tree ([tree] showStyle)
    int32_t treeSort = 0;               // [tree] sort
    int32_t savedWindowState = 0;       // [window] state, applied at the end of the first show
    int16_t flowYear = 2006;            // date of the flow controls
    int16_t flowMonth = 6;
    std::string surnameOrder;                              // the surnames that rank names in the case tree
    int32_t shownCaseCount = 0;                            // case nodes in the tree
    std::atomic<bool> loaderStop{false};                   // asks the case-loading worker to stop
    std::unique_ptr<qorvel::MScriptRunner> scriptMachine;  // the script machine (its runner process)
    uint8_t scriptStop = 0;                                // the user asked to stop the script run

    // The outside-tool exchange, refreshed by every cast (destroyed before scriptMachine).
    std::unique_ptr<qorvel::MExternalVorn> externalExchange;

    qorvel::SearchRequest searchRequest;           // the extended search's settings, kept for the run
    std::vector<qorvel::SearchHit> searchResults;  // its last hits

    // ---- controls ----------------------------------------------------------------
    QMenu* MenuFile;
    QAction* mnuF_save;  // 保存命例
    QMenu* MenuForget;   // 未保存案例: one item per unsaved case, its position as data
    QAction* fnumclose;  // 退出
    QMenu* MenuTools;
    QAction* Tmfangtui;  // 反推八字
    QAction* TmnuDili;   // 经纬度修改
    QMenu* MenuOptions;
    QAction* OmnuSel;        // 排盘设置
    QAction* OmnuEnd;        // 文本结尾信息
    QAction* menu_PanInput;  // 输入面板
    QAction* menu_Remark;    // 评语框

    QSplitter* SplitMain;   // pages | input panel
    QSplitter* SplitPages;  // pages over the remark box
    QTabWidget* PageControl;
    QWidget* TabAnalysis;            // "八字分析"
    QTextEdit* Redt;                 // the chart text
    qorvel::RemarkEdit* RedtPingYu;  // the remark box (rich text, pasted text taken as plain)

    QWidget* TabScript;        // "解释程序"
    QSplitter* SplitScript;    // script list | output pane
    QTreeWidget* ListScript;   // the scripts: check box, "脚本" and "ID"
    QToolButton* ToolButton1;  // 开始解释
    QWidget* PanProcess;       // the progress of a run (hidden)
    QProgressBar* ProgScript;  // position: index of the row last run
    QPushButton* BtoProCan;    // 取消
    QTextEdit* RedtParser;     // the script pane

    QScrollArea* PanInputScroll;   // holds the input panel
    qorvel::InputPanel* PanInput;  // the birth moment, person and place

    QWidget* PanLeft;                  // the left panel with the case tree
    QTreeView* Tree;                   // the case tree
    QPushButton* BtnSearchVorn;        // 搜索八字
    QLabel* LblStoreBusy = nullptr;    // above the tree: the store busy, closed, unread or only read (ShowStoreNote)
    qorvel::CaseTreeModel* TreeModel;  // its nodes
    // The tree's popup menu. Further case commands go in before the separators
    // that close their groups: TreeSepCase (after "修改姓名"), TreeSepCategory
    // (after "编辑类别") and TreeSepLoad (after "显示全部案例").
    QMenu* PopupTree;
    QMenu* pMenuShowStyle;         // 显示样式
    QActionGroup* TreeStyleGroup;  // 分类显示, 列表显示
    QActionGroup* TreeSortGroup;   // the four orders and 无
    QAction* pop_ming_pai;         // 查看命例
    QMenu* pop_ming_move;          // 移动到: filled on a right press
    QAction* pop_ming_delete;      // 删除命例
    QAction* pop_ming_rename;      // 修改姓名
    QAction* TreeSepCase;
    QAction* TreeSepCategory;
    QAction* N31;        // 表内姓名查找
    QAction* N17;        // 模糊查找
    QAction* pop_s_all;  // 显示全部案例
    QAction* TreeSepLoad;
    QAction* N18;          // 调整字体
    QAction* N46;          // 刷新显示
    QAction* pMenuRecord;  // the case count
    // The category editor and the simple search (frm_main_categories.cpp).
    QAction* N55 = nullptr;         // 编辑类别
    QAction* pop_search = nullptr;  // 条件查找 (Ctrl+F)

    // The chart pane as the engine writes it.
    qorvel::QtRichText& RedtSink() { return *redtSink_; }
    // The remark box as a rich pane: what its comment file holds.
    qorvel::QtRichText& RemarkSink() { return *remarkSink_; }

    // ---- lifecycle and layout (frm_main.cpp) ---------------------------------------
    void FormCreate();
    void FormShow();
    // Asks, saves and releases; false when the window stays open.
    bool FormClose();
    // What the close releases after its questions: settings written, the
    // loading worker ended, the engine, tree, music and outside tools let go.
    void ReleaseForClose();
    // The end after a command that replaced or rewrote the case data: the
    // release of the close without its questions or the save of the current
    // case; every window hidden and the main window disabled.
    void EndQuietly();
    void menu_PanInputClick();
    void menu_RemarkClick();
    // The one font size of the window's controls (what the engine is told).
    int FormFontSize() const;

    // ---- settings (frm_main_settings.cpp) --------------------------------------------
    void LoadMainSettings();
    void SaveMainSettings();
    // 排盘设置: the chart-settings dialog; its values count from the next cast.
    void OmnuSelClick();
    // 文本结尾信息: the closing text of the chart text and its switch.
    void OmnuEndClick();

    // ---- casting and showing the chart (frm_main_cast.cpp) -------------------------------
    void BtnPaiClick();
    // The perpetual calendar (frm_main_calendar.cpp): opens it on the input
    // panel's date, creating it when none is open; and casts a moment it hands over.
    void ShowCalendar();
    void CastFromCalendar(const qorvel::CalendarMoment& moment);
    // After a successful cast: the month of the flow controls, every view of
    // the chart (ShowChartViews), the automatic save and the reading from its
    // first line.
    void ShowChartResult();
    // Every view of the chart the engine holds now: the pillars, the
    // pictures, the open curve window (at the month it shows), the
    // outside-tool exchange and the caption. Run after a cast and after
    // 设定用神's cast of the same birth.
    void ShowChartViews();
    // No chart on screen (a failed cast, a case that cannot be cast, 新建):
    // the pane empty, the caption the program's own, every picture and the
    // curve window with their no-chart note.
    void ShowNoChart();
    // The engine's cast of the birth, its reading composed off screen and
    // handed to Redt once.
    bool CastIntoPane(const TMlInfo& info);
    bool UpDownHourChangingEx(TUpDown::Button button);
    void ShiftBirthHour(int hours);
    void CboWatchChange();
    // 设定用神: the user's own scores, roles and strength for the chart cast
    // last, which is then cast again with them; every view follows the new
    // cast, and a cast that fails leaves no chart on screen.
    void TBtoSyongClick();

    // ---- the current case (frm_main_cases.cpp) ---------------------------------------------
    // The current case is stored exactly when gCaseStored is set: then its row
    // is gCurrentCaseId and its comment file gRemarkPath. currentCase holds its
    // birth block (the cast input), category and comment; savedCase the same
    // as last read or saved.
    void BtoNewClick();
    // ---- quick input (frm_main_quick_input.cpp) ----------------------------------------
    // The quick-input dialog: a typed date fills the panel, a case read from
    // free text is applied and cast.
    void BtoFastClick();
    // A birth block read from free text into the panel (its year in display
    // numbering; -30000 leaves a control as it is), then cast.
    void ApplyParsedCase(const TMlInfo& record);
    // "反推八字": the reverse search preset with the pillars of the chart cast
    // last and the panel's sex; OK casts the moment found.
    void TmfangtuiClick();
    // Runs a preset reverse-search window; OK fills the panel and casts.
    void RunReverseSearch(TFrmFanTui& window);
    void ClearCurrentCase();
    // Saves the current case: over its row when stored (after a question),
    // else as a new case in a category the user chooses. True when saved.
    bool SaveCurrentCase();
    void BtoSaveClick();
    void mnuF_saveClick();
    // The comment to store: the remark box's typed lines joined by "\r\n",
    // every single quote removed.
    std::string CleanRemarkText() const;
    // The remark box as the case's comment: without the program's own text
    // (the prompt, the note on the number of cases); a box that holds nothing
    // else gives the prompt, the comment of a case without one.
    RichDocument RemarkDocument() const;
    // Copies the birth block, the id, the three texts and the extra places.
    static void CopyCaseRecord(TRecordData& target, const TRecordData& source);
    // Puts a birth block into the input panel; the place lists are set as code
    // sets them (their handlers give currentCase the list's place).
    void ShowCaseInInputPanel(const TMlInfo& info);
    // "查看命例" and the tree's double click: the selected case becomes the
    // current one and is cast.
    void pop_ming_paiClick();
    void pop_ming_deleteClick();  // 删除命例
    void pop_ming_renameClick();  // 修改姓名
    // Fills "移动到" with the other categories on a right press.
    void TreeMouseDown(Qt::MouseButton button);
    // Moves the selected case to the category of an item of "移动到".
    void MoveCaseToCategory(QAction* item);
    // "存旧" in blue for a stored case, "存新" in black for one that is not.
    void ShowSaveButtonState(bool stored);
    // The remark question of a stored case whose remark was edited: on Yes the
    // case is saved. Nothing is asked for a case that is not stored.
    void AskToSaveChangedRemark();
    // Before another case is opened: text typed into the remark box, of a
    // stored case or not, is offered for saving ("当前命例评语已改变，要保存吗？").
    // False when the user wanted it saved and it was not (the text stays).
    bool OfferTypedRemark();
    // The remark box of a case without a comment: the prompt, unmodified.
    void ShowRemarkPrompt();

    // ---- unsaved cases (frm_main_cases.cpp) ---------------------------------------------------
    // Appends the birth block of currentCase to "未保存案例" (the oldest leaves at 30).
    void RememberUnsavedCase();
    void RememberUnsavedBirth(const TMlInfo& birth);
    // Restores the entry of an item of "未保存案例", casts it and drops it; an
    // unsaved cast it replaces joins the list after that.
    void RestoreUnsavedCase(QAction* item);
    void DropUnsavedCase(int index);
    // The menu caption of an entry.
    static std::string UnsavedCaseCaption(const TMlInfo& info);

    // ---- the case tree (frm_main_tree.cpp) ---------------------------------------------------
    // Rebuilds the tree from the cases of ids, in the current style and order;
    // ids without a row are skipped. When the cases cannot be read the tree
    // stays as it was and false comes back, with the reason in *error, or
    // told to the user when error is null.
    bool BuildCaseTree(const std::vector<int>& ids, std::string* error = nullptr);
    static std::string BuildSurnameOrder();
    void ShowCaseCount(int n);
    // The ids of the case nodes, top to bottom.
    void CollectShownCaseIds(std::vector<int>& ids) const;
    // Captions and nodes of the top level in style 0; both empty in style 1.
    void CollectCategoryNodes(std::vector<std::string>& captions, std::vector<QModelIndex>& nodes) const;
    QModelIndex FindCaseNode(int id) const;
    int CaseIdOfNode(const QModelIndex& node) const;  // -1 for a category node
    int SelectedCaseId() const;                       // -1 unless a case node is selected
    // The tree marks the stored case on screen, or no case while none is shown.
    void MarkShownCase();
    int CaseLevel() const { return treeShowStyle == 0 ? 1 : 0; }
    // The tree is being filled; commands that read or change cases refuse.
    bool TreeBusy() const { return treeBusy_; }
    // Shows the busy refusal when the tree is busy; true then.
    bool RefuseWhileTreeBusy();
    // A command on the case data as a whole: refused (with its message,
    // true) while another copy of the program runs on the same folder or
    // another program holds the case database.
    bool RefuseWhileStoreTaken(const char* caption);
    // The sentence that the last import or restore stored its cases but left
    // comment files for the next start to write; empty when it did not.
    static std::string RemarkFilesLeftText();
    // The start of a command that ends the program when it has changed the
    // case data: the refusals above, then the question of a changed remark,
    // which the end would drop. True when the command may go on.
    bool StartWholeStoreCommand(const char* caption);
    void TreeStyleMenuClick(QAction* item);
    void N46Click();        // 刷新显示
    void pop_s_allClick();  // 显示全部案例
    void N18Click();        // 调整字体
    void TreeContextMenu(const QPoint& pos);
    // Stops a running load and waits for its worker; the tree keeps what was attached.
    void StopCaseLoader();

    // ---- the case data as a whole (frm_main_exchange.cpp) -------------------------------------
    // Each refuses while the tree loads. Restore, import and compaction end
    // the program afterwards (desktop().programEnd).
    void mnuF_exportClick();         // 备份案例数据
    void N19Click();                 // 还原案例数据
    void db2Click();                 // 导出db文件
    void db1Click();                 // 添加db文件
    void N61Click();                 // 打扫数据
    QAction* N19 = nullptr;          // 还原案例数据
    QAction* mnuF_export = nullptr;  // 备份案例数据
    QMenu* MenuTidy = nullptr;       // 整理数据
    QMenu* MenuExchange = nullptr;   // 导入导出
    QAction* N61 = nullptr;          // 打扫数据
    QAction* db1 = nullptr;          // 添加db文件
    QAction* db2 = nullptr;          // 导出db文件
    // 删除案例数据 (frm_main_delete_all.cpp): a question, then the random code
    // typed back; deletes the database and the comment files and ends the program.
    void N26Click();
    QAction* N26 = nullptr;                      // 删除案例数据
    qorvel::Random* deleteCodeRandom = nullptr;  // the delete code's generator; the program's when null
    // 导出生日文件 (frm_main_birthday.cpp): the ticked categories as birthday text files.
    void N23Click();
    QAction* N23 = nullptr;  // 导出生日文件
    // 添加生日文件（单个）and（多个）: one chosen birthday file, or every ".txt"
    // file of a chosen folder, added as new cases; the program ends after it.
    void N22Click();
    void N25Click();
    QAction* N22 = nullptr;  // 添加生日文件（单个）
    QAction* N25 = nullptr;  // 添加生日文件（多个）
    // 查找重复 (frm_main_duplicates.cpp): the duplicate finder; the program ends
    // when it deleted a case.
    void N60Click();
    QAction* N60 = nullptr;  // 查找重复

    // ---- finding stored cases (frm_main_find.cpp) ---------------------------------------------
    CaseSearchCriteria caseQuery;  // the criteria of the stored-case search, kept for the run
    // 表内姓名查找: views the first shown case whose name answers the typed one.
    void N31Click();
    // 模糊查找: the stored cases that hold every typed keyword.
    void N17Click();
    // Lists the hits in the same-name dialog; the chosen one (or every hit)
    // joins the tree (or replaces it) and the chosen one is viewed.
    void ShowSearchResults(const std::vector<int>& ids);
    // Rebuilds the tree from the shown ids followed by the found ids it lacks
    // (from the found ids alone when none are shown); the node of id, or none.
    QModelIndex MergeAndShowCases(std::vector<int> shown, const std::vector<int>& found, int id);
    // Enter in the name field: the stored cases of exactly that name.
    void EdtNameKeyDown();

    // ---- categories and the simple search (frm_main_categories.cpp) ---------------------------
    // 编辑类别: the category editor; the tree is rebuilt when it changed anything.
    void N55Click();
    // 条件查找: the search dialog on caseQuery; its hits go to ShowSearchResults.
    void pop_searchClick();

    // ---- the extended search (frm_main_search.cpp) -------------------------------------------
    // Opens the search window on the chart cast last.
    void BtnSearchVornClick();
    // Casts a hit: a stored case is shown in the tree and viewed; any other
    // fills the input panel and casts.
    void CastSearchHit(const TMlInfo& info, uint8_t source, const std::string& category, int caseId);
    // The search window's services; tests may set the workers and the progress interval.
    int searchThreads = 0;
    int searchProgressIntervalMs = 15;
    qorvel::Random* searchRandom = nullptr;  // the random birthdays' generator; the program's when null
    // ---- pictures (frm_main_pictures.cpp) ------------------------------------------------------
    // The fortune-curve window: refused before a successful cast; otherwise
    // made when none is open (a closed one is deleted, and FrmYunShi empties)
    // and shown without blocking. The input panel's button BtoYunShi calls it.
    void TBtoYunShiClick();
    QPointer<qorvel::TFrmYunShi> FrmYunShi;  // the fortune-curve window while it is open

    // ---- menus and the report list (frm_main_menus.cpp) -----------------------------------------
    // 更多信息: refused before a cast; 盲派串宫压运 opens the palace-passing luck
    // window modally (`whileOpen`, when given, runs on it instead of waiting).
    void CboOtherClick(const std::function<void(qorvel::TFrmYaYun&)>& whileOpen = {});
    void TmnuwnlClick();         // 万年历
    void mlzishiClick();         // 相关知识: the help file with the desktop's default application
    void N20Click();             // 语音助手: dat/voice with the clipboard's text
    QMenu* MenuKnow = nullptr;   // 命理知识(&S)
    QAction* mlzishi = nullptr;  // 相关知识
    QAction* N20 = nullptr;      // 语音助手
    QAction* Tmnuwnl = nullptr;  // 万年历

    // ---- the text windows (frm_main_text_windows.cpp) -------------------------------------------
    // 八字断语: the phrase window, made when none is open, shown without blocking.
    void smnuduanClick();
    // 名词解释 of the chart pane's menu: the trimmed selection of Redt searched
    // in the glossary; one GBK byte or less is refused. The window opens
    // modally (`whileOpen`, when given, runs on it instead of waiting).
    void N32Click(const std::function<void(qorvel::TFrmYiExplain&)>& whileOpen = {});
    // 名词解释 of the knowledge menu: an empty glossary window, modal.
    void N34Click(const std::function<void(qorvel::TFrmYiExplain&)>& whileOpen = {});
    // 软件帮助: the help window, modal.
    void HmnuRhelpClick(const std::function<void(qorvel::TFrmTxtHelp&)>& whileOpen = {});
    QAction* smnuduan = nullptr;   // 八字断语
    QAction* N32 = nullptr;        // 名词解释 of pMenuRedt (Ctrl+Y)
    QAction* N34 = nullptr;        // 名词解释 of the knowledge menu
    QMenu* MenuHelp = nullptr;     // 帮助(&H)
    QAction* HmnuRhelp = nullptr;  // 软件帮助
    // The tips window's draws; the program's generator when null.
    qorvel::Random* tipsRandom = nullptr;

    // ---- the annual spirit stars (frm_main_flow_stars.cpp) --------------------------------------
    // The report of flowMoment; empty before a cast or when the engine
    // refuses the moment.
    std::string FlowSpiritStarReport(bool withMarks) override;
    // "流年神煞" on the board page: the moment of the flow lists into
    // flowMoment, then its window (ShowFlowSpiritStars).
    void BtnLiuShenClick(const std::function<void(qorvel::TFrmLiuShenSha&)>& whileOpen = {});
    // Keeps the moment and runs its report without marks: on success the
    // window "流年神煞" opens modally with it (`whileOpen`, when given, runs on
    // it instead of waiting); on failure the engine's message is shown. False
    // when no window opened; before a cast nothing is done (the caller refuses
    // the command first).
    bool ShowFlowSpiritStars(const TShortDate& moment,
                             const std::function<void(qorvel::TFrmLiuShenSha&)>& whileOpen = {});

    // ---- reports of the last chart (frm_main_last_chart_reports.cpp) ------------------------------
    // The report list's items 0 to 6 by their number: the engine's report in
    // a new report window captioned with the item's name, modally (`whileOpen`,
    // when given, runs on it instead of waiting); a report the engine cannot
    // make shows its error instead. False, with nothing shown, for another
    // number.
    bool ShowChartReport(int item, const std::function<void(qorvel::TFrmDateDuan&)>& whileOpen = {});

    // ---- places (frm_main_places.cpp) -------------------------------------------------------
    // A city chosen in the panel's lists becomes the birth block's place.
    void PlaceChosen(int province, int city, const qorvel::PlaceChoice& place);
    // "未知地" chosen by the user: the usual-place dialog; its 确定 puts the
    // usual place into the birth block.
    void UsualPlaceWanted(int province);
    void TmnuDiliClick();

    // ---- detailed birthplace (frm_main_birth_place.cpp) -------------------------------------
    // The panel's button ">" (详细出生地): the detailed-birthplace dialog, opened at
    // the case's stored place or at the panel's names; its 选定 sets the place.
    void SpeedButton2Click();
    // Sets the panel's province and the city entry the county or city name
    // holds (else city 0), as the lists' handlers would; nothing when the
    // province is not in the list.
    void SelectProvinceAndCity(const std::string& province, const std::string& city, const std::string& county);

    // ---- knowledge windows and games (frm_main_knowledge.cpp) ------------------------------
    void mlpicClick();      // 河洛图像
    void TnumhyClick();     // 测怀孕
    void TmnuTnameClick();  // 巧猜姓氏

    // ---- the software catalogue (frm_main_soft.cpp) ---------------------------------------------
    void Menu_PcSoftClick();   // Qorvel软件（电脑版）
    void Menu_AndSoftClick();  // Qorvel软件（安卓版）
    // The catalogue window of `mode` (0 this computer, 1 Android), modally
    // (`whileOpen`, when given, runs on it instead of waiting).
    void ShowSoftCatalogue(int mode, const std::function<void(qorvel::TFrmSoftManage&)>& whileOpen = {});
    QAction* Menu_PcSoft = nullptr;
    QAction* Menu_AndSoft = nullptr;
    qorvel::ConnectionState* softConnection = nullptr;  // the system's reachability when null
    qorvel::SoftTransferOptions softTransfer;           // caps, timeout and trusted certificates of its transfers

    // ---- the knowledge documents (frm_main_knowledge_menu.cpp) ---------------------------
    // One submenu of 命理知识(&S) per folder of doc/ whose name has no ".", one
    // item per document (.html .htm .rtf .txt .doc .pdf), after KnowSep.
    void BuildKnowledgeMenu();
    // Shows the document of an item in the knowledge window, modally
    // (`whileOpen`, when given, runs on it instead of waiting); Word and PDF
    // documents go to the desktop's launcher.
    void KnowledgeItemClick(QAction* item, const std::function<void(qorvel::TFrmHtml&)>& whileOpen = {});
    QAction* KnowSep = nullptr;            // ends the fixed items of the knowledge menu
    std::vector<QMenu*> KnowledgeFolders;  // the folder submenus

    // ---- the clipboard chart record (frm_main_clipboard.cpp) ------------------------------
    void N36Click();  // 复制命理参数: the record of the chart cast last onto the clipboard
    void N37Click();  // 粘贴命理参数: a record on the clipboard into the input panel
    static bool ParseClipboardDate(const std::string& text, qorvel::ClipboardDate& date);
    QAction* N36 = nullptr;
    QAction* N37 = nullptr;

    // ---- skins (frm_main_skins.cpp) ---------------------------------------------------------
    // One item per skins/*.skn captioned up to the file name's first ".", then
    // a separator and "系统默认" (data 1) when any file was found.
    void BuildSkinMenu(QMenu* menu);
    // Puts the skin of an item on (or none for "系统默认") and keeps the choice.
    void SkinItemClick(QAction* item);
    // Start-up: checks the skin kept in the settings and reads its sheet;
    // the sheet goes on at the end of the first show (ActivateSkin).
    void RestoreSkin();
    void ActivateSkin();
    // Marks the panes that keep their own colours under any skin (property noskin).
    void MarkUnskinnedPanes();
    QMenu* Opt_Skin = nullptr;  // 界面风格

    // ---- background music (frm_main_music.cpp) ----------------------------------------------
    // Lists dat/*.mp3 under 背景音乐; the number of items made.
    int BuildMusicMenu();
    // Ticks the music item captioned `caption` (letter case ignored) and
    // unticks the others; true when one matched.
    bool CheckMusicItem(const std::string& caption);
    // The handler of a music item: stops, starts or switches the music and keeps the choice.
    void MusicItemClick(QAction* item);
    // A music item for a file of dat/, unticked, at the end of the menu.
    QAction* AddMusicItem(const std::string& name);
    void pMenuMusic_ImportClick();  // 导入音乐
    // Start-up: the music of the last run, when it was on.
    void RestoreMusic();
    // The close: the music stops and its file is closed.
    void StopMusic();
    // The player; the desktop's own (Qt Multimedia) until a test sets another.
    qorvel::MusicPlayer& Music();
    void SetMusicPlayer(qorvel::MusicPlayer* player) { musicPlayer_ = player; }
    std::string musicPath;                 // the music file played or chosen last
    uint8_t musicOn = 0;                   // music plays
    QMenu* pMenuMusic = nullptr;           // 背景音乐
    QAction* pMenuMusic_Import = nullptr;  // 导入音乐

    // ---- scripts (frm_main_scripts.cpp) -------------------------------------------------------
    // The rows of the script list, in slot order.
    void LoadScriptList();
    // A row at the end of the list: unticked, its name (whole in its tooltip,
    // where the list elides a long one) and its slot.
    QTreeWidgetItem* AddScriptRow(const std::string& name, int slot);
    static void SetScriptRowName(QTreeWidgetItem* row, const std::string& name);
    // Runs every ticked script on a copy of the chart and shows their output.
    void RunCheckedScripts();
    void ToolButton1Click();
    void BtoProCanClick();
    // The script list's popup menu PMenuScript (frm_main_script_list.cpp).
    void N16Click();  // 新建
    void N5Click();   // 编辑, and a double click on a row
    void N8Click();   // 调用《记事本》编辑
    void N12Click();  // 修改名称
    void N13Click();  // 删除脚本
    void N15Click();  // 导入脚本文件
    // The editor on a script file, modally, captioned "脚本：" + name.
    void OpenScriptEditor(const std::string& path, const std::string& name);
    void BuildScriptListMenu();
    QMenu* PMenuScript = nullptr;
    // True while RunCheckedScripts runs (a close then stops the run and closes after it).
    bool ScriptRunning() const { return scriptRunning_; }
    qorvel::QtRichText& RedtParserSink() { return *redtParserSink_; }

    // ---- rich-edit commands (frm_main_edit.cpp) and printing (frm_main_print.cpp) -----------
    // The pop-up menus of the chart pane, the script pane and the remark box,
    // and 选项 → 文本设置.
    QMenu* pMenuRedt = nullptr;
    QMenu* PEdtScript = nullptr;
    QMenu* PopPingYu = nullptr;
    QMenu* OmnuText = nullptr;
    QAction* Osetmo = nullptr;        // 默认
    QAction* Omnusetfont = nullptr;   // 字体设置
    QAction* Omnusetcolor = nullptr;  // 背景色设置
    QPointer<qorvel::TFindDialog> DlgFind;
    QPointer<qorvel::TReplaceDialog> DlgReplace;
    // 设置选中文本: the selection's face, size, style and colour.
    void SetSelectionStyle(QTextEdit* pane);
    // 另存为: RTF, TXT and, for the chart pane, PDF.
    void SavePaneAs(QTextEdit* pane);
    // The chart pane as a PDF file (A4, 10 mm margins); false with a message.
    bool SaveTextViaWord(const std::string& path, std::string* error);
    void psend_importClick();  // 导入命稿
    void N44Click();           // 查找
    void N45Click();           // 替换
    void DlgFindFind();
    void DlgReplaceFind();
    void DlgReplaceReplace(bool all);
    void OsetmoClick();        // 默认
    void OmnusetfontClick();   // 字体设置
    void OmnusetcolorClick();  // 背景色设置
    // 打印全部 (whole) and 打印选择文字: the pane in the print window, shown
    // modally (`whileOpen`, when given, runs on it instead of waiting); false
    // when no window was shown.
    bool PrintRichEdit(QTextEdit* pane, bool whole, const std::function<void(qorvel::TFrmPrint&)>& whileOpen = {});
    void MenuItem19Click();  // 打印 of the script pane: every page, without preview

    // The first show runs FormShow before the window exists on the screen, so
    // that the window manager puts the frame where it was saved.
    void setVisible(bool visible) override;

    // ---- outside tools (frm_main_outside_tools.cpp) ----------------------------------
    QMenu* MenuExternal = nullptr;  // 外部工具: the attached tools, a separator, 挂接工具程序
    // Fills MenuExternal from dat/external.ini (the last step of the first show).
    void BuildOutsideToolsMenu();
    // 挂接工具程序: copies a chosen .qvl program into its tool folder.
    void HookOutsideTool();
    // A tool item: hands the current chart to the tool of the item's row.
    void RunOutsideTool(QAction* sender);
    // Ends the tool processes this run started (terminate, then a bounded wait).
    void CloseOutsideTools();
    // The tool processes this run started that have not been reaped yet.
    std::vector<QProcess*> OutsideToolProcesses() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    // The pop-up menus of the three panes and the text options (frm_main_edit.cpp).
    void BuildEditMenus();
    // The knowledge menu, the tool items, the fortune button and the report list.
    void BuildToolMenus();
    // The glossary items, 八字断语 and the help menu (frm_main_text_windows.cpp).
    void BuildTextWindowMenus();
    // Start-up: the tips window unless [set] hide of dat/tips.ini is set.
    void OpenTipsAtStart();
    void BuildPages();
    void BuildInputPanel();
    void BuildScriptPage();
    // (frm_main_picture_pages.cpp) The four picture pages and their drawing after a cast.
    void BuildPicturePages();
    void BuildPictureMenus();
    void BuildFlowYearControls(QVBoxLayout* boardBox);
    void BuildFlowChartControls(QVBoxLayout* flowBox);
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    // ---- the picture pages (frm_main_picture_pages.cpp) ----------------------------------------
    // After a cast: the palace picture of the engine's age, the diagrams, the
    // board, the flow lists of both pages and the flow chart of now.
    void ShowPicturesAfterCast();
    // A picture into its image label and panel (the panels are centred again
    // when a picture's size changes).
    void ShowPicture(QLabel* label, const qorvel::ImageCanvas& image);
    // The picture slot (0 diagrams, 1 palaces, 2 board, 3 flow chart) of the
    // page in view, -1 for a page without a picture.
    int VisiblePictureSlot() const;
    // Draws the picture of a slot when the last cast left it undrawn; without
    // a chart the slot shows a note instead of any picture.
    void EnsurePictureDrawn(int slot);
    // Every picture page drops the picture of the chart cast before: run
    // wherever chartCast is cleared, so no page keeps another chart.
    void ForgetPictures();
    void ShowNoChartNote(int slot);
    void DrawVisiblePicture();
    // The picture of a slot for copying, saving or printing, drawn first.
    const qorvel::ImageCanvas* PictureForUse(int slot);
    // The palace or one-palm picture (RdoGong12) of the age of CboGongAge;
    // refused without a chart. False when nothing was drawn.
    bool ShowPalacePicture();
    void ShowChartBoard();
    bool ShowFlowChart();
    void GrpShowStyleClick();
    void RdoGong12Click();
    void CboGongAgeChange();
    void N29Click();  // 现在时间 of the tools menu
    void N43Click();  // 选择命盘字体
    void N59Click();  // 流年分析
    // The flow-year lists of the board page.
    void FillFlowYearList();
    void CboLiuYearClick();
    void CboLiuMonthClick();
    void CboLiuDayClick();
    void BtoLiuNowClick();
    // The flow-chart page's lists.
    void FillFlowChartYears();
    void SetFlowChartDate(const TShortDate& date);
    bool GetFlowChartDate(TShortDate& date) const;
    void BtnLiuShiPanClick();  // 流年盘
    void SpeedButton3Click();  // 现在时间 of the flow-chart page
    // Mouse on the pictures (x, y in the image's own coordinates).
    void ImgGong12MouseDown(Qt::MouseButton button, int x, int y);
    void ImgVornPanMouseUp(Qt::MouseButton button, int x, int y);
    void ImgLiuShiMouseUp(Qt::MouseButton button, int x, int y);
    // Panel dragging: a panel or its image → slot 0..3, else -1.
    int FindDragPanel(const QObject* control) const;
    void BeginPanelDrag(const QObject* control, int x, int y);
    void MovePanelDrag(const QObject* control, int x, int y);
    void EndPanelDrag(const QObject* control);
    void CenterPicturePanels();
    // The pop-up menus' commands for a picture slot 0..3.
    void CopyPicture(int slot);
    void SavePicture(int slot);
    void PrintPicture(int slot);

    // The drag state of one panel.
    struct TMouseMove {
        int32_t x = 0;
        int32_t y = 0;
        uint8_t dragging = 0;
    };
    std::array<TMouseMove, 4> mouseMoves{};   // PanVorn, Pan12Gong, PanMingPan, PanLiuShi
    std::array<int16_t, 3> flowMonthStart{};  // year, month, day of the jie opening the flow month
    int32_t flowDayCycle = 0;                 // day number 0..59 of the first day item
    TShortDate flowMoment;                    // the moment of 流年神煞

    QLabel* LblVorn = nullptr;     // ImgVorn on 图解八字
    QLabel* LblGong12 = nullptr;   // ImgGong12 on 十二宫神煞
    QLabel* LblVornPan = nullptr;  // ImgVornPan on 八字命盘
    QLabel* LblLiuShi = nullptr;   // ImgLiuShi on 流日流时
    QWidget* PanVorn = nullptr;    // the panels holding the images, moved by dragging
    QWidget* Pan12Gong = nullptr;
    QWidget* PanMingPan = nullptr;
    QWidget* PanLiuShi = nullptr;
    QScrollArea* ScrVorn = nullptr;  // the scroll boxes around the panels
    QScrollArea* Scr12Gong = nullptr;
    QScrollArea* ScrMingPan = nullptr;
    QScrollArea* ScrLiuShi = nullptr;
    QComboBox* CboGongAge = nullptr;    // 1..150 岁
    QButtonGroup* RdoGong12 = nullptr;  // 0 十二宫神煞图, 1 一掌经图
    QComboBox* GrpShowStyle = nullptr;  // the seven board styles
    QComboBox* CboLiuYear = nullptr;    // the board page's flow lists
    QComboBox* CboLiuMonth = nullptr;
    QComboBox* CboLiuDay = nullptr;
    QComboBox* CboLiuHour = nullptr;
    QPushButton* BtoLiuNow = nullptr;
    QPushButton* BtnLiuShen = nullptr;  // 流年神煞
    QComboBox* CboLiuYear2 = nullptr;   // the flow-chart page's lists
    QComboBox* CboLiuMonth2 = nullptr;
    QComboBox* CboLiuDay2 = nullptr;
    QComboBox* CboLiuHour2 = nullptr;
    QComboBox* CboLiuMinute2 = nullptr;
    QPushButton* SpeedButton3 = nullptr;
    QPushButton* BtnLiuShiPan = nullptr;
    QMenu* Popvorn = nullptr;  // the pictures' pop-up menus
    QMenu* PopMenuGong = nullptr;
    QMenu* PopVornPan = nullptr;
    QMenu* pMenuLiuShi = nullptr;
    // Made white when first drawn on or used.
    qorvel::ImageCanvas ImgGong12{800, 550, qorvel::ImageCanvas::kDeferred};
    qorvel::ImageCanvas ImgVornPan{800, 600, qorvel::ImageCanvas::kDeferred};
    qorvel::ImageCanvas ImgLiuShi{1000, 688, qorvel::ImageCanvas::kDeferred};
    // The pictures (slots as VisiblePictureSlot) the last cast left undrawn.
    std::array<bool, 4> pictureStale_{};
    std::unique_ptr<qorvel::MGong12> gGong12;

private:
    int pictureSaveFilter_ = 0;  // the save dialog's filter as last chosen
private:
    // The script pane takes the chart pane's font and background.
    void ApplyScriptPaneFont();
    void ApplyChartFont();
    // The input panel's column: the whole panel and a scroll bar beside it.
    void FitInputPanelWidth();
    // [window] left, top, width and height onto the window, kept on a screen.
    void RestoreGeometry();
    // The client size of a first start: the whole input panel without scrolling.
    QSize FirstStartSize() const;
    void BuildTreePanel();
    void BuildTreeMenu();
    // The File menu's case items and the tree menu's case commands.
    void BuildCaseMenus();
    // The tree menu's find commands and the name field's Enter.
    void BuildFindMenus();
    // The tree menu's 编辑类别 and 条件查找.
    void BuildCategoryMenus();
    // The File menu's items for the case data as a whole.
    void BuildExchangeMenus();
    // The categories list and the export dialog of the two exports: the ticked
    // names in list order and whether all are ticked; false when the list
    // cannot be read (message with `caption`) or the dialog is left.
    bool ChooseExportCategories(const std::string& caption, std::vector<std::string>& chosen, bool& all);
    void BuildDeleteAllMenu();
    void BuildBirthdayMenus();
    void BuildDuplicateMenu();
    // "共导入 %d 个案例！", then `unread` (the skipped lines, when any), with
    // "请重启软件！" and the program's end when any case was imported.
    void FinishBirthdayImport(int count, const std::string& unread = {});
    // Selects a case node, views it and puts the focus on the tree.
    void ViewCaseNode(const QModelIndex& node);
    // The remark box into its comment file, as RTF; false with a message.
    bool WriteRemarkBox(const std::string& path, std::string* error);
    // The comment file into the remark box; false when it cannot be read.
    bool ReadRemarkBox(const std::string& path);
    // The tree's width, font and colour from the settings, and back.
    void ApplyTreeSettings();
    void ApplyTreeFont();  // the tree's font name and colour as kept
    void StoreTreeSettings(qorvel::MainSettings& s) const;
    // Start-up: the newest cases, the count text (into the remark box, with
    // `withTotal`) and the style menu's checks. False while the cases cannot
    // be read: the note above the tree says so and they are tried again.
    bool ShowNewestCases(bool withTotal = true);
    void CheckTreeStyleMenu();
    // ---- the case store at the start (frm_main_case_store.cpp) ------------------------------
    // Opens the case store at the first show without waiting. While another
    // window of the program works on the case data as a whole, or another
    // program holds the file, the note above the tree says so and the store is
    // tried again every moment: it opens, and the tree fills, when that work
    // ends. Cases that cannot be read at once (another program saving without
    // pause) are tried again the same way, with the note saying why.
    void StartCaseStore();
    bool TryCaseStore();  // true when the try is over: the store open, or failed for good
    void RetryCaseStore();
    void KeepTryingCaseStore();  // the retries run (again)
    // The note above the tree: the store busy, closed for good, its cases not
    // read yet, or this window only reading; hidden when none holds.
    void ShowStoreNote();
    void SetTreeBusy(bool busy);
    // Empties the tree for a build and adds the category nodes of style 0.
    void StartTreeBuild(const std::vector<std::string>& categories);
    void ApplySavedWindowState();
    // The worker of "显示全部案例" and the UI thread's side of its results.
    void LoadAllCasesThread(int generation, int maxId, std::string dbPath, std::string order, int sort);
    void LoadStarted(int generation, std::shared_ptr<const std::vector<std::string>> categories);
    void LoadChunk(int generation, std::shared_ptr<const std::vector<CaseTreeRow>> chunk, int remaining);
    void LoadFinished(int generation, int attached, std::string error);

    qorvel::Prompts& prompts_;
    const qorvel::Clock* clock_;
    qorvel::DesktopServices desktop_;  // clipboard, launcher, print dialog, program end
    std::unique_ptr<qorvel::QtRichText> redtSink_;
    std::unique_ptr<qorvel::QtRichText> redtParserSink_;
    std::unique_ptr<qorvel::QtRichText> remarkSink_;
    std::unique_ptr<qorvel::TextBoxGuard> textBoxGuard_;  // what a paste or drop may put into a text box
    std::unique_ptr<qorvel::ScriptHost> scriptHost_;
    bool scriptRunning_ = false;
    bool closeAfterScripts_ = false;  // the window was closed during a script run
    qorvel::ImageCanvas ImgVorn{
        800, 600, qorvel::ImageCanvas::kDeferred};  // the diagram picture, drawn at every cast (page 图解八字)
    qorvel::MainSettings settings_;                 // what dat/bzinit.ini held at start
    qorvel::Prompts::FileRequest saveRequest_;      // dlgsave: its last folder, name and filter
    qorvel::Prompts::FileRequest openRequest_;      // DlgOpen
    bool shown_ = false;
    bool closed_ = false;
    QTimer* storeRetry_ = nullptr;  // tries a busy case store again
    std::string casesUnread_;       // why the newest cases could not be read, while they cannot
    bool folderLockTold_ = false;   // the missing folder lock has been told
    bool treeBusy_ = false;         // the tree's busy mark
    int loadGeneration_ = 0;        // results of an older or stopped load are dropped
    std::thread loaderThread_;      // the worker of "显示全部案例"
    std::string treeFontName_;      // as the settings keep it
    int treeFontColor_ = 0;         // 0x00BBGGRR

    std::vector<QPointer<QProcess>> toolProcesses_;  // the outside tools this run started
    std::string skinSheet_;                          // the skin read at start, put on at the end of the first show
    bool skinPending_ = false;
    qorvel::MusicPlayer* musicPlayer_ = nullptr;
    std::unique_ptr<qorvel::MusicPlayer> ownMusicPlayer_;
};

// The main window while it exists.
extern TFrmMain* FrmMain;
// The perpetual calendar while it is open (frm_wnl.h).
extern QPointer<TFrmWnl> FrmWnl;

}  // namespace qorvel
