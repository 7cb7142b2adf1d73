/*
 * Edits the category list of the case database. The list shows each category with its case count,
 * and its buttons reorder, add, delete and rename categories and move one category's cases into
 * another. On every non-spontaneous show, FormShow loads casesByCategory, a map from category name
 * to case ids, and builds the list lines from it. The handlers then change the database and keep
 * that map, the line texts and caseChanges in step. CategoryOfLine turns a line back into a name,
 * so the list's row order is the category order. categoriesChanged marks that FormClose must write
 * that order back through SetCategories.
 */
#include "mainwindow/frm_edit_class.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <QFontInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "drawing/font_setup.h"
#include "mainwindow/ui_font.h"
#include "records/case_name.h"
#include "records/record_base.h"
#include "windowmodels/prompts.h"

namespace qorvel {

// A QPointer, so it becomes null by itself when the dialog is destroyed.
QPointer<TFrmEditClass> FrmEditClass;

namespace {

constexpr const char* kCaption = "编辑类别（全部案例）";
constexpr const char* kCountedCaption = "编辑类别（全部案例，共%d个）";
constexpr const char* kNoLineSelected = "请先点击选择一个类别！";
constexpr const char* kOutOfList = "移动超出列表范围！";
constexpr const char* kNewCaption = "新类别";
constexpr const char* kNewPrompt = "请输入新的类别名称：        ";
constexpr const char* kCleaned = "类别名中包含：\"、*、<、>、?、\\、/、|、'、：等字符。，已经处理为合适的文本！";
constexpr const char* kAdded = "新增完成！";
constexpr const char* kExists = "：这个类别已经存在，请另外起一个名称！";
constexpr const char* kAttention = "注意";
constexpr const char* kNothingToDelete = "没有选择的类别可以删除！";
constexpr const char* kDeleteQuestion = "确定要删除“%s”这个类别吗？";
constexpr const char* kDeleted = "删除完成！";
constexpr const char* kNotAllDeleted = "：这个类别的案例没有删除完！";
constexpr const char* kNothingToRename = "没有选择的类别可以修改！";
constexpr const char* kRenameQuestion = "确定要修改“%s”这个类别吗？";
constexpr const char* kUnchanged = "类别名称没有改变，请输入新的名称！";
constexpr const char* kRenamed = "改名完成！";
constexpr const char* kNotAllRenamed = "：这个类别的案例没有修改完！";
constexpr const char* kNothingToMove = "没有选择的类别可以移动！";
constexpr const char* kNoCasesToMove = "这个类别没有案例可以移动！";
constexpr const char* kMoveQuestion = "确定要移动“%s”这个类别吗？";
constexpr const char* kTargetCaption = "目的类别";
constexpr const char* kTargetPrompt = "请输入要移动到目的类别名称：        ";
constexpr const char* kSameCategory = "同组类别不能移动，请输入已经存在的其他类别名称！";
constexpr const char* kTargetUnlisted = "请输入已经存在的类别名称，如果不存在可以先新建一个。";
constexpr const char* kMoved = "移动完成！";
constexpr const char* kNotAllMoved = "：这个类别的案例没有移动完！";

// kMaxNameChars limits a cleaned category name, kFontPixels is the list font size, and kListLines
// is the number of rows the starting height shows.
constexpr int kMaxNameChars = 10;
constexpr int kFontPixels = 16;
constexpr int kListLines = 14;

// Replaces only the first %s with value; a format without %s comes back unchanged.
std::string Formatted(const char* format, const std::string& value) {
    std::string text(format);
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}

// Draws the line text as it is, in rows of the list's fixed item height.
class CategoryLineDelegate : public QStyledItemDelegate {
public:
    CategoryLineDelegate(const TFrmEditClass& form, QObject* parent) : QStyledItemDelegate(parent), form_(form) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Every row gets the form's ItemHeight regardless of the item's own font metrics, so all
        // rows are the same height.
        return {QStyledItemDelegate::sizeHint(option, index).width(), form_.ItemHeight()};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& palette = option.palette;
        painter->save();
        // The whole cell is filled with the highlight or base colour, then the text is drawn with
        // 2-pixel side margins, vertically centred, with no icon or elision.
        painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
        painter->setPen(selected ? palette.highlightedText().color() : palette.text().color());
        painter->setFont(option.font);
        painter->drawText(option.rect.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
        painter->restore();
    }

private:
    const TFrmEditClass& form_;
};

}  // namespace

TFrmEditClass::TFrmEditClass(Prompts& prompts, MRecordBase& db, QWidget* parent)
    : QDialog(parent), prompts_(prompts), db_(db) {
    setObjectName("FrmEditClass");
    setWindowTitle(QString::fromUtf8(kCaption));
    // A dialog frame: title bar with the close button only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    LstClass = new QListWidget(this);
    LstClass->setObjectName("LstClass");
    // A monospace CJK family at a fixed pixel size; ItemHeight derives the row height from this
    // font.
    QFont font(QString::fromUtf8(MonospaceCjkFamily()));
    font.setPixelSize(kFontPixels);
    LstClass->setFont(font);
    LstClass->setSelectionMode(QAbstractItemView::SingleSelection);
    LstClass->setUniformItemSizes(true);
    // The delegate keeps a reference to this form and is parented to the list, which the form
    // owns, so it is destroyed with the form.
    LstClass->setItemDelegate(new CategoryLineDelegate(*this, LstClass));

    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    auto makeButton = [this](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), Panel1);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    Button1 = makeButton("Button1", "▲");
    Button1->setToolTip(QStringLiteral("上移"));
    Button2 = makeButton("Button2", "▼");
    Button2->setToolTip(QStringLiteral("下移"));
    Button3 = makeButton("Button3", "增加");
    BtoDelete = makeButton("BtoDelete", "删除");
    BtoRename = makeButton("BtoRename", "改名");
    BtoMove = makeButton("BtoMove", "移动");
    Button6 = makeButton("Button6", "返回");
    // Both arrow buttons are fixed at two CJK characters plus 8 pixels.
    const int arrowWidth = Button1->fontMetrics().horizontalAdvance(QStringLiteral("国")) * 2 + 8;
    Button1->setFixedWidth(arrowWidth);
    Button2->setFixedWidth(arrowWidth);

    auto* bar = new QHBoxLayout(Panel1);
    bar->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* b : {Button1, Button2, Button3, BtoDelete, BtoRename, BtoMove, Button6}) bar->addWidget(b);
    auto* box = new QVBoxLayout(this);
    box->addWidget(LstClass, 1);
    box->addWidget(Panel1);
    const QFontMetrics metrics(font);
    // Width is the larger of the button bar plus 24 and 30 zero characters in the list font;
    // height fits kListLines rows of ItemHeight plus the bar and 30 pixels, so at 16 pixels a row
    // is 24 and the 14 rows take 336.
    resize(std::max(Panel1->sizeHint().width() + 24, metrics.horizontalAdvance(QString(30, QLatin1Char('0')))),
           kListLines * ItemHeight() + Panel1->sizeHint().height() + 30);

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(BtoDelete, &QPushButton::clicked, this, [this] { BtoDeleteClick(); });
    connect(BtoRename, &QPushButton::clicked, this, [this] { BtoRenameClick(); });
    connect(BtoMove, &QPushButton::clicked, this, [this] { BtoMoveClick(); });
    connect(Button6, &QPushButton::clicked, this, &QDialog::reject);
}

int TFrmEditClass::ItemHeight() const {
    const QFont font = LstClass->font();
    // A font sized in points reports a pixelSize of -1, so the real pixel size is taken from
    // QFontInfo.
    const int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    // Rows are 1.5 times the pixel size, truncated: 16 pixels give 24 and 15 give 22.
    return static_cast<int>(std::abs(pixels) * 1.5);
}

void TFrmEditClass::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimized window; only
    // shows made by the program reload the data, so each opening starts from the database.
    if (event->spontaneous()) return;
    FormShow();
}

void TFrmEditClass::FormShow() {
    // closed_ is cleared so the next done saves again; categoriesChanged is reset before loading
    // because loading may set it.
    closed_ = false;
    if (gUiFont) gUiFont->ApplyFormFont(this);
    categoriesChanged = false;
    LoadCategoryCases();
    FillCategoryList();
    // The rows take the height of the font the scaler left.
    LstClass->doItemsLayout();
}

void TFrmEditClass::LoadCategoryCases() {
    bool carriedOnly = false;
    std::string error;
    // A failed load is only reported, and the map keeps whatever LoadCategoryCases left in it; a
    // carriedOnly report marks the order as changed so it is written back on close.
    if (!qorvel::LoadCategoryCases(db_, casesByCategory, &carriedOnly, &error)) prompts_.Notice(error);
    if (carriedOnly) categoriesChanged = true;
}

void TFrmEditClass::FillCategoryList() {
    LstClass->clear();
    std::vector<std::string> stored;
    db_.GetCategories(stored);
    bool carriedOnly = false;
    int total = 0;
    // Lines follow CategoryLineOrder over the stored names and the loaded map; operator[] adds an
    // empty entry for any listed name missing from the map. Counts are summed into the title, so
    // counts of 3 and 5 give a title with 8.
    for (const std::string& name : CategoryLineOrder(stored, casesByCategory, &carriedOnly)) {
        const int count = static_cast<int>(casesByCategory[name].size());
        LstClass->addItem(QString::fromStdString(CategoryLine(name, count)));
        total += count;
    }
    if (carriedOnly) categoriesChanged = true;
    char caption[128];
    std::snprintf(caption, sizeof caption, kCountedCaption, total);
    setWindowTitle(QString::fromUtf8(caption));
}

// Names come back from the line texts in row order, which is the order SaveCategoryOrder stores.
std::vector<std::string> TFrmEditClass::LineNames() const {
    std::vector<std::string> names;
    for (int row = 0; row < LstClass->count(); ++row)
        names.push_back(CategoryOfLine(LstClass->item(row)->text().toStdString()));
    return names;
}

void TFrmEditClass::SetLine(int row, const std::string& name) {
    // An out-of-range row is ignored; a name with no map entry is shown with 0 cases and is not
    // added to the map.
    if (row < 0 || row >= LstClass->count()) return;
    const auto entry = casesByCategory.find(name);
    const int count = entry == casesByCategory.end() ? 0 : static_cast<int>(entry->second.size());
    LstClass->item(row)->setText(QString::fromStdString(CategoryLine(name, count)));
}

// Finds the first line naming name while skipping row except, and returns -1 when there is none;
// passing the selected row keeps a category from matching itself.
int TFrmEditClass::RowOf(const std::string& name, int except) const {
    for (int row = 0; row < LstClass->count(); ++row)
        if (row != except && CategoryOfLine(LstClass->item(row)->text().toStdString()) == name) return row;
    return -1;
}

// Uses only the first selected line; returns false when nothing is selected or its name has no map
// entry. On success ids points into that map entry.
bool TFrmEditClass::SelectedCategory(std::string& name, std::vector<int>*& ids) {
    const QList<QListWidgetItem*> selected = LstClass->selectedItems();
    if (selected.isEmpty()) return false;
    name = CategoryOfLine(selected.front()->text().toStdString());
    const auto entry = casesByCategory.find(name);
    if (entry == casesByCategory.end()) return false;
    ids = &entry->second;
    return true;
}

void TFrmEditClass::CleanName(std::string& name) {
    // A true result from SanitizeCaseName brings the notice; the cleaned name is used either way.
    if (SanitizeCaseName(name, kMaxNameChars)) prompts_.Notice(kCleaned);
}

bool TFrmEditClass::RefuseWhileReadOnly() {
    // Every editing handler calls this first; when the database may not be written, its lastError
    // is shown and the handler stops.
    if (db_.MayWrite()) return false;
    prompts_.Notice(db_.lastError);
    return true;
}

// Swaps the texts of the selected line and the line step rows away, then moves the selection with
// it; the map stays the same and only the order changes, which is saved on close.
void TFrmEditClass::MoveCategoryLine(int step) {
    if (RefuseWhileReadOnly()) return;
    const QList<QListWidgetItem*> selected = LstClass->selectedItems();
    if (selected.isEmpty()) {
        prompts_.Notice(kNoLineSelected);
        LstClass->setFocus();
        return;
    }
    const int row = LstClass->row(selected.front());
    const int target = row + step;
    if (target < 0 || target >= LstClass->count()) {
        prompts_.Notice(kOutOfList);
        LstClass->setFocus();
        return;
    }
    const QString text = LstClass->item(row)->text();
    LstClass->item(row)->setText(LstClass->item(target)->text());
    LstClass->item(target)->setText(text);
    LstClass->setCurrentRow(target);
    LstClass->viewport()->update();
    categoriesChanged = true;
}

void TFrmEditClass::Button3Click() {
    if (RefuseWhileReadOnly()) return;
    std::string name;
    if (!prompts_.Input(kNewCaption, kNewPrompt, name)) return;
    CleanName(name);
    // The check runs on the cleaned name and against the map rather than the line texts.
    if (casesByCategory.count(name)) {
        prompts_.Notice(name + kExists);
        return;
    }
    // operator[] adds an empty id list, so the new category can at once be selected or chosen as a
    // move target; it becomes the last line with a count of 0.
    casesByCategory[name];
    LstClass->addItem(QString::fromStdString(CategoryLine(name, 0)));
    categoriesChanged = true;
    prompts_.Notice(kAdded);
}

void TFrmEditClass::BtoDeleteClick() {
    if (RefuseWhileReadOnly()) return;
    std::string name;
    std::vector<int>* ids = nullptr;
    if (!SelectedCategory(name, ids)) {
        prompts_.Notice(kNothingToDelete);
        return;
    }
    if (!prompts_.Ask(Formatted(kDeleteQuestion, name), kAttention, Prompts::Icon::Warning, true)) return;
    BtoDelete->setEnabled(false);
    // kept receives the ids the delete did not remove; every other id is added to
    // caseChanges.deleted and dropped from any pending category change.
    std::vector<int> kept;
    // The database's own text is not shown: the line's number tells what is left.
    DeleteCategoryCases(db_, *ids, kept, nullptr);
    for (int id : *ids) {
        if (std::find(kept.begin(), kept.end(), id) != kept.end()) continue;
        caseChanges.deleted.push_back(id);
        caseChanges.newCategory.erase(id);
    }
    // The row is read from the selection again after the prompts; the line and the map entry are
    // removed only when every case was deleted.
    const int row = LstClass->row(LstClass->selectedItems().front());
    if (kept.empty()) {
        casesByCategory.erase(name);
        delete LstClass->takeItem(row);
        LstClass->viewport()->update();
        categoriesChanged = true;
        prompts_.Notice(kDeleted);
        BtoDelete->setEnabled(true);
        setWindowTitle(QString::fromUtf8(kCaption));
        return;
    }
    prompts_.Notice(name + kNotAllDeleted);
    *ids = kept;
    // After a partial delete the category keeps only the surviving ids, and its line shows their
    // count.
    SetLine(row, name);
    BtoDelete->setEnabled(true);
}

void TFrmEditClass::BtoRenameClick() {
    if (RefuseWhileReadOnly()) return;
    std::string name;
    std::vector<int>* ids = nullptr;
    if (!SelectedCategory(name, ids)) {
        prompts_.Notice(kNothingToRename);
        return;
    }
    if (!prompts_.Ask(Formatted(kRenameQuestion, name), kAttention, Prompts::Icon::Warning, true)) return;
    std::string answer = name;
    if (!prompts_.Input(kNewCaption, kNewPrompt, answer)) return;
    CleanName(answer);
    // Compared after cleaning, so a name that cleans back to the old one counts as unchanged.
    if (answer == name) {
        prompts_.Notice(kUnchanged);
        return;
    }
    if (casesByCategory.count(answer)) {
        prompts_.Notice(answer + kExists);
        return;
    }
    BtoRename->setEnabled(false);
    std::vector<int> kept;
    RenameCategoryCases(db_, *ids, answer, kept, nullptr);
    // Each renamed id gets its new category in caseChanges; ids left in kept stay under the old
    // name.
    for (int id : *ids)
        if (std::find(kept.begin(), kept.end(), id) == kept.end()) caseChanges.newCategory[id] = answer;
    const int row = LstClass->row(LstClass->selectedItems().front());
    if (kept.empty()) {
        // On a full rename the id list is moved out before erase, because ids points into the
        // entry being erased; the same line is relabelled, so the category keeps its position.
        std::vector<int> all = std::move(*ids);
        casesByCategory.erase(name);
        casesByCategory[answer] = std::move(all);
        SetLine(row, answer);
        LstClass->viewport()->update();
        categoriesChanged = true;
        prompts_.Notice(kRenamed);
        BtoRename->setEnabled(true);
        return;
    }
    prompts_.Notice(name + kNotAllRenamed);
    *ids = kept;
    SetLine(row, name);
    BtoRename->setEnabled(true);
}

void TFrmEditClass::BtoMoveClick() {
    if (RefuseWhileReadOnly()) return;
    std::string name;
    std::vector<int>* ids = nullptr;
    if (!SelectedCategory(name, ids)) {
        prompts_.Notice(kNothingToMove);
        return;
    }
    // A category with no cases is refused before any question is asked.
    if (ids->empty()) {
        prompts_.Notice(kNoCasesToMove);
        return;
    }
    if (!prompts_.Ask(Formatted(kMoveQuestion, name), kAttention, Prompts::Icon::Warning, true)) return;
    std::string target;
    if (!prompts_.Input(kTargetCaption, kTargetPrompt, target)) return;
    CleanName(target);
    if (target == name) {
        prompts_.Notice(kSameCategory);
        return;
    }
    const int row = LstClass->row(LstClass->selectedItems().front());
    // The target must already be a listed category on a row other than the selected one.
    const int targetRow = RowOf(target, row);
    if (targetRow < 0) {
        prompts_.Notice(kTargetUnlisted);
        return;
    }
    BtoMove->setEnabled(false);
    std::vector<int> moved, kept;
    // The outcome splits the ids into moved and kept: moved ids get their new category in
    // caseChanges and are appended to the target's list, while kept ids stay here.
    MoveCategoryCases(db_, *ids, target, moved, kept, nullptr);
    for (int id : moved) caseChanges.newCategory[id] = target;
    if (!kept.empty()) prompts_.Notice(name + kNotAllMoved);
    *ids = kept;
    std::vector<int>& targetIds = casesByCategory[target];
    targetIds.insert(targetIds.end(), moved.begin(), moved.end());
    // Both lines are relabelled with their new counts: moving 3 of 5 cases into a category of 2
    // shows 2 and 5.
    SetLine(row, name);
    SetLine(targetRow, target);
    LstClass->viewport()->update();
    categoriesChanged = true;
    prompts_.Notice(kMoved);
    BtoMove->setEnabled(true);
}

void TFrmEditClass::done(int result) {
    // OK, reject and the close button all end through done, so the order is saved here before the
    // base class closes the dialog.
    FormClose();
    QDialog::done(result);
}

void TFrmEditClass::FormClose() {
    // closed_ keeps a second done from saving twice; FormShow clears it.
    if (closed_) return;
    closed_ = true;
    if (categoriesChanged) SaveCategoryOrder();
}

bool TFrmEditClass::SaveCategoryOrder() {
    // The line order becomes the stored category order; a failure is reported with the database's
    // lastError and the dialog still closes.
    if (db_.SetCategories(LineNames())) return true;
    prompts_.Notice(db_.lastError);
    return false;
}

}  // namespace qorvel
