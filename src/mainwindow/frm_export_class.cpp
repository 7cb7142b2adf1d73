/*
 * Lets the user tick the categories to export in a list built from the names passed to the
 * constructor, all unticked at first. The first show applies the form font and ticks every line
 * through 全部, and later clicks on 全部 set every line to its state. 确定导出 accepts only when at least
 * one line is ticked. The caller then reads the choice through CheckedNames and AllChecked.
 */
#include "mainwindow/frm_export_class.h"

#include <QCheckBox>
#include <QFont>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "mainwindow/dialog_frame.h"
#include "mainwindow/ui_font.h"
#include "windowmodels/prompts.h"

namespace qorvel {

TFrmExportClass* FrmExportClass = nullptr;

namespace {

// Fixed pixel sizes: the minimum client width, the list height, and the fonts of the form and of
// the list.
constexpr int kClientWidth = 354;
constexpr int kListHeight = 385;
constexpr int kFormFontPixels = 14;
constexpr int kListFontPixels = 19;
constexpr const char* kNothingTicked = "没有选择要导出的类别！";

// A 宋体 font set in pixels rather than points.
QFont SongFont(int pixels) {
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(pixels);
    return font;
}

}  // namespace

TFrmExportClass::TFrmExportClass(Prompts& prompts, const std::vector<std::string>& categories, QWidget* parent)
    : QDialog(parent), prompts_(prompts) {
    setObjectName("FrmExportClass");
    setWindowTitle(QStringLiteral("选择导出类别："));
    setFont(SongFont(kFormFontPixels));

    LstClass = new QListWidget(this);
    LstClass->setObjectName("LstClass");
    LstClass->setFont(SongFont(kListFontPixels));
    LstClass->setFixedHeight(kListHeight);
    for (const std::string& name : categories) {
        auto* item = new QListWidgetItem(QString::fromStdString(name), LstClass);
        // Each line can be ticked and starts unticked; the ticks, not the selection, decide what
        // CheckedNames returns.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }

    ChkAll = new QCheckBox(QStringLiteral("全部 "), this);
    ChkAll->setObjectName("ChkAll");
    BitBtn1 = new QPushButton(QStringLiteral("确定导出"), this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("返回"), this);
    BitBtn2->setObjectName("BitBtn2");
    BitBtn2->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(6, 0, 0, 0);
    buttons->addWidget(ChkAll);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 6, 6);
    main->addWidget(LstClass);
    main->addLayout(buttons);
    setMinimumWidth(kClientWidth);
    FrameDialog(this);

    connect(ChkAll, &QCheckBox::clicked, this, [this] { ChkAllClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmExportClass::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The fill runs only on the first show, so showing the same dialog again keeps the user's
    // ticks.
    if (shown_) return;
    shown_ = true;
    FormShow();
}

void TFrmExportClass::FormShow() {
    if (gUiFont) gUiFont->ApplyFormFont(this);
    // setChecked does not emit clicked, so ChkAllClick is called here to carry the tick to every
    // line.
    ChkAll->setChecked(true);
    ChkAllClick();
}

void TFrmExportClass::ChkAllClick() {
    const Qt::CheckState state = ChkAll->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < LstClass->count(); ++i) LstClass->item(i)->setCheckState(state);
}

void TFrmExportClass::BitBtn1Click() {
    // With nothing ticked the dialog stays open after the message.
    if (CheckedNames().empty()) {
        prompts_.Message(kNothingTicked, "提示", Prompts::Icon::Information);
        return;
    }
    accept();
}

std::vector<std::string> TFrmExportClass::CheckedNames() const {
    std::vector<std::string> names;
    for (int i = 0; i < LstClass->count(); ++i)
        if (LstClass->item(i)->checkState() == Qt::Checked) names.push_back(LstClass->item(i)->text().toStdString());
    return names;
}

// Compares the tick count with the line count, so with no lines at all it returns true.
bool TFrmExportClass::AllChecked() const { return static_cast<int>(CheckedNames().size()) == LstClass->count(); }

}  // namespace qorvel
