/*
 * Searches for dates whose pillars match the stems and branches picked in six lists, starting from
 * a typed year. BtnInverClick checks the year, turns the picks into wantedPillars, and runs
 * ReverseSearchDates against calendar_. Each hit is appended to LstDate, and the start year then
 * moves past it so the next press finds a later date. BtnPaiClick reads a date back from the
 * selected line into foundDate, stores the gender in foundMale and accepts. The lists can also be
 * filled from pillar numbers, from stem and branch numbers, or from a chart pasted from the
 * clipboard.
 */
#include "mainwindow/frm_fan_tui.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include "mainwindow/clipboard.h"
#include "mainwindow/ui_font.h"
#include "mainwindow/up_down.h"
#include "windowmodels/prompts.h"
#include "windowmodels/quick_date.h"
#include "windowmodels/reverse_search.h"

namespace qorvel {

TFrmFanTui* FrmFanTui = nullptr;

namespace {

// A name's position here is its combo box index, the value passed on in PillarChoice and produced
// by the numbering lambdas below.
constexpr const char* kStems[10] = {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"};
constexpr const char* kBranches[12] = {"子", "丑", "寅", "卯", "辰", "巳", "午", "未", "申", "酉", "戌", "亥"};

QComboBox* List(QWidget* parent, const char* name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    return box;
}

}  // namespace

TFrmFanTui::TFrmFanTui(Prompts& prompts, Clipboard& clipboard, QWidget* parent)
    : QDialog(parent), prompts_(prompts), clipboard_(clipboard) {
    setObjectName("FrmFanTui");
    setWindowTitle(QStringLiteral("反推八字"));
    CboTian0 = List(this, "CboTian0");
    CboDi0 = List(this, "CboDi0");
    CboDi1 = List(this, "CboDi1");
    CboTian2 = List(this, "CboTian2");
    CboDi2 = List(this, "CboDi2");
    CboDi3 = List(this, "CboDi3");
    RdoMan = new QRadioButton(QStringLiteral("男"), this);
    RdoMan->setObjectName("RdoMan");
    RdoMan->setChecked(true);
    RdoWoman = new QRadioButton(QStringLiteral("女"), this);
    RdoWoman->setObjectName("RdoWoman");
    EdtYear = new QLineEdit(QStringLiteral("1800"), this);
    EdtYear->setObjectName("EdtYear");
    EdtYear->setMaxLength(5);
    FitYearWidth();
    UpYear = new TUpDown(this);
    UpYear->setObjectName("UpYear");
    // The spin range is in astronomical years, where 0 is 1 BC; the field shows years with no year
    // 0, so position -4712 appears as -4713.
    UpYear->SetRange(-4712, 9999);
    BtnInver = new QPushButton(QStringLiteral("反推"), this);
    BtnInver->setObjectName("BtnInver");
    BtnInver->setDefault(true);
    BtnPai = new QPushButton(QStringLiteral("排盘"), this);
    BtnPai->setObjectName("BtnPai");
    BtnPai->setAutoDefault(false);
    LstDate = new QListWidget(this);
    LstDate->setObjectName("LstDate");
    LstDate->setUniformItemSizes(true);
    LstDate->setMinimumSize(300, 160);
    Button2 = new QToolButton(this);
    Button2->setObjectName("Button2");
    Button2->setText(QStringLiteral("∨"));
    Button2->setToolTip(QStringLiteral("粘贴八字"));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("年柱"), this), 0, 0);
    grid->addWidget(CboTian0, 0, 1);
    grid->addWidget(CboDi0, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("月支"), this), 0, 3);
    grid->addWidget(CboDi1, 0, 4);
    grid->addWidget(new QLabel(QStringLiteral("日柱"), this), 1, 0);
    grid->addWidget(CboTian2, 1, 1);
    grid->addWidget(CboDi2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("时支"), this), 1, 3);
    grid->addWidget(CboDi3, 1, 4);
    grid->addWidget(Button2, 0, 5);
    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(RdoMan);
    yearRow->addWidget(RdoWoman);
    yearRow->addSpacing(12);
    yearRow->addWidget(new QLabel(QStringLiteral("起始年 "), this));
    yearRow->addWidget(EdtYear);
    yearRow->addWidget(UpYear);
    yearRow->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnInver);
    buttons->addWidget(BtnPai);
    auto* whole = new QVBoxLayout(this);
    whole->addLayout(grid);
    whole->addLayout(yearRow);
    whole->addWidget(LstDate, 1);
    whole->addLayout(buttons);

    UpYear->clicked = [this](TUpDown::Button) { UpYearClick(); };
    connect(BtnInver, &QPushButton::clicked, this, [this] { BtnInverClick(); });
    connect(BtnPai, &QPushButton::clicked, this, [this] { BtnPaiClick(); });
    connect(Button2, &QToolButton::clicked, this, [this] { Button2Click(); });
    // A double click charts the line just as 排盘 does.
    connect(LstDate, &QListWidget::itemDoubleClicked, this, [this] { BtnPaiClick(); });
    // Starts with blank lists, 排盘 disabled and the start year at 1800.
    FillPillarLists();
}

void TFrmFanTui::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (gUiFont) gUiFont->ApplyFormFont(this);
    FitYearWidth();
    LstDate->clear();
    const int dpi = screen() ? static_cast<int>(screen()->logicalDotsPerInch()) : 96;
    const int size = LstDate->font().pointSize() > 0 ? LstDate->font().pointSize() : 9;
    // Item height is 1.5 times the font height in pixels, with integer division in this order: 9
    // pt at 96 dpi gives 9*96/72 = 12, then 12*3/2 = 18 px. A font set in pixels reports pointSize
    // -1, which is why the 9 pt fallback exists.
    LstDate->setStyleSheet(QStringLiteral("QListWidget::item { height: %1px; }").arg(size * dpi / 72 * 3 / 2));
}

// Called again from showEvent because the applied form font changes the text width.
void TFrmFanTui::FitYearWidth() {
    // The widest year the field takes, at the font it has now.
    EdtYear->setFixedWidth(EdtYear->fontMetrics().horizontalAdvance(QStringLiteral("-00000")) + 12);
}

void TFrmFanTui::FillPillarLists() {
    for (QComboBox* box : {CboTian0, CboTian2}) {
        box->clear();
        for (const char* s : kStems) box->addItem(QString::fromUtf8(s));
        // Index -1 leaves the box blank, so a box the user never touched is passed on as -1.
        box->setCurrentIndex(-1);
    }
    for (QComboBox* box : {CboDi0, CboDi1, CboDi2, CboDi3}) {
        box->clear();
        for (const char* b : kBranches) box->addItem(QString::fromUtf8(b));
        box->setCurrentIndex(-1);
    }
    BtnPai->setEnabled(false);
    UpYear->SetPosition(1800);
}

void TFrmFanTui::SetPillarNumbers(const std::array<uint8_t, 4>& pillars, bool male) {
    FillPillarLists();
    // A pillar number n gives stem (n-1) mod 10 and branch (n-1) mod 12, with a zero remainder
    // mapped to the last entry: n=1 gives 甲子 (0,0), n=15 gives 戊寅 (4,2), n=60 gives 癸亥 (9,11).
    const auto stem = [](int n) { return n % 10 == 0 ? 9 : n % 10 - 1; };
    const auto branch = [](int n) { return n % 12 == 0 ? 11 : n % 12 - 1; };
    CboTian0->setCurrentIndex(stem(pillars[0]));
    CboDi0->setCurrentIndex(branch(pillars[0]));
    CboDi1->setCurrentIndex(branch(pillars[1]));
    CboTian2->setCurrentIndex(stem(pillars[2]));
    CboDi2->setCurrentIndex(branch(pillars[2]));
    CboDi3->setCurrentIndex(branch(pillars[3]));
    (male ? RdoMan : RdoWoman)->setChecked(true);
}

void TFrmFanTui::SetStemsAndBranches(const std::array<int16_t, 4>& stems, const std::array<int16_t, 4>& branches) {
    FillPillarLists();
    // Stem and branch numbers count from 1: (s+9)%10 turns 1 into 0 and 10 into 9, and a negative
    // value leaves its box blank. The gender resets to male.
    const auto stem = [](int s) { return s < 0 ? -1 : (s + 9) % 10; };
    const auto branch = [](int b) { return b < 0 ? -1 : (b + 11) % 12; };
    CboTian0->setCurrentIndex(stem(stems[0]));
    CboDi0->setCurrentIndex(branch(branches[0]));
    CboDi1->setCurrentIndex(branch(branches[1]));
    CboTian2->setCurrentIndex(stem(stems[2]));
    CboDi2->setCurrentIndex(branch(branches[2]));
    CboDi3->setCurrentIndex(branch(branches[3]));
    RdoMan->setChecked(true);
}

bool TFrmFanTui::StartYear(int& year) {
    bool ok = false;
    year = EdtYear->text().trimmed().toInt(&ok);
    // A text that is not a number becomes -5000, which is outside the range, so it gets the same
    // warning.
    if (!ok) year = -5000;
    if (year >= -4713 && year <= 9999 && year != 0) return true;
    prompts_.Message(
        "起始年必须在-4713到9999年之间，并且没有公元0年\r\n注意：公元前用负数，比如公元前120年，就输入-120", "年份错误",
        Prompts::Icon::Warning);
    EdtYear->setFocus();
    return false;
}

void TFrmFanTui::BtnInverClick() {
    int start = 0;
    if (!StartYear(start)) return;
    BtnPai->setEnabled(false);
    const PillarChoice choice{CboTian0->currentIndex(), CboDi0->currentIndex(), CboDi1->currentIndex(),
                              CboTian2->currentIndex(), CboDi2->currentIndex(), CboDi3->currentIndex()};
    std::string bad;
    // On failure, bad names the impossible pillar for the message; 排盘 stays disabled from the line
    // before.
    if (!WantedPillars(choice, wantedPillars, &bad)) {
        prompts_.Message("不存在这个" + bad + "柱！", "无效的八字", Prompts::Icon::Error);
        return;
    }
    // The typed year has no year 0 and the search does: -120 (120 BC) becomes -119, while 2000
    // stays 2000.
    const int astronomical = start < 0 ? start + 1 : start;
    UpYear->SetPosition(astronomical);
    TShortDate found;
    if (!ReverseSearchDates(calendar_, wantedPillars, astronomical, found)) {
        prompts_.Notice("没有符合的八字，改变起始年反推，或许可以找到。\r\n\r\n");
        return;
    }
    foundDate = found;
    LstDate->addItem(QString::fromStdString(ResultLine(found)));
    LstDate->setCurrentRow(LstDate->count() - 1);
    BtnPai->setEnabled(true);
    // The next search starts 59 years after the found year and is shown without year 0: a hit in
    // -60 gives position -1, which is shown as -2.
    const int next = found.Year + 59;
    UpYear->SetPosition(next);
    EdtYear->setText(QString::number(next <= 0 ? next - 1 : next));
}

void TFrmFanTui::BtnPaiClick() {
    QListWidgetItem* item = LstDate->currentItem();
    if (item == nullptr || !item->isSelected()) {
        prompts_.Notice("请先选择一个日期！");
        LstDate->setFocus();
        return;
    }
    // The date is parsed back from the line text, so any earlier hit can be charted, not only the
    // last one.
    if (!ParseListDate(item->text().toStdString(), foundDate)) {
        prompts_.Notice("无法提取日期排盘！");
        return;
    }
    foundMale = RdoMan->isChecked();
    accept();
}

void TFrmFanTui::UpYearClick() {
    const int p = UpYear->Position();
    // The same conversion back: position 0 is shown as -1.
    EdtYear->setText(QString::number(p <= 0 ? p - 1 : p));
}

void TFrmFanTui::Button2Click() {
    const std::string text = clipboard_.Text();
    if (text.empty()) {
        prompts_.Notice("没有文本可以粘贴！");
        return;
    }
    std::array<int16_t, 4> stems{}, branches{};
    // When the text is recognised, the lists are refilled from it; otherwise they keep their
    // picks.
    if (ParsePastedChart(text, stems, branches)) {
        SetStemsAndBranches(stems, branches);
        return;
    }
    prompts_.Notice("没有可以识别的八字，只支持横排、竖排、四行排八字！");
}

}  // namespace qorvel
