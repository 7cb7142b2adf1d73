// The main window: the current case (new, save, view), the case commands of
// the tree (delete, rename, move) and the list of unsaved casts.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <QAction>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeView>

#include "chart/vorn_ex.h"
#include "mainwindow/app_services.h"
#include "mainwindow/case_tree_model.h"
#include "mainwindow/frm_fen_lei.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/input_panel.h"
#include "mainwindow/messages.h"
#include "mainwindow/qt_rich_text.h"
#include "platform/ini_file.h"
#include "platform/rtf_reader.h"
#include "platform/rtf_writer.h"
#include "records/case_name.h"
#include "records/case_tree_rows.h"
#include "records/record_base.h"
#include "windowmodels/prompts.h"

namespace qorvel {

namespace {

constexpr int kNameMaxChars = 10;
constexpr size_t kMaxUnsavedCases = 30;

constexpr const char* kPromptCaption = "提示";
constexpr const char* kRemarkChangedQuestion = "当前命例评语已改变，要保存吗？";
// A changed comment that this window may not save now: why, then what becomes of it.
constexpr const char* kRemarkUnsavablePrefix = "当前命例评语已改变，但现在不能保存：";
constexpr const char* kRemarkDropQuestion = "\n要放弃评语的改动吗？";
constexpr const char* kRemarkDroppedNote = "\n评语的改动没有保存。";
constexpr const char* kCastFirstMessage = "请先排一个正确的盘后再保存";
constexpr const char* kUpdateQuestionFormat = "要修改“%s”这条记录吗？";
constexpr const char* kSavedEditedMessage = "已保存编辑后的命例。";
constexpr const char* kRemarkNotWrittenFormat = "评语文件无法保存，命例没有保存：%s";
constexpr const char* kRemarkNotWrittenAfterUpdateFormat = "命例已经修改，但评语文件无法保存：%s";
constexpr const char* kEmptyNameMessage = "姓名不能为空";
constexpr const char* kSelectCaseMessage = "请先选择一个案例！";
constexpr const char* kDeleteQuestionFormat = "确定要删除“%s”这个命例吗？";
constexpr const char* kDeleteCurrentQuestion = "确定要删除当前正在查看的案例吗？";
constexpr const char* kRenameCaption = "修改姓名";
constexpr const char* kRenamePrompt = "请输入新的姓名：      ";
constexpr const char* kNameUnchangedMessage = "没有修改姓名！";
constexpr const char* kRenamedMessage = "姓名成功完成修改！";
constexpr const char* kRestoreQuestion = "要恢复之前排盘过没有但是保存的案例吗？";
constexpr const char* kNothingToRestoreMessage = "没有数据可以恢复！";
// The category an item of "移动到" stands for.
constexpr const char* kMoveTarget = "qorvelCategory";

QString qs(const std::string& s) { return QString::fromStdString(s); }

std::string Formatted(const char* format, const std::string& text) {
    std::string out(std::snprintf(nullptr, 0, format, text.c_str()), '\0');
    std::snprintf(out.data(), out.size() + 1, format, text.c_str());
    return out;
}

// The part of a node caption before its first blank: the case's name.
QString NameOfCaption(const QString& caption) {
    const auto blank = caption.indexOf(QLatin1Char(' '));
    return blank < 0 ? caption : caption.left(blank);
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

}  // namespace

// ---- menus --------------------------------------------------------------------------------

void TFrmMain::BuildCaseMenus() {
    // File menu: 保存命例 first, 未保存案例 before 退出.
    QAction* first = MenuFile->actions().isEmpty() ? nullptr : MenuFile->actions().front();
    mnuF_save = new QAction(QStringLiteral("保存命例"), MenuFile);
    mnuF_save->setObjectName("mnuF_save");
    mnuF_save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    MenuFile->insertAction(first, mnuF_save);
    MenuFile->insertSeparator(first);
    MenuForget = new QMenu(QStringLiteral("未保存案例"), MenuFile);
    MenuForget->setObjectName("MenuForget");
    MenuFile->insertMenu(fnumclose, MenuForget);
    MenuFile->insertSeparator(fnumclose);
    connect(mnuF_save, &QAction::triggered, this, [this] { mnuF_saveClick(); });
    connect(MenuForget, &QMenu::triggered, this, [this](QAction* item) { RestoreUnsavedCase(item); });

    // The tree's case commands, before the separator that closes their group.
    pop_ming_pai = new QAction(QStringLiteral("查看命例"), PopupTree);
    pop_ming_pai->setObjectName("pop_ming_pai");
    PopupTree->insertAction(TreeSepCase, pop_ming_pai);
    pop_ming_move = new QMenu(QStringLiteral("移动到"), PopupTree);
    pop_ming_move->setObjectName("pop_ming_move");
    PopupTree->insertMenu(TreeSepCase, pop_ming_move);
    pop_ming_delete = new QAction(QStringLiteral("删除命例"), PopupTree);
    pop_ming_delete->setObjectName("pop_ming_delete");
    PopupTree->insertAction(TreeSepCase, pop_ming_delete);
    pop_ming_rename = new QAction(QStringLiteral("修改姓名"), PopupTree);
    pop_ming_rename->setObjectName("pop_ming_rename");
    PopupTree->insertAction(TreeSepCase, pop_ming_rename);
    connect(pop_ming_pai, &QAction::triggered, this, [this] { pop_ming_paiClick(); });
    connect(pop_ming_delete, &QAction::triggered, this, [this] { pop_ming_deleteClick(); });
    connect(pop_ming_rename, &QAction::triggered, this, [this] { pop_ming_renameClick(); });
    connect(pop_ming_move, &QMenu::triggered, this, [this](QAction* item) { MoveCaseToCategory(item); });
    connect(Tree, &QTreeView::doubleClicked, this, [this](const QModelIndex&) { pop_ming_paiClick(); });

    connect(PanInput->BtoSave, &QPushButton::clicked, this, [this] { BtoSaveClick(); });
    ShowSaveButtonState(false);
}

// ---- new and clear ---------------------------------------------------------------------

void TFrmMain::BtoNewClick() {
    // 1. Ask.
    if (!prompts_.Ask("确定要开始建立一个新命例吗?这将清除现有评语！", "新建", Prompts::Icon::Information)) return;
    // 2. An edited remark of the stored case.
    AskToSaveChangedRemark();
    // 3. A cast that was never saved stays in "未保存案例".
    if (!gCaseStored && chartCast) RememberUnsavedCase();
    // 4. The empty case.
    ClearCurrentCase();
}

void TFrmMain::ClearCurrentCase() {
    PageControl->setCurrentIndex(0);
    ShowNoChart();
    gCaseStored = 0;
    ShowRemarkPrompt();
    PanInput->BtnPai->setEnabled(true);
    ShowSaveButtonState(false);
    currentCase.addrExtra.fill(-1);
    MarkShownCase();
}

void TFrmMain::ShowSaveButtonState(bool stored) {
    PanInput->BtoSave->setText(stored ? QStringLiteral("存旧") : QStringLiteral("存新"));
    QPalette p = PanInput->BtoSave->palette();
    p.setColor(QPalette::ButtonText, stored ? Qt::blue : Qt::black);
    PanInput->BtoSave->setPalette(p);
}

void TFrmMain::AskToSaveChangedRemark() {
    if (!gCaseStored || !RedtPingYu->document()->isModified()) return;
    // A store this window may not write: no question whose 是 cannot be done.
    if (gRecordBase && !gRecordBase->MayWrite()) {
        prompts_.Notice(kRemarkUnsavablePrefix + gRecordBase->lastError + kRemarkDroppedNote);
        return;
    }
    if (prompts_.Ask(kRemarkChangedQuestion, kPromptCaption, Prompts::Icon::Warning)) SaveCurrentCase();
}

bool TFrmMain::OfferTypedRemark() {
    if (!RedtPingYu->document()->isModified()) return true;
    // A store this window may not write: the text is let go only when the user says so.
    if (gRecordBase && !gRecordBase->MayWrite())
        return prompts_.Ask(kRemarkUnsavablePrefix + gRecordBase->lastError + kRemarkDropQuestion, kPromptCaption,
                            Prompts::Icon::Warning);
    if (!prompts_.Ask(kRemarkChangedQuestion, kPromptCaption, Prompts::Icon::Warning)) return true;
    // Over the stored row, or as a new case when a chart is cast; with
    // nothing to save it with, the text stays on screen.
    return SaveCurrentCase();
}

void TFrmMain::ShowRemarkPrompt() {
    RedtPingYu->ShowProgramText(QString::fromUtf8(kRemarkPrompt));
    RedtPingYu->document()->setModified(false);
}

// ---- the remark box and its file ----------------------------------------------------------

RichDocument TFrmMain::RemarkDocument() const {
    RichDocument doc = remarkSink_->Document(&RemarkEdit::IsProgramText);
    const bool typed =
        std::any_of(doc.lines.begin(), doc.lines.end(), [](const RichLine& line) { return !line.text().empty(); });
    if (typed || !RedtPingYu->HoldsProgramText()) return doc;
    doc.lines = {RichLine{{TextRun{kRemarkPrompt, doc.defaultFormat}}, 0}};
    return doc;
}

std::string TFrmMain::CleanRemarkText() const {
    // A paragraph of the document is a typed line, however the box wraps it.
    std::string out;
    const RichDocument doc = RemarkDocument();
    for (size_t i = 0; i < doc.lines.size(); ++i) {
        if (i > 0) out += "\r\n";
        for (char c : doc.lines[i].text())
            if (c != '\'') out += c;
    }
    return out;
}

bool TFrmMain::WriteRemarkBox(const std::string& path, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    // Text typed in the box's own font is stored at the box's size.
    CharFormat base = remarkSink_->DefaultFormat();
    base.size = RedtPingYu->font().pointSizeF() > 0 ? RedtPingYu->font().pointSizeF() : base.size;
    remarkSink_->SetDefaultFormat(base);
    RichDocument doc = RemarkDocument();
    doc.defaultFormat = base;
    return WriteFileAtomic(path, WriteRtf(doc), error);
}

bool TFrmMain::ReadRemarkBox(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    RichDocument document;
    if (!ReadRtf(bytes, document)) return false;
    remarkSink_->SetDocument(document);
    return true;
}

// ---- saving ----------------------------------------------------------------------------------

void TFrmMain::CopyCaseRecord(TRecordData& target, const TRecordData& source) {
    target.info = source.info;
    target.id = source.id;
    target.className = source.className;
    target.remarkText = source.remarkText;
    target.remarkFile = source.remarkFile;
    target.addrExtra = source.addrExtra;
}

void TFrmMain::BtoSaveClick() {
    if (RefuseWhileTreeBusy()) return;
    SaveCurrentCase();
}

void TFrmMain::mnuF_saveClick() { SaveCurrentCase(); }

bool TFrmMain::SaveCurrentCase() {
    // 1. Not while the tree loads.
    if (RefuseWhileTreeBusy()) return false;
    // 2. Only a cast chart.
    if (!chartCast) {
        prompts_.Message(kCastFirstMessage, kPromptCaption, Prompts::Icon::Information);
        return false;
    }
    if (!gRecordBase) return false;
    // A store this window may not write (busy, without the folder lock,
    // damaged) refuses before anything is asked or written.
    if (!gRecordBase->MayWrite()) {
        prompts_.Notice(gRecordBase->lastError);
        return false;
    }
    std::string error;
    if (gCaseStored) {
        // 3. Over the stored row: the row first, then its comment file.
        if (!prompts_.Ask(Formatted(kUpdateQuestionFormat, savedCase.info.Name), kPromptCaption,
                          Prompts::Icon::Information))
            return false;
        TRecordData updated = currentCase;
        updated.id = gCurrentCaseId;
        updated.remarkText = CleanRemarkText();
        if (!gRecordBase->UpdateCase(gCurrentCaseId, updated)) {
            prompts_.Notice(gRecordBase->lastError);
            return false;
        }
        currentCase = updated;
        CopyCaseRecord(savedCase, currentCase);
        if (!WriteRemarkBox(gRemarkPath, &error)) {
            prompts_.Message(Formatted(kRemarkNotWrittenAfterUpdateFormat, error), "错误", Prompts::Icon::Error);
            return false;
        }
        RedtPingYu->document()->setModified(false);
        const QModelIndex node = FindCaseNode(gCurrentCaseId);
        if (node.isValid()) {
            TreeModel->SetCaseNode(node, qs(CaseCaption(currentCase.info)), currentCase.info.IsMale != 0);
            if (node.parent().isValid()) Tree->expandRecursively(node.parent());
            prompts_.Notice(kSavedEditedMessage);
        }
        return true;
    }

    // 4. A new case.
    std::vector<std::string> categories;
    if (!gRecordBase->GetCategories(categories)) {
        prompts_.Notice(gRecordBase->lastError);
        return false;
    }
    std::string category;
    {
        TFrmFenLei dialog(prompts_, categories, this);
        FrmFenLei = &dialog;
        const int result = dialog.exec();
        FrmFenLei = nullptr;
        if (result != QDialog::Accepted) return false;
        category = dialog.chosenCategory;
    }
    TRecordData fresh = currentCase;
    fresh.className = category;
    fresh.id = 0;
    std::string remarkFile;
    const std::string path = gRecordBase->MakeRemarkFileName(fresh, remarkFile);
    // The comment file is written before the row, and a row that cannot be
    // stored takes its new file with it.
    if (path.empty() || !WriteRemarkBox(path, &error)) {
        prompts_.Message(Formatted(kRemarkNotWrittenFormat, error), "错误", Prompts::Icon::Error);
        return false;
    }
    fresh.remarkFile = remarkFile;
    fresh.remarkText = CleanRemarkText();
    const int id = gRecordBase->InsertCase(fresh);
    if (id < 0) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
        prompts_.Notice(gRecordBase->lastError);
        return false;
    }
    currentCase = fresh;
    gRemarkPath = path;
    ShowCaseCount(shownCaseCount + 1);
    QModelIndex parent;
    if (treeShowStyle == 0) {
        parent = TreeModel->FindTopLevel(qs(category));
        if (!parent.isValid()) parent = TreeModel->AddCategoryNode(qs(category));
    }
    TreeModel->AddCaseNode(parent, qs(CaseCaption(currentCase.info)), currentCase.info.IsMale != 0, id);
    if (parent.isValid()) Tree->expandRecursively(parent);
    gCurrentCaseId = id;
    gCaseStored = 1;
    RedtPingYu->document()->setModified(false);
    ShowSaveButtonState(true);
    CopyCaseRecord(savedCase, currentCase);
    MarkShownCase();
    return true;
}

// ---- viewing -----------------------------------------------------------------------------------

void TFrmMain::ShowCaseInInputPanel(const TMlInfo& info) {
    PanInput->ShowDate(info.Date, info.IsLeap != 0);
    PanInput->RdoGong->setChecked(!info.IsLunar);
    PanInput->RdoNong->setChecked(info.IsLunar != 0);
    PanInput->RdoMan->setChecked(info.IsMale != 0);
    PanInput->RdoWoman->setChecked(!info.IsMale);
    PanInput->EdtName->setText(qs(info.Name));
    PanInput->ShowPlace(info.Province, info.City);
    PanInput->placeSetByProgram = 1;
    PanInput->CboCityClick();
    PanInput->placeSetByProgram = 0;
}

void TFrmMain::pop_ming_paiClick() {
    // 1. Not while the tree loads.
    if (RefuseWhileTreeBusy()) return;
    // 2. The selected case.
    const int id = SelectedCaseId();
    TRecordData read;
    if (id == -1 || !gRecordBase || !gRecordBase->ReadCase(id, read)) return;
    // 3. Text typed into the remark box is offered for saving first: to the
    //    stored case, or as a new case; it stays when it cannot be saved, and
    //    the tree marks again the case still shown.
    if (!OfferTypedRemark()) {
        MarkShownCase();
        return;
    }
    // 4. A cast that was never saved stays in "未保存案例".
    if (chartCast && !gCaseStored) RememberUnsavedCase();
    // 5. The case read.
    CopyCaseRecord(currentCase, read);
    CopyCaseRecord(savedCase, read);
    // 6. Into the panel; the chart on screen is no longer this case's.
    ShowCaseInInputPanel(read.info);
    ShowNoChart();
    // 7-8. The panel holds another case from here on: when it cannot be cast,
    // it is no longer the stored case shown before.
    auto stopUnstored = [this] {
        gCaseStored = 0;
        ShowSaveButtonState(false);
        MarkShownCase();
    };
    if (PanInput->EdtName->text().isEmpty()) {
        stopUnstored();
        prompts_.Message(kEmptyNameMessage, kPromptCaption, Prompts::Icon::Information);
        return;
    }
    int year = 0;
    if (!PanInput->TypedYear(&year)) {
        stopUnstored();
        prompts_.Message(kYearErrorMessage, kYearErrorCaption, Prompts::Icon::Warning);
        PanInput->EdtYear->setFocus();
        return;
    }
    // 9. The birth block from the panel; the place stays the case's own.
    TMlInfo& info = currentCase.info;
    PanInput->ReadBirth(year, info);
    info.Longitude = read.info.Longitude;
    info.Latitude = read.info.Latitude;
    info.Place = read.info.Place;
    currentCase.addrExtra = read.addrExtra;
    // 10. The stored case.
    gCaseStored = 1;
    gCurrentCaseId = id;
    gRemarkPath = gRecordBase->RemarkPathOfCase(currentCase);
    savedCase.remarkFile = currentCase.remarkFile;
    // 11. Its comment.
    if (!FileExists(gRemarkPath) || !ReadRemarkBox(gRemarkPath)) RedtPingYu->ShowComment(qs(read.remarkText));
    // 12. Cast.
    if (!gVornEx) return;
    PanInput->BtnPai->setEnabled(false);
    const bool ok = CastIntoPane(info);
    PanInput->BtnPai->setEnabled(true);
    // 13. Show.
    if (ok) {
        chartCast = 1;
        RedtPingYu->document()->setModified(false);
        ShowSaveButtonState(true);
        ShowChartResult();
    } else {
        ShowNoChart();
        RedtPingYu->document()->setModified(false);
        ShowSaveButtonState(true);
        prompts_.Message(gVornEx->ErrorText, "错误", Prompts::Icon::Error);
    }
}

// ---- deleting, renaming, moving ---------------------------------------------------------------

void TFrmMain::pop_ming_deleteClick() {
    // 1. Not while the tree loads.
    if (RefuseWhileTreeBusy()) return;
    // 2. The selected case.
    const int id = SelectedCaseId();
    if (id == -1) {
        prompts_.Notice(kSelectCaseMessage);
        return;
    }
    if (!gRecordBase) return;
    // A store this window may not write refuses before anything is asked.
    if (!gRecordBase->MayWrite()) {
        prompts_.Notice(gRecordBase->lastError);
        return;
    }
    // 3. Ask.
    const QModelIndex node = Tree->currentIndex();
    const std::string name = NameOfCaption(node.data().toString()).toStdString();
    if (!prompts_.Ask(Formatted(kDeleteQuestionFormat, name), "注意", Prompts::Icon::Warning, true)) return;
    // 4. The case on screen, and the comment file.
    const bool current = gCaseStored && id == gCurrentCaseId;
    std::string remarkPath;
    if (current) {
        if (!prompts_.Ask(kDeleteCurrentQuestion, kPromptCaption, Prompts::Icon::Warning)) return;
        remarkPath = gRemarkPath;
    } else {
        TRecordData read;
        if (gRecordBase->ReadCase(id, read)) remarkPath = gRecordBase->RemarkFilePath(read.remarkFile);
    }
    // 5. The row first: the node and the comment go only with it.
    if (!gRecordBase->DeleteCase(id)) {
        prompts_.Notice(gRecordBase->lastError);
        return;
    }
    if (current) {
        // What stays on screen is a case without a row, and without its comment.
        ShowNoChart();
        gCaseStored = 0;
        currentCase.id = 0;
        currentCase.remarkFile.clear();
        currentCase.remarkText.clear();
        savedCase = currentCase;
        ShowRemarkPrompt();
        ShowSaveButtonState(false);
    }
    if (FileExists(remarkPath)) {
        std::error_code ec;
        std::filesystem::remove(remarkPath, ec);
    }
    TreeModel->RemoveNode(FindCaseNode(id));
    ShowCaseCount(shownCaseCount - 1);
    // The tree moved its mark to a neighbour.
    MarkShownCase();
}

void TFrmMain::pop_ming_renameClick() {
    if (RefuseWhileTreeBusy()) return;
    // 1. The selected case.
    const int id = SelectedCaseId();
    if (id == -1) {
        prompts_.Notice(kSelectCaseMessage);
        return;
    }
    TRecordData rec;
    if (!gRecordBase) return;
    if (!gRecordBase->MayWrite() || !gRecordBase->ReadCase(id, rec)) {
        prompts_.Notice(gRecordBase->lastError);
        return;
    }
    // 2. The new name.
    std::string typed = rec.info.Name;
    if (!prompts_.Input(kRenameCaption, kRenamePrompt, typed)) return;
    // 3. Changed at all?
    std::string name = QString::fromStdString(typed).trimmed().toStdString();
    if (name == rec.info.Name) {
        prompts_.Notice(kNameUnchangedMessage);
        return;
    }
    // 4. Cleaned; a name made only of refused characters becomes the default name.
    if (SanitizeCaseName(name, kNameMaxChars)) prompts_.Notice(kNameCleanedMessage);
    // 5. The row, then the node: its caption keeps the old text from its first blank on.
    rec.info.Name = name;
    if (!gRecordBase->UpdateCase(id, rec)) {
        prompts_.Notice(gRecordBase->lastError);
        return;
    }
    const QModelIndex node = FindCaseNode(id);
    if (node.isValid()) {
        const QString caption = node.data().toString();
        const auto blank = caption.indexOf(QLatin1Char(' '));
        TreeModel->SetCaption(node, qs(name) + (blank < 0 ? QString() : caption.mid(blank)));
    }
    // The current case follows, so that a later save keeps the new name.
    if (gCaseStored && id == gCurrentCaseId) {
        currentCase.info.Name = name;
        savedCase.info.Name = name;
        PanInput->EdtName->setText(qs(name));
    }
    prompts_.Message(kRenamedMessage, kRenameCaption, Prompts::Icon::Information);
}

void TFrmMain::TreeMouseDown(Qt::MouseButton button) {
    if (button != Qt::RightButton) return;
    pop_ming_move->clear();
    const QModelIndex node = Tree->currentIndex();
    if (!node.isValid() || !Tree->selectionModel()->isSelected(node)) return;
    if (treeShowStyle != 0 || CaseTreeModel::Level(node) != 1) return;
    const QString own = node.parent().data().toString();
    for (int row = 0; row < TreeModel->rowCount(); ++row) {
        const QString caption = TreeModel->index(row, 0).data().toString();
        if (caption == own) continue;
        QString shown = caption;
        QAction* item = pop_ming_move->addAction(shown.replace(QLatin1Char('&'), QStringLiteral("&&")));
        item->setData(row);
        item->setProperty(kMoveTarget, caption);
    }
}

void TFrmMain::MoveCaseToCategory(QAction* item) {
    if (RefuseWhileTreeBusy()) return;
    if (!item || !gRecordBase) return;
    const QModelIndex node = Tree->currentIndex();
    if (!node.isValid() || !Tree->selectionModel()->isSelected(node)) return;
    if (treeShowStyle != 0 || CaseTreeModel::Level(node) != 1) return;
    const QString target = item->property(kMoveTarget).toString();
    const int id = CaseIdOfNode(node);
    TRecordData rec;
    if (!gRecordBase->MayWrite() || !gRecordBase->ReadCase(id, rec)) {
        prompts_.Notice(gRecordBase->lastError);
        return;
    }
    rec.className = target.toStdString();
    if (!gRecordBase->UpdateCase(id, rec)) {
        prompts_.Notice(gRecordBase->lastError);
        return;
    }
    // The current case follows, so that a later save keeps the new category.
    if (gCaseStored && id == gCurrentCaseId) {
        currentCase.className = rec.className;
        savedCase.className = rec.className;
    }
    const QModelIndex to = TreeModel->FindTopLevel(target);
    if (!to.isValid()) return;
    const QModelIndex moved = TreeModel->MoveNode(node, to);
    Tree->setCurrentIndex(moved);
}

// ---- unsaved cases ------------------------------------------------------------------------------

std::string TFrmMain::UnsavedCaseCaption(const TMlInfo& info) {
    char date[96];
    std::snprintf(date, sizeof date, "　%04d-%02d-%02d %02d:%02d", info.Date.Year, info.Date.Month, info.Date.Day,
                  info.Date.Hour, info.Date.Minute);
    return info.Name + (info.IsMale ? "(男)" : "(女)") + date + (info.IsLunar ? "(农历)" : "(公历)");
}

void TFrmMain::RememberUnsavedCase() { RememberUnsavedBirth(currentCase.info); }

void TFrmMain::RememberUnsavedBirth(const TMlInfo& birth) {
    const QString caption = qs(UnsavedCaseCaption(birth));
    if (unsavedCases.size() < kMaxUnsavedCases) {
        unsavedCases.push_back(birth);
        QAction* item = MenuForget->addAction(caption);
        item->setData(static_cast<int>(unsavedCases.size()) - 1);
        return;
    }
    unsavedCases.erase(unsavedCases.begin());
    unsavedCases.push_back(birth);
    const QList<QAction*> items = MenuForget->actions();
    for (int i = 0; i + 1 < items.size(); ++i) items[i]->setText(items[i + 1]->text());
    items.back()->setText(caption);
}

void TFrmMain::RestoreUnsavedCase(QAction* item) {
    // 1. Ask.
    if (!prompts_.Ask(kRestoreQuestion, kPromptCaption, Prompts::Icon::Information)) return;
    // 2. The entry.
    if (!item) return;
    bool isNumber = false;
    const int k = item->data().toInt(&isNumber);
    if (!isNumber || k < 0 || k >= static_cast<int>(unsavedCases.size())) {
        prompts_.Notice(kNothingToRestoreMessage);
        return;
    }
    // The case it replaces is not lost: a typed remark is offered for saving,
    // and a cast that was never saved joins the list once the entry has left it.
    if (!OfferTypedRemark()) return;
    const bool keepReplaced = chartCast && !gCaseStored;
    const TMlInfo replaced = currentCase.info;
    // 3. Into the panel, with the entry's own place.
    const TMlInfo entry = unsavedCases[static_cast<size_t>(k)];
    ShowCaseInInputPanel(entry);
    currentCase.info.Longitude = entry.Longitude;
    currentCase.info.Latitude = entry.Latitude;
    currentCase.info.Place = entry.Place;
    // 4. A fresh case, cast.
    ClearCurrentCase();
    BtnPaiClick();
    // 5. Out of the list, whatever the cast gave.
    DropUnsavedCase(k);
    if (keepReplaced) RememberUnsavedBirth(replaced);
}

void TFrmMain::DropUnsavedCase(int index) {
    if (index < 0 || index >= static_cast<int>(unsavedCases.size())) return;
    unsavedCases.erase(unsavedCases.begin() + index);
    const QList<QAction*> items = MenuForget->actions();
    for (int i = index; i + 1 < items.size(); ++i) items[i]->setText(items[i + 1]->text());
    if (!items.isEmpty()) {
        MenuForget->removeAction(items.back());
        delete items.back();
    }
}

}  // namespace qorvel
