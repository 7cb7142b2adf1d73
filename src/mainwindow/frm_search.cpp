/*
 * A case-search dialog that edits a shared CaseSearchCriteria and runs the search off the UI
 * thread. Each programmatic show refills the controls from query_. 查找 checks the input into a
 * copy, stores it back in query_, and starts RunQuery on a worker thread with the database path
 * and that copy. The worker posts its result to QueryFinished, which joins the thread and either
 * reports an error or nothing found, or stores foundIds, sets Tag to 1 and accepts. done and the
 * destructor set the stop flag and join a running worker, so the thread never outlives the dialog.
 */
#include "mainwindow/frm_search.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "mainwindow/ui_font.h"
#include "platform/encoding.h"
#include "records/case_search_criteria.h"
#include "records/record_base.h"
#include "windowmodels/place_book.h"
#include "windowmodels/prompts.h"

namespace qorvel {

// A QPointer becomes null by itself once the dialog is destroyed.
QPointer<TFrmSearch> FrmSearch;

namespace {

constexpr const char* kAllProvinces = "全部省份";
constexpr const char* kClearQuestion = "这将清除所有输入的条件参数，确定吗？";
constexpr const char* kClearCaption = "提示";
constexpr const char* kYearRange =
    "年份必须在-850到2100年之间，并且没有公元0年\r\n注意：公元前用负数，比如公元前120年，就输入-120";
constexpr const char* kYearOrder = "结束年必须大于或等于起始年";
constexpr const char* kYearCaption = "年份错误";
constexpr const char* kNoCases = "没有记录，无从查找。";
constexpr const char* kNothingFound = "没有找到符合条件的命例。";
constexpr const char* kInfoCaption = "信息";

constexpr int kFirstYear = -850;
constexpr int kLastYear = 2100;
// This lies below kFirstYear, so unreadable text fails the range check with the year message.
constexpr int kUnreadYear = -1000;  // a year text that is no number
constexpr int kProvinceRows = 25;
constexpr int kClassRows = 16;

// A stored year (astronomical) as the user writes it, and back.
int ShownYear(int stored) { return stored <= 0 ? stored - 1 : stored; }
// Stored years count 0 as the first year BC. For example, the user's -120 is stored as -119, and
// stored 0 is shown as -1. Positive years are unchanged.
int StoredYear(int shown) { return shown < 0 ? shown + 1 : shown; }

// Empty or non-numeric text gives kUnreadYear. So if only one of the two year boxes is filled, the
// empty one fails the range check.
int TypedYear(const QLineEdit* edit) {
    bool ok = false;
    const int year = edit->text().toInt(&ok);
    return ok ? static_cast<int16_t>(year) : kUnreadYear;
}

}  // namespace

// db may be null. FormShow then lists no categories, and 查找 reports that there are no cases.
TFrmSearch::TFrmSearch(Prompts& prompts, CaseSearchCriteria& query, MRecordBase* db, QWidget* parent)
    : QDialog(parent), prompts_(prompts), query_(query), db_(db) {
    setObjectName("FrmSearch");
    setWindowTitle(QStringLiteral("查找命例"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    RdoSex = new QGroupBox(QStringLiteral("性别"), this);
    RdoSex->setObjectName("RdoSex");
    sexGroup_ = new QButtonGroup(this);
    auto* sexRow = new QHBoxLayout(RdoSex);
    int item = 0;
    // Button ids 0, 1 and 2 are the items SexItem and SetSexItem use for 无, 男 and 女.
    for (const char* text : {"无", "男", "女"}) {
        auto* b = new QRadioButton(QString::fromUtf8(text), RdoSex);
        sexGroup_->addButton(b, item++);
        sexRow->addWidget(b);
    }

    CboProv = new QComboBox(this);
    CboProv->setObjectName("CboProv");
    CboProv->setMaxVisibleItems(kProvinceRows);
    LedtY1 = new QLineEdit(this);
    LedtY1->setObjectName("LedtY1");
    // Four characters fit both "-850" and "2100".
    LedtY1->setMaxLength(4);
    LedtY2 = new QLineEdit(this);
    LedtY2->setObjectName("LedtY2");
    LedtY2->setMaxLength(4);
    EdtComment = new QLineEdit(this);
    EdtComment->setObjectName("EdtComment");
    EdtComment->setMaxLength(40);
    CboClass = new QComboBox(this);
    CboClass->setObjectName("CboClass");
    CboClass->setEditable(true);
    // Typed text is never added to the list, so the drop-down shows only the categories from the
    // database.
    CboClass->setInsertPolicy(QComboBox::NoInsert);
    CboClass->setMaxVisibleItems(kClassRows);
    CboClass->lineEdit()->setMaxLength(20);
    ChkClass = new QCheckBox(QStringLiteral("全字匹配"), this);
    ChkClass->setObjectName("ChkClass");
    EdtName = new QLineEdit(this);
    EdtName->setObjectName("EdtName");
    EdtName->setMaxLength(20);
    ChkName = new QCheckBox(QStringLiteral("全字匹配"), this);
    ChkName->setObjectName("ChkName");

    BtoAll = new QPushButton(QStringLiteral("清空"), this);
    BtoAll->setObjectName("BtoAll");
    // Only 查找 reacts to Enter. The other buttons have auto-default turned off.
    BtoAll->setAutoDefault(false);
    BtnSearch = new QPushButton(QStringLiteral("查找"), this);
    BtnSearch->setObjectName("BtnSearch");
    BtnSearch->setDefault(true);
    BtoCancel = new QPushButton(QStringLiteral("关闭"), this);
    BtoCancel->setObjectName("BtoCancel");
    BtoCancel->setAutoDefault(false);
    Animate1 = new QProgressBar(this);
    Animate1->setObjectName("Animate1");
    Animate1->setRange(0, 0);  // no known end: the bar runs to and fro
    Animate1->setTextVisible(false);
    Animate1->setMaximumHeight(10);
    Animate1->setVisible(false);

    auto label = [this](const char* text, QWidget* buddy) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        l->setBuddy(buddy);
        return l;
    };
    auto* years = new QHBoxLayout;
    years->addWidget(LedtY1);
    years->addWidget(label("到", LedtY2));
    years->addWidget(LedtY2);
    auto* grid = new QGridLayout;
    grid->addWidget(label("省份", CboProv), 0, 0);
    grid->addWidget(CboProv, 0, 1, 1, 2);
    grid->addWidget(label("出生年从", LedtY1), 1, 0);
    grid->addLayout(years, 1, 1, 1, 2);
    grid->addWidget(label("评语", EdtComment), 2, 0);
    grid->addWidget(EdtComment, 2, 1, 1, 2);
    grid->addWidget(label("类别", CboClass), 3, 0);
    grid->addWidget(CboClass, 3, 1);
    grid->addWidget(ChkClass, 3, 2);
    grid->addWidget(label("姓名", EdtName), 4, 0);
    grid->addWidget(EdtName, 4, 1);
    grid->addWidget(ChkName, 4, 2);
    grid->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtoAll);
    buttons->addStretch(1);
    buttons->addWidget(BtnSearch);
    buttons->addWidget(BtoCancel);
    auto* box = new QVBoxLayout(this);
    box->addWidget(RdoSex);
    box->addLayout(grid);
    box->addWidget(Animate1);
    box->addStretch(1);
    box->addLayout(buttons);
    // The window is at least 290 by 252 pixels, or larger if the layout needs it.
    resize(std::max(290, sizeHint().width()), std::max(252, sizeHint().height()));

    connect(BtoAll, &QPushButton::clicked, this, [this] { BtoAllClick(); });
    connect(BtnSearch, &QPushButton::clicked, this, [this] { BtnSearchClick(); });
    connect(BtoCancel, &QPushButton::clicked, this, [this] { BtoCancelClick(); });
}

TFrmSearch::~TFrmSearch() { StopWorker(); }

// checkedId is -1 when no button is checked, which counts as 0 (无).
int TFrmSearch::SexItem() const { return std::max(0, sexGroup_->checkedId()); }

void TFrmSearch::SetSexItem(int item) {
    if (QAbstractButton* b = sexGroup_->button(item)) b->setChecked(true);
}

void TFrmSearch::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows, such as restoring a minimized window, skip the refill, so values typed
    // but not yet searched survive.
    if (!event->spontaneous()) FormShow();
}

void TFrmSearch::FormShow() {
    const CaseSearchCriteria& q = query_;
    CboClass->clear();
    std::vector<std::string> categories;
    if (db_) db_->GetCategories(categories);
    for (const std::string& c : categories) CboClass->addItem(QString::fromStdString(c));
    CboProv->clear();
    CboProv->addItem(QString::fromUtf8(kAllProvinces));
    for (const std::string& p : InputPanelProvinces()) CboProv->addItem(QString::fromStdString(p));
    // A stored province of -1 means row 0, 全部省份. Province p is row p + 1, and any index outside
    // the list falls back to row 0.
    const int province = q.province == -1 ? 0 : q.province + 1;
    CboProv->setCurrentIndex(province >= 0 && province < CboProv->count() ? province : 0);

    // sexOn off selects 无, sex 1 selects 男, and any other value selects 女. CollectCriteria stores
    // 男 as 1 and 女 as 0.
    SetSexItem(!q.sexOn ? 0 : q.sex == 1 ? 1 : 2);
    LedtY1->setText(q.yearOn ? QString::number(ShownYear(q.yearFrom)) : QString());
    LedtY2->setText(q.yearOn ? QString::number(ShownYear(q.yearTo)) : QString());
    // Mode 0 means the field is off, 1 means a partial match and 2 means a whole-word match. A
    // text is shown only when its mode is not 0.
    ChkName->setChecked(q.nameMode == 2);
    EdtName->setText(q.nameMode != 0 ? QString::fromStdString(q.name) : QString());
    ChkClass->setChecked(q.classMode == 2);
    CboClass->setEditText(q.classMode != 0 ? QString::fromStdString(q.className) : QString());
    EdtComment->setText(q.keywordOn ? QString::fromStdString(q.keyword) : QString());
    Tag = 0;
    if (gUiFont) gUiFont->ApplyFormFont(this);
}

void TFrmSearch::BtoAllClick() {
    // Only the controls are cleared. query_ keeps its values until the next successful 查找 writes
    // them.
    if (!prompts_.Ask(kClearQuestion, kClearCaption, Prompts::Icon::Information)) return;
    SetSexItem(0);
    LedtY1->clear();
    LedtY2->clear();
    ChkName->setChecked(false);
    ChkClass->setChecked(false);
    EdtName->clear();
    CboClass->setEditText(QString());
    EdtComment->clear();
    CboProv->setCurrentIndex(0);
}

bool TFrmSearch::CollectCriteria(CaseSearchCriteria& c) {
    // This is the reverse of FormShow's mapping. Row 0 gives -1, and row r gives r - 1.
    c.province = static_cast<int16_t>(CboProv->currentIndex() <= 0 ? -1 : CboProv->currentIndex() - 1);
    c.sexOn = SexItem() != 0;
    if (c.sexOn) c.sex = SexItem() == 1 ? 1 : 0;
    // Years are turned off only when both boxes are empty. For example, typing -120 and 2000
    // passes both checks and stores -119 and 2000.
    if (LedtY1->text().isEmpty() && LedtY2->text().isEmpty()) {
        c.yearOn = 0;
    } else {
        c.yearOn = 1;
        const int from = TypedYear(LedtY1);
        const int to = TypedYear(LedtY2);
        auto outside = [](int y) { return y < kFirstYear || y > kLastYear || y == 0; };
        if (outside(from) || outside(to)) {
            prompts_.Message(kYearRange, kYearCaption, Prompts::Icon::Warning);
            return false;
        }
        if (to < from) {
            prompts_.Message(kYearOrder, kYearCaption, Prompts::Icon::Warning);
            return false;
        }
        c.yearFrom = static_cast<int16_t>(StoredYear(from));
        c.yearTo = static_cast<int16_t>(StoredYear(to));
    }
    // Text is trimmed and cut to the GBK byte limit. An empty result sets the mode to 0 but leaves
    // the earlier value in place, because value is assigned only for non-empty text.
    auto text = [](const QString& typed, bool whole, int maxBytes, uint8_t& mode, std::string& value) {
        const std::string t = TruncGbk(typed.trimmed().toStdString(), maxBytes);
        mode = t.empty() ? 0 : whole ? 2 : 1;
        if (!t.empty()) value = t;
    };
    text(EdtName->text(), ChkName->isChecked(), CaseSearchCriteria::kNameMaxBytes, c.nameMode, c.name);
    text(CboClass->currentText(), ChkClass->isChecked(), CaseSearchCriteria::kClassMaxBytes, c.classMode, c.className);
    c.keyword = TruncGbk(EdtComment->text().trimmed().toStdString(), CaseSearchCriteria::kKeywordMaxBytes);
    c.keywordOn = !c.keyword.empty();
    return true;
}

void TFrmSearch::BtnSearchClick() {
    // A second click during a search is ignored. The buttons are also disabled at that point.
    if (Searching()) return;
    // The criteria are written only when the years are right.
    CaseSearchCriteria criteria = query_;
    if (!CollectCriteria(criteria)) return;
    query_ = criteria;
    // The criteria are remembered even when there is nothing to search. A maximum id of 0 or less
    // counts as an empty database.
    if (!db_ || db_->GetMaxId() <= 0) {
        prompts_.Notice(kNoCases);
        return;
    }
    SetBusy(true);
    foundIds.clear();
    stop_ = false;
    // The worker gets the database path and the criteria by value, so it reads no member except
    // stop_.
    worker_ = std::thread(&TFrmSearch::RunQuery, this, db_->DbPath(), criteria);
}

// Runs on the worker: its own read-only connection, no widget touched; the
// result goes back to the dialog's thread.
void TFrmSearch::RunQuery(std::string dbPath, CaseSearchCriteria criteria) {
    if (queryHook) queryHook(stop_);
    std::vector<int> ids;
    std::string error;
    bool ok = false;
    {
        // The reader is scoped, so its connection closes before the result is posted.
        MRecordBase reader;
        ok = reader.OpenDatabaseForReading(dbPath) == 0 && reader.SearchCases(criteria, ids, &stop_);
        if (!ok) error = reader.lastError;
    }
    // A stopped search posts nothing. done or the destructor joins the thread.
    if (stop_.load()) return;
    // The queued call runs QueryFinished on the dialog's thread, with ids moved into the lambda.
    QMetaObject::invokeMethod(
        this, [this, ok, ids = std::move(ids), error] { QueryFinished(ok, ids, error); }, Qt::QueuedConnection);
}

void TFrmSearch::QueryFinished(bool ok, std::vector<int> ids, std::string error) {
    // If StopWorker already joined the thread after the result was posted, the late call is
    // dropped here.
    if (!worker_.joinable()) return;  // stopped: the result is no longer wanted
    worker_.join();
    SetBusy(false);
    if (!ok) {
        prompts_.Notice(error);
        return;
    }
    // When nothing matches, the message appears and the dialog stays open for new criteria.
    if (ids.empty()) {
        prompts_.Message(kNothingFound, kInfoCaption, Prompts::Icon::Information);
        return;
    }
    foundIds = std::move(ids);
    // Tag 1 tells the caller that foundIds holds the hits.
    Tag = 1;
    accept();
}

void TFrmSearch::SetBusy(bool busy) {
    // While busy, none of the three buttons can be pressed. The title-bar close still works and
    // goes through done.
    for (QPushButton* b : {BtoAll, BtnSearch, BtoCancel}) b->setEnabled(!busy);
    Animate1->setVisible(busy);
}

void TFrmSearch::BtoCancelClick() {
    Tag = 0;
    reject();
}

void TFrmSearch::StopWorker() {
    // The flag is set before the join, and SearchCases receives it by pointer, so a running query
    // can return early.
    stop_ = true;
    if (worker_.joinable()) worker_.join();
}

// accept, reject and the window's close all arrive here. A running search is stopped and joined
// first, and Tag is reset to 0, so no result can arrive after the dialog has finished.
void TFrmSearch::done(int result) {
    if (Searching()) {
        StopWorker();
        SetBusy(false);
        Tag = 0;
    }
    QDialog::done(result);
}

}  // namespace qorvel
