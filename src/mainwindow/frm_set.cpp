/*
 * Builds the settings dialog for how charts are reckoned and shown, loads the stored chart
 * settings into it and writes the edited ones back. The constructor only lays out controls. The
 * first show after construction or after a close calls FormShow, which opens the settings ini
 * file, reads the form into loaded_, fills the three section lists from its flag string and sets
 * every control. Saving starts from a copy of loaded_, overlays each control's value and writes
 * the whole form back. ini_ being set marks the dialog as filled; done() clears it, so the next
 * opening rereads the file.
 */
#include "mainwindow/frm_set.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "mainwindow/dialog_frame.h"
#include "mainwindow/screen_fit.h"
#include "mainwindow/ui_font.h"
#include "platform/ini_file.h"
#include "platform/program_folder.h"
#include "windowmodels/prompts.h"

namespace qorvel {

TFrmSet* FrmSet = nullptr;

namespace {

// Eight rows for the first list, one per entry of kJp1Width.
constexpr const char* kSectionItems[] = {"终身卦",        "吉神凶煞",     "命局生克制化", "三命通会论断",
                                         "穷通宝鉴-调侯", "十神定位论断", "八字重量",     "命宫寓意"};
// Nine rows for the second list, matching kJp2Width.
constexpr const char* kTopicItems[] = {"性格特征", "职业财运", "功名官运", "婚姻择偶", "祖业遗产",
                                       "家庭子女", "体质健康", "有利选择", "金口直断"};
// Ten luck-pillar captions; with the extra before-luck row, the third list gets 11 rows, which is
// kJp3Width.
constexpr const char* kNumerals[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
// Row counts of the three lists; BtnokClick writes 8, then 9, then 11 flag characters (28 in all),
// so SectionPos's positions must fit this layout for a saved form to read back the same.
constexpr int kJp1Width = 8;
constexpr int kJp2Width = 9;
constexpr int kJp3Width = 11;

QListWidget* CheckList(QWidget* parent, const char* name) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    return list;
}

// User-checkable, so a click toggles the mark and IsChecked reads it at save time.
void AddCheckItem(QListWidget* list, const QString& text, bool checked) {
    auto* item = new QListWidgetItem(text, list);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// A row past the end has no item and counts as unchecked, so it is saved as '0'.
bool IsChecked(const QListWidget* list, int row) {
    const QListWidgetItem* item = list->item(row);
    return item && item->checkState() == Qt::Checked;
}

void CheckAll(QListWidget* list) {
    for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(Qt::Checked);
}

// A titled group of radio buttons, one column per `columns` items.
QButtonGroup* RadioGroup(QWidget* parent, QGridLayout* grid, int row, int column, const char* name,
                         const QString& title, std::initializer_list<const char*> items, int columns = 1) {
    // Button ids are the item positions from 0, so checkedId() equals the stored index; with four
    // items and columns 2, item 3 lands at row 1, column 1.
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(QString::fromLatin1(name) + "Box");
    auto* group = new QButtonGroup(box);
    group->setObjectName(name);
    auto* layout = new QGridLayout(box);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setVerticalSpacing(2);
    int i = 0;
    for (const char* text : items) {
        auto* b = new QRadioButton(QString::fromUtf8(text), box);
        group->addButton(b, i);
        layout->addWidget(b, i / columns, i % columns);
        ++i;
    }
    grid->addWidget(box, row, column);
    return group;
}

// A stored index with no button, such as 5 for a two-button group, clears the group so checkedId()
// becomes -1 and Choice keeps the loaded value on save.
void SetIndex(QButtonGroup* group, int index) {
    if (QAbstractButton* b = group->button(index)) {
        b->setChecked(true);
        return;
    }
    // An exclusive group will not let its checked button be unchecked, so exclusivity is lifted
    // while clearing.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons()) b->setChecked(false);
    group->setExclusive(true);
}

// The chosen index of a list, or the value read when it shows none.
uint8_t Choice(int index, uint8_t loaded) { return index < 0 ? loaded : static_cast<uint8_t>(index); }

// The object name is set so each box can be found by name.
QCheckBox* Check(QWidget* parent, const char* name, const char* caption) {
    auto* c = new QCheckBox(QString::fromUtf8(caption), parent);
    c->setObjectName(name);
    return c;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Auto-default is off so Enter reaches only Btnok, which is the dialog's default button.
    b->setAutoDefault(false);
    return b;
}

// A label and a row of check boxes, as one line.
template <size_t N>
QHBoxLayout* CheckRow(QWidget* parent, std::array<QCheckBox*, N>& boxes, const char* name, const char* label,
                      std::initializer_list<const char*> items) {
    // Boxes are named by the prefix and position, e.g. "ChkZhuMore0"; items must not outnumber N,
    // since each fills boxes[i] in turn.
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QString::fromUtf8(label), parent));
    size_t i = 0;
    for (const char* text : items) {
        boxes[i] = Check(parent, (std::string(name) + std::to_string(i)).c_str(), text);
        row->addWidget(boxes[i]);
        ++i;
    }
    row->addStretch();
    return row;
}

// Swaps the low and high bytes and keeps the middle one, e.g. 0x0000FF becomes 0xFF0000; applying
// it twice gives back a 24-bit value, so it converts in both directions.
int RgbOfBgr(int bgr) { return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF); }

}  // namespace

// Only builds and wires the controls; the stored values arrive in FormShow on the first show.
TFrmSet::TFrmSet(Prompts& prompts, QWidget* parent) : QDialog(parent), prompts_(prompts) {
    setObjectName("FrmSet");
    setWindowTitle(QStringLiteral("设置"));

    // The sections of the reading.
    auto* sectionsBox = new QGroupBox(QStringLiteral("显示内容"), this);
    chkbox1 = CheckList(sectionsBox, "chkbox1");
    chkbox2 = CheckList(sectionsBox, "chkbox2");
    chkbox3 = CheckList(sectionsBox, "chkbox3");
    auto* lists = new QHBoxLayout(sectionsBox);
    for (QListWidget* l : {chkbox1, chkbox2, chkbox3}) {
        // Wide enough for the longest caption, the before-luck row, plus room for the check mark.
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("未交大运前的运势")) + 40);
        // Tall enough for 11 rows, the third list's count, at font height plus 6 each, plus both
        // frame edges.
        l->setMinimumHeight((l->fontMetrics().height() + 6) * 11 + 2 * l->frameWidth() + 4);
        lists->addWidget(l);
    }

    // The reckoning.
    auto* options = new QGridLayout;
    auto* timeBox = new QGroupBox(QStringLiteral("时间"), this);
    auto* timeGrid = new QGridLayout(timeBox);
    CboZiShi = new QComboBox(timeBox);
    CboZiShi->setObjectName("CboZiShi");
    for (const char* t : {"明日明时(不区分夜-早子时)", "明日今时", "今日明时(区分夜-早子时)", "今日今时"})
        CboZiShi->addItem(QString::fromUtf8(t));
    CboSelDate = new QComboBox(timeBox);
    CboSelDate->setObjectName("CboSelDate");
    for (const char* t : {"北京时间", "真太阳时", "地方时"}) CboSelDate->addItem(QString::fromUtf8(t));
    timeGrid->addWidget(new QLabel(QStringLiteral("子时计算"), timeBox), 0, 0);
    timeGrid->addWidget(CboZiShi, 0, 1);
    timeGrid->addWidget(new QLabel(QStringLiteral("使用时间"), timeBox), 1, 0);
    timeGrid->addWidget(CboSelDate, 1, 1);
    options->addWidget(timeBox, 0, 0);

    auto* paiBox = new QGroupBox(QStringLiteral("八字排列"), this);
    auto* paiRow = new QHBoxLayout(paiBox);
    // These two share paiBox as parent and are auto-exclusive, so no button group is needed;
    // ShowValues and BtnokClick read them directly.
    RdoHengPai = new QRadioButton(QStringLiteral("八字横排"), paiBox);
    RdoHengPai->setObjectName("RdoHengPai");
    RdoShuPai = new QRadioButton(QStringLiteral("八字竖排"), paiBox);
    RdoShuPai->setObjectName("RdoShuPai");
    paiRow->addWidget(RdoHengPai);
    paiRow->addWidget(RdoShuPai);
    options->addWidget(paiBox, 0, 1);

    RdoMingGong =
        RadioGroup(this, options, 1, 0, "RdoMingGong", QStringLiteral("命、身宫起法"), {"按节入起", "按中气起"}, 2);
    RdoGua = RadioGroup(this, options, 1, 1, "RdoGua", QStringLiteral("终身卦设置"), {"用年干起", "用年支起"}, 2);
    RdoZhong =
        RadioGroup(this, options, 2, 0, "RdoZhong", QStringLiteral("八字称重定月份"), {"以节气定", "以农历定"}, 2);
    RdoYiZhang =
        RadioGroup(this, options, 2, 1, "RdoYiZhang", QStringLiteral("一掌经定月"), {"按农历分", "按节气分"}, 2);
    RdoYunDate = RadioGroup(this, options, 3, 0, "RdoYunDate", QStringLiteral("大运计算历法"),
                            {"公历精算", "农历精算", "民间简算", "盲派起运"}, 2);
    RdoCangGan = RadioGroup(this, options, 3, 1, "RdoCangGan", QStringLiteral("地支藏干顺序"),
                            {"口诀法", "余-中-本气", "本-中-余气", "本-中-余气2"}, 2);
    RdoYangRen =
        RadioGroup(this, options, 4, 0, "RdoYangRen", QStringLiteral("羊刃起法"), {"阴阳干都取帝旺之地", "阴干取库地"});
    RdoCaiName = RadioGroup(this, options, 4, 1, "RdoCaiName", QStringLiteral("财星简称"),
                            {"偏财=才、正财=财", "偏财=财、正财=才"});
    Rdo12GongShenSha = RadioGroup(this, options, 5, 0, "Rdo12GongShenSha", QStringLiteral("12宫神煞计算方式"),
                                  {"按本命", "按流年"}, 2);

    // The display.
    auto* showBox = new QGroupBox(QStringLiteral("分析与显示"), this);
    auto* show = new QVBoxLayout(showBox);
    auto* checks = new QGridLayout;
    ChkBianGe = Check(showBox, "ChkBianGe", "变格时按格局取用神");
    ChkCongGe = Check(showBox, "ChkCongGe", "分析使用从格");
    ChkSave = Check(showBox, "ChkSave", "提示保存案例 ");
    ChkDaylight = Check(showBox, "ChkDaylight", "使用夏令时  ");
    ChkYunBefore = Check(showBox, "ChkYunBefore", "显示交大运前的小运");
    ChkPreSymbol = Check(showBox, "ChkPreSymbol", "显示前置符号★、◆");
    checks->addWidget(ChkBianGe, 0, 0);
    checks->addWidget(ChkCongGe, 0, 1);
    checks->addWidget(ChkSave, 1, 0);
    checks->addWidget(ChkDaylight, 1, 1);
    checks->addWidget(ChkYunBefore, 2, 0);
    checks->addWidget(ChkPreSymbol, 2, 1);
    show->addLayout(checks);
    show->addLayout(CheckRow(showBox, ChkZhuMore, "ChkZhuMore", "八字附加显示 ", {"支亲", "自坐", "空亡"}));
    show->addLayout(CheckRow(showBox, ChkYunMore, "ChkYunMore", "大运附加显示 ", {"支亲", "纳音"}));
    show->addLayout(
        CheckRow(showBox, ChkExplainShow, "ChkExplainShow", "分析断语显示 ", {"中性断语", "吉利断语", "不利短语"}));
    auto* leftRow = new QHBoxLayout;
    leftRow->addWidget(new QLabel(QStringLiteral("文本左边距离"), showBox));
    LedtLeftPos = new QLineEdit(showBox);
    LedtLeftPos->setObjectName("LedtLeftPos");
    // Three digits at most; ParseLeftPos also checks the 0 to 500 range on save.
    LedtLeftPos->setMaxLength(3);
    LedtLeftPos->setMaximumWidth(LedtLeftPos->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 16);
    leftRow->addWidget(LedtLeftPos);
    leftRow->addStretch();
    show->addLayout(leftRow);
    // The display box spans rows 0 to 3 of the third column.
    options->addWidget(showBox, 0, 2, 4, 1);

    auto* colorBox = new QGroupBox(QStringLiteral("图形盘背景色"), this);
    auto* colorRow = new QHBoxLayout(colorBox);
    Labzx_Color = new QLabel(colorBox);
    Labzx_Color->setObjectName("Labzx_Color");
    Labzx_Color->setFrameShape(QFrame::Box);
    Labzx_Color->setMinimumSize(48, 22);
    // The filled background lets the palette colour show; SetLabelColor also sets a style rule for
    // when a skin sheet applies.
    Labzx_Color->setAutoFillBackground(true);
    BtoColor = Button(colorBox, "BtoColor", QStringLiteral("色彩选择"));
    ChkOld = Check(colorBox, "ChkOld", "古香古色 ");
    colorRow->addWidget(Labzx_Color);
    colorRow->addWidget(BtoColor);
    colorRow->addWidget(ChkOld);
    colorRow->addStretch();
    options->addWidget(colorBox, 4, 2);

    auto* fontBox = new QGroupBox(QStringLiteral("界面字体(需重启) "), this);
    auto* fontRow = new QHBoxLayout(fontBox);
    CboUiSize = new QComboBox(fontBox);
    CboUiSize->setObjectName("CboUiSize");
    CboUiSize->setMaxVisibleItems(15);
    CboUiSize->setMinimumWidth(CboUiSize->fontMetrics().horizontalAdvance(QStringLiteral("0(默认)(推荐)")) + 40);
    ChkMenuSize = Check(fontBox, "ChkMenuSize", "同时更改菜单字体 ");
    fontRow->addWidget(CboUiSize);
    fontRow->addWidget(ChkMenuSize);
    fontRow->addStretch();
    // Spans the second and third columns of row 5.
    options->addWidget(fontBox, 5, 1, 1, 2);

    Button1 = Button(this, "Button1", QStringLiteral("显示启动窗口"));
    Button2 = Button(this, "Button2", QStringLiteral("默认"));
    Button2->setToolTip(QStringLiteral("恢复选项到默认值"));
    Btnok = Button(this, "Btnok", QStringLiteral("保存设置(&S)"));
    Btnok->setDefault(true);
    Btncancel = Button(this, "Btncancel", QStringLiteral("取消"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addStretch();
    buttons->addWidget(Btnok);
    buttons->addWidget(Btncancel);

    // The options scroll when the screen is lower than the dialog; the buttons stay in sight.
    auto* contents = new QWidget;
    auto* column = new QVBoxLayout(contents);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(sectionsBox);
    column->addLayout(options);
    auto* main = new QVBoxLayout(this);
    main->addWidget(new ContentScrollArea(contents, this));
    main->addLayout(buttons);
    FrameDialog(this);

    connect(Btnok, &QPushButton::clicked, this, &TFrmSet::BtnokClick);
    // Cancel goes through reject() and so through done(), which releases the ini file.
    connect(Btncancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button1, &QPushButton::clicked, this, &TFrmSet::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFrmSet::Button2Click);
    connect(BtoColor, &QPushButton::clicked, this, &TFrmSet::BtoColorClick);
    // Only clicks by the user emit clicked; ShowValues calls ChkOldClick itself after setting the
    // box.
    connect(ChkOld, &QCheckBox::clicked, this, &TFrmSet::ChkOldClick);
}

TFrmSet::~TFrmSet() = default;

// Fitting before the base show sizes the dialog once its controls are dressed.
void TFrmSet::showEvent(QShowEvent* event) {
    // Measured once the skin's sheet has dressed the controls.
    FitToScreen(this);
    QDialog::showEvent(event);
    // Fills the controls only when no ini file is open, i.e. on the first show after construction
    // or after done().
    if (!ini_) FormShow();
}

// Every close, whether accept or reject, passes here, so the ini file is released and the next
// show reads the settings afresh.
void TFrmSet::done(int result) {
    FormClose();
    QDialog::done(result);
}

void TFrmSet::FormShow() {
    // Opens the ini file and keeps it open until done(), so FillFontSizeList and BtnokClick reuse
    // it.
    ini_ = std::make_unique<qorvel::IniFile>(ChartSettingsPath());
    loaded_ = ReadChartSettingsForm(*ini_);
    const std::string& flags = loaded_.settings.SectionFlags;
    // The three lists fill side by side, as the reading orders its parts.
    chkbox1->clear();
    chkbox2->clear();
    chkbox3->clear();
    // The before-luck row comes first in the third list, so luck pillar i sits at row i + 1.
    AddCheckItem(chkbox3, QStringLiteral("未交大运前的运势"), flags[SectionPos::LuckBeforeStart] == '1');
    // Ten passes: the first list takes passes 0 to 7, the second 0 to 8, the third all ten.
    for (int i = 0; i < 10; ++i) {
        if (i < kJp1Width)
            AddCheckItem(chkbox1, QString::fromUtf8(kSectionItems[i]), flags[static_cast<size_t>(i)] == '1');
        if (i < kJp2Width)
            AddCheckItem(chkbox2, QString::fromUtf8(kTopicItems[i]),
                         flags[static_cast<size_t>(SectionPos::Character + i)] == '1');
        AddCheckItem(chkbox3, QStringLiteral("第%1步大运").arg(QString::fromUtf8(kNumerals[i])),
                     flags[static_cast<size_t>(SectionPos::FirstLuckPillar + i)] == '1');
    }
    ShowValues(loaded_);
    // Without a UI font object the recommended step is 0.
    FillFontSizeList(gUiFont ? gUiFont->RecommendedFontStep(this) : 0);
}

void TFrmSet::FormClose() { ini_.reset(); }

// Combo values outside the list show no choice (-1); Choice then keeps the loaded value when
// saving.
void TFrmSet::ShowValues(const ChartSettingsForm& form) {
    const ChartSettings& s = form.settings;
    CboZiShi->setCurrentIndex(s.zishi < CboZiShi->count() ? s.zishi : -1);
    ChkBianGe->setChecked(s.biange != 0);
    SetIndex(RdoMingGong, s.mgong);
    (s.pai == 0 ? RdoHengPai : RdoShuPai)->setChecked(true);
    SetIndex(RdoGua, s.selgua);
    SetIndex(RdoZhong, s.zhong);
    LedtLeftPos->setText(QString::number(s.leftpos));
    ChkSave->setChecked(s.save != 0);
    CboSelDate->setCurrentIndex(s.idate < CboSelDate->count() ? s.idate : -1);
    SetIndex(RdoYunDate, s.iYunLi);
    ChkCongGe->setChecked(s.congGe != 0);
    SetIndex(RdoYangRen, s.yangren);
    SetIndex(RdoCaiName, s.iCaiName);
    SetIndex(RdoCangGan, s.iCangGan);
    // The 一掌经 month rule is a field of the form, not of the chart settings.
    SetIndex(RdoYiZhang, form.yiZhang);
    SetIndex(Rdo12GongShenSha, s.i12GongShenSha);
    SetLabelColor(s.bkcolor);
    ChkOld->setChecked(s.bOldBk != 0);
    ChkDaylight->setChecked(s.bDaylight != 0);
    ChkZhuMore[0]->setChecked(s.bZhuMoreZhi != 0);
    ChkZhuMore[1]->setChecked(s.bZhuMoreDi != 0);
    ChkZhuMore[2]->setChecked(s.bZhuMoreKong != 0);
    ChkYunMore[0]->setChecked(s.bYunMoreZhi != 0);
    ChkYunMore[1]->setChecked(s.bYunMoreYin != 0);
    ChkYunBefore->setChecked(s.bYunBefore != 0);
    ChkPreSymbol->setChecked(s.bPreSymbol != 0);
    ChkExplainShow[0]->setChecked(s.bExplainNeutral != 0);
    ChkExplainShow[1]->setChecked(s.bExplainGood != 0);
    ChkExplainShow[2]->setChecked(s.bExplainBad != 0);
    // Setting the box emits no click, so the colour button's enabled state is brought in line
    // here.
    ChkOldClick();
}

void TFrmSet::FillFontSizeList(int recommended) {
    // With the ini file open the stored step is read again from it; otherwise the step from
    // loaded_ is used.
    const int stored = ini_ ? ReadChartSettingsForm(*ini_).fontStep : loaded_.fontStep;
    const FontStepList list = BuildFontStepList(recommended, stored);
    CboUiSize->clear();
    for (const std::string& item : list.items) CboUiSize->addItem(QString::fromStdString(item));
    CboUiSize->setCurrentIndex(list.selected);
    ChkMenuSize->setChecked(loaded_.changeMenuSize);
}

// The value is BGR, lowest byte red: 0x0000FF gives pure red.
void TFrmSet::SetLabelColor(int bgr) {
    labelColor_ = bgr;
    const QColor colour(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
    QPalette p = Labzx_Color->palette();
    p.setColor(QPalette::Window, colour);
    Labzx_Color->setPalette(p);
    // A skin's sheet would paint over the palette: the swatch's own rule keeps its colour.
    Labzx_Color->setStyleSheet(
        QStringLiteral("QLabel#Labzx_Color { background-color: %1; border: 1px solid #808080; }").arg(colour.name()));
}

void TFrmSet::BtnokClick() {
    int leftPos = 0;
    // An invalid left margin keeps the dialog open with focus on the field, and nothing is
    // written.
    if (!ParseLeftPos(LedtLeftPos->text().toStdString(), &leftPos)) {
        prompts_.Message("文本左边距离在0-500之间", "输入错误", Prompts::Icon::Error);
        LedtLeftPos->setFocus();
        return;
    }
    // Starts from the loaded form so fields the dialog does not show keep their stored values.
    ChartSettingsForm form = loaded_;
    ChartSettings& s = form.settings;
    s.leftpos = leftPos;
    std::string flags;
    // The flags are written in list order: 8, then 9, then 11 characters.
    for (int i = 0; i < kJp1Width; ++i) flags.push_back(IsChecked(chkbox1, i) ? '1' : '0');
    for (int i = 0; i < kJp2Width; ++i) flags.push_back(IsChecked(chkbox2, i) ? '1' : '0');
    for (int i = 0; i < kJp3Width; ++i) flags.push_back(IsChecked(chkbox3, i) ? '1' : '0');
    s.SectionFlags = flags;
    s.zishi = Choice(CboZiShi->currentIndex(), s.zishi);
    s.biange = ChkBianGe->isChecked();
    s.mgong = Choice(RdoMingGong->checkedId(), s.mgong);
    s.zhong = Choice(RdoZhong->checkedId(), s.zhong);
    s.pai = RdoHengPai->isChecked() ? 0 : 1;
    s.selgua = Choice(RdoGua->checkedId(), s.selgua);
    s.save = ChkSave->isChecked();
    s.idate = Choice(CboSelDate->currentIndex(), s.idate);
    s.iYunLi = Choice(RdoYunDate->checkedId(), s.iYunLi);
    s.congGe = ChkCongGe->isChecked();
    s.yangren = Choice(RdoYangRen->checkedId(), s.yangren);
    s.iCaiName = Choice(RdoCaiName->checkedId(), s.iCaiName);
    s.iCangGan = Choice(RdoCangGan->checkedId(), s.iCangGan);
    // Same rule as Choice: no checked button keeps the loaded value.
    form.yiZhang = RdoYiZhang->checkedId() < 0 ? form.yiZhang : RdoYiZhang->checkedId();
    s.i12GongShenSha = Choice(Rdo12GongShenSha->checkedId(), s.i12GongShenSha);
    s.bkcolor = labelColor_;
    s.bOldBk = ChkOld->isChecked();
    s.bDaylight = ChkDaylight->isChecked();
    s.bZhuMoreZhi = ChkZhuMore[0]->isChecked();
    s.bZhuMoreDi = ChkZhuMore[1]->isChecked();
    s.bZhuMoreKong = ChkZhuMore[2]->isChecked();
    s.bYunMoreZhi = ChkYunMore[0]->isChecked();
    s.bYunMoreYin = ChkYunMore[1]->isChecked();
    s.bYunBefore = ChkYunBefore->isChecked();
    // The step is parsed back from the chosen item's text, as built by BuildFontStepList.
    form.fontStep = FontStepOfItem(CboUiSize->currentText().toStdString());
    form.changeMenuSize = ChkMenuSize->isChecked();
    s.bPreSymbol = ChkPreSymbol->isChecked();
    s.bExplainNeutral = ChkExplainShow[0]->isChecked();
    s.bExplainGood = ChkExplainShow[1]->isChecked();
    s.bExplainBad = ChkExplainShow[2]->isChecked();
    // Reopened when the file was released, so a save never lacks a target.
    if (!ini_) ini_ = std::make_unique<qorvel::IniFile>(ChartSettingsPath());
    // A failed write keeps the dialog open with the error shown; only success reaches accept().
    if (std::string error; !WriteChartSettingsForm(*ini_, form, &error)) {
        prompts_.Message("无法保存软件设置：" + error, "错误", Prompts::Icon::Error);
        return;
    }
    prompts_.Notice("已经保存软件设置，请重新排盘！");
    // accept() closes through done(), which releases the ini file.
    accept();
}

void TFrmSet::Button1Click() {
    // Sets hide to false in tips.ini under the program folder's dat directory; takes effect on the
    // next start.
    qorvel::IniFile tips(qorvel::ProgramFolder() + "dat/tips.ini");
    if (!tips.WriteBool("set", "hide", false)) {
        prompts_.Message("无法写入启动窗口设置：" + tips.lastError(), "错误", Prompts::Icon::Error);
        return;
    }
    prompts_.Notice("重启软件，就可以看到启动窗口了！");
}

// Resets the controls only; nothing is written until the user saves.
void TFrmSet::Button2Click() {
    if (!prompts_.Ask("确定要把所有选项恢复到默认值吗？", "选项恢复", Prompts::Icon::Question)) return;
    CheckAll(chkbox1);
    CheckAll(chkbox2);
    CheckAll(chkbox3);
    // A default-built form, then three fields changed before showing.
    ChartSettingsForm d;  // the engine's defaults, with the layout and the board of the defaults button
    d.settings.pai = 1;
    d.settings.bOldBk = 0;
    d.settings.i12GongShenSha = 1;
    ShowValues(d);
}

void TFrmSet::BtoColorClick() {
    // ChooseColor works in RGB, so the BGR value is converted there and back; if it returns false
    // the colour stays.
    int rgb = RgbOfBgr(labelColor_);
    if (prompts_.ChooseColor(rgb)) SetLabelColor(RgbOfBgr(rgb));
}

// A checked 古香古色 box disables colour choice.
void TFrmSet::ChkOldClick() { BtoColor->setEnabled(!ChkOld->isChecked()); }

}  // namespace qorvel
