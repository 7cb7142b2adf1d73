// The main window: construction, layout, first show and close.
#include "mainwindow/frm_main.h"
#include "mainwindow/frm_tips.h"
#include "mainwindow/frm_wnl.h"
#include "mainwindow/frm_yun_shi.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "chart/external_vorn.h"
#include "chart/vorn_ex.h"
#include "drawing/text_metrics.h"
#include "mainwindow/app_services.h"
#include "mainwindow/case_tree_model.h"
#include "mainwindow/case_tree_texts.h"
#include "mainwindow/input_panel.h"
#include "mainwindow/messages.h"
#include "mainwindow/music_player.h"
#include "mainwindow/qt_rich_text.h"
#include "mainwindow/remark_edit.h"
#include "mainwindow/screen_fit.h"
#include "mainwindow/text_box_guard.h"
#include "platform/clock.h"
#include "platform/ini_file.h"
#include "platform/program_folder.h"
#include "platform/random.h"
#include "records/record_base.h"
#include "scripting/script_host.h"
#include "scripting/script_runner.h"
#include "windowmodels/prompts.h"

namespace qorvel {

TFrmMain* FrmMain = nullptr;

namespace {

// Keeps every page tab whole: where the tabs at the window's font are wider
// than the pages (a large font step beside the two-column input panel), their
// captions take the largest size at which they fit, down to the least
// readable size, instead of hiding behind scroll buttons.
class PageTabsFit : public QObject {
public:
    explicit PageTabsFit(QTabWidget* pages) : QObject(pages), pages_(pages) {
        pages->installEventFilter(this);
        pages->tabBar()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        const bool ours = watched == pages_ && (type == QEvent::Resize || type == QEvent::Show);
        if (!busy_ && (ours || type == QEvent::FontChange || type == QEvent::StyleChange)) Fit();
        return QObject::eventFilter(watched, event);
    }

private:
    void Fit() {
        busy_ = true;
        QTabBar* bar = pages_->tabBar();
        const QFont whole = pages_->font();
        const double most = whole.pointSizeF();
        const double least = std::min<double>(most, kLeastTextPoints);
        const int room = pages_->width() - 2;
        QFont font = whole;
        for (double size = most;; size -= 0.5) {
            font.setPointSizeF(std::max(size, least));
            if (bar->font() != font) bar->setFont(font);
            if (size <= least || room <= 0 || bar->sizeHint().width() <= room) break;
        }
        busy_ = false;
    }

    QTabWidget* pages_;
    bool busy_ = false;
};

}  // namespace

// ---- construction ---------------------------------------------------------------

TFrmMain::TFrmMain(Prompts& prompts, const qorvel::Clock* clock, QWidget* parent)
    : QMainWindow(parent), prompts_(prompts), clock_(clock ? clock : &qorvel::DefaultClock()) {
    // Every text box of every window, from the first on.
    textBoxGuard_ = std::make_unique<qorvel::TextBoxGuard>(prompts_);
    setObjectName("FrmMain");
    setWindowTitle(QString::fromUtf8(kProgramTitle));
    QFont FormFont(QStringLiteral("Noto Sans CJK SC"));
    FormFont.setPointSize(10);
    setFont(FormFont);

    BuildMenus();
    BuildPages();
    BuildInputPanel();

    SplitMain = new QSplitter(Qt::Horizontal, this);
    SplitMain->setObjectName("SplitMain");
    SplitMain->addWidget(SplitPages);
    SplitMain->addWidget(PanInputScroll);
    SplitMain->setStretchFactor(0, 1);
    SplitMain->setStretchFactor(1, 0);
    SplitMain->setCollapsible(0, false);
    SplitMain->setCollapsible(1, false);
    setCentralWidget(SplitMain);
    BuildTreePanel();
    BuildCaseMenus();
    BuildExchangeMenus();
    BuildDeleteAllMenu();
    BuildBirthdayMenus();
    BuildDuplicateMenu();
    BuildFindMenus();
    BuildCategoryMenus();
    BuildToolMenus();
    BuildEditMenus();
    BuildTextWindowMenus();

    redtSink_ = std::make_unique<qorvel::QtRichText>(Redt);
    remarkSink_ = std::make_unique<qorvel::QtRichText>(RedtPingYu);

    currentCase.addrExtra.fill(-1);
    // A new window shows no stored case.
    gCaseStored = 0;
    gCurrentCaseId = 0;
    gRemarkPath.clear();
    FrmMain = this;
    // After restore, import, compaction and the like the program ends without
    // the closing questions.
    desktop_.ownProgramEnd->SetRelease([this] { EndQuietly(); });
    FormCreate();
}

TFrmMain::~TFrmMain() {
    // A window destroyed without its close still releases what the first show
    // made, after the case-loading worker has ended.
    StopCaseLoader();
    delete gVornEx;
    gVornEx = nullptr;
    delete gMainIni;
    gMainIni = nullptr;
    if (FrmMain == this) FrmMain = nullptr;
}

void TFrmMain::FormCreate() {
    gProgramFolder = qorvel::ProgramFolder();
    externalExchange = std::make_unique<qorvel::MExternalVorn>();
}

void TFrmMain::BuildMenus() {
    MenuFile = menuBar()->addMenu(QStringLiteral("文件(&F)"));
    MenuFile->setObjectName("MenuFile");
    fnumclose = MenuFile->addAction(QStringLiteral("退出"));
    fnumclose->setObjectName("fnumclose");
    connect(fnumclose, &QAction::triggered, this, [this] { close(); });

    MenuTools = menuBar()->addMenu(QStringLiteral("辅助工具(&T)"));
    MenuTools->setObjectName("MenuTools");
    Tmfangtui = MenuTools->addAction(QStringLiteral("反推八字"));
    Tmfangtui->setObjectName("Tmfangtui");
    connect(Tmfangtui, &QAction::triggered, this, [this] { TmfangtuiClick(); });
    MenuTools->addSeparator();
    TmnuDili = MenuTools->addAction(QStringLiteral("经纬度修改"));
    TmnuDili->setObjectName("TmnuDili");
    connect(TmnuDili, &QAction::triggered, this, [this] { TmnuDiliClick(); });

    MenuOptions = menuBar()->addMenu(QStringLiteral("选项(&O)"));
    MenuOptions->setObjectName("MenuOptions");
    OmnuSel = MenuOptions->addAction(QStringLiteral("排盘设置"));
    OmnuSel->setObjectName("OmnuSel");
    connect(OmnuSel, &QAction::triggered, this, [this] { OmnuSelClick(); });
    OmnuEnd = MenuOptions->addAction(QStringLiteral("文本结尾信息"));
    OmnuEnd->setObjectName("OmnuEnd");
    connect(OmnuEnd, &QAction::triggered, this, [this] { OmnuEndClick(); });
    MenuOptions->addSeparator();
    menu_PanInput = MenuOptions->addAction(QStringLiteral("输入面板"));
    menu_PanInput->setObjectName("menu_PanInput");
    menu_PanInput->setCheckable(true);
    menu_PanInput->setChecked(true);
    connect(menu_PanInput, &QAction::triggered, this, [this] { menu_PanInputClick(); });
    menu_Remark = MenuOptions->addAction(QStringLiteral("评语框"));
    menu_Remark->setObjectName("menu_Remark");
    menu_Remark->setCheckable(true);
    menu_Remark->setChecked(true);
    connect(menu_Remark, &QAction::triggered, this, [this] { menu_RemarkClick(); });
}

void TFrmMain::BuildPages() {
    SplitPages = new QSplitter(Qt::Vertical);
    SplitPages->setObjectName("SplitPages");

    PageControl = new QTabWidget;
    PageControl->setObjectName("PageControl");
    TabAnalysis = new QWidget;
    TabAnalysis->setObjectName("TabAnalysis");
    auto* tabBox = new QVBoxLayout(TabAnalysis);
    tabBox->setContentsMargins(2, 2, 2, 2);
    Redt = new QTextEdit;
    Redt->setObjectName("Redt");
    Redt->setMinimumWidth(420);
    tabBox->addWidget(Redt);
    PageControl->addTab(TabAnalysis, QStringLiteral("八字分析"));
    BuildScriptPage();
    BuildPicturePages();
    new PageTabsFit(PageControl);

    RedtPingYu = new qorvel::RemarkEdit;
    RedtPingYu->setObjectName("RedtPingYu");
    RedtPingYu->setMinimumHeight(20);
    RedtPingYu->ShowProgramText(QString::fromUtf8(kRemarkPrompt));
    RedtPingYu->document()->setModified(false);

    SplitPages->addWidget(PageControl);
    SplitPages->addWidget(RedtPingYu);
    SplitPages->setStretchFactor(0, 1);
    SplitPages->setStretchFactor(1, 0);
    SplitPages->setCollapsible(0, false);
}

void TFrmMain::BuildInputPanel() {
    PanInput = new qorvel::InputPanel(prompts_);

    // On a low screen the panel scrolls instead of forcing the window's height.
    PanInputScroll = new QScrollArea;
    PanInputScroll->setObjectName("PanInputScroll");
    PanInputScroll->setWidget(PanInput);
    PanInputScroll->setWidgetResizable(true);
    PanInputScroll->setFrameShape(QFrame::NoFrame);
    PanInputScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FitInputPanelWidth();
    // A font step or a skin's sheet widens the panel's controls after this:
    // the panel's room follows them, so nothing of it is cut on the right.
    qorvel::WatchLeastSize(PanInput, [this] { FitInputPanelWidth(); });

    // The panel's commands that act on the chart, the case and the birth block.
    connect(PanInput->BtnPai, &QPushButton::clicked, this, [this] { BtnPaiClick(); });
    connect(PanInput->BtoNew, &QPushButton::clicked, this, [this] { BtoNewClick(); });
    connect(PanInput->BtoYongShen, &QToolButton::clicked, this, [this] { TBtoSyongClick(); });
    connect(PanInput->BtoFast, &QToolButton::clicked, this, [this] { BtoFastClick(); });
    PanInput->UpDownHour->changing = [this](TUpDown::Button b) { return UpDownHourChangingEx(b); };
    connect(PanInput->CboWatch, qOverload<int>(&QComboBox::activated), this, [this](int) { CboWatchChange(); });
    connect(PanInput, &qorvel::InputPanel::placeChosen, this,
            [this](int province, int city, const qorvel::PlaceChoice& place) { PlaceChosen(province, city, place); });
    connect(PanInput, &qorvel::InputPanel::usualPlaceWanted, this,
            [this](int province) { UsualPlaceWanted(province); });
    connect(PanInput->SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
}

void TFrmMain::FitInputPanelWidth() {
    // Two columns where one is taller than the screen leaves the panel (a
    // large font step), so that every control is in sight without scrolling.
    // A combo box keeps the least width it first worked out, even after a font
    // step; the hour box's items ("18时酉") stay whole only if it is asked anew.
    PanInput->CboH->setMinimumWidth(PanInput->CboH->sizeHint().width());
    const int room = qorvel::ScreenRoom(this).height() - menuBar()->sizeHint().height();
    PanInput->SetColumns(PanInput->OneColumnHeight() > room ? 2 : 1);
    // Room for the whole panel and for the scroll bar that a low window shows
    // beside it, so that the bar never covers the panel's right edge.
    const int bar =
        PanInputScroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, PanInputScroll->verticalScrollBar());
    const int least = std::max(210, PanInput->minimumSizeHint().width() + bar);
    PanInputScroll->setMinimumWidth(least);
    PanInputScroll->setMaximumWidth(std::max(330, least));
}

int TFrmMain::FormFontSize() const { return font().pointSize() > 0 ? font().pointSize() : 10; }

void TFrmMain::menu_PanInputClick() { PanInputScroll->setVisible(menu_PanInput->isChecked()); }

void TFrmMain::menu_RemarkClick() { RedtPingYu->setVisible(menu_Remark->isChecked()); }

// ---- first show --------------------------------------------------------------------

void TFrmMain::setVisible(bool visible) {
    // A window positioned before its native window exists is placed by its
    // frame; once it exists, a move places the client area instead.
    if (visible && !shown_) {
        shown_ = true;
        FormShow();
    }
    QMainWindow::setVisible(visible);
}

void TFrmMain::FormShow() {
    // 1. The program's random generator.
    qorvel::ProgramRandom().Seed(static_cast<uint32_t>(std::time(nullptr)));
    // 2. Lists of the input panel.
    PanInput->FillLists();
    // 3. Settings, today's date, the last place, the layout and the fonts.
    LoadMainSettings();
    // 4. The chart engine, writing into the chart pane.
    delete gVornEx;
    gVornEx = new CVornEx(redtSink_.get(), &ImgVorn);
    gVornEx->SetDisplayMetrics(ImgVornPan.Height(), FormFontSize());
    gVornEx->SetClock(*clock_);
    // 5. The case database; start-up goes on whatever it reports, and a busy
    //    store is opened when it is free.
    if (gRecordBase) StartCaseStore();
    // 6. The script list.
    LoadScriptList();
    // The skin menu, and the skin of the last run read (it goes on at the end).
    BuildSkinMenu(Opt_Skin);
    RestoreSkin();
    // 7. Input panel.
    menu_PanInput->setChecked(gMainIni->ReadBool("window", "inputVisible", true));
    PanInputScroll->setVisible(menu_PanInput->isChecked());
    // 8. Remark box.
    menu_Remark->setChecked(gMainIni->ReadBool("window", "remarkVisible", true));
    RedtPingYu->setVisible(menu_Remark->isChecked());
    // The extended search's request: 40 years before the panel's year, three years, 70％.
    qorvel::ResetSearchRequest(searchRequest, PanInput->UpYear->Position());
    // The music menu and the music of the last run; the knowledge menu.
    RestoreMusic();
    BuildKnowledgeMenu();
    // 9. The newest cases into the case tree; the count text when there are more.
    ShowNewestCases();
    // 10. The tree's style menu and its checks; the window state read with the settings.
    CheckTreeStyleMenu();
    if (savedWindowState == qorvel::WindowState::kMaximised)
        setWindowState(windowState() | Qt::WindowMaximized);
    else if (savedWindowState == qorvel::WindowState::kMinimised)
        setWindowState(windowState() | Qt::WindowMinimized);
    // 11. The tips window, unless it was switched off.
    OpenTipsAtStart();
    // 12. The outside tools' menu.
    BuildOutsideToolsMenu();
    // 13. The skin of the last run goes on.
    ActivateSkin();
}

// ---- close ---------------------------------------------------------------------------

void TFrmMain::closeEvent(QCloseEvent* event) {
    // A script run ends first: the close stops it and comes back when the run is over.
    if (scriptRunning_) {
        scriptStop = 1;
        closeAfterScripts_ = true;
        event->ignore();
        return;
    }
    if (closed_ || FormClose()) {
        closed_ = true;
        // Tool windows of the main window go with it.
        if (FrmWnl) FrmWnl->close();
        event->accept();
    } else {
        event->ignore();
    }
}

bool TFrmMain::FormClose() {
    // 1. While cases load: stop the load, or keep the window open.
    if (TreeBusy()) {
        if (!prompts_.Ask(kStopLoadingQuestion, kStopLoadingCaption, Prompts::Icon::Warning)) {
            prompts_.Notice(kTreeBusyMessage);
            return false;
        }
        StopCaseLoader();
    }
    // 2. Ask first.
    if (!prompts_.Ask("确定要关闭软件吗？", "关闭", Prompts::Icon::Information)) return false;
    // 3. An edited remark of the stored case.
    AskToSaveChangedRemark();
    ReleaseForClose();
    return true;
}

void TFrmMain::ReleaseForClose() {
    // 4. The city coordinates.
    PanInput->ClearCityCoordinates();
    // 5. The settings.
    SaveMainSettings();
    // 6. The loading worker has ended before anything it uses goes.
    StopCaseLoader();
    // 7. The tips window (an open one is closed first, which keeps its tip),
    //    the settings file and the chart engine (the fortune-curve window,
    //    which draws from the engine, goes first).
    if (FrmTips) {
        FrmTips->close();
        delete FrmTips.data();
    }
    delete FrmYunShi.data();
    delete gMainIni;
    gMainIni = nullptr;
    delete gVornEx;
    gVornEx = nullptr;
    // 8. The tree's nodes with their case ids.
    TreeModel->Clear();
    // 9. The hits of the extended search.
    searchResults.clear();
    // 10. The music stops.
    StopMusic();
    // 11. The outside tools this run started.
    CloseOutsideTools();
}

void TFrmMain::EndQuietly() {
    // The case data changed under the tree: no question, no save of the
    // current case (its id may now name another case), and no input reaches
    // the windows until the event loop has ended.
    closed_ = true;
    gCaseStored = 0;
    gCurrentCaseId = 0;
    ReleaseForClose();
    setEnabled(false);
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible()) window->hide();
}

}  // namespace qorvel
