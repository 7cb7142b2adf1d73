// The main window's four picture pages: 图解八字, 十二宫神煞, 八字命盘 and
// 流日流时, the images drawn on them after every cast, their panels, pop-up
// menus and controls, and the flow-year lists of the board and flow-chart pages.
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include "calendar/my_idate_ex.h"
#include "chart/vorn_ex.h"
#include "mainwindow/app_services.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/frm_yun_shi.h"
#include "mainwindow/input_panel.h"
#include "mainwindow/messages.h"
#include "mainwindow/wrap_layout.h"
#include "platform/clock.h"
#include "windowmodels/flow_year_lists.h"
#include "windowmodels/picture_print_layout.h"
#include "windowmodels/prompts.h"

namespace qorvel {

namespace {

// The index in this list is the style number DrawChartBoard receives.
constexpr const char* kBoardStyles[] = {"普通盘式", "五行盘式", "十神盘式", "用神盘式",
                                        "阴阳盘式", "生克盘式", "极简盘式"};
constexpr const char* kNoChart = "请先排一个正确的盘";
constexpr const char* kNoFlowChart = "请先输入日期，排一个正确的“八字盘”才能接着排流年盘！";

// A scroll box holding a panel with the picture's label at its top left. The
// box's widget is a plain area at least as large as the panel, on which the
// panel is placed freely (centred, or where the user dragged it).
QScrollArea* PictureBox(const char* name, QWidget*& panel, QLabel*& label) {
    auto* box = new QScrollArea;
    box->setObjectName(QString("Scr") + name);
    box->setBackgroundRole(QPalette::Dark);
    // The resizable area grows to fill the view; ShowPicture raises its minimum size to the
    // picture's, which brings scroll bars when the picture is larger.
    box->setWidgetResizable(true);
    auto* area = new QWidget;
    area->setObjectName(QString("Area") + name);
    panel = new QWidget(area);
    panel->setObjectName(QString("Pan") + name);
    label = new QLabel(panel);
    label->setObjectName(QString("Img") + name);
    label->move(0, 0);
    box->setWidget(area);
    return box;
}

// A row of controls that asks for no width of its own: the window may be
// narrower than the row, which is then cut at its right end.
QWidget* ControlRow(QHBoxLayout* row, const char* name) {
    auto* strip = new QWidget;
    strip->setObjectName(name);
    row->setContentsMargins(0, 0, 0, 0);
    strip->setLayout(row);
    // Ignored width lets the window be narrower than the row.
    strip->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return strip;
}

// A row of controls that goes on in a second line when the window is too
// narrow for it (a large interface font), so every list shows whole.
QWidget* WrappingRow(const char* name, std::initializer_list<QWidget*> controls) {
    auto* strip = new QWidget;
    strip->setObjectName(name);
    auto* row = new WrapLayout(strip);
    for (QWidget* w : controls) row->addWidget(w);
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Lets the layout ask WrapLayout how tall the row must be at a given width.
    policy.setHeightForWidth(true);
    strip->setSizePolicy(policy);
    return strip;
}

QComboBox* NamedCombo(const char* name) {
    auto* combo = new QComboBox;
    combo->setObjectName(name);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return combo;
}

void FillCombo(QComboBox* combo, const std::vector<std::string>& items) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(items.size()));
    for (const std::string& item : items) list.append(QString::fromStdString(item));
    // clear() leaves the current index at -1 until the caller picks one.
    combo->clear();
    combo->addItems(list);
}

// Seconds are dropped and each field is narrowed to int16_t.
TShortDate DateOf(const ClockTime& t) {
    TShortDate d;
    d.Year = static_cast<int16_t>(t.Year);
    d.Month = static_cast<int16_t>(t.Month);
    d.Day = static_cast<int16_t>(t.Day);
    d.Hour = static_cast<int16_t>(t.Hour);
    d.Minute = static_cast<int16_t>(t.Minute);
    return d;
}

}  // namespace

// The picture slots 0 to 3 used by pictureStale_, the label, panel and image arrays and the pop-up
// menus are, in order, 图解八字, 十二宫神煞, 八字命盘 and 流日流时. The first two go in at tab positions 1 and 2;
// the other two are appended.
void TFrmMain::BuildPicturePages() {
    // 图解八字
    ScrVorn = PictureBox("Vorn", PanVorn, LblVorn);
    PageControl->insertTab(1, ScrVorn, QStringLiteral("图解八字"));

    // 十二宫神煞
    auto* gongPage = new QWidget;
    gongPage->setObjectName("TabGong12");
    auto* gongBox = new QVBoxLayout(gongPage);
    gongBox->setContentsMargins(2, 2, 2, 2);
    auto* gongRow = new QHBoxLayout;
    RdoGong12 = new QButtonGroup(gongPage);
    auto* palace = new QRadioButton(QStringLiteral("十二宫神煞图"));
    palace->setObjectName("RdoGong12Palace");
    auto* palm = new QRadioButton(QStringLiteral("一掌经图"));
    palm->setObjectName("RdoGong12Palm");
    // ShowPalacePicture reads id 1 as the palm picture and any other id as the palace picture.
    RdoGong12->addButton(palace, 0);
    RdoGong12->addButton(palm, 1);
    palace->setChecked(true);
    gongRow->addWidget(palace);
    gongRow->addWidget(palm);
    gongRow->addSpacing(16);
    gongRow->addWidget(new QLabel(QStringLiteral("岁数")));
    CboGongAge = NamedCombo("CboGongAge");
    // Index i stands for age i+1: index 0 is 1岁, index 149 is 150岁.
    for (int age = 1; age <= 150; ++age) CboGongAge->addItem(QStringLiteral("%1岁").arg(age));
    CboGongAge->setCurrentIndex(0);
    gongRow->addWidget(CboGongAge);
    gongRow->addStretch(1);
    gongBox->addWidget(ControlRow(gongRow, "RowGong"));
    Scr12Gong = PictureBox("Gong12", Pan12Gong, LblGong12);
    gongBox->addWidget(Scr12Gong, 1);
    PageControl->insertTab(2, gongPage, QStringLiteral("十二宫神煞"));
    connect(CboGongAge, qOverload<int>(&QComboBox::activated), this, [this](int) { CboGongAgeChange(); });
    connect(RdoGong12, &QButtonGroup::idClicked, this, [this](int) { RdoGong12Click(); });

    // 八字命盘
    auto* boardPage = new QWidget;
    boardPage->setObjectName("TabMingPan");
    auto* boardBox = new QVBoxLayout(boardPage);
    boardBox->setContentsMargins(2, 2, 2, 2);
    auto* boardRow = new QHBoxLayout;
    boardRow->addWidget(new QLabel(QStringLiteral("盘式：")));
    GrpShowStyle = NamedCombo("GrpShowStyle");
    for (const char* style : kBoardStyles) GrpShowStyle->addItem(QString::fromUtf8(style));
    GrpShowStyle->setCurrentIndex(0);
    boardRow->addWidget(GrpShowStyle);
    boardRow->addWidget(new QLabel(QStringLiteral("点击干支显示冲合关系线")));
    boardRow->addSpacing(16);
    boardRow->addWidget(new QLabel(QStringLiteral("点击左边流年干支显示对应流月")));
    boardRow->addStretch(1);
    boardBox->addWidget(ControlRow(boardRow, "RowStyle"));
    BuildFlowYearControls(boardBox);
    ScrMingPan = PictureBox("MingPan", PanMingPan, LblVornPan);
    boardBox->addWidget(ScrMingPan, 1);
    PageControl->addTab(boardPage, QStringLiteral("八字命盘"));
    connect(GrpShowStyle, qOverload<int>(&QComboBox::activated), this, [this](int) { GrpShowStyleClick(); });

    // 流日流时
    auto* flowPage = new QWidget;
    flowPage->setObjectName("TabLiuShi");
    auto* flowBox = new QVBoxLayout(flowPage);
    flowBox->setContentsMargins(2, 2, 2, 2);
    BuildFlowChartControls(flowBox);
    ScrLiuShi = PictureBox("LiuShi", PanLiuShi, LblLiuShi);
    flowBox->addWidget(ScrLiuShi, 1);
    PageControl->addTab(flowPage, QStringLiteral("流日流时"));

    // The tools menu's "现在时间": the computer's time into the birth fields.
    // It opens the menu's second group, before 经纬度修改 with a separator between.
    auto* now = new QAction(QStringLiteral("现在时间"), MenuTools);
    // Puts 现在时间 right above TmnuDili with a separator after it; BuildToolMenus keys its placement
    // of 复制/粘贴命理参数 on that separator.
    MenuTools->insertAction(TmnuDili, now);
    MenuTools->insertSeparator(TmnuDili);
    now->setObjectName("N29");
    connect(now, &QAction::triggered, this, [this] { N29Click(); });

    // A picture left undrawn at the last cast is drawn when its page opens.
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int) { DrawVisiblePicture(); });

    // Panels and labels send their mouse events, and the scroll areas' widgets their resizes, to
    // eventFilter.
    for (QWidget* w : {PanVorn, Pan12Gong, PanMingPan, PanLiuShi}) w->installEventFilter(this);
    for (QLabel* label : {LblVorn, LblGong12, LblVornPan, LblLiuShi}) label->installEventFilter(this);
    for (QScrollArea* box : {ScrVorn, Scr12Gong, ScrMingPan, ScrLiuShi}) box->widget()->installEventFilter(this);
    BuildPictureMenus();
    // The palace drawer writes into ImgGong12, which ShowPicture then displays on LblGong12.
    gGong12 = std::make_unique<MGong12>();
    gGong12->BindImage(&ImgGong12);
}

void TFrmMain::BuildFlowYearControls(QVBoxLayout* boardBox) {
    CboLiuYear = NamedCombo("CboLiuYear");
    CboLiuMonth = NamedCombo("CboLiuMonth");
    CboLiuDay = NamedCombo("CboLiuDay");
    CboLiuHour = NamedCombo("CboLiuHour");
    BtoLiuNow = new QPushButton(QStringLiteral("现在"));
    BtoLiuNow->setObjectName("BtoLiuNow");
    BtoLiuNow->setToolTip(QStringLiteral("现在时间"));
    BtnLiuShen = new QPushButton(QStringLiteral("流年神煞"));
    BtnLiuShen->setObjectName("BtnLiuShen");
    boardBox->addWidget(WrappingRow("RowLiu", {CboLiuYear, CboLiuMonth, CboLiuDay, CboLiuHour, BtoLiuNow, BtnLiuShen}));
    connect(CboLiuYear, qOverload<int>(&QComboBox::activated), this, [this](int) { CboLiuYearClick(); });
    connect(CboLiuMonth, qOverload<int>(&QComboBox::activated), this, [this](int) { CboLiuMonthClick(); });
    connect(CboLiuDay, qOverload<int>(&QComboBox::activated), this, [this](int) { CboLiuDayClick(); });
    connect(BtoLiuNow, &QPushButton::clicked, this, [this] { BtoLiuNowClick(); });
    connect(BtnLiuShen, &QPushButton::clicked, this, [this] { BtnLiuShenClick(); });
}

void TFrmMain::BuildFlowChartControls(QVBoxLayout* flowBox) {
    CboLiuYear2 = NamedCombo("CboLiuYear2");
    CboLiuMonth2 = NamedCombo("CboLiuMonth2");
    for (int m = 1; m <= 12; ++m) CboLiuMonth2->addItem(QStringLiteral("%1月").arg(m));
    CboLiuDay2 = NamedCombo("CboLiuDay2");
    for (int d = 1; d <= 31; ++d) CboLiuDay2->addItem(QStringLiteral("%1日").arg(d));
    CboLiuHour2 = NamedCombo("CboLiuHour2");
    // GetFlowChartDate uses this list's index as the hour, so item i must stand for hour i.
    FillCombo(CboLiuHour2, FlowChartHourItems());
    CboLiuMinute2 = NamedCombo("CboLiuMinute2");
    for (int m = 0; m < 60; ++m) CboLiuMinute2->addItem(QStringLiteral("%1分").arg(m));
    SpeedButton3 = new QPushButton(QStringLiteral("现在"));
    SpeedButton3->setObjectName("SpeedButton3");
    SpeedButton3->setToolTip(QStringLiteral("现在时间"));
    BtnLiuShiPan = new QPushButton(QStringLiteral("流年盘"));
    BtnLiuShiPan->setObjectName("BtnLiuShiPan");
    flowBox->addWidget(WrappingRow(
        "RowLiuShi", {CboLiuYear2, CboLiuMonth2, CboLiuDay2, CboLiuHour2, CboLiuMinute2, SpeedButton3, BtnLiuShiPan,
                      new QLabel(QStringLiteral("点击大运、流年、月日时刻方框可以改变时间"))}));
    connect(BtnLiuShiPan, &QPushButton::clicked, this, [this] { BtnLiuShiPanClick(); });
    connect(SpeedButton3, &QPushButton::clicked, this, [this] { SpeedButton3Click(); });
}

void TFrmMain::BuildPictureMenus() {
    // menu is a reference to the member pointer, so assigning m.menu sets Popvorn and the others.
    struct MenuOf {
        QMenu*& menu;
        const char* name;
        QLabel* label;
        int slot;
    };
    const MenuOf menus[] = {{Popvorn, "Popvorn", LblVorn, 0},
                            {PopMenuGong, "PopMenuGong", LblGong12, 1},
                            {PopVornPan, "PopVornPan", LblVornPan, 2},
                            {pMenuLiuShi, "pMenuLiuShi", LblLiuShi, 3}};
    for (const MenuOf& m : menus) {
        m.menu = new QMenu(this);
        m.menu->setObjectName(m.name);
        const int slot = m.slot;
        QAction* copy = m.menu->addAction(QStringLiteral("复制"), this, [this, slot] { CopyPicture(slot); });
        copy->setObjectName(QString(m.name) + "Copy");
        QAction* save = m.menu->addAction(QStringLiteral("另存为..."), this, [this, slot] { SavePicture(slot); });
        save->setObjectName(QString(m.name) + "Save");
        QAction* print = m.menu->addAction(QStringLiteral("打印"), this, [this, slot] { PrintPicture(slot); });
        print->setObjectName(QString(m.name) + "Print");
        // CustomContextMenu makes a right-click emit customContextMenuRequested instead of showing
        // Qt's default menu.
        m.label->setContextMenuPolicy(Qt::CustomContextMenu);
        QMenu* menu = m.menu;
        QLabel* label = m.label;
        connect(label, &QWidget::customContextMenuRequested, this,
                [menu, label](const QPoint& pos) { menu->popup(label->mapToGlobal(pos)); });
    }
    PopVornPan->addSeparator();
    PopVornPan->addAction(QStringLiteral("流年分析"), this, [this] { N59Click(); })->setObjectName("N59");
    PopVornPan->addSeparator();
    PopVornPan->addAction(QStringLiteral("选择命盘字体"), this, [this] { N43Click(); })->setObjectName("N43");
}

// ---- drawing ---------------------------------------------------------------------------

void TFrmMain::ShowPicture(QLabel* label, const ImageCanvas& image) {
    label->setPixmap(QPixmap::fromImage(image.Image));
    // An unchanged size keeps the panel where it is, e.g. where the user dragged it. Otherwise
    // label, panel and the area's minimum size follow the image, and all panels are recentred.
    if (label->size() == image.Image.size()) return;
    label->resize(image.Image.size());
    QWidget* panel = label->parentWidget();
    panel->resize(image.Image.size());
    panel->parentWidget()->setMinimumSize(image.Image.size());
    CenterPicturePanels();
}

bool TFrmMain::ShowPalacePicture() {
    if (!chartCast || !gVornEx || !gGong12) {
        prompts_.Message(kNoChart, "排盘", Prompts::Icon::Information);
        return false;
    }
    // The flag is cleared before drawing, so a failed draw is not retried when the page opens
    // again.
    pictureStale_[1] = false;
    gGong12->SetImagePlus(gVornEx->ImagePlus.get());
    bool drawn;
    if (RdoGong12->checkedId() == 1) {
        drawn = gGong12->DrawOnePalmPicture();
    } else {
        // The age is index + 1; index -1, as ForgetPictures leaves it, passes 0. The failure
        // message is shown only for the palace picture, and either picture is displayed even when
        // drawing failed.
        drawn = gGong12->DrawPalacePicture(CboGongAge->currentIndex() + 1);
        if (!drawn) prompts_.Message("岁数在1-150岁。", "流年错误", Prompts::Icon::Error);
    }
    ShowPicture(LblGong12, ImgGong12);
    return drawn;
}

void TFrmMain::ShowChartBoard() {
    pictureStale_[2] = false;
    // No chart check here; callers check before they call.
    gVornEx->DrawChartBoard(&ImgVornPan, GrpShowStyle->currentIndex());
    ShowPicture(LblVornPan, ImgVornPan);
}

bool TFrmMain::ShowFlowChart() {
    pictureStale_[3] = false;
    // On failure the previous image stays on the label and the stale flag stays cleared.
    if (!gVornEx->DrawFlowChart(&ImgLiuShi)) return false;
    ShowPicture(LblLiuShi, ImgLiuShi);
    return true;
}

int TFrmMain::VisiblePictureSlot() const {
    const QWidget* page = PageControl->currentWidget();
    if (!page) return -1;
    // Slot 0's tab is the scroll box itself; the other three sit inside a page widget, so their
    // tab is the box's parent.
    const QWidget* pages[] = {ScrVorn, Scr12Gong->parentWidget(), ScrMingPan->parentWidget(),
                              ScrLiuShi->parentWidget()};
    for (int slot = 0; slot < 4; ++slot)
        if (page == pages[slot]) return slot;
    return -1;
}

void TFrmMain::EnsurePictureDrawn(int slot) {
    // -1 from VisiblePictureSlot, a page with no picture, is ignored here.
    if (slot < 0 || slot > 3) return;
    if (!chartCast || !gVornEx) {
        // The engine may hold a half-cast chart or one the window no longer names.
        pictureStale_[static_cast<size_t>(slot)] = false;
        ShowNoChartNote(slot);
        return;
    }
    if (!pictureStale_[static_cast<size_t>(slot)]) return;
    pictureStale_[static_cast<size_t>(slot)] = false;
    switch (slot) {
        // Slot 0 needs no drawing here: ImgVorn was filled by the engine during the cast and is
        // only put on its label.
        case 0: ShowPicture(LblVorn, ImgVorn); break;
        case 1: ShowPalacePicture(); break;
        case 2: ShowChartBoard(); break;
        case 3: ShowFlowChart(); break;  // its error was shown at the cast
    }
}

void TFrmMain::DrawVisiblePicture() { EnsurePictureDrawn(VisiblePictureSlot()); }

void TFrmMain::ShowNoChartNote(int slot) {
    QLabel* labels[] = {LblVorn, LblGong12, LblVornPan, LblLiuShi};
    if (slot < 0 || slot > 3 || !labels[slot]) return;
    QLabel* label = labels[slot];
    // A label already showing a note is left alone. QLabel::setText clears any pixmap, so the
    // picture is replaced by the note.
    if (label->pixmap().isNull() && !label->text().isEmpty()) return;
    label->setText(QString::fromUtf8(kNoEightChart));
    label->adjustSize();
    QWidget* panel = label->parentWidget();
    panel->resize(label->size());
    // The area the last picture widened shrinks back to the box, so the note
    // stands in its middle without scroll bars.
    QWidget* area = panel->parentWidget();
    area->setMinimumSize(label->size());
    QScrollArea* boxes[] = {ScrVorn, Scr12Gong, ScrMingPan, ScrLiuShi};
    if (QScrollArea* box = boxes[slot]; box && box->widget() == area)
        area->resize(box->viewport()->size().expandedTo(label->size()));
    CenterPicturePanels();
}

void TFrmMain::ForgetPictures() {
    // With every flag false, opening a page shows the note instead of drawing the forgotten chart.
    pictureStale_ = {false, false, false, false};
    for (int slot = 0; slot < 4; ++slot) ShowNoChartNote(slot);
    // The lists made from that chart (the board page's flow year, month, day
    // and hour, the flow-chart page's years) and the palace age go with it;
    // the next cast fills them again.
    for (QComboBox* list : {CboLiuYear, CboLiuMonth, CboLiuDay, CboLiuHour, CboLiuYear2}) list->clear();
    // With index -1 no age is selected until the next cast sets one.
    CboGongAge->setCurrentIndex(-1);
    if (FrmYunShi) FrmYunShi->ShowNoChart();
}

void TFrmMain::ShowPicturesAfterCast() {
    // Only the picture of the page in view is drawn now; the others when
    // their page opens or something needs them (a click, copy, save, print).
    pictureStale_ = {true, true, true, true};
    // The visible page is taken before any list is filled.
    const int visible = VisiblePictureSlot();
    // The age of the palace picture: the engine's age, 1 outside 1..150.
    int age = gVornEx->GetCurrentAge();
    // Example: engine age 30 selects index 29 (30岁); 0 or 151 selects index 0 (1岁).
    if (age < 1 || age > 150) age = 1;
    CboGongAge->setCurrentIndex(age - 1);
    // The palace picture of the new chart.
    PalaceChartData data;
    gVornEx->GetPalaceChartData(data);
    // The chart data goes to the palace drawer even when its page is hidden, so a later draw uses
    // the new chart.
    gGong12->SetChartData(data);
    if (visible == 1) ShowPalacePicture();
    // The diagrams the engine drew during the cast.
    if (visible == 0) EnsurePictureDrawn(0);
    // The board in the chosen style.
    if (visible == 2) ShowChartBoard();
    // The flow lists of both pages.
    FillFlowYearList();
    FillFlowChartYears();
    // The flow chart of the present moment; a moment it cannot show is told
    // now, drawn or not.
    if (gVornEx->SetFlowMomentNow()) {
        TShortDate moment;
        gVornEx->GetFlowMoment(moment);
        SetFlowChartDate(moment);
    }
    if (visible == 3) {
        if (!ShowFlowChart()) prompts_.Notice(gVornEx->ErrorText);
    } else {
        // With the page hidden, FlowChartFactsOf checks the moment without drawing. A failure is
        // reported now, and the cleared flag stops a draw when the page opens.
        FlowChartFacts facts;
        if (!gVornEx->FlowChartFactsOf(facts)) {
            pictureStale_[3] = false;  // nothing to draw: the picture stays as it is
            prompts_.Notice(gVornEx->ErrorText);
        }
    }
    // The open curve window draws the new chart's curves.
    if (FrmYunShi) FrmYunShi->ShowChart();
}

void TFrmMain::GrpShowStyleClick() {
    if (!chartCast || !gVornEx) {
        prompts_.Message(kNoChart, "排盘", Prompts::Icon::Information);
        return;
    }
    ShowChartBoard();
}

void TFrmMain::RdoGong12Click() { ShowPalacePicture(); }

void TFrmMain::CboGongAgeChange() {
    // Age applies only to the palace picture, so choosing one switches back to it.
    RdoGong12->button(0)->setChecked(true);
    ShowPalacePicture();
}

void TFrmMain::N43Click() {
    if (!gVornEx) return;
    Prompts::FontChoice font;
    font.family = gVornEx->Settings.cPanelFont;
    // The dialog starts at 14 points; only the family is saved.
    font.pointSize = 14;
    if (!prompts_.ChooseFont(font)) return;
    if (!gVornEx->SavePanelFont(font.family)) {
        prompts_.Message("命盘字体无法保存，请检查程序目录能否写入！", "选择命盘字体", Prompts::Icon::Error);
        return;
    }
    // The board is redrawn only when a chart exists; otherwise the font takes effect at the next
    // cast.
    if (chartCast) ShowChartBoard();
}

// ---- the flow-year lists of the board page -------------------------------------------------

void TFrmMain::FillFlowYearList() {
    int32_t pillarYear = 0, startAge = 0;
    gVornEx->GetLuckBase(pillarYear, startAge);
    // Year item i stands for the year pillarYear + i. Selecting index 1 then fills the month, day
    // and hour lists in turn.
    FillCombo(CboLiuYear, FlowYearItems(pillarYear, startAge));
    CboLiuYear->setCurrentIndex(1);
    CboLiuYearClick();
}

void TFrmMain::CboLiuYearClick() {
    if (!gVornEx || CboLiuYear->currentIndex() < 0) return;
    int32_t pillarYear = 0, startAge = 0;
    gVornEx->GetLuckBase(pillarYear, startAge);
    // Example: pillarYear 1990 and year index 1 list the flow months of 1991.
    FillCombo(CboLiuMonth, FlowMonthItems(gVornEx->Calendar, pillarYear + CboLiuYear->currentIndex()));
    CboLiuMonth->setCurrentIndex(0);
    CboLiuMonthClick();
}

void TFrmMain::CboLiuMonthClick() {
    if (!gVornEx || CboLiuYear->currentIndex() < 0 || CboLiuMonth->currentIndex() < 0) return;
    int32_t pillarYear = 0, startAge = 0;
    gVornEx->GetLuckBase(pillarYear, startAge);
    FlowDayList days;
    // If the day list cannot be built, the day and hour lists and the stored month start and day
    // cycle keep their previous values.
    if (!FlowDayItems(gVornEx->Calendar, pillarYear + CboLiuYear->currentIndex(), CboLiuMonth->currentIndex(), days))
        return;
    flowMonthStart = {days.monthStart.Year, days.monthStart.Month, days.monthStart.Day};
    // flowDayCycle is kept for CboLiuDayClick and for finding today's day in BtoLiuNowClick.
    flowDayCycle = days.dayCycle;
    FillCombo(CboLiuDay, days.items);
    CboLiuDay->setCurrentIndex(1);
    CboLiuDayClick();
}

void TFrmMain::CboLiuDayClick() {
    if (CboLiuDay->currentIndex() < 0) return;
    FillCombo(CboLiuHour, FlowHourItems(CboLiuDay->currentIndex(), flowDayCycle));
    CboLiuHour->setCurrentIndex(6);
}

void TFrmMain::BtoLiuNowClick() {
    if (!chartCast || !gVornEx) {
        prompts_.Message(kNoEightChart, "提示", Prompts::Icon::Information);
        return;
    }
    const ClockTime now = clock_->LocalNow();
    // Dates past year 9999 are not looked up.
    if (now.Year > 9999) return;
    std::array<int16_t, 6> pillarsNow{};
    gVornEx->FourPillarsOfDate(DateOf(now), pillarsNow);
    int32_t pillarYear = 0, startAge = 0;
    gVornEx->GetLuckBase(pillarYear, startAge);
    // Element 5 is taken as a year and offset by pillarYear. Example: 2024 with pillarYear 1990
    // gives index 34; an index outside the list changes nothing.
    const int yearIndex = pillarsNow[5] - pillarYear;
    if (yearIndex < 0 || yearIndex >= CboLiuYear->count()) return;
    CboLiuYear->setCurrentIndex(yearIndex);
    // Each click refills the next list, so the year, month, day and hour must be set in this
    // order; setting a later list first would be undone by the refill.
    CboLiuYearClick();
    CboLiuMonth->setCurrentIndex(FlowMonthIndexOfPillar(pillarsNow[1]));
    CboLiuMonthClick();
    CboLiuDay->setCurrentIndex(FlowDayIndexOfPillar(pillarsNow[2], flowDayCycle, CboLiuDay->count()));
    CboLiuDayClick();
    CboLiuHour->setCurrentIndex(FlowHourIndexOfPillar(pillarsNow[3]));
}

void TFrmMain::N59Click() {
    if (!chartCast || !gVornEx) {
        prompts_.Message(kNoChart, "排盘", Prompts::Icon::Information);
        return;
    }
    const int age = gVornEx->SelectedYearAge();
    // Zero or less means no flow year has been clicked on the board.
    if (age <= 0) {
        prompts_.Notice("请先点击某个流年干支！");
        return;
    }
    PageControl->setCurrentIndex(0);
    // Looks for the heading that starts this age's flow-year section in the analysis text on page
    // 0.
    const QTextCursor found = Redt->document()->find(QStringLiteral("【%1岁流年：").arg(age));
    if (found.isNull()) {
        prompts_.Notice("无法定位到指定流年的分析文本位置，可以手动切换到“八字分析”页面查看！");
        return;
    }
    Redt->setFocus();
    // To the end first, so that scrolling back brings the heading to the top.
    Redt->moveCursor(QTextCursor::End);
    Redt->ensureCursorVisible();
    QTextCursor at(Redt->document());
    at.setPosition(found.selectionStart());
    Redt->setTextCursor(at);
    Redt->ensureCursorVisible();
}

// ---- the flow-chart page ----------------------------------------------------------------

void TFrmMain::FillFlowChartYears() {
    int32_t pillarYear = 0, startAge = 0;
    gVornEx->GetLuckBase(pillarYear, startAge);
    FillCombo(CboLiuYear2, FlowChartYearItems(pillarYear));
    // Defaults after a cast: year index 1, 6月, 2日, hour 12, minute 0.
    CboLiuYear2->setCurrentIndex(1);
    CboLiuMonth2->setCurrentIndex(5);
    CboLiuDay2->setCurrentIndex(1);
    CboLiuHour2->setCurrentIndex(12);
    CboLiuMinute2->setCurrentIndex(0);
}

void TFrmMain::SetFlowChartDate(const TShortDate& date) {
    int firstYear = 1900;
    // The year list's first item gives the base year; 1900 is used if it cannot be read.
    if (!FlowChartYearOfItem(CboLiuYear2->itemText(0).toStdString(), firstYear)) firstYear = 1900;
    const int d = date.Year - firstYear;
    // The year list covers 150 years. Example: base 1900 and 2024 give index 124; 2050 gives 150,
    // and the whole date is left unchanged.
    if (d < 0 || d >= 150) return;
    CboLiuYear2->setCurrentIndex(d);
    CboLiuMonth2->setCurrentIndex(date.Month - 1);
    CboLiuDay2->setCurrentIndex(date.Day - 1);
    CboLiuHour2->setCurrentIndex(date.Hour);
    CboLiuMinute2->setCurrentIndex(date.Minute);
}

bool TFrmMain::GetFlowChartDate(TShortDate& date) const {
    int year = 0;
    // The year is read from the item's text; month, day, hour and minute are taken from list
    // indices.
    if (!FlowChartYearOfItem(CboLiuYear2->currentText().trimmed().toStdString(), year)) return false;
    date.Year = static_cast<int16_t>(year);
    date.Month = static_cast<int16_t>(CboLiuMonth2->currentIndex() + 1);
    date.Day = static_cast<int16_t>(CboLiuDay2->currentIndex() + 1);
    date.Hour = static_cast<int16_t>(CboLiuHour2->currentIndex());
    date.Minute = static_cast<int16_t>(CboLiuMinute2->currentIndex());
    return true;
}

void TFrmMain::BtnLiuShiPanClick() {
    if (!chartCast || !gVornEx) {
        prompts_.Message(kNoEightChart, "提示", Prompts::Icon::Information);
        return;
    }
    TShortDate date;
    if (!GetFlowChartDate(date)) {
        prompts_.Notice("不存在这个日期！");
        return;
    }
    // The engine's ErrorText is shown whether the moment was refused or could not be drawn.
    if (!gVornEx->SetFlowMoment(date) || !ShowFlowChart()) prompts_.Notice(gVornEx->ErrorText);
}

void TFrmMain::SpeedButton3Click() {
    const ClockTime now = clock_->LocalNow();
    // Dates outside years -4713 to 9999 are ignored.
    if (now.Year < -4713 || now.Year > 9999) return;
    SetFlowChartDate(DateOf(now));
    BtnLiuShiPanClick();
}

void TFrmMain::N29Click() {
    if (!prompts_.Ask("确定要把右边出生时间改成当前电脑时间吗?", "时间修改", Prompts::Icon::Information)) return;
    const ClockTime now = clock_->LocalNow();
    if (now.Year < -4713 || now.Year > 9999) return;
    PanInput->RdoGong->setChecked(true);
    PanInput->ShowDate(DateOf(now), false);
}

// ---- clicks on the pictures ----------------------------------------------------------------

void TFrmMain::ImgGong12MouseDown(Qt::MouseButton button, int x, int y) {
    if (!chartCast || !gVornEx || !gGong12) return;
    // A stale picture is drawn first, so the click regions match the current chart.
    EnsurePictureDrawn(1);  // its click regions
    std::string text;
    const int code = gGong12->ClickPicture(x, y, &text);
    // Code 0 with text shows the text. Code 1 starts a drag on a left press. The image is shown
    // again afterwards in every case.
    if (code == 0 && !text.empty()) prompts_.Message(text, "提示信息", Prompts::Icon::Information);
    if (code == 1 && button == Qt::LeftButton) BeginPanelDrag(LblGong12, x, y);
    ShowPicture(LblGong12, ImgGong12);
}

void TFrmMain::ImgVornPanMouseUp(Qt::MouseButton button, int x, int y) {
    // A left release ends the drag even when no chart is cast.
    if (button == Qt::LeftButton) EndPanelDrag(LblVornPan);
    if (button != Qt::LeftButton || !chartCast || !gVornEx) return;
    EnsurePictureDrawn(2);  // its click regions
    gVornEx->ClickChartBoard(x, y);
    ShowPicture(LblVornPan, ImgVornPan);
    const int age = gVornEx->SelectedYearAge();
    if (age == -1) return;
    // Age a selects year index a-1 (age 5 gives index 4); an age beyond the list selects index 0.
    CboLiuYear->setCurrentIndex(age > CboLiuYear->count() ? 0 : age - 1);
    CboLiuYearClick();
}

void TFrmMain::ImgLiuShiMouseUp(Qt::MouseButton button, int x, int y) {
    if (button != Qt::LeftButton) return;
    EndPanelDrag(LblLiuShi);
    if (!chartCast || !gVornEx) {
        prompts_.Message(kNoFlowChart, "提示", Prompts::Icon::Information);
        return;
    }
    EnsurePictureDrawn(3);  // its grid
    const int code = gVornEx->ClickFlowGrid(x, y);
    // Code 0 means the click moved the flow moment, so the lists and picture follow it; code 1
    // reports the engine's error; other codes do nothing.
    if (code == 0) {
        TShortDate moment;
        gVornEx->GetFlowMoment(moment);
        SetFlowChartDate(moment);
        if (!ShowFlowChart()) prompts_.Notice(gVornEx->ErrorText);
    } else if (code == 1) {
        prompts_.Notice(gVornEx->ErrorText);
    }
}

// ---- panels ---------------------------------------------------------------------------

int TFrmMain::FindDragPanel(const QObject* control) const {
    if (!control) return -1;
    const QObject* panel = control;
    // A picture's label stands for its panel, so a drag on either moves the panel.
    for (const QLabel* image : {LblVorn, LblGong12, LblVornPan, LblLiuShi})
        if (control == image) panel = image->parentWidget();
    const QWidget* panels[] = {PanVorn, Pan12Gong, PanMingPan, PanLiuShi};
    for (int slot = 0; slot < 4; ++slot)
        if (panel == panels[slot]) return slot;
    return -1;
}

void TFrmMain::BeginPanelDrag(const QObject* control, int x, int y) {
    const int slot = FindDragPanel(control);
    if (slot < 0) return;
    // The label sits at the panel's origin, so label and panel coordinates of the press are the
    // same.
    mouseMoves[static_cast<size_t>(slot)] = {x, y, 1};
}

void TFrmMain::MovePanelDrag(const QObject* control, int x, int y) {
    const int slot = FindDragPanel(control);
    if (slot < 0 || !mouseMoves[static_cast<size_t>(slot)].dragging) return;
    QWidget* panels[] = {PanVorn, Pan12Gong, PanMingPan, PanLiuShi};
    QWidget* panel = panels[slot];
    const TMouseMove& m = mouseMoves[static_cast<size_t>(slot)];
    // The last position stays: the panel follows the pointer, which stays over the same point.
    panel->move(panel->x() + x - m.x, panel->y() + y - m.y);
}

void TFrmMain::EndPanelDrag(const QObject* control) {
    const int slot = FindDragPanel(control);
    if (slot >= 0) mouseMoves[static_cast<size_t>(slot)].dragging = 0;
}

void TFrmMain::CenterPicturePanels() {
    for (QWidget* panel : {PanVorn, Pan12Gong, PanMingPan, PanLiuShi}) {
        if (!panel) continue;
        const QSize client = panel->parentWidget()->size();
        // A panel larger than its area is put at 0, so scrolling starts at its top-left corner.
        // Example: area 800 wide and panel 600 gives x 100.
        panel->move(std::max(0, (client.width() - panel->width()) / 2),
                    std::max(0, (client.height() - panel->height()) / 2));
    }
}

bool TFrmMain::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Resize) {
        for (QScrollArea* box : {ScrVorn, Scr12Gong, ScrMingPan, ScrLiuShi})
            if (box && watched == box->widget()) CenterPicturePanels();
        // Resizes still go on to the base class after recentring.
        return QMainWindow::eventFilter(watched, event);
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QMainWindow::eventFilter(watched, event);
    // Mouse events on the pictures' labels and panels are consumed (true); all others go to the
    // base class.
    if (FindDragPanel(watched) < 0) return QMainWindow::eventFilter(watched, event);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const int x = mouse->position().toPoint().x();
    const int y = mouse->position().toPoint().y();
    const Qt::MouseButton button = mouse->button();
    if (type == QEvent::MouseMove) {
        MovePanelDrag(watched, x, y);
    } else if (type == QEvent::MouseButtonPress) {
        // A press on the palace picture goes to its handler, which decides itself whether a drag
        // starts.
        if (watched == LblGong12)
            ImgGong12MouseDown(button, x, y);
        else if (button == Qt::LeftButton)
            BeginPanelDrag(watched, x, y);
    } else if (watched == LblVornPan) {
        ImgVornPanMouseUp(button, x, y);
    } else if (watched == LblLiuShi) {
        ImgLiuShiMouseUp(button, x, y);
    } else if (button == Qt::LeftButton) {
        EndPanelDrag(watched);
    }
    return true;
}

// ---- the pop-up menus' copy, save and print -------------------------------------------------

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
    // Compared case-insensitively, so a path ending in ".BMP" gets no second extension.
    if (text.size() < end.size()) return false;
    return QString::fromStdString(text.substr(text.size() - end.size()))
               .compare(QString::fromStdString(end), Qt::CaseInsensitive) == 0;
}

}  // namespace

const ImageCanvas* TFrmMain::PictureForUse(int slot) {
    if (!chartCast || !gVornEx) {
        prompts_.Message(kNoChart, "排盘", Prompts::Icon::Information);
        return nullptr;
    }
    EnsurePictureDrawn(slot);
    ImageCanvas* pictures[] = {&ImgVorn, &ImgGong12, &ImgVornPan, &ImgLiuShi};
    if (slot < 0 || slot > 3) return nullptr;
    // The slot is checked after EnsurePictureDrawn, which ignores slots outside 0 to 3 itself.
    pictures[slot]->Materialize();  // a picture never drawn is white
    return pictures[slot];
}

void TFrmMain::CopyPicture(int slot) {
    const ImageCanvas* picture = PictureForUse(slot);
    if (picture && desktop_.clipboard) desktop_.clipboard->SetImage(picture->Image);
}

void TFrmMain::SavePicture(int slot) {
    const ImageCanvas* picture = PictureForUse(slot);
    if (!picture) return;
    // The flow chart proposes JPEG; the others keep the filter last chosen.
    if (slot == 3) pictureSaveFilter_ = 1;
    Prompts::FileRequest request;
    request.caption = "另存为Bmp图片";
    request.filter = "bmp格式 (*.bmp);;jpg格式 (*.jpg)";
    request.filterIndex = pictureSaveFilter_;
    // chosen starts at the current filter and holds the one picked in the dialog afterwards.
    int chosen = pictureSaveFilter_;
    request.chosenFilter = &chosen;
    std::string path = prompts_.SaveFile(request);
    if (path.empty()) return;
    // Any filter other than 0 counts as JPEG.
    pictureSaveFilter_ = chosen == 0 ? 0 : 1;
    const std::string extension = chosen == 0 ? ".bmp" : ".jpg";
    // Example: "x" becomes "x.bmp" with the bmp filter; "x.png" becomes "x.png.bmp".
    if (!EndsWith(path, extension)) path += extension;
    if (!picture->Image.save(QString::fromStdString(path), chosen == 0 ? "BMP" : "JPG")) {
        prompts_.Message("图片没有保存，无法写入文件：" + path, "另存为", Prompts::Icon::Error);
        return;
    }
    prompts_.Notice("已保存！");
}

void TFrmMain::PrintPicture(int slot) {
    const ImageCanvas* picture = PictureForUse(slot);
    if (!picture || !desktop_.printDialogs) return;
    if (!prompts_.Ask("准备开始打印吗?", "打印", Prompts::Icon::Information)) return;
    QPrinter printer(QPrinter::HighResolution);
    PrintDialogs::PrintRequest request;
    if (!desktop_.printDialogs->Print(printer, request)) return;
    // The orientation is checked only after the print dialog, so a landscape choice is refused
    // there.
    if (printer.pageLayout().orientation() == QPageLayout::Landscape) {
        prompts_.Message("不支持横向打印！", "打印", Prompts::Icon::Information);
        return;
    }
    // The board and flow-chart pictures (slots 2 and 3) are placed as tall charts.
    const bool tallChart = slot == 2 || slot == 3;
    const PicturePrintRect r = PicturePrintPlacement(printer.width(), printer.height(), picture->Image.width(),
                                                     picture->Image.height(), tallChart);
    QPainter painter;
    bool printed = painter.begin(&printer);
    if (printed) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(r.left, r.top, r.width, r.height), picture->Image);
        // Printing counts as failed if either begin or end fails.
        printed = painter.end();
    }
    if (!printed) prompts_.Message("请检查打印机能否正常工作！", "打印错误", Prompts::Icon::Error);
}

}  // namespace qorvel
