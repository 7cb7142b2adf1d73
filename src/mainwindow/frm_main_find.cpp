// The main window: finding stored cases from the tree's menu and the name field,
// and showing the hits in the case tree.
#include <algorithm>
#include <functional>
#include <string>
#include <unordered_set>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTreeView>

#include "mainwindow/app_services.h"
#include "mainwindow/case_tree_model.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/frm_same_name.h"
#include "mainwindow/input_panel.h"
#include "records/record_base.h"
#include "windowmodels/prompts.h"

namespace qorvel {

namespace {

constexpr const char* kFindNameCaption = "表内姓名查找";
constexpr const char* kFindNamePrompt = "请输入要查找的完整姓名：            ";
constexpr const char* kNotFoundMessage = "没有找到！";
constexpr const char* kFuzzyCaption = "模糊查找";
constexpr const char* kFuzzyPrompt = "请输入要查找的关键字（姓名、性别、地址、类别、年-月-日-时、评语）：            ";
constexpr const char* kNoMatchMessage = "没有符合的案例！";

// Trimmed through QString, so Unicode whitespace such as a full-width space is stripped too, not
// just ASCII.
std::string Trimmed(const std::string& text) { return QString::fromStdString(text).trimmed().toStdString(); }

// Visits the nodes of a model in order, parents before their children, until
// visit answers true; that node, or none.
QModelIndex FirstNode(const QAbstractItemModel& model, const std::function<bool(const QModelIndex&)>& visit,
                      const QModelIndex& parent = {}) {
    // Depth-first preorder over column 0, returning an invalid index when nothing matches. With
    // category A holding a1 and a2, then category B, the visit order is A, a1, a2, B.
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex node = model.index(row, 0, parent);
        if (visit(node)) return node;
        const QModelIndex inner = FirstNode(model, visit, node);
        if (inner.isValid()) return inner;
    }
    return {};
}

}  // namespace

// Set only while the stack dialog's exec runs. The QPointer also becomes null when the dialog is
// destroyed.
QPointer<TFrmSameName> FrmSameName;

// Both items go above pop_s_all, in call order. Enter in the name field runs EdtNameKeyDown.
void TFrmMain::BuildFindMenus() {
    N31 = new QAction(QString::fromUtf8(kFindNameCaption), PopupTree);
    N31->setObjectName("N31");
    PopupTree->insertAction(pop_s_all, N31);
    N17 = new QAction(QString::fromUtf8(kFuzzyCaption), PopupTree);
    N17->setObjectName("N17");
    PopupTree->insertAction(pop_s_all, N17);
    connect(N31, &QAction::triggered, this, [this] { N31Click(); });
    connect(N17, &QAction::triggered, this, [this] { N17Click(); });
    connect(PanInput, &InputPanel::nameEntered, this, [this] { EdtNameKeyDown(); });
}

// The node is focused, selected and scrolled into view before pop_ming_paiClick is called.
void TFrmMain::ViewCaseNode(const QModelIndex& node) {
    Tree->setFocus();
    Tree->setCurrentIndex(node);
    Tree->scrollTo(node);
    pop_ming_paiClick();
}

// Exact match at the case level only: rows at other levels are skipped even when their text
// matches, and the first hit in preorder wins.
void TFrmMain::N31Click() {
    if (RefuseWhileTreeBusy()) return;
    std::string answer;
    if (!prompts_.Input(kFindNameCaption, kFindNamePrompt, answer)) return;
    answer = Trimmed(answer);
    if (answer.empty()) return;
    const int caseLevel = CaseLevel();
    const QModelIndex node = FirstNode(*TreeModel, [&](const QModelIndex& n) {
        return CaseTreeModel::Level(n) == caseLevel && CaseNodeNameMatches(n.data().toString().toStdString(), answer);
    });
    if (!node.isValid()) {
        prompts_.Notice(kNotFoundMessage);
        return;
    }
    ViewCaseNode(node);
    Tree->setFocus();
}

void TFrmMain::N17Click() {
    if (RefuseWhileTreeBusy()) return;
    std::string answer;
    if (!prompts_.Input(kFuzzyCaption, kFuzzyPrompt, answer)) return;
    answer = Trimmed(answer);
    if (answer.empty()) return;
    std::vector<std::string> keywords;
    SplitKeywords(answer, keywords);
    std::vector<int> ids;
    // With no record base the search is skipped, ids stay empty, and the no-match notice appears.
    if (gRecordBase && !gRecordBase->FuzzySearchCases(keywords, ids)) {
        prompts_.Notice(gRecordBase->lastError);
        return;
    }
    if (ids.empty()) {
        prompts_.Notice(kNoMatchMessage);
        return;
    }
    ShowSearchResults(ids);
}

// Unlike the menu searches, this search stays silent when it fails or finds nothing.
void TFrmMain::EdtNameKeyDown() {
    const std::string name = PanInput->TypedName();
    if (name.empty()) return;
    // The tree is rebuilt with the hits, which cannot happen while it loads.
    if (RefuseWhileTreeBusy()) return;
    CaseSearchCriteria criteria;
    criteria.nameMode = 2;
    criteria.name = name;
    std::vector<int> ids;
    if (!gRecordBase || !gRecordBase->SearchCases(criteria, ids) || ids.empty()) return;
    ShowSearchResults(ids);
}

// Opens the database once for all reads and skips ids that fail to read. lines and listed grow
// together, so dialog row i names listed[i].
void TFrmMain::ShowSearchResults(const std::vector<int>& ids) {
    if (!gRecordBase) return;
    // The lines of the cases that read; their ids stand beside them, so a line
    // always names its own case.
    QStringList lines;
    std::vector<int> listed;
    if (gRecordBase->OpenDb() == 0) {
        TRecordData rec;
        for (int id : ids) {
            if (!gRecordBase->ReadCaseInOpenDb(id, rec)) continue;
            lines.push_back(QString::fromStdString(CaseHitLine(rec)));
            listed.push_back(id);
        }
        gRecordBase->CloseDb(false);
    }
    if (listed.empty()) return;

    TFrmSameName dialog(prompts_, this);
    dialog.SetLines(lines);
    FrmSameName = &dialog;
    const int result = dialog.exec();
    FrmSameName = nullptr;
    const int index = dialog.SelectedIndex();
    // A cancelled dialog or an out-of-range selection changes nothing.
    if (result != QDialog::Accepted || index < 0 || index >= static_cast<int>(listed.size())) return;
    const int chosen = listed[static_cast<size_t>(index)];
    std::vector<int> shown;
    // An unchecked ChkClear keeps the cases already shown, and an unchecked ChkShow narrows the
    // hits to the chosen case.
    if (!dialog.ChkClear->isChecked()) CollectShownCaseIds(shown);
    std::vector<int> found = listed;
    if (!dialog.ChkShow->isChecked()) found = {chosen};

    const QModelIndex node = MergeAndShowCases(std::move(shown), found, chosen);
    if (node.isValid()) ViewCaseNode(node);
}

// Shown cases keep their order and new hits follow; duplicates are dropped, including repeats
// within found. With shown {4,7} and found {7,9}, the tree is built from {4,7,9}.
QModelIndex TFrmMain::MergeAndShowCases(std::vector<int> shown, const std::vector<int>& found, int id) {
    if (shown.empty()) {
        BuildCaseTree(found);
    } else {
        // A hash of what is listed keeps the merge linear in the two lists.
        std::unordered_set<int> present(shown.begin(), shown.end());
        for (int f : found)
            if (present.insert(f).second) shown.push_back(f);
        BuildCaseTree(shown);
    }
    return FindCaseNode(id);
}

}  // namespace qorvel
