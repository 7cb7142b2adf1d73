/*
 * Finds duplicate case records in base_ and deletes those the user checks. BtnFindClick loads
 * every case into rows_, groups duplicates by the checked conditions (name, date and time), and
 * lists each group's rows with a checkbox, pushing each row's id onto listedIds_ so list row i
 * maps to listedIds_[i]. BitBtn2Click turns the checked rows into ids, deletes them after
 * confirmation and clears the list, so a new search is needed. changed_ records that at least one
 * case was deleted.
 */
#include "mainwindow/frm_repeat_record.h"

#include <cstdio>

#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "mainwindow/busy_work.h"
#include "mainwindow/ui_font.h"
#include "records/record_base.h"
#include "windowmodels/prompts.h"

namespace qorvel {

namespace {

// Fixed sizes in pixels: window, top panel, bottom panel and font.
constexpr int kWidth = 466;
constexpr int kHeight = 682;
constexpr int kTopPanel = 73;
constexpr int kBottomPanel = 53;
constexpr int kFontPixels = 16;
constexpr const char* kCaption = "重复案例";
constexpr const char* kNoCondition = "重复条件至少必须选择一个！";
constexpr const char* kFindStarts = "开始查找，请等待操作完成！";
constexpr const char* kNoDuplicates = "没有重复的案例！";
constexpr const char* kListEmpty = "列表是空的，没有可以删除的案例！";
constexpr const char* kDeleteQuestion = "确定要删除勾选的重复案例吗？";
constexpr const char* kDeleteCaption = "删除重复案例";

}  // namespace

TFrmRepeatRecord::TFrmRepeatRecord(Prompts& prompts, MRecordBase& base, QWidget* parent)
    : QDialog(parent), prompts_(prompts), base_(base) {
    setObjectName("FrmRepeatRecord");
    setWindowTitle(QString::fromUtf8(kCaption));
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(kFontPixels);
    setFont(font);

    auto* panel1 = new QWidget(this);
    panel1->setObjectName("Panel1");
    panel1->setFixedHeight(kTopPanel);
    GroupBox1 = new QGroupBox(QStringLiteral("相同案例条件"), panel1);
    GroupBox1->setObjectName("GroupBox1");
    ChkName = new QCheckBox(QStringLiteral("姓名相同"), GroupBox1);
    ChkName->setObjectName("ChkName");
    ChkName->setChecked(true);
    ChkDate = new QCheckBox(QStringLiteral("年月日时相同 "), GroupBox1);
    ChkDate->setObjectName("ChkDate");
    ChkDate->setChecked(true);
    auto* conditions = new QHBoxLayout(GroupBox1);
    conditions->addWidget(ChkName);
    conditions->addWidget(ChkDate);
    conditions->addStretch();
    BtnFind = new QPushButton(QStringLiteral("查找"), panel1);
    BtnFind->setObjectName("BtnFind");
    auto* top = new QHBoxLayout(panel1);
    top->setContentsMargins(6, 2, 6, 4);
    top->addWidget(GroupBox1, 1);
    top->addWidget(BtnFind);

    // The list sits between the two fixed panels and takes all remaining height.
    ChkRecord = new QListWidget(this);
    ChkRecord->setObjectName("ChkRecord");

    auto* panel2 = new QWidget(this);
    panel2->setObjectName("Panel2");
    panel2->setFixedHeight(kBottomPanel);
    Label1 = new QLabel(QStringLiteral("(勾选要删除的案例) "), panel2);
    Label1->setObjectName("Label1");
    BitBtn2 = new QPushButton(QStringLiteral("删除"), panel2);
    BitBtn2->setObjectName("BitBtn2");
    auto* bottom = new QHBoxLayout(panel2);
    bottom->setContentsMargins(6, 4, 6, 4);
    bottom->addWidget(Label1);
    bottom->addStretch();
    bottom->addWidget(BitBtn2);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    main->addWidget(panel1);
    main->addWidget(ChkRecord, 1);
    main->addWidget(panel2);
    resize(kWidth, kHeight);

    connect(BtnFind, &QPushButton::clicked, this, [this] { BtnFindClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

void TFrmRepeatRecord::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The UI font is applied on the first show only.
    if (shown_) return;
    shown_ = true;
    if (gUiFont) gUiFont->ApplyFormFont(this);
}

void TFrmRepeatRecord::BtnFindClick() {
    // With neither condition every case would match, so a search needs at least one.
    if (!ChkName->isChecked() && !ChkDate->isChecked()) {
        prompts_.Message(kNoCondition, "提示", Prompts::Icon::Information);
        return;
    }
    // Disabled while searching so the search cannot start twice; every exit below enables it
    // again.
    BtnFind->setEnabled(false);
    prompts_.Notice(kFindStarts);
    // List and ids are cleared together so they stay row for row in step.
    ChkRecord->clear();
    listedIds_.clear();
    std::string why;
    bool loaded = false;
    {
        // The braces limit work to the loading alone; messages come after it ends.
        BusyWork work(this, Label1, QStringLiteral("正在查找重复案例，请稍候……"));
        loaded = LoadAllCases(base_, rows_, &why);
    }
    if (!loaded) {
        prompts_.Message(why, kCaption, Prompts::Icon::Error);
        BtnFind->setEnabled(true);
        return;
    }
    // Each group holds indices into rows_ of records that match on the checked conditions.
    for (const std::vector<int>& group : FindDuplicateGroups(rows_, ChkName->isChecked(), ChkDate->isChecked())) {
        for (size_t k = 0; k < group.size(); ++k) {
            const TRepeatData& row = rows_[group[k]];
            auto* item = new QListWidgetItem(QString::fromStdString(DuplicateLineText(row)), ChkRecord);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
            // All rows but the last of a group are checked, so one record of each group is kept by
            // default: a group of 3 lists checked, checked, unchecked.
            item->setCheckState(k + 1 < group.size() ? Qt::Checked : Qt::Unchecked);
            // Pushed in list order, so item i and listedIds_[i] name the same record.
            listedIds_.push_back(row.id);
        }
    }
    if (ChkRecord->count() > 0) {
        char text[64];
        // Shows the number of listed rows, every group member counted, including the unchecked
        // ones.
        std::snprintf(text, sizeof text, "共有 %d个重复的案例！", ChkRecord->count());
        prompts_.Notice(text);
    } else {
        prompts_.Notice(kNoDuplicates);
    }
    BtnFind->setEnabled(true);
}

void TFrmRepeatRecord::BitBtn2Click() {
    if (ChkRecord->count() == 0) {
        prompts_.Message(kListEmpty, "提示", Prompts::Icon::Information);
        return;
    }
    if (!prompts_.Ask(kDeleteQuestion, kDeleteCaption, Prompts::Icon::Warning, true)) return;
    std::vector<int> ids;
    // Bounded by both sizes so a list and id vector of different lengths is never indexed past
    // either end.
    for (int i = 0; i < ChkRecord->count() && i < static_cast<int>(listedIds_.size()); ++i)
        if (ChkRecord->item(i)->checkState() == Qt::Checked) ids.push_back(listedIds_[i]);
    std::string why;
    int count = 0;
    {
        BusyWork work(this, Label1, QStringLiteral("正在删除重复案例，请稍候……"));
        // DeleteCases gives the number deleted, or a negative value with a reason in why.
        count = DeleteCases(base_, ids, &why);
    }
    // On failure the list stays as it was, so the user can try again.
    if (count < 0) {
        prompts_.Message(why, kDeleteCaption, Prompts::Icon::Error);
        return;
    }
    prompts_.Notice("已经删除：" + std::to_string(count) + "个案例！");
    ChkRecord->clear();
    listedIds_.clear();
    // A delete of zero cases leaves changed_ as it was.
    if (count > 0) changed_ = true;
}

}  // namespace qorvel
