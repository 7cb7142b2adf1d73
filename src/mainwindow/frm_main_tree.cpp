// The main window: the case tree on the left panel, its popup menu and the
// loading of every case on a worker.
#include <algorithm>
#include <cstdio>
#include <numeric>

#include <QAction>
#include <QActionGroup>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeView>
#include <QVBoxLayout>

#include "drawing/font_setup.h"
#include "mainwindow/app_services.h"
#include "mainwindow/case_tree_model.h"
#include "mainwindow/case_tree_texts.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/messages.h"
#include "records/case_reader.h"
#include "records/case_tree_rows.h"
#include "records/database_errors.h"
#include "records/record_base.h"
#include "windowmodels/prompts.h"

namespace qorvel {

namespace {

// Start-up lists the cases of this many highest ids.
constexpr int kNewestCases = 1000;
// Above this highest id "显示全部案例" asks the user to wait.
constexpr int kManyCases = 2000;
// Rows a load hands to the window at a time.
constexpr size_t kLoadChunkRows = 5000;
constexpr int kTreeIndent = 19;
constexpr int kIconSize = 16;
constexpr int kTreeFontSize = 12;  // 16 pixels on a 96-dpi screen

// ---- the node pictures, drawn at start ------------------------------------------------

QPixmap BlankPicture() {
    QPixmap pm(kIconSize, kIconSize);
    pm.fill(Qt::transparent);
    return pm;
}

// A head and shoulders in the colour of the sex.
QIcon PersonIcon(const QColor& fill) {
    QPixmap pm = BlankPicture();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(fill.darker(140), 1));
    p.setBrush(fill);
    p.drawEllipse(QRectF(4.5, 1.5, 7, 7));
    QPainterPath body;
    body.moveTo(1.5, 15.5);
    body.cubicTo(1.5, 9.5, 14.5, 9.5, 14.5, 15.5);
    body.closeSubpath();
    p.drawPath(body);
    return QIcon(pm);
}

// A closed folder.
QIcon CategoryIcon() {
    QPixmap pm = BlankPicture();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fill(0xE8, 0xB8, 0x3A);
    p.setPen(QPen(fill.darker(150), 1));
    p.setBrush(fill.lighter(110));
    p.drawRoundedRect(QRectF(1.5, 2.5, 6, 3), 1, 1);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(1.5, 4.5, 13, 9), 1.5, 1.5);
    return QIcon(pm);
}

// The selected case: a white tick on green.
QIcon SelectedIcon() {
    QPixmap pm = BlankPicture();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fill(0x2E, 0x9E, 0x4F);
    p.setPen(QPen(fill.darker(140), 1));
    p.setBrush(fill);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(4.5, 8.5), QPointF(7, 11), QPointF(11.5, 5.5)}));
    return QIcon(pm);
}

// The family the tree is drawn in. The settings keep "宋体"; the captions need
// Chinese exactly twice as wide as ASCII so that the dates line up.
QString TreeFamily(const std::string& stored) {
    for (const char* simsun : {"宋体", "新宋体", "SimSun", "NSimSun"})
        if (stored == simsun) return QString::fromUtf8(MonospaceCjkFamily());
    return QString::fromStdString(stored);
}

QColor ColorOfStored(int stored) {
    const int rgb = StoredColorToRgb(stored);
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

std::vector<CaseTreeRow> TreeRowsOf(const std::vector<TCusTreeItem>& rows, size_t from, size_t to) {
    std::vector<CaseTreeRow> out;
    out.reserve(to - from);
    for (size_t i = from; i < to; ++i) {
        const TCusTreeItem& r = rows[i];
        out.push_back({QString::fromStdString(r.caption), QString::fromStdString(r.category), r.male != 0, r.id});
    }
    return out;
}

}  // namespace

// ---- the panel and its menu -----------------------------------------------------------

void TFrmMain::BuildTreePanel() {
    PanLeft = new QWidget;
    PanLeft->setObjectName("PanLeft");
    PanLeft->setMinimumWidth(30);
    auto* box = new QVBoxLayout(PanLeft);
    box->setContentsMargins(0, 0, 0, 0);
    LblStoreBusy = new QLabel;
    LblStoreBusy->setObjectName("LblStoreBusy");
    LblStoreBusy->setWordWrap(true);
    LblStoreBusy->setMargin(4);
    LblStoreBusy->setFrameShape(QFrame::StyledPanel);
    LblStoreBusy->hide();
    box->addWidget(LblStoreBusy);

    TreeModel = new CaseTreeModel(this);
    TreeModel->setObjectName("TreeModel");
    TreeModel->SetIcons(PersonIcon(QColor(0xD9, 0x4A, 0x7A)), PersonIcon(QColor(0x3A, 0x6E, 0xC8)), CategoryIcon(),
                        SelectedIcon());

    Tree = new QTreeView;
    Tree->setObjectName("Tree");
    Tree->setModel(TreeModel);
    Tree->setHeaderHidden(true);
    Tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Tree->setSelectionMode(QAbstractItemView::SingleSelection);
    Tree->setIndentation(kTreeIndent);
    Tree->setIconSize(QSize(kIconSize, kIconSize));
    Tree->setUniformRowHeights(true);  // keeps a tree of many thousand cases quick
    // Whole captions, with a scroll bar when the panel is narrower.
    Tree->header()->setStretchLastSection(false);
    Tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    Tree->setContextMenuPolicy(Qt::CustomContextMenu);
    QFont font(TreeFamily("宋体"));
    font.setPointSize(kTreeFontSize);
    Tree->setFont(font);
    connect(Tree, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) { TreeContextMenu(pos); });
    box->addWidget(Tree);
    BtnSearchVorn = new QPushButton("搜索八字");
    BtnSearchVorn->setObjectName("BtnSearchVorn");
    connect(BtnSearchVorn, &QPushButton::clicked, this, [this] { BtnSearchVornClick(); });
    box->addWidget(BtnSearchVorn);

    SplitMain->insertWidget(0, PanLeft);
    SplitMain->setStretchFactor(0, 0);
    SplitMain->setCollapsible(0, false);
    BuildTreeMenu();
}

void TFrmMain::BuildTreeMenu() {
    PopupTree = new QMenu(this);
    PopupTree->setObjectName("PopupTree");
    PopupTree->setSeparatorsCollapsible(true);

    pMenuShowStyle = PopupTree->addMenu(QStringLiteral("显示样式"));
    pMenuShowStyle->setObjectName("pMenuShowStyle");
    auto addGroup = [this](QActionGroup*& group, const char* name, std::initializer_list<const char*> captions) {
        group = new QActionGroup(this);
        group->setObjectName(name);
        group->setExclusive(true);
        for (const char* caption : captions) {
            QAction* a = pMenuShowStyle->addAction(QString::fromUtf8(caption));
            a->setCheckable(true);
            group->addAction(a);
        }
    };
    addGroup(TreeStyleGroup, "TreeStyleGroup", {"分类显示", "列表显示"});
    pMenuShowStyle->addSeparator();
    addGroup(TreeSortGroup, "TreeSortGroup",
             {"时间降序（近-远）", "时间升序（远-近）", "姓氏升序（a-z）", "姓氏降序（z-a）", "无"});

    TreeSepCase = PopupTree->addSeparator();
    TreeSepCase->setObjectName("TreeSepCase");
    TreeSepCategory = PopupTree->addSeparator();
    TreeSepCategory->setObjectName("TreeSepCategory");
    pop_s_all = PopupTree->addAction(QStringLiteral("显示全部案例"));
    pop_s_all->setObjectName("pop_s_all");
    TreeSepLoad = PopupTree->addSeparator();
    TreeSepLoad->setObjectName("TreeSepLoad");
    N18 = PopupTree->addAction(QStringLiteral("调整字体"));
    N18->setObjectName("N18");
    N46 = PopupTree->addAction(QStringLiteral("刷新显示"));
    N46->setObjectName("N46");
    pMenuRecord = PopupTree->addAction(QString());
    pMenuRecord->setObjectName("pMenuRecord");
    ShowCaseCount(0);

    connect(pop_s_all, &QAction::triggered, this, [this] { pop_s_allClick(); });
    connect(N18, &QAction::triggered, this, [this] { N18Click(); });
    connect(N46, &QAction::triggered, this, [this] { N46Click(); });
}

void TFrmMain::TreeContextMenu(const QPoint& pos) {
    TreeMouseDown(Qt::RightButton);
    if (RefuseWhileTreeBusy()) return;
    PopupTree->popup(Tree->viewport()->mapToGlobal(pos));
}

// ---- settings --------------------------------------------------------------------------

void TFrmMain::ApplyTreeFont() {
    QFont font = Tree->font();
    font.setFamily(TreeFamily(treeFontName_));
    Tree->setFont(font);
    QPalette palette = Tree->palette();
    palette.setColor(QPalette::Text, ColorOfStored(treeFontColor_));
    Tree->setPalette(palette);
}

void TFrmMain::ApplyTreeSettings() {
    treeFontName_ = settings_.treeFontName;
    treeFontColor_ = settings_.treeFontColor;
    ApplyTreeFont();

    // The panel keeps its width when the window grows: only the pages stretch.
    // The other panels take the width they ask for; the pages the rest.
    const int index = SplitMain->indexOf(PanLeft);
    const int pages = SplitMain->indexOf(SplitPages);
    if (index < 0 || pages < 0) return;
    QList<int> sizes = SplitMain->sizes();
    const int total = std::max(std::accumulate(sizes.begin(), sizes.end(), 0), width());
    int others = 0;
    for (int i = 0; i < sizes.size(); ++i) {
        if (i == pages) continue;
        sizes[i] = i == index ? settings_.treeWidth : SplitMain->widget(i)->sizeHint().width();
        others += sizes[i];
    }
    sizes[pages] = std::max(1, total - others);
    SplitMain->setSizes(sizes);
}

void TFrmMain::StoreTreeSettings(MainSettings& s) const {
    s.treeWidth = std::max(30, PanLeft->width());
    s.treeFontName = treeFontName_;
    s.treeFontSize = QFontInfo(Tree->font()).pointSize();
    s.treeFontColor = treeFontColor_;
}

// ---- start-up -----------------------------------------------------------------------------

bool TFrmMain::ShowNewestCases(bool withTotal) {
    // A style or order the menu does not offer is read as the first.
    if (treeShowStyle != 0 && treeShowStyle != 1) treeShowStyle = 0;
    if (treeSort < TreeSort::kNone || treeSort > TreeSort::kSurnameDescending) treeSort = TreeSort::kNone;

    const int maxId = gRecordBase ? gRecordBase->GetMaxId() : 0;
    std::vector<int> ids;
    for (int id = maxId; id >= 1 && static_cast<int>(ids.size()) < kNewestCases; --id) ids.push_back(id);
    surnameOrder = BuildSurnameOrder();
    std::string error;
    const bool read = BuildCaseTree(ids, &error);
    // Cases that cannot be read now (another program saving without pause)
    // are said above the tree and tried again; the empty tree is never left
    // to look like an empty store.
    casesUnread_ = read ? std::string() : error.empty() ? DatabaseFailureText(SQLITE_ERROR, {}) : error;
    ShowStoreNote();
    if (!read) {
        KeepTryingCaseStore();
        return false;
    }

    if (withTotal && maxId > kNewestCases) {
        char text[512];
        std::snprintf(text, sizeof text, kCaseTotalFormat, maxId);
        // Written by the program, not a remark of the user: shown, never saved as one.
        RedtPingYu->AppendProgramText(QStringLiteral("\n\n") + QString::fromUtf8(text));
        RedtPingYu->document()->setModified(false);
    }
    return true;
}

void TFrmMain::CheckTreeStyleMenu() {
    static const char* const kBound = "qorvelBound";
    if (!TreeStyleGroup->property(kBound).toBool()) {
        for (QActionGroup* g : {TreeStyleGroup, TreeSortGroup}) {
            connect(g, &QActionGroup::triggered, this, [this](QAction* a) { TreeStyleMenuClick(a); });
            g->setProperty(kBound, true);
        }
    }
    const QList<QAction*> styles = TreeStyleGroup->actions();
    const QList<QAction*> sorts = TreeSortGroup->actions();
    if (treeShowStyle >= 0 && treeShowStyle < styles.size()) styles[treeShowStyle]->setChecked(true);
    const int entry = TreeSortMenuEntry(treeSort);
    if (entry >= 1 && entry <= sorts.size()) sorts[entry - 1]->setChecked(true);
}

std::string TFrmMain::BuildSurnameOrder() { return SurnameOrderText(); }

// ---- building ---------------------------------------------------------------------------

void TFrmMain::SetTreeBusy(bool busy) {
    treeBusy_ = busy;
    // The tree takes no input while its nodes are attached; before that a load
    // still shows the cases it had, and commands on them refuse.
    if (!busy) Tree->setEnabled(true);
}

bool TFrmMain::RefuseWhileTreeBusy() {
    if (!treeBusy_) return false;
    prompts_.Notice(kTreeBusyMessage);
    return true;
}

void TFrmMain::StartTreeBuild(const std::vector<std::string>& categories) {
    TreeModel->Clear();
    if (treeShowStyle == 0)
        for (const std::string& c : categories) TreeModel->AddCategoryNode(QString::fromStdString(c));
}

bool TFrmMain::BuildCaseTree(const std::vector<int>& ids, std::string* error) {
    setWindowTitle(QString::fromUtf8(kTreeBuildingCaption));
    CaseTreeRows read;
    std::string why;
    // A damaged file was already announced when it opened; its unreadable
    // cases are simply left out of the tree.
    const bool damageKnown = gRecordBase && gRecordBase->IsDamaged();
    if (gRecordBase && !ReadCaseTreeRows(*gRecordBase, ids, treeSort, surnameOrder, read, &why)) {
        read = {};
        if (!damageKnown) {
            // The tree stays as it was: emptied, it would look like an empty store.
            setWindowTitle(QString::fromUtf8(kProgramTitle));
            if (error)
                *error = why;
            else if (!why.empty())
                prompts_.Notice(why);
            return false;
        }
    }
    const std::vector<CaseTreeRow> rows = TreeRowsOf(read.rows, 0, read.rows.size());
    StartTreeBuild(read.categories);
    SetTreeBusy(true);
    Tree->setEnabled(false);
    TreeModel->AppendCases(rows, treeShowStyle == 0);
    SetTreeBusy(false);
    ShowCaseCount(static_cast<int>(rows.size()));
    setWindowTitle(QString::fromUtf8(kProgramTitle));
    return true;
}

void TFrmMain::ShowCaseCount(int n) {
    shownCaseCount = n;
    pMenuRecord->setText(QStringLiteral("【 %1 条案例】").arg(n));
}

// ---- reading the tree --------------------------------------------------------------------

void TFrmMain::CollectShownCaseIds(std::vector<int>& ids) const { ids = TreeModel->CaseIds(CaseLevel()); }

void TFrmMain::CollectCategoryNodes(std::vector<std::string>& captions, std::vector<QModelIndex>& nodes) const {
    captions.clear();
    nodes.clear();
    if (treeShowStyle != 0) return;
    for (int row = 0; row < TreeModel->rowCount(); ++row) {
        const QModelIndex node = TreeModel->index(row, 0);
        captions.push_back(node.data().toString().toStdString());
        nodes.push_back(node);
    }
}

QModelIndex TFrmMain::FindCaseNode(int id) const { return TreeModel->FindCase(id, CaseLevel()); }

int TFrmMain::CaseIdOfNode(const QModelIndex& node) const { return TreeModel->CaseId(node); }

int TFrmMain::SelectedCaseId() const {
    const QModelIndex node = Tree->currentIndex();
    if (!node.isValid() || !Tree->selectionModel()->isSelected(node)) return -1;
    if (CaseTreeModel::Level(node) != CaseLevel()) return -1;
    return CaseIdOfNode(node);
}

void TFrmMain::MarkShownCase() {
    const QModelIndex shown = gCaseStored ? FindCaseNode(gCurrentCaseId) : QModelIndex();
    if (shown.isValid())
        Tree->setCurrentIndex(shown);
    else
        Tree->selectionModel()->clear();
}

// ---- commands ------------------------------------------------------------------------------

void TFrmMain::TreeStyleMenuClick(QAction* item) {
    if (!item) return;
    if (RefuseWhileTreeBusy()) {
        CheckTreeStyleMenu();  // the checks stay with the style and order in force
        return;
    }
    if (!item->isChecked()) item->setChecked(true);
    std::vector<int> ids;
    CollectShownCaseIds(ids);
    const QList<QAction*> styles = TreeStyleGroup->actions();
    const QList<QAction*> sorts = TreeSortGroup->actions();
    const auto style = styles.indexOf(TreeStyleGroup->checkedAction());
    const auto sort = sorts.indexOf(TreeSortGroup->checkedAction()) + 1;
    if (style >= 0) treeShowStyle = static_cast<int32_t>(style);
    if (sort >= 1) treeSort = sort == 5 ? TreeSort::kNone : static_cast<int32_t>(sort);
    BuildCaseTree(ids);
}

void TFrmMain::N46Click() {
    if (RefuseWhileTreeBusy()) return;
    std::vector<int> ids;
    CollectShownCaseIds(ids);
    BuildCaseTree(ids);
}

void TFrmMain::N18Click() {
    if (RefuseWhileTreeBusy()) return;
    Prompts::FontChoice font;
    font.family = Tree->font().family().toStdString();
    font.pointSize = QFontInfo(Tree->font()).pointSize();
    font.rgb = StoredColorToRgb(treeFontColor_);
    if (!prompts_.ChooseFont(font)) return;
    // The name and the colour; the size and the style stay.
    settings_.treeFontName = font.family;
    settings_.treeFontColor = RgbToStoredColor(font.rgb);
    treeFontName_ = settings_.treeFontName;
    treeFontColor_ = settings_.treeFontColor;
    ApplyTreeFont();
    prompts_.Notice(kFontSetMessage);
}

// ---- "显示全部案例" -----------------------------------------------------------------------

void TFrmMain::pop_s_allClick() {
    if (RefuseWhileTreeBusy()) return;
    const int maxId = gRecordBase ? gRecordBase->GetMaxId() : 0;
    if (maxId <= 0) {
        prompts_.Notice(kNoCasesMessage);
        return;
    }
    if (maxId > kManyCases) prompts_.Notice(kManyCasesMessage);
    if (loaderThread_.joinable()) loaderThread_.join();  // a load that has ended
    loaderStop = false;
    setWindowTitle(QString::fromUtf8(kTreeLoadingCaption));
    SetTreeBusy(true);
    const int generation = ++loadGeneration_;
    loaderThread_ = std::thread(&TFrmMain::LoadAllCasesThread, this, generation, maxId, gRecordBase->DbPath(),
                                surnameOrder, static_cast<int>(treeSort));
}

// Runs on the worker: reads through its own read-only connection, makes and
// sorts the rows and hands them to the window in chunks. It touches no
// widget; what it hands over is attached by the window's own thread.
void TFrmMain::LoadAllCasesThread(int generation, int maxId, std::string dbPath, std::string order, int sort) {
    CaseTreeRows read;
    std::string error;
    {
        MCaseReader reader;
        if (reader.Open(dbPath, &error, MCaseReader::Fields::kListed))
            ReadAllCaseTreeRows(reader, maxId, sort, order, read, &error, &loaderStop);
    }
    if (loaderStop.load()) return;
    auto post = [this](auto&& call) {
        QMetaObject::invokeMethod(this, std::forward<decltype(call)>(call), Qt::QueuedConnection);
    };
    if (!error.empty()) {
        post([this, generation, error] { LoadFinished(generation, 0, error); });
        return;
    }
    auto categories = std::make_shared<const std::vector<std::string>>(std::move(read.categories));
    post([this, generation, categories] { LoadStarted(generation, categories); });
    const size_t count = read.rows.size();
    for (size_t from = 0; from < count; from += kLoadChunkRows) {
        if (loaderStop.load()) return;
        const size_t to = std::min(count, from + kLoadChunkRows);
        auto chunk = std::make_shared<const std::vector<CaseTreeRow>>(TreeRowsOf(read.rows, from, to));
        const int remaining = static_cast<int>(count - to);
        post([this, generation, chunk, remaining] { LoadChunk(generation, chunk, remaining); });
    }
    post([this, generation, count] { LoadFinished(generation, static_cast<int>(count), std::string()); });
}

void TFrmMain::LoadStarted(int generation, std::shared_ptr<const std::vector<std::string>> categories) {
    if (generation != loadGeneration_) return;
    Tree->setEnabled(false);
    StartTreeBuild(*categories);
}

void TFrmMain::LoadChunk(int generation, std::shared_ptr<const std::vector<CaseTreeRow>> chunk, int remaining) {
    if (generation != loadGeneration_) return;
    TreeModel->AppendCases(*chunk, treeShowStyle == 0);
    // The countdown of the rows still to attach.
    setWindowTitle(QString::number(remaining));
}

void TFrmMain::LoadFinished(int generation, int attached, std::string error) {
    if (generation != loadGeneration_) return;
    if (loaderThread_.joinable()) loaderThread_.join();  // it has nothing left to do
    if (!error.empty()) StartTreeBuild({});
    SetTreeBusy(false);
    ShowCaseCount(error.empty() ? attached : 0);
    setWindowTitle(QString::fromUtf8(kProgramTitle));
    if (!error.empty()) {
        prompts_.Notice(error);
        return;
    }
    ApplySavedWindowState();
}

void TFrmMain::StopCaseLoader() {
    loaderStop = true;
    if (loaderThread_.joinable()) loaderThread_.join();
    if (!treeBusy_) return;
    ++loadGeneration_;  // what the worker handed over and the window has not attached yet is dropped
    SetTreeBusy(false);
    ShowCaseCount(TreeModel->CaseCount());
    setWindowTitle(QString::fromUtf8(kProgramTitle));
}

void TFrmMain::ApplySavedWindowState() {
    if (savedWindowState == -1) return;
    const int state = savedWindowState;
    savedWindowState = -1;
    const Qt::WindowStates kept = windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized);
    if (state == WindowState::kMaximised)
        setWindowState(kept | Qt::WindowMaximized);
    else if (state == WindowState::kMinimised)
        setWindowState(kept | Qt::WindowMinimized);
    else
        setWindowState(kept);
}

}  // namespace qorvel
