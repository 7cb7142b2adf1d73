/*
 * Builds the useful-god dialog: ten score fields for the ten gods, five radio groups for the roles
 * and one for the day master's strength, all filled from a copy of the given record. The
 * constructor calls FormShow once to set button texts, checks and scores from record_ and
 * dayStem_, while showEvent only applies the shared form font, on the first show. BitBtn2Click
 * parses the ten fields into record_ through ReadTenGodScores, copies each checked role and
 * strength id, and accepts; the caller then reads record(). Cancel only rejects.
 */
#include "mainwindow/frm_set_yong.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "mainwindow/dialog_frame.h"
#include "mainwindow/ui_font.h"
#include "windowmodels/prompts.h"
#include "windowmodels/useful_god_form.h"

namespace qorvel {

TFrmSetYong* FrmSetYong = nullptr;

namespace {

// Ten-god groups offered in each role group; RadioGroup gives each role group button ids 0 to 4,
// and FormShow labels exactly that many.
constexpr int kRoleItems = 5;

// A titled group of radio buttons laid out in `columns` columns.
QButtonGroup* RadioGroup(QWidget* parent, QLayout* into, const char* name, const QString& title, int count,
                         int columns) {
    // The box owns the group and its buttons, so they live as long as the dialog. Buttons get ids
    // 0 to count-1, placed row by row: 5 buttons in 1 column give one per row; 7 in 7 columns give
    // one row. Their texts are left empty for the caller.
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(QString::fromLatin1(name) + "Box");
    auto* group = new QButtonGroup(box);
    group->setObjectName(name);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(2);
    for (int i = 0; i < count; ++i) {
        auto* b = new QRadioButton(box);
        group->addButton(b, i);
        grid->addWidget(b, i / columns, i % columns);
    }
    into->addWidget(box);
    return group;
}

// An id the group does not have, such as a stored -1, finds no button and leaves the group's check
// as it was.
void SetIndex(QButtonGroup* group, int index) {
    if (QAbstractButton* b = group->button(index)) b->setChecked(true);
}

}  // namespace

TFrmSetYong::TFrmSetYong(Prompts& prompts, const UsefulGodInput& record, QWidget* parent)
    : QDialog(parent), prompts_(prompts), record_(record), dayStem_(record.DayStem) {
    setObjectName("FrmSetYong");
    setWindowTitle(QStringLiteral("设定用神"));

    // Ten scores, one column per ten-god group.
    auto* scoreBox = new QGroupBox(QStringLiteral("十神分数"), this);
    auto* scores = new QGridLayout(scoreBox);
    for (int j = 0; j < 10; ++j) {
        const size_t k = static_cast<size_t>(j);
        Labels[k] = new QLabel(scoreBox);
        Labels[k]->setObjectName(QStringLiteral("LabLedt%1").arg(j));
        Ledt[k] = new QLineEdit(scoreBox);
        Ledt[k]->setObjectName(QStringLiteral("Ledt%1").arg(j));
        Ledt[k]->setMaxLength(3);
        // Three digits at most, so the field is sized to four digits plus padding.
        Ledt[k]->setMaximumWidth(Ledt[k]->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 14);
        Labels[k]->setBuddy(Ledt[k]);
        // Each pair of gods shares a label/field column pair: j = 0 and 1 go to columns 0–1 in
        // rows 0 and 1; j = 4 goes to columns 4–5 in row 0.
        const int column = (j / 2) * 2;
        scores->addWidget(Labels[k], j % 2, column, Qt::AlignRight);
        scores->addWidget(Ledt[k], j % 2, column + 1);
    }

    auto* roles = new QHBoxLayout;
    RdoYong = RadioGroup(this, roles, "RdoYong", QStringLiteral("用神"), kRoleItems, 1);
    RdoXi = RadioGroup(this, roles, "RdoXi", QStringLiteral("喜神"), kRoleItems, 1);
    RdoJi = RadioGroup(this, roles, "RdoJi", QStringLiteral("忌神"), kRoleItems, 1);
    RdoChou = RadioGroup(this, roles, "RdoChou", QStringLiteral("仇神"), kRoleItems, 1);
    RdoXian = RadioGroup(this, roles, "RdoXian", QStringLiteral("闲神"), kRoleItems, 1);

    auto* day = new QHBoxLayout;
    RdoRi = RadioGroup(this, day, "RdoRi", QStringLiteral("日元"), 7, 7);
    // Button ids 0 to 6 follow this order, and the checked id is stored directly as StrengthClass.
    int i = 0;
    for (const char* degree : {"从旺", "太弱", "偏弱", "平和", "偏旺", "太旺", "从弱"})
        RdoRi->button(i++)->setText(QString::fromUtf8(degree));

    BitBtn2 = new QPushButton(QStringLiteral("设定"), this);
    BitBtn2->setObjectName("BitBtn2");
    BitBtn2->setDefault(true);
    BitBtn1 = new QPushButton(QStringLiteral("取消"), this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(QStringLiteral("重设以上参数将改变软件的判断。"), this));
    buttons->addStretch();
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn1);

    auto* main = new QVBoxLayout(this);
    main->addWidget(scoreBox);
    main->addLayout(roles);
    main->addLayout(day);
    main->addLayout(buttons);

    connect(BitBtn2, &QPushButton::clicked, this, &TFrmSetYong::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);

    // The controls are filled once, here, before framing; a later show does not reload them from
    // record_.
    FormShow();
    FrameDialog(this);
}

void TFrmSetYong::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (shown_) return;
    shown_ = true;
    if (gUiFont) gUiFont->ApplyFormFont(this);
}

void TFrmSetYong::FormShow() {
    // Role button texts and score labels depend on the day stem, so the same record shows
    // different names for different stems.
    const std::array<std::string, 5> items = RoleGroupItems(dayStem_);
    for (QButtonGroup* group : {RdoYong, RdoXi, RdoJi, RdoChou, RdoXian})
        for (int i = 0; i < kRoleItems; ++i)
            group->button(i)->setText(QString::fromStdString(items[static_cast<size_t>(i)]));
    SetIndex(RdoYong, record_.RoleGroups[0]);
    SetIndex(RdoXi, record_.RoleGroups[1]);
    SetIndex(RdoJi, record_.RoleGroups[2]);
    SetIndex(RdoChou, record_.RoleGroups[3]);
    SetIndex(RdoXian, record_.RoleGroups[4]);
    SetIndex(RdoRi, record_.StrengthClass);
    for (size_t j = 0; j < 10; ++j) {
        Labels[j]->setText(QString::fromStdString(TenGodScoreLabel(dayStem_, static_cast<int>(j))));
        Ledt[j]->setText(QString::number(record_.TenGodScores[j]));
    }
}

void TFrmSetYong::BitBtn2Click() {
    std::array<std::string, 10> texts;
    for (size_t j = 0; j < texts.size(); ++j) texts[j] = Ledt[j]->text().toStdString();
    int bad = -1;
    std::string message;
    // On failure, bad is the index of the offending field or stays -1, and focus moves to that
    // field when there is one; the dialog stays open.
    if (!ReadTenGodScores(texts, record_, &bad, &message)) {
        prompts_.Message(message, "分数无效", Prompts::Icon::Error);
        if (bad >= 0) Ledt[static_cast<size_t>(bad)]->setFocus();
        return;
    }
    const std::array<QButtonGroup*, 5> groups{RdoYong, RdoXi, RdoJi, RdoChou, RdoXian};
    // A group with nothing checked gives -1 and keeps the engine's value in record_.
    for (size_t r = 0; r < groups.size(); ++r)
        if (groups[r]->checkedId() >= 0) record_.RoleGroups[r] = static_cast<int16_t>(groups[r]->checkedId());
    if (RdoRi->checkedId() >= 0) record_.StrengthClass = static_cast<uint8_t>(RdoRi->checkedId());
    accept();
}

}  // namespace qorvel
