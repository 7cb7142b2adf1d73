#include "mainwindow/frm_main.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "chart/app_space.h"
#include "chart/chart_tables.h"
#include "chart/vorn_ex.h"
#include "mainwindow/font_setup.h"
#include "mainwindow/frm_custom_address.h"
#include "mainwindow/frm_di_li.h"
#include "mainwindow/qt_rich_text.h"
#include "mainwindow/ui_font.h"
#include "platform/clock.h"
#include "platform/encoding.h"
#include "platform/ini_file.h"
#include "platform/program_folder.h"
#include "records/case_name.h"
#include "records/record_base.h"
#include "windowmodels/degree_text.h"
#include "windowmodels/place_book.h"
#include "windowmodels/prompts.h"

using qorvel::Prompts;

std::string gProgramFolder;
MRecordBase* gRecordBase = nullptr;
CVornEx* gVornEx = nullptr;
qorvel::IniFile* gMainIni = nullptr;
uint8_t gCaseStored = 0;
TFrmMain* FrmMain = nullptr;

const char* const kProgramTitle = "Qorvel 7.6";
const char* const kNameCleanedMessage =
    "姓名中包含：\"、*、<、>、?、\\、/、|、'、：等字符。已经处理为合适的文本！";
const char* const kYearErrorMessage =
    "年份必须在-4713到9999年之间，并且没有公元0年\r\n注意：公元前用负数，比如公元前120年，就输入-120";
const char* const kYearErrorCaption = "年份错误";

namespace {

constexpr int kMinYear = -4713;
constexpr int kMaxYear = 9999;
constexpr int kNameMaxChars = 10;
constexpr const char* kRemarkPrompt = "输入自己的评语：";
constexpr const char* kCastingText = "排八字运算中..............";

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string utf8(const QString& s) { return s.toUtf8().toStdString(); }

// A shown year (no year 0) and the astronomical count the birth block holds.
int StoredYear(int shown) { return shown < 0 ? shown + 1 : shown; }
int ShownYear(int stored) { return stored <= 0 ? stored - 1 : stored; }

// The family the chart pane is drawn in. The settings keep "宋体"; the pane
// needs Chinese exactly twice as wide as ASCII so the header columns line up.
QString ChartPaneFamily(const std::string& stored) {
    for (const char* simsun : {"宋体", "新宋体", "SimSun", "NSimSun"})
        if (stored == simsun) return QString::fromUtf8(qorvel::MonospaceCjkFamily());
    return qs(stored);
}

QColor StoredColor(int stored) {
    const int rgb = qorvel::StoredColorToRgb(stored);
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

}  // namespace

// ---- TUpDown ----------------------------------------------------------------

TUpDown::TUpDown(QWidget* parent) : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    for (QToolButton* b : {up_, down_}) {
        b->setArrowType(b == up_ ? Qt::UpArrow : Qt::DownArrow);
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        b->setFixedWidth(18);
        box->addWidget(b);
    }
    connect(up_, &QToolButton::clicked, this, [this] { Press(Button::Up); });
    connect(down_, &QToolButton::clicked, this, [this] { Press(Button::Down); });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

void TUpDown::SetPosition(int p) { position_ = std::clamp(p, min_, max_); }

void TUpDown::SetRange(int min, int max) {
    min_ = min;
    max_ = std::max(min, max);
    SetPosition(position_);
}

void TUpDown::Press(Button button) {
    if (changing && !changing(button)) return;
    SetPosition(position_ + (button == Button::Up ? 1 : -1));
    if (clicked) clicked(button);
}

// ---- MainServices -------------------------------------------------------------

MainServices::MainServices() {
    gProgramFolder.clear();
    gRecordBase = new MRecordBase();
    gUiFont = new MUiFont();
}

MainServices::~MainServices() {
    delete gUiFont;
    gUiFont = nullptr;
    delete gRecordBase;
    gRecordBase = nullptr;
}

// ---- construction ---------------------------------------------------------------

TFrmMain::TFrmMain(Prompts& prompts, const qorvel::Clock* clock, QWidget* parent)
    : QMainWindow(parent), prompts_(prompts), clock_(clock ? clock : &qorvel::DefaultClock()) {
    setObjectName("FrmMain");
    setWindowTitle(QString::fromUtf8(kProgramTitle));
    QFont formFont(QStringLiteral("Noto Sans CJK SC"));
    formFont.setPointSize(10);
    setFont(formFont);

    buildMenus();
    buildPages();
    buildInputPanel();

    SplitMain = new QSplitter(Qt::Horizontal, this);
    SplitMain->setObjectName("SplitMain");
    SplitMain->addWidget(SplitPages);
    SplitMain->addWidget(PanInputScroll);
    SplitMain->setStretchFactor(0, 1);
    SplitMain->setStretchFactor(1, 0);
    SplitMain->setCollapsible(0, false);
    SplitMain->setCollapsible(1, false);
    setCentralWidget(SplitMain);

    redtSink_ = std::make_unique<qorvel::QtRichText>(Redt);
    ImgVorn = QImage(640, 480, QImage::Format_ARGB32_Premultiplied);
    ImgVorn.fill(Qt::white);

    currentCase.addrExtra.fill(-1);
    FrmMain = this;
    FormCreate();
}

TFrmMain::~TFrmMain() {
    // A window destroyed without its close still releases what the first show made.
    delete gVornEx;
    gVornEx = nullptr;
    delete gMainIni;
    gMainIni = nullptr;
    if (FrmMain == this) FrmMain = nullptr;
}

void TFrmMain::FormCreate() { gProgramFolder = qorvel::ProgramFolder(); }

void TFrmMain::buildMenus() {
    MenuFile = menuBar()->addMenu(QStringLiteral("文件(&F)"));
    MenuFile->setObjectName("MenuFile");
    fnumclose = MenuFile->addAction(QStringLiteral("退出"));
    fnumclose->setObjectName("fnumclose");
    connect(fnumclose, &QAction::triggered, this, [this] { close(); });

    MenuTools = menuBar()->addMenu(QStringLiteral("辅助工具(&T)"));
    MenuTools->setObjectName("MenuTools");
    TmnuDili = MenuTools->addAction(QStringLiteral("经纬度修改"));
    TmnuDili->setObjectName("TmnuDili");
    connect(TmnuDili, &QAction::triggered, this, [this] { TmnuDiliClick(); });

    MenuOptions = menuBar()->addMenu(QStringLiteral("选项(&O)"));
    MenuOptions->setObjectName("MenuOptions");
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

void TFrmMain::buildPages() {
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

    RedtPingYu = new QTextEdit;
    RedtPingYu->setObjectName("RedtPingYu");
    RedtPingYu->setAcceptRichText(false);
    RedtPingYu->setMinimumHeight(20);
    RedtPingYu->setPlainText(QString::fromUtf8(kRemarkPrompt));
    RedtPingYu->document()->setModified(false);

    SplitPages->addWidget(PageControl);
    SplitPages->addWidget(RedtPingYu);
    SplitPages->setStretchFactor(0, 1);
    SplitPages->setStretchFactor(1, 0);
    SplitPages->setCollapsible(0, false);
}

void TFrmMain::buildInputPanel() {
    PanInput = new QWidget;
    PanInput->setObjectName("PanInput");
    auto* box = new QVBoxLayout(PanInput);
    box->setContentsMargins(6, 6, 6, 6);
    box->setSpacing(6);

    auto named = [](QWidget* w, const char* name) {
        w->setObjectName(name);
        return w;
    };

    // New and save.
    auto* caseRow = new QHBoxLayout;
    BtoNew = new QPushButton(QStringLiteral("新建"));
    named(BtoNew, "BtoNew");
    BtoSave = new QPushButton(QStringLiteral("存新"));
    named(BtoSave, "BtoSave");
    BtoSave->setVisible(false);  // shown once the current case can be stored
    caseRow->addWidget(BtoNew);
    caseRow->addWidget(BtoSave);
    box->addLayout(caseRow);

    // Birth moment.
    auto* timeBox = new QGroupBox(QStringLiteral("出生时间"));
    timeBox->setObjectName("GrpTime");
    auto* grid = new QGridLayout(timeBox);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(4);

    EdtYear = new QLineEdit;
    named(EdtYear, "EdtYear");
    EdtYear->setMaxLength(5);
    UpYear = new TUpDown;
    named(UpYear, "UpYear");
    UpYear->SetRange(-4712, 9999);
    auto* yearRow = new QHBoxLayout;
    yearRow->setSpacing(0);
    yearRow->addWidget(EdtYear, 1);
    yearRow->addWidget(UpYear);
    grid->addLayout(yearRow, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("年")), 0, 1);

    CboM = new QComboBox;
    named(CboM, "CboM");
    CboD = new QComboBox;
    named(CboD, "CboD");
    auto* mdRow = new QHBoxLayout;
    mdRow->addWidget(CboM, 1);
    mdRow->addWidget(CboD, 1);
    grid->addLayout(mdRow, 1, 0, 1, 2);

    CboH = new QComboBox;
    named(CboH, "CboH");
    UpDownHour = new TUpDown;
    named(UpDownHour, "UpDownHour");
    UpDownHour->setToolTip(QStringLiteral("定时"));
    UpDownHour->SetRange(-1, 1);
    CboMinute = new QComboBox;
    named(CboMinute, "CboMinute");
    auto* hmRow = new QHBoxLayout;
    hmRow->setSpacing(2);
    hmRow->addWidget(CboH, 1);
    hmRow->addWidget(UpDownHour);
    hmRow->addSpacing(4);
    hmRow->addWidget(CboMinute, 1);
    grid->addLayout(hmRow, 2, 0, 1, 2);

    RdoGong = new QRadioButton(QStringLiteral("公历"));
    named(RdoGong, "RdoGong");
    RdoNong = new QRadioButton(QStringLiteral("农历"));
    named(RdoNong, "RdoNong");
    auto* calendarGroup = new QButtonGroup(timeBox);
    calendarGroup->addButton(RdoGong);
    calendarGroup->addButton(RdoNong);
    RdoGong->setChecked(true);
    ChkRun = new QCheckBox(QStringLiteral("农历闰月"));
    named(ChkRun, "ChkRun");
    auto* calRow = new QHBoxLayout;
    calRow->addWidget(RdoGong);
    calRow->addWidget(RdoNong);
    calRow->addStretch(1);
    grid->addLayout(calRow, 3, 0, 1, 2);
    grid->addWidget(ChkRun, 4, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    box->addWidget(timeBox);

    // Person.
    auto* personBox = new QGroupBox(QStringLiteral("命主"));
    personBox->setObjectName("GrpPerson");
    auto* pgrid = new QGridLayout(personBox);
    pgrid->setVerticalSpacing(4);
    RdoMan = new QRadioButton(QStringLiteral("男"));
    named(RdoMan, "RdoMan");
    RdoWoman = new QRadioButton(QStringLiteral("女"));
    named(RdoWoman, "RdoWoman");
    auto* sexGroup = new QButtonGroup(personBox);
    sexGroup->addButton(RdoMan);
    sexGroup->addButton(RdoWoman);
    RdoMan->setChecked(true);
    auto* sexRow = new QHBoxLayout;
    sexRow->addWidget(RdoMan);
    sexRow->addWidget(RdoWoman);
    sexRow->addStretch(1);
    pgrid->addLayout(sexRow, 0, 0, 1, 2);
    pgrid->addWidget(new QLabel(QStringLiteral("姓名")), 1, 0);
    EdtName = new QLineEdit(QStringLiteral("某人"));
    named(EdtName, "EdtName");
    EdtName->setMaxLength(20);
    pgrid->addWidget(EdtName, 1, 1);
    box->addWidget(personBox);

    // Birthplace.
    auto* placeBox = new QGroupBox(QStringLiteral("出生地"));
    placeBox->setObjectName("GrpPlace");
    auto* plBox = new QVBoxLayout(placeBox);
    plBox->setSpacing(4);
    CboProv = new QComboBox;
    named(CboProv, "CboProv");
    CboProv->setMaxVisibleItems(18);
    CboCity = new QComboBox;
    named(CboCity, "CboCity");
    CboCity->setMaxVisibleItems(18);
    SpeedButton1 = new QToolButton;
    named(SpeedButton1, "SpeedButton1");
    SpeedButton1->setText(QStringLiteral(">"));
    SpeedButton1->setToolTip(QStringLiteral("输入县市名"));
    plBox->addWidget(CboProv);
    auto* cityRow = new QHBoxLayout;
    cityRow->setSpacing(2);
    cityRow->addWidget(CboCity, 1);
    cityRow->addWidget(SpeedButton1);
    plBox->addLayout(cityRow);
    box->addWidget(placeBox);

    // Cast.
    BtnPai = new QPushButton(QStringLiteral("排八字"));
    named(BtnPai, "BtnPai");
    BtnPai->setDefault(true);
    BtnPai->setMinimumHeight(34);
    QFont castFont = BtnPai->font();
    castFont.setBold(true);
    BtnPai->setFont(castFont);
    box->addWidget(BtnPai);

    box->addWidget(new QLabel(QStringLiteral("快速查看")));
    CboWatch = new QComboBox;
    named(CboWatch, "CboWatch");
    CboWatch->setMaxVisibleItems(20);
    box->addWidget(CboWatch);

    // The report list stays hidden until its reports are wired in.
    LabOther = new QLabel(QStringLiteral("更多信息"));
    LabOther->setObjectName("LabOther");
    CboOther = new QComboBox;
    named(CboOther, "CboOther");
    LabOther->setVisible(false);
    CboOther->setVisible(false);
    box->addWidget(LabOther);
    box->addWidget(CboOther);
    box->addStretch(1);

    // On a low screen the panel scrolls instead of forcing the window's height.
    PanInputScroll = new QScrollArea;
    PanInputScroll->setObjectName("PanInputScroll");
    PanInputScroll->setWidget(PanInput);
    PanInputScroll->setWidgetResizable(true);
    PanInputScroll->setFrameShape(QFrame::NoFrame);
    PanInputScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PanInputScroll->setMinimumWidth(210);
    PanInputScroll->setMaximumWidth(330);

    connect(BtnPai, &QPushButton::clicked, this, [this] { BtnPaiClick(); });
    // Enter in the year or name field casts, as the default button of the panel.
    for (QLineEdit* e : {EdtYear, EdtName})
        connect(e, &QLineEdit::returnPressed, this, [this] {
            if (BtnPai->isEnabled()) BtnPai->click();
        });
    connect(BtoNew, &QPushButton::clicked, this, [this] { BtoNewClick(); });
    UpYear->clicked = [this](TUpDown::Button) { UpYearClick(); };
    // The arrows go on from a typed year, not from the one shown before.
    connect(EdtYear, &QLineEdit::textEdited, this, [this](const QString& text) {
        int shown = 0;
        if (qorvel::ParseIntStrict(utf8(text), shown) && shown >= kMinYear && shown <= kMaxYear && shown != 0)
            UpYear->SetPosition(StoredYear(shown));
    });
    UpDownHour->changing = [this](TUpDown::Button b) { return UpDownHourChangingEx(b); };
    connect(CboProv, qOverload<int>(&QComboBox::activated), this, [this](int) { CboProvClick(); });
    connect(CboCity, qOverload<int>(&QComboBox::activated), this, [this](int) { CboCityClick(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(CboWatch, qOverload<int>(&QComboBox::activated), this, [this](int) { CboWatchChange(); });
}

int TFrmMain::FormFontSize() const { return font().pointSize() > 0 ? font().pointSize() : 10; }

// ---- first show --------------------------------------------------------------------

void TFrmMain::showEvent(QShowEvent* event) {
    if (!shown_ && !event->spontaneous()) {
        shown_ = true;
        FormShow();
    }
    QMainWindow::showEvent(event);
}

void TFrmMain::FormShow() {
    // 1. The standard random generator.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // 2. Lists of the input panel.
    FillInputCombos();
    // 3. Settings, today's date, the last place, the layout and the fonts.
    LoadMainSettings();
    // 4. The chart engine, writing into the chart pane.
    delete gVornEx;
    gVornEx = new CVornEx(redtSink_.get(), &ImgVorn);
    gVornEx->SetDisplayMetrics(0, FormFontSize());
    gVornEx->SetClock(*clock_);
    // 5. The case database; start-up goes on whatever it reports.
    if (gRecordBase) {
        const std::string path = gProgramFolder + "dat/" + gDbName + ".db";
        if (gRecordBase->OpenDatabase(path, true) != 0) prompts_.Notice(gRecordBase->lastError);
        // Converting an old case file moves [classes] out of bzinit.ini on disk;
        // read the file again so that the close does not write the section back.
        gMainIni->reload();
    }
    // 11. Input panel.
    menu_PanInput->setChecked(gMainIni->ReadBool("window", "inputVisible", true));
    PanInputScroll->setVisible(menu_PanInput->isChecked());
    // 12. Remark box.
    menu_Remark->setChecked(gMainIni->ReadBool("window", "remarkVisible", true));
    RedtPingYu->setVisible(menu_Remark->isChecked());
    // 19. The window state read with the settings.
    if (savedWindowState == qorvel::kWindowMaximised)
        setWindowState(windowState() | Qt::WindowMaximized);
    else if (savedWindowState == qorvel::kWindowMinimised)
        setWindowState(windowState() | Qt::WindowMinimized);
}

void TFrmMain::FillInputCombos() {
    CboOther->clear();
    for (const char* item : {"年月日时断命", "两头钳断法", "六十甲子性格断", "小儿关煞", "四柱五行量化", "其他四柱量化",
                             "一柱论命", "盲派串宫压运"})
        CboOther->addItem(QString::fromUtf8(item));
    CboOther->setCurrentIndex(0);

    CboWatch->clear();
    for (const char* item : {"八字命盘", "终身卦", "吉神凶煞", "命局生克制化", "三命通会论断", "穷通宝鉴-调侯用神参考",
                             "十神定位论断", "八字重量", "命宫寓意", " ", "性格特征", "职业财运", "功名官运", "婚姻择偶",
                             "祖业遗产", "家庭子女", "体质健康", "有利选择", "金口直断", " ", "未交大运前的运势"})
        CboWatch->addItem(QString::fromUtf8(item));
    static constexpr const char* kNumerals[10] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
    for (const char* n : kNumerals) CboWatch->addItem(QStringLiteral("第%1步大运").arg(QString::fromUtf8(n)));
    CboWatch->setCurrentIndex(0);

    CboM->clear();
    for (int m = 1; m <= 12; ++m) CboM->addItem(QStringLiteral("%1月").arg(m));
    CboD->clear();
    for (int d = 1; d <= 31; ++d) CboD->addItem(QStringLiteral("%1日").arg(d));
    CboH->clear();
    for (int h = 0; h < 24; ++h) {
        const int branch = ((h % 2 == 1 ? (h + 1) % 24 : h) / 2 + 1) % 12;
        CboH->addItem(QStringLiteral("%1时").arg(h) + qs(kBranchNames[branch]));
    }
    CboMinute->clear();
    for (int m = 0; m < 60; ++m) CboMinute->addItem(QStringLiteral("%1分").arg(m));

    CboProv->clear();
    for (std::string_view p : qorvel::kProvinceNames) CboProv->addItem(qs(p));
    CboProv->addItem(qs(qorvel::kUnknownPlace));
    CboCity->clear();
    CboCity->addItem(qs(qorvel::kUnknownPlace));
}

// ---- settings ------------------------------------------------------------------------

void TFrmMain::LoadMainSettings() {
    // 2. The settings file stays open until the close.
    delete gMainIni;
    gMainIni = new qorvel::IniFile(gProgramFolder + "dat/bzinit.ini");

    // 3. Today into the input panel.
    const qorvel::ClockTime now = clock_->LocalNow();
    int year = now.Year;
    if (year < kMinYear || year > kMaxYear) year = 2000;
    EdtYear->setText(QString::number(year));
    UpYear->SetPosition(StoredYear(year));
    CboM->setCurrentIndex(now.Month - 1);
    CboD->setCurrentIndex(now.Day - 1);
    CboH->setCurrentIndex(now.Hour);
    CboMinute->setCurrentIndex(now.Minute);

    // 4. One city until a province is chosen.
    cityLongitudes.assign(1, qorvel::kDefaultLongitude);
    cityLatitudes.assign(1, qorvel::kDefaultLatitude);

    // 5..7. The last place.
    settings_ = qorvel::LoadMainSettings(*gMainIni);
    TMlInfo& info = currentCase.info;
    placeSetByProgram = 1;
    CboProv->setCurrentIndex(settings_.province);
    CboProvClick();
    CboCity->setCurrentIndex(settings_.city < CboCity->count() ? settings_.city : 0);
    placeSetByProgram = 0;
    // The stored indexes, also when the lists lack them (the city handler
    // above has set the indexes of the list's first city).
    info.Province = static_cast<int16_t>(settings_.province);
    info.City = static_cast<int16_t>(settings_.city);
    info.Place = settings_.placeName;
    info.Longitude = settings_.longitude;
    info.Latitude = settings_.latitude;
    for (int i = 0; i < 5; ++i) currentCase.addrExtra[i] = settings_.addrExtra[i];

    // 8. The usual place.
    {
        const qorvel::UsualPlace usual = qorvel::UsualPlaceAtStart(
            *gMainIni, settings_.province, qorvel::PlaceChoice{info.Longitude, info.Latitude, info.Place});
        gAppTools.SetPlace(usual.name, usual.longitude, usual.latitude);
    }

    // 9. Font scaling; the chart pane keeps its own font.
    if (gUiFont) {
        const QStringList skip{QStringLiteral("Redt")};
        gUiFont->ApplyFormFont(this, &skip);
    }

    // 10. Position, size, state, the remark box's height.
    move(settings_.left, settings_.top);
    resize(settings_.width, settings_.height);
    if (QScreen* s = screen()) {
        // A layout stored on a larger screen is brought back into this one.
        const QRect avail = s->availableGeometry();
        const int frameW = std::max(0, frameGeometry().width() - width());
        const int frameH = std::max(0, frameGeometry().height() - height());
        const QSize fit(std::min(width(), avail.width() - frameW), std::min(height(), avail.height() - frameH));
        if (fit != size()) resize(fit);
        if (!avail.contains(QRect(pos(), size())))
            move(std::clamp(x(), avail.left(), std::max(avail.left(), avail.right() - width())),
                 std::clamp(y(), avail.top(), std::max(avail.top(), avail.bottom() - height())));
    }
    savedWindowState = settings_.state;
    {
        const int total = std::max(SplitPages->height(), settings_.remarkHeight + 200);
        SplitPages->setSizes({total - settings_.remarkHeight, settings_.remarkHeight});
    }

    // 12. Fonts and colour of the chart pane.
    applyChartFont();

    // 13. The case tree's style and order are kept for the tree.
    treeShowStyle = settings_.treeShowStyle;
    treeSort = settings_.treeSort;
}

void TFrmMain::applyChartFont() {
    QFont f(ChartPaneFamily(settings_.chartFontName));
    f.setPointSize(settings_.chartFontSize > 0 ? settings_.chartFontSize : 12);
    f.setStyleHint(QFont::Monospace);
    Redt->setFont(f);
    Redt->document()->setDefaultFont(f);
    QPalette p = Redt->palette();
    p.setColor(QPalette::Base, StoredColor(settings_.chartBackColor));
    p.setColor(QPalette::Text, Qt::black);
    Redt->setPalette(p);
    redtSink_->SetDefaultAttributes(f.pointSizeF(), qorvel::clBlack, false);
}

void TFrmMain::SaveMainSettings() {
    if (!gMainIni) return;
    qorvel::MainSettings& s = settings_;
    if (isMaximized())
        s.state = qorvel::kWindowMaximised;
    else if (isMinimized())
        s.state = qorvel::kWindowMinimised;
    else
        s.state = qorvel::kWindowNormal;
    if (s.state == qorvel::kWindowNormal) {
        s.left = x();
        s.top = y();
        s.width = width();
        s.height = height();
    }
    if (RedtPingYu->isVisible()) s.remarkHeight = RedtPingYu->height();
    if (Redt->font().pointSize() > 0) s.chartFontSize = Redt->font().pointSize();
    s.chartBackColor = qorvel::RgbToStoredColor(static_cast<int>(Redt->palette().color(QPalette::Base).rgb() & 0xFFFFFF));
    s.inputVisible = menu_PanInput->isChecked();
    s.remarkVisible = menu_Remark->isChecked();
    const TMlInfo& info = currentCase.info;
    s.province = info.Province;
    s.city = info.City;
    s.placeName = info.Place;
    s.longitude = info.Longitude;
    s.latitude = info.Latitude;
    for (int i = 0; i < 5; ++i) s.addrExtra[i] = currentCase.addrExtra[i];
    s.treeShowStyle = treeShowStyle;
    s.treeSort = treeSort;
    qorvel::SaveMainSettings(*gMainIni, s);
}

// ---- close ---------------------------------------------------------------------------

void TFrmMain::closeEvent(QCloseEvent* event) {
    if (closed_ || FormClose()) {
        closed_ = true;
        event->accept();
    } else {
        event->ignore();
    }
}

bool TFrmMain::FormClose() {
    // 2. Ask first.
    if (!prompts_.Ask("确定要关闭软件吗？", "关闭", Prompts::Icon::Information)) return false;
    // 4. The city arrays.
    cityLongitudes.clear();
    cityLatitudes.clear();
    // 5. The settings.
    SaveMainSettings();
    // 7. The settings file and the chart engine.
    delete gMainIni;
    gMainIni = nullptr;
    delete gVornEx;
    gVornEx = nullptr;
    return true;
}

// ---- casting -----------------------------------------------------------------------------

void TFrmMain::BtnPaiClick() {
    if (!gVornEx) return;
    // 1.
    chartCast = 0;
    // 2. The name.
    std::string name = utf8(EdtName->text().trimmed());
    if (SanitizeCaseName(name, kNameMaxChars)) {
        prompts_.Notice(kNameCleanedMessage);
        EdtName->setText(qs(name));
    }
    // 3. The year.
    int shown = 0;
    if (!qorvel::ParseIntStrict(utf8(EdtYear->text()), shown)) shown = 0;
    if (shown < kMinYear || shown > kMaxYear || shown == 0) {
        prompts_.Message(kYearErrorMessage, kYearErrorCaption, Prompts::Icon::Warning);
        EdtYear->setFocus();
        return;
    }
    // 4. The pane shows that the cast runs.
    qorvel::QtRichText& pane = *redtSink_;
    pane.Clear();
    pane.SetDefaultAttributes(Redt->font().pointSizeF(), qorvel::clBlack, false);
    pane.AddLines(kCastingText);
    // 5. The year as stored.
    const int year = StoredYear(shown);
    UpYear->SetPosition(year);
    // 6. The birth block.
    TMlInfo& info = currentCase.info;
    info.Date.Year = static_cast<int16_t>(year);
    info.Date.Month = static_cast<int16_t>(CboM->currentIndex() + 1);
    info.Date.Day = static_cast<int16_t>(CboD->currentIndex() + 1);
    info.Date.Hour = static_cast<int16_t>(CboH->currentIndex());
    info.Date.Minute = static_cast<int16_t>(CboMinute->currentIndex());
    info.IsLunar = RdoNong->isChecked() ? 1 : 0;
    info.IsLeap = ChkRun->isChecked() ? 1 : 0;
    info.IsMale = RdoMan->isChecked() ? 1 : 0;
    info.Province = static_cast<int16_t>(CboProv->currentIndex());
    info.City = static_cast<int16_t>(CboCity->currentIndex());
    info.Name = utf8(EdtName->text().trimmed());
    info.FitLimits();
    // 7..9. Cast.
    BtnPai->setEnabled(false);
    const bool ok = gVornEx->CastNewChart(info);
    BtnPai->setEnabled(true);
    if (ok) {
        chartCast = 1;
        ShowChartResult();
    } else {
        prompts_.Message(gVornEx->ErrorText, "错误", Prompts::Icon::Error);
    }
}

void TFrmMain::ShowChartResult() {
    // 1. The pillars.
    gVornEx->GetPillars(pillars);
    // 2. The month of the flow controls.
    gVornEx->DefaultFlowMonth(flowYear, flowMonth);
    // 6. The caption.
    setWindowTitle(qs(gVornEx->PillarSummaryLine()));
    // Show the chart from its first line.
    Redt->moveCursor(QTextCursor::Start);
    Redt->ensureCursorVisible();
}

void TFrmMain::UpYearClick() { EdtYear->setText(QString::number(ShownYear(UpYear->Position()))); }

bool TFrmMain::UpDownHourChangingEx(TUpDown::Button button) {
    ShiftBirthHour(button == TUpDown::Button::Up ? -2 : 2);
    return false;  // the up-down stays at 0
}

void TFrmMain::setInputDate(const TShortDate& date, bool leap) {
    UpYear->SetPosition(date.Year);
    EdtYear->setText(QString::number(ShownYear(date.Year)));
    CboM->setCurrentIndex(date.Month - 1);
    CboD->setCurrentIndex(date.Day - 1);
    CboH->setCurrentIndex(date.Hour);
    CboMinute->setCurrentIndex(date.Minute);
    ChkRun->setChecked(leap);
}

void TFrmMain::ShiftBirthHour(int hours) {
    if (!chartCast || !gVornEx) return;
    TMlInfo moved = currentCase.info;
    gVornEx->InputDatePlusHours(moved, hours);
    setInputDate(moved.Date, moved.IsLeap != 0);
    BtnPaiClick();
}

void TFrmMain::BtoNewClick() {
    if (!prompts_.Ask("确定要开始建立一个新命例吗?这将清除现有评语！", "新建", Prompts::Icon::Information)) return;
    ClearCurrentCase();
}

void TFrmMain::ClearCurrentCase() {
    PageControl->setCurrentIndex(0);
    redtSink_->Clear();
    gCaseStored = 0;
    RedtPingYu->setPlainText(QString::fromUtf8(kRemarkPrompt));
    RedtPingYu->document()->setModified(false);
    chartCast = 0;
    BtnPai->setEnabled(true);
    BtoSave->setText(QStringLiteral("存新"));
    QPalette p = BtoSave->palette();
    p.setColor(QPalette::ButtonText, Qt::black);
    BtoSave->setPalette(p);
    currentCase.addrExtra.fill(-1);
}

void TFrmMain::menu_PanInputClick() { PanInputScroll->setVisible(menu_PanInput->isChecked()); }

void TFrmMain::menu_RemarkClick() { RedtPingYu->setVisible(menu_Remark->isChecked()); }

void TFrmMain::CboWatchChange() {
    PageControl->setCurrentIndex(0);
    const int item = CboWatch->currentIndex();
    if (item < 0) return;
    const QString text = CboWatch->currentText();
    if (text.size() <= 1) return;
    int position = 0;
    if (item > 0) {
        const QTextCursor found = Redt->document()->find(text, 0);
        if (found.isNull()) return;
        position = found.selectionStart();
    }
    Redt->setFocus();
    QTextCursor c = Redt->textCursor();
    c.movePosition(QTextCursor::End);
    Redt->setTextCursor(c);
    Redt->ensureCursorVisible();
    c.setPosition(position);
    Redt->setTextCursor(c);
    Redt->ensureCursorVisible();
}

// ---- places ---------------------------------------------------------------------------------

void TFrmMain::CboProvClick() {
    const int prov = CboProv->currentIndex();
    if (prov < 0) return;
    cityLongitudes.clear();
    cityLatitudes.clear();
    CboCity->clear();
    TMlInfo& info = currentCase.info;
    if (prov == CboProv->count() - 1) {
        CboCity->addItem(qs(qorvel::kUnknownPlace));
        CboCity->setCurrentIndex(0);
        cityLongitudes.assign(1, qorvel::kDefaultLongitude);
        cityLatitudes.assign(1, qorvel::kDefaultLatitude);
        if (!placeSetByProgram && gMainIni) {
            qorvel::UsualPlace usual{gAppTools.Place, gAppTools.Longitude, gAppTools.Latitude};
            TFrmCustomAddress dialog(prompts_, usual, *gMainIni, this);
            FrmCustomAddress = &dialog;
            const int result = dialog.exec();
            FrmCustomAddress = nullptr;
            if (result == QDialog::Accepted) {
                gAppTools.SetPlace(usual.name, usual.longitude, usual.latitude);
                const qorvel::PlaceChoice place =
                    qorvel::UsualPlaceChoice({gAppTools.Place, gAppTools.Longitude, gAppTools.Latitude});
                info.Place = place.place;
                info.Longitude = place.longitude;
                info.Latitude = place.latitude;
                info.Province = static_cast<int16_t>(prov);
                info.City = 0;
                currentCase.addrExtra.fill(-1);
            }
        }
        return;
    }
    const qorvel::PlaceBook book(gProgramFolder + "dat/address.ini");
    const qorvel::CityList cities = book.CitiesOf(utf8(CboProv->currentText()));
    for (int i = 0; i < cities.size(); ++i) {
        CboCity->addItem(qs(cities.names[i]));
        cityLongitudes.push_back(cities.longitudes[i]);
        cityLatitudes.push_back(cities.latitudes[i]);
    }
    if (CboCity->count() > 0) CboCity->setCurrentIndex(0);
    CboCityClick();
}

void TFrmMain::CboCityClick() {
    const int prov = CboProv->currentIndex();
    const int city = CboCity->currentIndex();
    if (prov < 0 || prov == CboProv->count() - 1 || city < 0) return;
    if (city >= static_cast<int>(cityLongitudes.size())) return;
    TMlInfo& info = currentCase.info;
    // The indexes go with the place, so that the place kept at the close
    // matches the lists even when no chart was cast after the choice.
    info.Province = static_cast<int16_t>(prov);
    info.City = static_cast<int16_t>(city);
    info.Longitude = cityLongitudes[city];
    info.Latitude = cityLatitudes[city];
    info.Place = qorvel::truncGbk(utf8(CboProv->currentText()) + "-" + utf8(CboCity->currentText()),
                                  qorvel::kPlaceNameBytes);
    currentCase.addrExtra.fill(-1);
}

void TFrmMain::SpeedButton1Click() {
    std::string typed;
    if (!prompts_.Input("输入", "输入县、市、区名：", typed) || typed.empty()) return;
    std::vector<std::string> names;
    for (int i = 0; i < CboCity->count(); ++i) names.push_back(utf8(CboCity->itemText(i)));
    const int found = qorvel::FindCityByTyping(names, typed);
    if (found < 0) return;
    CboCity->setCurrentIndex(found);
    CboCityClick();
}

void TFrmMain::TmnuDiliClick() {
    TFrmDiLi dialog(prompts_, this);
    FrmDiLi = &dialog;
    dialog.exec();
    FrmDiLi = nullptr;
}
