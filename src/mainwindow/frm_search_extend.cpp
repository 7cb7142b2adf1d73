/*
 * Runs three searches for birth charts over one of three sources: the stored cases, a list of
 * random births, or every birth in a range of years. The searches find charts similar to the
 * reference, charts in chosen relations to it, or charts meeting the conditions set in the
 * controls. BuildControls lays out the window, and the first show fills the lists and loads them
 * from request_. Each search button reads the controls back into request_, and RunSource starts
 * one worker thread. That thread fills the calendar months, runs RunSearch on its own copies of
 * the engine and the request, and posts the hits back as a queued call to SearchFinished. busy_
 * blocks new searches, closing and Esc until then; results_ is shared with the table's model and
 * is refilled only on the GUI thread.
 */
#include "mainwindow/frm_search_extend.h"

#include <algorithm>
#include <functional>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "chartdata/chart_tables.h"
#include "drawing/font_setup.h"
#include "mainwindow/desktop_services.h"
#include "mainwindow/frm_date_duan.h"
#include "mainwindow/messages.h"
#include "mainwindow/screen_fit.h"
#include "mainwindow/search_hit_model.h"
#include "mainwindow/ui_font.h"
#include "mainwindow/wrap_layout.h"
#include "platform/clock.h"
#include "platform/text_file.h"
#include "records/case_reader.h"
#include "records/record_base.h"
#include "windowmodels/prompts.h"

namespace qorvel {

TFrmSearchExtend* FrmSearchExtend = nullptr;

namespace {

// Shown by RefuseWhileBusy at every refused click or close while a search runs.
constexpr const char* kBusyMessage = "请等待搜索完毕！";
// Item 0 of each pillar combo, in the order year, month, day, hour; FormShow appends the branch,
// stem and sixty-pair items after it, each ending in the unit of kPillarUnits at the same index.
constexpr std::array<const char*, 4> kPillarHeads{"【年柱】", "【月柱】", "【日柱】", "【时柱】"};
constexpr std::array<const char*, 4> kPillarUnits{"年", "月", "日", "时"};

// Takes the length from the view, so the text need not end in a null character.
QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Reads the stored cases through a read-only connection of its own, only the
// columns a cast of the birth needs, in one walk up the ids: candidate i is
// the case of id i + 1.
class StoredCaseReader final : public CandidateReader {
public:
    // Reads only the birth fields; a failed open leaves open_ false, so every Read then returns
    // false.
    explicit StoredCaseReader(const std::string& path) {
        open_ = reader_.Open(path, nullptr, MCaseReader::Fields::kBirth);
    }
    // Candidate index 0 reads case id 1; any result other than a row, including a failed open,
    // yields false and leaves the candidate unfilled.
    bool Read(int index, SearchCandidate& candidate) override {
        if (!open_ || reader_.ReadCaseInOrder(index + 1, rec_) != MCaseReader::Read::kRow) return false;
        candidate.info = rec_.info;
        // Written as !(x > 0) so that zero, negative and NaN longitudes all become 120.
        if (!(candidate.info.Longitude > 0)) candidate.info.Longitude = 120.0f;
        candidate.category = rec_.className;
        candidate.caseId = rec_.id;
        return true;
    }

private:
    MCaseReader reader_;
    TRecordData rec_;
    bool open_ = false;
};

// The Gregorian years whose solar and lunar months a search of the stored
// cases fills up front: those of the stored births, within 150 years before
// and 10 after the present year. False when there is none.
bool StoredBirthYears(const std::string& path, int presentYear, int& first, int& last) {
    MCaseReader reader;
    if (!reader.Open(path, nullptr, MCaseReader::Fields::kBirth)) return false;
    // Both stay 0 unless BirthYearRange fills them; a false result ends the search for a range.
    int lowest = 0, highest = 0;
    if (!reader.BirthYearRange(lowest, highest)) return false;
    // A lunar birth may fall into the next Gregorian year.
    first = std::max(lowest, presentYear - 150);
    // E.g. present year 2024 and births 1800..2020 give first = max(1800, 1874) = 1874 and last =
    // min(2021, 2034) = 2021; births all after 2034 make first > last and the result false.
    last = std::min(highest + 1, presentYear + 10);
    return first <= last;
}

// A group of radio buttons in a box, ids 0..n-1, the first checked.
QButtonGroup* RadioGroup(QWidget* owner, const QString& name, const QString& caption,
                         std::initializer_list<const char*> items, QGroupBox** boxOut, int columns = 3) {
    // The box is unparented until the caller adds it to a layout; the group belongs to owner and
    // has the same object name as the box.
    auto* box = new QGroupBox(caption);
    box->setObjectName(name);
    auto* grid = new QGridLayout(box);
    auto* group = new QButtonGroup(owner);
    group->setObjectName(name);
    int i = 0;
    for (const char* item : items) {
        auto* b = new QRadioButton(QString::fromUtf8(item));
        // Ids follow the order of items, which is what CheckIndex and checkedId() rely on to match
        // the condition values.
        group->addButton(b, i);
        // Row-major: with 6 items and 3 columns, item 4 lands in row 1, column 1.
        grid->addWidget(b, i / columns, i % columns);
        ++i;
    }
    // Every caller passes at least three items, so button 0 exists.
    group->button(0)->setChecked(true);
    *boxOut = box;
    return group;
}

void CheckIndex(QButtonGroup* group, int index) {
    // An id with no button, such as a stored value past the last item, leaves the current check as
    // it is.
    if (QAbstractButton* b = group->button(index)) b->setChecked(true);
}

// A check list laid out in columns.
QWidget* CheckList(const QString& name, const std::vector<QString>& labels, int columns,
                   std::vector<QCheckBox*>& boxes) {
    auto* panel = new QWidget;
    panel->setObjectName(name);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);
    // Boxes are appended in label order, so a box's index in the vector is the index of its flag
    // in the request.
    for (size_t i = 0; i < labels.size(); ++i) {
        auto* c = new QCheckBox(labels[i]);
        // E.g. 7 labels in 4 columns make two rows, the second with three boxes.
        grid->addWidget(c, static_cast<int>(i) / columns, static_cast<int>(i) % columns);
        boxes.push_back(c);
    }
    return panel;
}

QGroupBox* Boxed(const QString& caption, QWidget* content) {
    // Wraps content in a captioned box with thin margins; the caller owns the box until it is
    // added to a layout.
    auto* box = new QGroupBox(caption);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(2, 2, 2, 2);
    v->addWidget(content);
    return box;
}

QComboBox* ListCombo(const QString& name) {
    auto* c = new QComboBox;
    c->setObjectName(name);
    // Read-only, so the current index is always one of the items the code maps to a value.
    c->setEditable(false);
    // As wide as its longest item at any font: a layout short of room makes
    // the window scroll rather than cut the items.
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return c;
}

}  // namespace

TFrmSearchExtend::TFrmSearchExtend(Services services, SearchRequest& request, std::vector<SearchHit>& results,
                                   QWidget* parent)
    : QDialog(parent), services_(std::move(services)), request_(request), results_(results) {
    setObjectName("FrmSearchExtend");
    setWindowTitle("搜索八字");
    BuildControls();
    // Measured at the construction font; FormShow measures again once the form font is applied.
    FitListColumns();
    // At least 953 wide, or wider if the layout needs it, then shrunk or moved by FitToScreen to
    // fit the screen.
    resize(std::max(953, sizeHint().width()), 866);
    FitToScreen(this);
}

TFrmSearchExtend::~TFrmSearchExtend() {
    // The workers end before the window and the request they read go.
    stop_ = true;
    // Blocks until the worker sees stop_; a prefill not yet begun is skipped, because the worker
    // tests the flag first.
    if (worker_.joinable()) worker_.join();
}

QString TFrmSearchExtend::HelpText() {
    // Empty strings become blank lines between the sections.
    static const char* const kLines[] = {
        "一：首先选择数据源，这个是软件计算用到的数据。",
        "1：软件案例，就是软件已经保存的案例。",
        "2：随机生日，软件生成前120年到今年的120年间随机一个生日，以生成一个随机八字，一次计算10000个生日。",
        "3：指定开始年份，年份范围，计算这个时间段内的所有八字。",
        "",
        "二：八字相似度计算（和对照八字类似的八字量化值）",
        "1：对照八字，是指在软件首页上点击排八字得到的八字，作为对照八字使用。",
        "2：相似度越高，八字也像，意味着命运相似的概率也更高。",
        "3：找到的八字按相似度从高到低排列显示。",
        "",
        "三：搜索关系八字",
        "1：指定和合对照八字的冲、合关系等，如果有多个选定，那这几个条件要同时成立才有效。",
        "2：从数据源里面找满足关系的八字。",
        "3：找到的八字按出生时间从远到近按顺序排列显示。",
        "",
        "四：搜索八字（根据指定条件，找到满足条件的八字）",
        "1：有多个项目可以指定，如果有多个项目，那要同时成立才有效。",
        "2：每个项目里面如果有多个条件，也要同时成立才有效。",
        "3：可以勾选“使用相似度”、“使用八字关系”，如果勾选，那就要满足勾选的条件，最终搜索才是完成。",
        "4：找到的八字按出生时间从远到近按顺序排列显示。",
        "",
        "五：左边八字列表鼠标右键功能：",
        "1：可以排八字，复制，导出为文件。",
    };
    QStringList lines;
    for (const char* line : kLines) lines << QString::fromUtf8(line);
    // Lines joined with CR LF for the help window's text.
    return lines.join("\r\n");
}

// ---- controls ------------------------------------------------------------------

void TFrmSearchExtend::BuildControls() {
    // The hit list takes the spare width (stretch 1) while the right side keeps its own (stretch
    // 0).
    auto* main = new QHBoxLayout(this);

    // Left: the hits.
    auto* left = new QVBoxLayout;
    LstView = new QTableView;
    LstView->setObjectName("LstView");
    // The rows are Chinese: a font that has every character of them spares
    // the search for a fallback font at each cell drawn.
    QFont listFont = LstView->font();
    listFont.setFamilies({QString::fromUtf8(kSansCjkFamily), listFont.family()});
    LstView->setFont(listFont);
    // The model reads results_ in place; FillList must be called after every change to results_ so
    // the view catches up.
    hitModel_ = new SearchHitModel(results_, LstView);
    LstView->setModel(hitModel_);
    LstView->verticalHeader()->hide();
    LstView->setShowGrid(true);
    LstView->setSelectionBehavior(QAbstractItemView::SelectRows);
    LstView->setSelectionMode(QAbstractItemView::SingleSelection);
    LstView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LstView->setWordWrap(false);
    // Row height follows the list font: font height plus 6 pixels.
    LstView->verticalHeader()->setDefaultSectionSize(LstView->fontMetrics().height() + 6);
    LstView->horizontalHeader()->setStretchLastSection(true);
    LstView->setContextMenuPolicy(Qt::CustomContextMenu);
    pMenuLst = new QMenu(this);
    pMenuLst->setObjectName("pMenuLst");
    pMenu_PaiVorn = pMenuLst->addAction("排八字");
    pMenuLst->addSeparator();
    N3 = pMenuLst->addAction("复制");
    N4 = pMenuLst->addAction("导出文件");
    connect(pMenu_PaiVorn, &QAction::triggered, this, [this] { pMenu_PaiVornClick(); });
    connect(N3, &QAction::triggered, this, [this] { N3Click(); });
    connect(N4, &QAction::triggered, this, [this] { N4Click(); });
    // The position arrives in viewport coordinates, hence mapping from the viewport rather than
    // from the table.
    connect(LstView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { pMenuLst->popup(LstView->viewport()->mapToGlobal(pos)); });
    connect(LstView, &QTableView::doubleClicked, this, [this](const QModelIndex&) { LstViewDblClick(); });
    left->addWidget(LstView, 1);
    StxtTotal = new QLabel;
    StxtTotal->setObjectName("StxtTotal");
    {
        // Through the palette, so that a skin's sheet can give it a colour readable on its background.
        QPalette colour = StxtTotal->palette();
        colour.setColor(QPalette::WindowText, Qt::red);
        StxtTotal->setPalette(colour);
    }
    left->addWidget(StxtTotal);
    main->addLayout(left, 1);

    // Right: the source, the reference and the similarity and relation
    // searches above; the conditions, whose rows wrap where the width ends
    // and which scroll up and down on a low screen; the condition search's
    // button below them, so that every command stays in sight.
    auto* right = new QVBoxLayout;
    auto* conditionsPanel = new QWidget;
    conditionsPanel->setObjectName("ConditionsPanel");
    auto* conditions = new QVBoxLayout(conditionsPanel);
    conditions->setContentsMargins(0, 0, 4, 0);
    GrbDataSource = new QGroupBox("搜索数据来源");
    GrbDataSource->setObjectName("GrbDataSource");
    auto* src = new QHBoxLayout(GrbDataSource);
    RdoData1 = new QRadioButton("软件案例 ");
    RdoData2 = new QRadioButton(" 随机生日 ");
    RdoData3 = new QRadioButton("指定开始年份 ");
    RdoData1->setObjectName("RdoData1");
    RdoData2->setObjectName("RdoData2");
    RdoData3->setObjectName("RdoData3");
    for (QRadioButton* r : {RdoData1, RdoData2, RdoData3}) {
        // Exclusivity is handled by RdoDataClick: clicking the checked button unchecks it, then
        // the handler checks it again, so exactly one stays checked.
        r->setAutoExclusive(false);
        connect(r, &QRadioButton::clicked, this, [this, r] { RdoDataClick(r); });
    }
    LedtStartYear = new QLineEdit;
    LedtStartYear->setObjectName("LedtStartYear");
    LedtStartYear->setMaximumWidth(70);
    CboYearRange = ListCombo("CboYearRange");
    BtnHelp = new QToolButton;
    BtnHelp->setObjectName("BtnHelp");
    BtnHelp->setText("?");
    BtnHelp->setToolTip("帮助说明");
    connect(BtnHelp, &QToolButton::clicked, this, [this] { BtnHelpClick(); });
    src->addWidget(RdoData1);
    src->addWidget(RdoData2);
    src->addWidget(RdoData3);
    src->addWidget(LedtStartYear);
    src->addWidget(CboYearRange);
    src->addStretch();
    src->addWidget(BtnHelp);
    right->addWidget(GrbDataSource);

    // 0..100 only until RunSource sets the range to the number of candidates.
    ProgBar = new QProgressBar;
    ProgBar->setObjectName("ProgBar");
    ProgBar->setRange(0, 100);
    ProgBar->setValue(0);
    right->addWidget(ProgBar);
    StxtObj = new QLabel;
    StxtObj->setObjectName("StxtObj");
    {
        // Through the palette, so that a skin's sheet can give it a colour readable on its background.
        QPalette colour = StxtObj->palette();
        colour.setColor(QPalette::WindowText, Qt::blue);
        StxtObj->setPalette(colour);
    }
    right->addWidget(StxtObj);

    // The similarity search.
    auto* similar = new QHBoxLayout;
    BitBtn1 = new QPushButton("清空");
    BitBtn1->setObjectName("BitBtn1");
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    auto* label1 = new QLabel("八字最低相似度 ");
    CboMinSimilar = ListCombo("CboMinSimilar");
    BtnSimilar = new QPushButton("搜索相似八字");
    BtnSimilar->setObjectName("BtnSimilar");
    connect(BtnSimilar, &QPushButton::clicked, this, [this] { BtnSimilarClick(); });
    similar->addWidget(BitBtn1);
    similar->addStretch();
    similar->addWidget(label1);
    similar->addWidget(CboMinSimilar);
    similar->addWidget(BtnSimilar);
    right->addLayout(similar);

    // The relation search.
    std::vector<QString> relations;
    // Label order fixes the index into relationFlags used by ShowConditions and ReadConditions.
    for (std::string_view l : kSearchRelationLabels) relations.push_back(Q(l));
    conditions->addWidget(Boxed("八字关系", CheckList("ChkRelevance", relations, 3, ChkRelevance)));
    BtnRelevance = new QPushButton("搜索关系八字");
    BtnRelevance->setObjectName("BtnRelevance");
    connect(BtnRelevance, &QPushButton::clicked, this, [this] { BtnRelevanceClick(); });

    // The conditions.
    auto* row1 = new WrapLayout;
    QGroupBox* sexBox = nullptr;
    // Ids 0..2; ReadConditions keeps the choice only for the stored source.
    RdoSex = RadioGroup(this, "RdoSex", "性别", {"不使用", "男命", "女命"}, &sexBox);
    row1->addWidget(sexBox);
    row1->addWidget(Boxed("五行缺", CheckList("ChkWxEmpty", {"缺水", "缺木", "缺火", "缺土", "缺金"}, 5, ChkWxEmpty)));
    ChkWuXingFull = new QCheckBox("五行齐备 ");
    ChkWuXingFull->setObjectName("ChkWuXingFull");
    row1->addWidget(ChkWuXingFull);
    conditions->addLayout(row1);
    auto* row2 = new WrapLayout;
    QGroupBox* box = nullptr;
    RdoRiGanWx = RadioGroup(this, "RdoRiGanWx", "日干五行", {"无", "水命", "木命", "火命", "土命", "金命"}, &box);
    row2->addWidget(box);
    RdoMaxWx = RadioGroup(this, "RdoMaxWx", "最旺五行", {"无", "水", "木", "火", "土", "金"}, &box);
    row2->addWidget(box);
    RdoMinWx = RadioGroup(this, "RdoMinWx", "最弱五行", {"无", "水", "木", "火", "土", "金"}, &box);
    row2->addWidget(box);
    conditions->addLayout(row2);

    auto* counts = new WrapLayout;
    auto* stems = new QGroupBox("天干个数");
    stems->setObjectName("GroupBox1");
    auto* stemGrid = new QGridLayout(stems);
    for (int k = 0; k < 10; ++k) {
        // k runs 0..9 and s is 1..9 then 0, so the tenth grid cell holds stem 0 and CboTian is
        // indexed by stem number, not by grid position.
        const int s = (k + 1) % 10;  // 甲 … 壬, then 癸
        QComboBox* c = ListCombo(QString("CboTian%1").arg(s));
        const QString name = Q(StemName(s));
        c->addItem("不用" + name);
        // Item n means "n of this stem", so the current index is itself the count: "2甲" is index
        // 2, giving stemCount[1] = 2.
        for (int n = 1; n <= 4; ++n) c->addItem(QString::number(n) + name);
        CboTian[static_cast<size_t>(s)] = c;
        stemGrid->addWidget(c, k / 5, k % 5);
    }
    counts->addWidget(stems);
    auto* branches = new QGroupBox("地支个数");
    branches->setObjectName("GroupBox2");
    auto* branchGrid = new QGridLayout(branches);
    for (int k = 0; k < 12; ++k) {
        // Likewise for branches: k = 11 gives b = 0, placed last in the grid, and CboDi[b] holds
        // branch b.
        const int b = (k + 1) % 12;  // 子 … 戌, then 亥
        QComboBox* c = ListCombo(QString("CboDi%1").arg(b));
        const QString name = Q(BranchName(b));
        c->addItem("不用" + name);
        for (int n = 1; n <= 4; ++n) c->addItem(QString::number(n) + name);
        CboDi[static_cast<size_t>(b)] = c;
        branchGrid->addWidget(c, k / 6, k % 6);
    }
    counts->addWidget(branches);
    conditions->addLayout(counts);

    std::vector<QString> branchRelations;
    for (const BranchRelationRow& row : kBranchRelationRows) branchRelations.push_back(Q(row.label));
    conditions->addWidget(Boxed("地支关系", CheckList("ChkZhiExt", branchRelations, 4, ChkZhiExt)));
    std::vector<QString> stars;
    for (int i = 0; i < kSearchStarCount; ++i) stars.push_back(Q(SearchStarLabel(i)));
    conditions->addWidget(Boxed("神煞", CheckList("ChkShenSha", stars, 4, ChkShenSha)));

    auto* pillarsBox = new QGroupBox("指定四柱");
    pillarsBox->setObjectName("GroupBox3");
    auto* pillarRow = new QHBoxLayout(pillarsBox);
    for (size_t p = 0; p < 4; ++p) {
        // Empty until FormShow adds 83 items (the head, 12 branches, 10 stems, 60 pairs), hence 20
        // visible at a time.
        QComboBox* c = ListCombo(QString("CboZhu%1").arg(p));
        c->setMaxVisibleItems(20);
        CboZhu[p] = c;
        pillarRow->addWidget(c);
    }
    conditions->addWidget(pillarsBox);
    conditions->addStretch();
    ConditionsScroll = new QScrollArea;
    ConditionsScroll->setObjectName("ConditionsScroll");
    ConditionsScroll->setWidget(conditionsPanel);
    // The panel follows the area's width; with horizontal scrolling off, FitConditionsWidth must
    // keep the area wide enough that nothing is clipped.
    ConditionsScroll->setWidgetResizable(true);
    ConditionsScroll->setFrameShape(QFrame::NoFrame);
    ConditionsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    right->addWidget(ConditionsScroll, 1);

    auto* last = new QHBoxLayout;
    ChkUseSimilar = new QCheckBox("使用相似度 ");
    ChkUseSimilar->setObjectName("ChkUseSimilar");
    ChkUseRelevance = new QCheckBox("使用八字关系 ");
    ChkUseRelevance->setObjectName("ChkUseRelevance");
    BtnNormal = new QPushButton("搜索八字");
    BtnNormal->setObjectName("BtnNormal");
    connect(BtnNormal, &QPushButton::clicked, this, [this] { BtnNormalClick(); });
    auto* uses = new QHBoxLayout;
    uses->addWidget(ChkUseSimilar);
    uses->addWidget(ChkUseRelevance);
    uses->addStretch();
    right->addLayout(uses);
    last->addStretch();
    last->addWidget(BtnRelevance);
    last->addWidget(BtnNormal);
    right->addLayout(last);
    main->addLayout(right, 0);
    // At the construction font; repeated in FormShow after the form font changes the box sizes.
    FitConditionsWidth();
}

void TFrmSearchExtend::FitConditionsWidth() {
    // As wide as the widest condition box at the window's font, with room for
    // the scroll bar that a low screen shows: nothing of it scrolls sideways.
    int widest = 0;
    // findChildren also finds nested boxes, so the widest box at any depth counts.
    for (const QGroupBox* box : ConditionsScroll->widget()->findChildren<QGroupBox*>())
        widest = std::max(widest, box->sizeHint().width());
    const QMargins margins = ConditionsScroll->widget()->layout()->contentsMargins();
    // E.g. a widest box of 600 px plus the panel margins (0 and 4) plus the scroll bar's width.
    ConditionsScroll->setMinimumWidth(widest + margins.left() + margins.right() +
                                      ConditionsScroll->verticalScrollBar()->sizeHint().width());
}

void TFrmSearchExtend::FitListColumns() {
    // The widths of the design, grown with the font: a name, the sex, the
    // four pillars and the similarity.
    const QFontMetrics fm(LstView->font());
    // Each width is the larger of the design width and the sample text plus padding: a sample 50
    // px wide gives max(70, 62) = 70.
    const int widths[] = {std::max(70, fm.horizontalAdvance("某人_10000") + 12),
                          std::max(40, fm.horizontalAdvance("乾造") + 12),
                          std::max(205, fm.horizontalAdvance("甲子年 甲子月 甲子日 甲子时") + 12),
                          std::max(60, fm.horizontalAdvance("相似度") + 16)};
    int total = 0;
    for (int c = 0; c < 4; ++c) {
        LstView->setColumnWidth(c, widths[c]);
        total += widths[c];
    }
    // Whole columns while the screen has room for them beside the conditions;
    // at a large font step the hits scroll sideways in their table.
    const int whole = total + LstView->verticalScrollBar()->sizeHint().width() + 2 * LstView->frameWidth();
    // Capped at two fifths of the screen room: with 1500 px of room, at most 600 px even if the
    // columns need more.
    LstView->setMinimumWidth(std::min(whole, ScreenRoom(this).width() * 2 / 5));
}

// ---- show ----------------------------------------------------------------------

void TFrmSearchExtend::showEvent(QShowEvent* event) {
    // shown_ makes FormShow run only on the first show, so the combos never get their items twice.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
    QDialog::showEvent(event);
}

// The items must be added before any setCurrentIndex below, or the indices would fall on empty
// combos.
void TFrmSearchExtend::FormShow() {
    // The lists.
    BtnHelp->setText(QString());
    BtnHelp->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    // Items "1..5年内", so index = yearRange - 1.
    for (int n = 1; n <= 5; ++n) CboYearRange->addItem(QString("%1年内").arg(n));
    // Seven items, 40% to 100%: index = (minSimilarity - 40) / 10, so 70 gives 3; the clamp keeps
    // out-of-range values on 0..6.
    for (int n = 40; n <= 100; n += 10) CboMinSimilar->addItem(QString("%1％").arg(n));
    for (size_t p = 0; p < 4; ++p) {
        QComboBox* c = CboZhu[p];
        c->addItem(QString::fromUtf8(kPillarHeads[p]));
        const QString unit = QString::fromUtf8(kPillarUnits[p]);
        for (int b = 1; b <= 12; ++b) c->addItem(Q(BranchName(b)) + unit);
        for (int s = 1; s <= 10; ++s) c->addItem(Q(StemName(s)) + unit);
        // The sixty items pass the same k to StemName and BranchName.
        for (int k = 1; k <= 60; ++k) c->addItem(Q(StemName(k)) + Q(BranchName(k)) + unit);
    }
    // The source.
    const int source = std::clamp<int>(request_.source, 0, 2);
    RdoDataClick(std::array<QRadioButton*, 3>{RdoData1, RdoData2, RdoData3}[static_cast<size_t>(source)]);
    LedtStartYear->setText(QString::number(DisplayYear(request_.startYear)));
    CboYearRange->setCurrentIndex(std::clamp(request_.yearRange - 1, 0, 4));
    // The reference.
    StxtObj->setText(request_.hasReference ? Q(request_.caption) : QString("没有对照八字命例！"));
    CboMinSimilar->setCurrentIndex(std::clamp((request_.minSimilarity - 40) / 10, 0, 6));
    // The engine gets a reference only when one exists; the workers copy engine_ with it.
    if (request_.hasReference) engine_.SetReference(request_.refInfo, request_.refChart);
    // The conditions, the last hits and the fonts.
    ShowConditions(request_);
    FillList();
    // gUiFont may be null, in which case the form keeps the default font.
    if (gUiFont) gUiFont->ApplyFormFont(this);
    // The count boxes keep their whole items at the font they now have.
    auto keepWhole = [](QComboBox* c) {
        // Fixes each count box at its width under the applied font so the wrap layout cannot
        // shrink it and clip the item text.
        if (c) c->setMinimumWidth(c->sizeHint().width());
    };
    for (QComboBox* c : CboTian) keepWhole(c);
    for (QComboBox* c : CboDi) keepWhole(c);
    FitListColumns();
    FitConditionsWidth();
    // Centres the dialog over its parent when it has one.
    if (QWidget* owner = parentWidget()) move(owner->geometry().center() - rect().center());
}

void TFrmSearchExtend::RdoDataClick(QRadioButton* clicked) {
    // Checks the clicked button and unchecks the other two; FormShow also uses this to select the
    // source from code.
    for (QRadioButton* r : {RdoData1, RdoData2, RdoData3}) r->setChecked(r == clicked);
}

void TFrmSearchExtend::ShowConditions(const SearchRequest& r) {
    // Only a flag equal to 1 checks a box; any other value clears it. Called with a default
    // SearchRequest to clear the controls.
    for (size_t i = 0; i < ChkRelevance.size(); ++i) ChkRelevance[i]->setChecked(r.relationFlags[i] == 1);
    const SearchConditions& c = r.conditions;
    CheckIndex(RdoSex, c.sex);
    for (size_t i = 0; i < ChkWxEmpty.size(); ++i) ChkWxEmpty[i]->setChecked(c.lackElement[i] == 1);
    CheckIndex(RdoRiGanWx, c.dayElement);
    ChkWuXingFull->setChecked(c.allElements == 1);
    CheckIndex(RdoMaxWx, c.strongest);
    CheckIndex(RdoMinWx, c.weakest);
    for (size_t i = 0; i < CboTian.size(); ++i) CboTian[i]->setCurrentIndex(c.stemCount[i]);
    for (size_t i = 0; i < CboDi.size(); ++i) CboDi[i]->setCurrentIndex(c.branchCount[i]);
    for (size_t i = 0; i < ChkZhiExt.size(); ++i) ChkZhiExt[i]->setChecked(c.branchRelation[i] == 1);
    for (size_t i = 0; i < ChkShenSha.size(); ++i) ChkShenSha[i]->setChecked(c.star[i] == 1);
    ChkUseSimilar->setChecked(r.useSimilarity == 1);
    ChkUseRelevance->setChecked(r.useRelations == 1);
    for (size_t i = 0; i < CboZhu.size(); ++i) CboZhu[i]->setCurrentIndex(c.fixedPillar[i]);
}

void TFrmSearchExtend::ReadConditions() {
    // Checked becomes 1 and unchecked 0, the values ShowConditions treats as set and clear.
    auto tick = [](const QCheckBox* b) { return static_cast<uint8_t>(b->isChecked() ? 1 : 0); };
    // Clamps -1 (no checked button or no current item) to 0.
    auto item = [](int i) { return static_cast<uint8_t>(std::max(i, 0)); };
    for (size_t i = 0; i < ChkRelevance.size(); ++i) request_.relationFlags[i] = tick(ChkRelevance[i]);
    SearchConditions& c = request_.conditions;
    // Depends on request_.source being set first, which each caller does through
    // ReadSourceSettings; for the random and year-range sources the sex is always stored as 0.
    c.sex = request_.source == static_cast<uint8_t>(SearchSource::kStored) ? item(RdoSex->checkedId()) : 0;
    for (size_t i = 0; i < ChkWxEmpty.size(); ++i) c.lackElement[i] = tick(ChkWxEmpty[i]);
    c.dayElement = item(RdoRiGanWx->checkedId());
    c.allElements = tick(ChkWuXingFull);
    c.strongest = item(RdoMaxWx->checkedId());
    c.weakest = item(RdoMinWx->checkedId());
    for (size_t i = 0; i < CboTian.size(); ++i) c.stemCount[i] = item(CboTian[i]->currentIndex());
    for (size_t i = 0; i < CboDi.size(); ++i) c.branchCount[i] = item(CboDi[i]->currentIndex());
    for (size_t i = 0; i < ChkZhiExt.size(); ++i) c.branchRelation[i] = tick(ChkZhiExt[i]);
    for (size_t i = 0; i < ChkShenSha.size(); ++i) c.star[i] = tick(ChkShenSha[i]);
    request_.useSimilarity = tick(ChkUseSimilar);
    request_.useRelations = tick(ChkUseRelevance);
    for (size_t i = 0; i < CboZhu.size(); ++i) c.fixedPillar[i] = item(CboZhu[i]->currentIndex());
}

bool TFrmSearchExtend::ReadSourceSettings() {
    // Written before the year check, so a refused year still updates the source.
    request_.source = static_cast<uint8_t>(RdoData3->isChecked() ? 2 : RdoData2->isChecked() ? 1 : 0);
    bool ok = false;
    int year = LedtStartYear->text().trimmed().toInt(&ok);
    // Text that is not an integer counts as 0 and is refused below.
    if (!ok) year = 0;
    if (year < -4713 || year > 9999 || year == 0) {
        services_.prompts.Message(kYearErrorMessage, kYearErrorCaption, Prompts::Icon::Warning);
        LedtStartYear->setFocus();
        return false;
    }
    // Negative years move up by one: -1 is stored as 0 and -100 as -99; 0 itself is refused above.
    request_.startYear = year < 0 ? year + 1 : year;
    // Combo index 0..4 gives a range of 1..5 years.
    request_.yearRange = CboYearRange->currentIndex() + 1;
    return true;
}

// ---- the three searches ------------------------------------------------------------

bool TFrmSearchExtend::RefuseWhileBusy() {
    if (!busy_) return false;
    // Returns true when the click must be ignored, after telling the user why.
    services_.prompts.Notice(kBusyMessage);
    return true;
}

bool TFrmSearchExtend::RefuseWhileStoreClosed() {
    // Applies only to the stored source; with no callback, or an empty reason, the search may
    // proceed.
    if (!RdoData1->isChecked() || !services_.storeClosedReason) return false;
    const std::string why = services_.storeClosedReason();
    if (why.empty()) return false;
    services_.prompts.Notice(why);
    return true;
}

void TFrmSearchExtend::BtnSimilarClick() {
    // The order matters: busy and store checks first, then the reference; no setting is read until
    // these pass.
    if (RefuseWhileBusy() || RefuseWhileStoreClosed()) return;
    if (!request_.hasReference) {
        services_.prompts.Notice("没有对照八字，无法计算相似的八字！");
        return;
    }
    if (!ReadSourceSettings()) return;
    // Index 3 gives 3 * 10 + 40 = 70; the conditions are not read for this search.
    request_.minSimilarity = CboMinSimilar->currentIndex() * 10 + 40;
    RunSource(SearchKind::kSimilar, BtnSimilar);
}

void TFrmSearchExtend::BtnRelevanceClick() {
    if (RefuseWhileBusy() || RefuseWhileStoreClosed()) return;
    if (!request_.hasReference) {
        services_.prompts.Notice("没有对照八字，无法搜索关系八字！");
        return;
    }
    if (!ReadSourceSettings()) return;
    ReadConditions();
    // Unlike the similarity search, the relation search also carries the conditions.
    RunSource(SearchKind::kRelation, BtnRelevance);
}

void TFrmSearchExtend::BtnNormalClick() {
    if (RefuseWhileBusy() || RefuseWhileStoreClosed()) return;
    // Sources and conditions are written to request_ before the reference check, so a refused
    // search still keeps what was entered.
    if (!ReadSourceSettings()) return;
    request_.minSimilarity = CboMinSimilar->currentIndex() * 10 + 40;
    ReadConditions();
    if (!request_.hasReference && (ChkUseSimilar->isChecked() || ChkUseRelevance->isChecked())) {
        services_.prompts.Notice("没有对照八字，无法使用相似度、八字关系计算！");
        return;
    }
    RunSource(SearchKind::kCondition, BtnNormal);
}

void TFrmSearchExtend::RunSource(SearchKind kind, QPushButton* button) {
    SearchRun run;
    run.kind = kind;
    int maximum = 0;
    // The months of the years the candidates fall in, filled by the worker
    // before the search: the window stays responsive meanwhile.
    std::function<void(MVornSearchExtend&)> prefill;
    // Called before the candidate checks, so a search refused for having no cases has still called
    // BeginSearch.
    engine_.BeginSearch();
    const auto source = static_cast<SearchSource>(request_.source);
    if (source == SearchSource::kStored) {
        const int maxId = services_.storedMaxId ? services_.storedMaxId() : 0;
        // Returns before busy_ is set, so the window stays idle.
        if (maxId <= 0) {
            services_.prompts.Notice("当前没有案例，无法查找！");
            return;
        }
        // The bar counts one step per candidate id, 1..maxId.
        maximum = run.count = maxId;
        const std::string path = services_.databasePath;
        // A factory: each call makes a new reader with a connection of its own.
        run.readers = [path] { return std::make_unique<StoredCaseReader>(path); };
        const int year = services_.clock.LocalNow().Year;
        prefill = [path, year, cases = maxId](MVornSearchExtend& engine) {
            int first = 0, last = 0;
            // Worth it only when the cases will meet most months of their years anyway.
            if (StoredBirthYears(path, year, first, last) && cases >= 12 * (last - first + 1))
                engine.PrefillYears(first, last);
        };
    } else {
        std::vector<SearchCandidate> list;
        // Random and year-range candidates take their sex from the reference.
        const bool male = request_.refInfo.IsMale != 0;
        if (source == SearchSource::kRandom) {
            const int year = services_.clock.LocalNow().Year;
            list = RandomCandidates(services_.random, calendar_, year, male);
            maximum = kRandomCandidateCount;
            // E.g. present year 2024 fills 1904..2023.
            prefill = [year](MVornSearchExtend& engine) { engine.PrefillYears(year - 120, year - 1); };
        } else {
            list = YearRangeCandidates(calendar_, request_.startYear, request_.yearRange, male);
            maximum = YearRangeProgressMax(request_.yearRange);
            // E.g. start 1990 with range 3 fills 1990..1992.
            const int first = request_.startYear, last = request_.startYear + request_.yearRange - 1;
            prefill = [first, last](MVornSearchExtend& engine) { engine.PrefillYears(first, last); };
        }
        run.count = static_cast<int>(list.size());
        // Immutable and shared, so every reader the factory makes reads the same list without
        // copying it.
        auto shared = std::make_shared<const std::vector<SearchCandidate>>(std::move(list));
        run.readers = [shared] { return std::make_unique<ListCandidateReader>(shared); };
    }
    // Idle → searching.
    busy_ = true;
    runningButton_ = button;
    button->setEnabled(false);
    // A positive threads value wins; otherwise the hardware count, which may be reported as 0,
    // hence at least 1.
    run.threads = threads > 0 ? threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    run.progressInterval = progressInterval;
    QPointer<QProgressBar> bar = ProgBar;
    // Runs on worker threads; the update is posted to the GUI thread, and the QPointer skips it if
    // the bar is gone.
    run.progress = [this, bar](int done) {
        QMetaObject::invokeMethod(
            this,
            [bar, done] {
                if (bar) bar->setValue(std::min(done, bar->maximum()));
            },
            Qt::QueuedConnection);
    };
    // The same flag the destructor sets, so the run can be stopped from there.
    run.stop = &stop_;
    // A finished worker must be joined before the assignment below; assigning to a joinable
    // std::thread terminates the program.
    if (worker_.joinable()) worker_.join();
    // The engine and request are captured by copy, so edits to the controls or request_ during the
    // search do not reach it.
    worker_ = std::thread([this, run, engine = engine_, request = request_, prefill]() mutable {
        if (prefill && !run.stop->load()) prefill(engine);
        std::vector<SearchHit> hits = RunSearch(engine, request, run);
        // Queued, so SearchFinished runs on the GUI thread after the worker's last report is
        // posted.
        QMetaObject::invokeMethod(
            this, [this, hits = std::move(hits)]() mutable { SearchFinished(std::move(hits)); }, Qt::QueuedConnection);
    });
    // The window empties its list and bar while the worker starts; what the
    // worker reports arrives after this. The old hits go before the bar is
    // drawn again, so that drawing paints an empty list rather than the rows
    // about to go.
    results_.clear();
    FillList();
    // The bar's range is the candidate count, or the figure given for the random or year-range
    // source.
    ProgBar->setRange(0, maximum);
    ProgBar->setValue(0);
}

void TFrmSearchExtend::SearchFinished(std::vector<SearchHit> hits) {
    // The worker posted this call as its last step, so the join waits at most for it to return.
    if (worker_.joinable()) worker_.join();
    // Replaces results_ only on the GUI thread, while the model is not being read.
    results_ = std::move(hits);
    FillList();
    ProgBar->setValue(ProgBar->maximum());
    services_.prompts.Notice(results_.empty() ? "没有搜索到符合条件的八字！" : "搜索完毕！");
    // Searching → idle.
    busy_ = false;
    // Re-enables only the button that started this run; a null pointer is skipped.
    if (runningButton_) runningButton_->setEnabled(true);
    runningButton_ = nullptr;
}

// ---- the list ------------------------------------------------------------------------

void TFrmSearchExtend::FillList() {
    hitModel_->Refill();
    // The count reflects results_ after each change.
    StxtTotal->setText(QString("找到%1个八字").arg(results_.size()));
}

const SearchHit* TFrmSearchExtend::SelectedHit() const {
    const int row = LstView->currentIndex().row();
    // The current row must also be selected; a current index with no selection gives no hit.
    const bool selected = row >= 0 && LstView->selectionModel()->isRowSelected(row, QModelIndex());
    // The returned pointer refers into results_ and holds only until results_ changes.
    if (!selected || static_cast<size_t>(row) >= results_.size()) return nullptr;
    return &results_[static_cast<size_t>(row)];
}

void TFrmSearchExtend::N3Click() {
    const SearchHit* hit = SelectedHit();
    if (!hit) {
        services_.prompts.Notice("请先选择一条记录！");
        return;
    }
    // Without a clipboard service the click does nothing once a hit is selected.
    if (services_.desktop.clipboard) services_.desktop.clipboard->SetText(HitText(*hit));
}

void TFrmSearchExtend::N4Click() {
    if (results_.empty()) {
        services_.prompts.Notice("没有可以导出的八字！");
        return;
    }
    Prompts::FileRequest file;
    file.caption = "导出文件";
    file.filter = "文本文件 (*.txt)";
    file.filterIndex = 0;
    file.defaultSuffix = "txt";
    const std::string path = services_.prompts.SaveFile(file);
    // An empty path means the save request returned no file, and nothing is written.
    if (path.empty()) return;
    std::string error;
    // The text is written GBK-encoded; a failed write shows the error text it reports.
    if (!WriteGbkTextFile(path, ExportText(results_), &error)) {
        services_.prompts.Message(error, "导出文件", Prompts::Icon::Error);
        return;
    }
    services_.prompts.Notice("已经保存到：" + path);
}

void TFrmSearchExtend::pMenu_PaiVornClick() {
    const SearchHit* hit = SelectedHit();
    if (!hit) {
        services_.prompts.Notice("请先选择一条记录！");
        return;
    }
    TMlInfo info;
    info.Name = hit->name;
    info.IsMale = hit->isMale;
    info.IsLunar = hit->isLunar;
    info.IsLeap = hit->isLeap;
    info.Date = hit->date;
    // The place fields get fixed values rather than ones from the hit.
    info.Province = 34;
    info.City = 0;
    info.Longitude = 120.0f;
    info.Latitude = 30.0f;
    info.Place = "未知地";
    const std::string category = hit->category;
    const int caseId = hit->caseId;
    // The cast is handed to the services' callback with the current source; the dialog then closes
    // with accept().
    if (services_.castHit) services_.castHit(info, request_.source, category, caseId);
    accept();
}

void TFrmSearchExtend::BitBtn1Click() {
    if (!services_.prompts.Ask("确实要清空所有查找条件吗？", "清空查找条件", Prompts::Icon::Warning)) return;
    // Only the controls are reset; request_ changes at the next search that reads them.
    ShowConditions(SearchRequest{});
}

void TFrmSearchExtend::BtnHelpClick() {
    TFrmDateDuan help(this);
    help.setWindowTitle("帮助说明");
    help.SetText(HelpText());
    // The global points at this stack object only while exec() runs and is nulled after.
    FrmDateDuan = &help;
    help.exec();
    FrmDateDuan = nullptr;
}

// ---- close ---------------------------------------------------------------------------

void TFrmSearchExtend::closeEvent(QCloseEvent* event) {
    if (RefuseWhileBusy()) {
        // A close during a search is refused, so the worker never outlives an open search.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TFrmSearchExtend::reject() {
    // Esc and other rejects are refused the same way while busy.
    if (RefuseWhileBusy()) return;
    QDialog::reject();
}

}  // namespace qorvel
