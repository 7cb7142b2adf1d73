// The main window's scripts: the page "解释程序", the script list and the run command.
#include <algorithm>
#include <functional>
#include <string_view>
#include <vector>

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "chart/vorn_ex.h"
#include "mainwindow/app_services.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/plain_copy_edit.h"
#include "mainwindow/qt_rich_text.h"
#include "platform/bounded_text.h"
#include "platform/encoding.h"
#include "scripting/lua_machine.h"
#include "scripting/script_host.h"
#include "scripting/script_manage.h"
#include "scripting/script_output_document.h"
#include "scripting/script_runner.h"
#include "windowmodels/prompts.h"

namespace qorvel {

namespace {

// Scripts reach the window through its prompts and its event loop.
class MainScriptHost final : public ScriptHost {
public:
    MainScriptHost(TFrmMain& form, Prompts& prompts) : form_(form), prompts_(prompts) {}
    // The box offers 停止运行 and closes when the run is stopped from the
    // window (取消, or the window closed); a run being stopped asks no more.
    bool Input(const std::string& caption, const std::string& prompt, std::string& value) override {
        value.clear();
        const Prompts::InputEnd end = prompts_.InputOrStop(caption, prompt, value, [this] { return StopRequested(); });
        if (end == Prompts::InputEnd::kStop && !StopRequested()) form_.BtoProCanClick();
        return end == Prompts::InputEnd::kConfirmed;
    }
    void Poll() override { QApplication::processEvents(); }
    bool StopRequested() const override { return form_.scriptStop != 0; }

private:
    TFrmMain& form_;
    Prompts& prompts_;
};

constexpr int kColumnName = 0;
constexpr int kColumnSlot = 1;

// The failure box shows the header line, where the error came from and the
// start of Lua's message, within a few rows.
constexpr BoxTextLimits kFailureBox{400, 16, 60, 60};
// Enough of the failure text (GBK) for the box.
constexpr size_t kFailureBoxBytes = 4096;
constexpr const char* kFailureInPane = "（错误信息太长，全文放在了解释程序的窗格里。）";
constexpr const char* kFailureStartInPane = "（错误信息太长，解释程序的窗格里只放了它的开头。）";
// The lines that end a cut text in the pane.
constexpr const char* kOutputCutLine = "（输出超过了 4 MB 或 10 万行的上限，已截断；解释程序到此停止。）";
constexpr const char* kFailureCutLine = "（错误信息超过了 4 MB 或 10 万行的上限，已截断。）";
constexpr const char* kOutputShortenedLine = "（输出太长，已截断，以便放下后面的错误信息。）";
static_assert(kScriptOutputCap == size_t{4} << 20 && kScriptOutputLines == 100000, "the cut lines name the caps");

// A GBK text as UTF-8, converted a part at a time with `between` after each part.
std::string GbkToUtf8InSteps(std::string_view gbk, const std::function<void()>& between) {
    constexpr size_t kStepBytes = size_t{1} << 18;
    std::string utf8;
    utf8.reserve(gbk.size() * 3 / 2);
    while (!gbk.empty()) {
        const size_t n = std::max<size_t>(1, GbkPrefixLength(gbk, kStepBytes));
        utf8 += GbkToUtf8(gbk.substr(0, n));
        gbk.remove_prefix(n);
        if (!gbk.empty()) between();
    }
    return utf8;
}

// An edit lays out a whole paragraph at once, however long: a line of output
// longer than this (UTF-8 bytes) goes into the pane as several paragraphs,
// which the edit then lays out as they come into view.
constexpr size_t kPaneLineBytes = size_t{16} << 10;

// The start of a UTF-8 character at or before position i.
size_t CharStart(std::string_view s, size_t i) {
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    return i;
}

// Splits the document's long lines: each part after a line's first is marked
// as continuing the line before it.
void SplitLongLines(RichDocument& doc) {
    std::vector<RichLine> lines;
    lines.reserve(doc.lines.size());
    for (RichLine& line : doc.lines) {
        size_t bytes = 0;
        for (const TextRun& run : line.runs) bytes += run.text.size();
        if (bytes <= kPaneLineBytes) {
            lines.push_back(std::move(line));
            continue;
        }
        const size_t first = lines.size();
        const auto newPart = [&] {
            RichLine part;
            part.firstIndent = line.firstIndent;
            part.continues = lines.size() > first || line.continues;
            return part;
        };
        RichLine part = newPart();
        size_t room = kPaneLineBytes;
        for (TextRun& run : line.runs) {
            std::string_view text = run.text;
            while (!text.empty()) {
                size_t n = text.size() <= room ? text.size() : CharStart(text, room);
                if (n == 0 && part.runs.empty()) n = std::min(text.size(), size_t{4});
                if (n > 0) {
                    part.runs.push_back({std::string(text.substr(0, n)), run.format});
                    text.remove_prefix(n);
                    room -= std::min(room, n);
                }
                if (!text.empty() || room == 0) {
                    lines.push_back(std::move(part));
                    part = newPart();
                    room = kPaneLineBytes;
                }
            }
        }
        if (!part.runs.empty()) lines.push_back(std::move(part));
    }
    doc.lines = std::move(lines);
}

// The pane's text (GBK) in the run's format, header lines in red. A long
// text goes in by parts while the window goes on answering.
void FillScriptPane(QtRichText& sink, const QTextEdit& pane, std::string_view gbk) {
    const std::function<void()> between = [] { QApplication::processEvents(); };
    CharFormat base = sink.DefaultFormat();
    base.size = pane.font().pointSizeF() - 2;
    base.color = clBlack;
    base.bold = base.italic = base.underline = false;
    RichDocument document = ScriptOutputDocument(GbkToUtf8InSteps(gbk, between), base);
    // A line split for showing is copied and saved whole.
    SplitLongLines(document);
    sink.Clear();
    sink.SetDefaultFormat(base);
    sink.SetDocumentInSteps(document, between);
    sink.SetSelStart(0);
    sink.SetSelLength(0);
}

// The pane's text after a failed script (GBK): the output of the run up to
// the failure (the failed script's header and what it wrote), then the
// failure text, together within the caps of a run's output. The failure text
// comes first: the output keeps the room it leaves (at least its first 64 KB
// and 1,000 lines), and a text that is cut says so.
struct FailedRunPane {
    std::string text;
    bool failureWhole = true;  // the pane holds the whole failure text
};

FailedRunPane FailedRunText(const std::string& collected, const MScriptRunner& machine, const std::string& header) {
    const std::string failure = machine.GetOutput();
    std::string before = collected + machine.Written();
    if (!before.empty() && !before.ends_with("\r\n")) before += "\r\n";
    // Written() begins with the header, unless the script never got to run.
    const bool headed = !machine.Written().empty() && failure.starts_with(header);
    const std::string_view tail = std::string_view(failure).substr(headed ? header.size() : 0);
    // What replaces the end of a cut output; the cut may take the failed
    // script's header, so the failure text brings its own.
    const std::string shortened = "\r\n" + Utf8ToGbk(kOutputShortenedLine) + "\r\n" + (headed ? header : "");
    // Room for the line that ends a cut failure text.
    constexpr size_t kBytes = kScriptOutputCap - 256;
    constexpr size_t kLines = kScriptOutputLines - 2;
    const size_t usedBytes = tail.size() + shortened.size();
    const size_t usedLines = ScriptTextLines(tail) + ScriptTextLines(shortened);
    const size_t beforeKept =
        ScriptTextPrefix(before, std::max<size_t>(size_t{64} << 10, kBytes - std::min(kBytes, usedBytes)),
                         std::max<size_t>(1000, kLines - std::min(kLines, usedLines)));
    FailedRunPane pane;
    pane.text = before.substr(0, beforeKept);
    if (beforeKept < before.size()) pane.text += shortened.substr(pane.text.empty() ? 2 : 0);
    const size_t tailKept = ScriptTextPrefix(tail, kBytes - std::min(kBytes, pane.text.size()),
                                             kLines - std::min(kLines, ScriptTextLines(pane.text)));
    pane.text += tail.substr(0, tailKept);
    pane.failureWhole = !machine.FailureCut() && tailKept == tail.size();
    if (!pane.failureWhole) pane.text += "\r\n" + Utf8ToGbk(kFailureCutLine);
    return pane;
}

// The page's split between the script list and the output pane. When the page
// first has its width the list takes three tenths of it, more while its
// columns need it, and the pane the rest; then the split is the user's to
// drag. At every font step the list keeps within two fifths of the page, where
// a long name is elided (whole in its tooltip), and is never narrower than its
// columns within that bound, nor than 开始解释 above it; neither side collapses.
class ScriptSplitter final : public QSplitter {
public:
    ScriptSplitter(QTreeWidget* list, QWidget* run) : QSplitter(Qt::Horizontal), list_(list), run_(run) {
        setChildrenCollapsible(false);
        connect(list->header(), &QHeaderView::sectionResized, this, [this] { FitList(); });
        QAbstractItemModel* model = list->model();
        for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            connect(model, signal, this, [this] { FitList(); });
        connect(model, &QAbstractItemModel::dataChanged, this, [this] { FitList(); });
        connect(model, &QAbstractItemModel::modelReset, this, [this] { FitList(); });
    }

    // The most the list side may take of a page this wide.
    static int Most(int width) { return width * 2 / 5; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QSplitter::resizeEvent(event);
        FitList();
        Place();
    }
    void showEvent(QShowEvent* event) override {
        QSplitter::showEvent(event);
        FitList();
        Place();
    }
    void changeEvent(QEvent* event) override {
        QSplitter::changeEvent(event);
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) FitList();
    }

private:
    void Place() {
        if (placed_ || !isVisible() || count() < 2 || width() <= 0) return;
        placed_ = true;
        const int room = std::max(0, width() - handleWidth());
        const int list = std::clamp(std::max(room * 3 / 10, ColumnsWidth()), LeastList(), MostList());
        setSizes({list, room - list});
    }
    // The list's columns at their whole width, with its frame and scroll bar.
    int ColumnsWidth() const {
        const QHeaderView* header = list_->header();
        const int bar = list_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list_);
        const QAbstractItemView* view = list_;
        const int names = std::max(view->sizeHintForColumn(0), header->sectionSizeHint(0));
        const int numbers = std::max(view->sizeHintForColumn(1), header->sectionSizeHint(1));
        return names + numbers + 2 * list_->frameWidth() + bar;
    }
    // 开始解释 whole, and the list beside it.
    int RunWidth() const {
        const QWidget* tools = run_->parentWidget();
        return std::max(run_->sizeHint().width(), tools ? tools->sizeHint().width() : 0);
    }
    int MostList() const {
        const int room = std::max(0, width() - handleWidth());
        return std::max(Most(width()), std::min(RunWidth(), room / 2));
    }
    int LeastList() const { return std::min(std::max(ColumnsWidth(), RunWidth()), MostList()); }
    void FitList() {
        if (count() < 1 || width() <= 0) return;
        QWidget* side = widget(0);
        side->setMaximumWidth(MostList());
        side->setMinimumWidth(LeastList());
        list_->setMinimumWidth(0);
    }

    QTreeWidget* list_;
    QWidget* run_;
    bool placed_ = false;
};

}  // namespace

void TFrmMain::BuildScriptPage() {
    scriptHost_ = std::make_unique<MainScriptHost>(*this, prompts_);
    scriptMachine = std::make_unique<MScriptRunner>(ScriptRunnerPath(), scriptHost_.get());

    TabScript = new QWidget;
    TabScript->setObjectName("TabScript");
    auto* box = new QVBoxLayout(TabScript);
    box->setContentsMargins(2, 2, 2, 2);

    PanProcess = new QWidget;
    PanProcess->setObjectName("PanProcess");
    auto* processBox = new QHBoxLayout(PanProcess);
    processBox->setContentsMargins(0, 0, 0, 0);
    ProgScript = new QProgressBar;
    ProgScript->setObjectName("ProgScript");
    BtoProCan = new QPushButton(QStringLiteral("取消"));
    BtoProCan->setObjectName("BtoProCan");
    connect(BtoProCan, &QPushButton::clicked, this, [this] { BtoProCanClick(); });
    processBox->addWidget(ProgScript, 1);
    processBox->addWidget(BtoProCan);
    PanProcess->hide();
    box->addWidget(PanProcess);

    auto* left = new QWidget;
    auto* leftBox = new QVBoxLayout(left);
    leftBox->setContentsMargins(0, 0, 0, 0);
    auto* tools = new QToolBar;
    ToolButton1 = new QToolButton;
    ToolButton1->setObjectName("ToolButton1");
    ToolButton1->setText(QStringLiteral("开始解释"));
    ToolButton1->setToolTip(QStringLiteral("运行"));
    connect(ToolButton1, &QToolButton::clicked, this, [this] { ToolButton1Click(); });
    tools->addWidget(ToolButton1);
    leftBox->addWidget(tools);
    ListScript = new QTreeWidget;
    ListScript->setObjectName("ListScript");
    ListScript->setColumnCount(2);
    ListScript->setHeaderLabels({QStringLiteral("脚本"), QStringLiteral("ID")});
    ListScript->setRootIsDecorated(false);
    ListScript->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListScript->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The slot column as wide as its numbers at the list's font and the
    // skin's padding, the names the rest: the split gives the list the room
    // its columns need, within its bound, and a longer name is elided.
    ListScript->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    ListScript->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    ListScript->header()->setStretchLastSection(false);
    ListScript->setTextElideMode(Qt::ElideRight);
    ListScript->header()->setMinimumSectionSize(1);
    leftBox->addWidget(ListScript);
    BuildScriptListMenu();
    SplitScript = new ScriptSplitter(ListScript, ToolButton1);
    SplitScript->setObjectName("SplitScript");
    SplitScript->addWidget(left);

    RedtParser = new PlainCopyEdit;
    RedtParser->setObjectName("RedtParser");
    RedtParser->setAcceptRichText(false);
    redtParserSink_ = std::make_unique<QtRichText>(RedtParser);
    SplitScript->addWidget(RedtParser);
    SplitScript->setStretchFactor(0, 0);
    SplitScript->setStretchFactor(1, 1);
    box->addWidget(SplitScript, 1);

    PageControl->addTab(TabScript, QStringLiteral("解释程序"));
}

void TFrmMain::ApplyScriptPaneFont() {
    RedtParser->setFont(Redt->font());
    RedtParser->document()->setDefaultFont(Redt->font());
    RedtParser->setPalette(Redt->palette());
}

void TFrmMain::LoadScriptList() {
    ListScript->clear();
    if (!gScriptManage) return;
    gScriptManage->Open(gProgramFolder + "script/");
    if (const std::string notice = gScriptManage->DamageNotice(); !notice.empty())
        prompts_.Message(notice, "脚本列表", Prompts::Icon::Warning);
    for (const int n : gScriptManage->Slots()) {
        ScriptItem item;
        if (!gScriptManage->ReadScriptItem(n, item)) continue;
        AddScriptRow(item.name, item.index);
    }
}

QTreeWidgetItem* TFrmMain::AddScriptRow(const std::string& name, int slot) {
    auto* row = new QTreeWidgetItem(ListScript);
    SetScriptRowName(row, name);
    row->setText(kColumnSlot, QString::number(slot));
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(kColumnName, Qt::Unchecked);
    return row;
}

void TFrmMain::SetScriptRowName(QTreeWidgetItem* row, const std::string& name) {
    const QString text = QString::fromStdString(name);
    row->setText(kColumnName, text);
    row->setToolTip(kColumnName, text);
}

void TFrmMain::ToolButton1Click() { RunCheckedScripts(); }

void TFrmMain::BtoProCanClick() {
    scriptStop = 1;
    PanProcess->hide();
}

void TFrmMain::RunCheckedScripts() {
    if (scriptRunning_) return;
    // 1. A chart first.
    if (!chartCast || !gVornEx) {
        prompts_.Message("请先排一个正确的盘", "排盘", Prompts::Icon::Information);
        return;
    }
    // 2. At least one ticked script.
    int ticked = 0;
    for (int i = 0; i < ListScript->topLevelItemCount(); ++i)
        if (ListScript->topLevelItem(i)->checkState(kColumnName) == Qt::Checked) ++ticked;
    if (ticked == 0) {
        prompts_.Message("请勾选要运行的脚本", "请先选择", Prompts::Icon::Information);
        return;
    }
    // 3. A copy of the chart for the scripts.
    {
        TMlInfo birth;
        ChartResults results;
        LuckYearTable luck;
        TShortDate calcDate, lunarDate;
        gVornEx->GetRecordBlocks(&birth, &results, &luck, &calcDate, &lunarDate);
        ChartSettings settings;
        std::vector<std::string> starTexts;
        gVornEx->GetSettingsAndStarTexts(settings, starTexts);
        scriptMachine->SetChartData(birth, results, luck, calcDate, lunarDate);
        scriptMachine->SetChartTexts(settings, starTexts);
    }
    // 4. The progress panel; while the run lasts, the run button and the list rest.
    ProgScript->setMaximum(ticked);
    ProgScript->setValue(0);
    PanProcess->show();
    scriptStop = 0;
    scriptRunning_ = true;
    ToolButton1->setEnabled(false);
    ListScript->setEnabled(false);
    // What the run takes in is capped, in bytes and in lines: past a cap the
    // script is stopped and a line says so.
    std::string collected;
    size_t collectedLines = 0;
    bool failed = false;
    std::string failedPath;
    // 5. The ticked rows in order.
    for (int i = 0; i < ListScript->topLevelItemCount() && !scriptStop; ++i) {
        QTreeWidgetItem* row = ListScript->topLevelItem(i);
        if (row->checkState(kColumnName) != Qt::Checked) continue;
        const std::string path = gProgramFolder + "script/" + row->text(kColumnName).toStdString() + ".lua";
        bool ok = false;
        try {
            const size_t room = kScriptOutputCap > collected.size() ? kScriptOutputCap - collected.size() : 0;
            const size_t lineRoom = kScriptOutputLines > collectedLines ? kScriptOutputLines - collectedLines : 0;
            ok = scriptMachine->RunScriptFile(path, room, lineRoom);
        } catch (...) {
            ok = false;
        }
        if (!ok && scriptMachine->Interrupted()) break;
        if (!ok) {
            failed = true;
            failedPath = path;
            break;
        }
        ProgScript->setValue(i);
        const std::string output = scriptMachine->GetOutput();
        collectedLines += ScriptTextLines(output) + 2;
        if (scriptMachine->OutputCut()) {
            collected += output + "\r\n" + Utf8ToGbk(kOutputCutLine) + "\r\n";
            break;
        }
        collected += output + "\r\n\r\n";
    }
    // 6. The run is over. The pane is filled while the run still counts as
    // running: the window answers meanwhile, and a close waits for it.
    PanProcess->hide();
    std::string failureBox;
    if (failed) {
        // 7. A failed script: its header and Lua's message in the box, the
        // start of the message when it is too long for the box; the pane shows
        // the run up to the failure and the failure text.
        const std::string failure = scriptMachine->GetOutput();
        bool longFailure = false;
        failureBox = BoxText(GbkToUtf8(failure.substr(0, GbkPrefixLength(failure, kFailureBoxBytes))), kFailureBox,
                             &longFailure);
        scriptMachine->ResetState();
        const FailedRunPane pane = FailedRunText(collected, *scriptMachine, ScriptHeaderLine(failedPath));
        if (!pane.failureWhole)
            failureBox += std::string("\r\n") + kFailureStartInPane;
        else if (longFailure)
            failureBox += std::string("\r\n") + kFailureInPane;
        FillScriptPane(*redtParserSink_, *RedtParser, pane.text);
    } else {
        // 8. The pane: the output with red headers, or the stop notice.
        FillScriptPane(*redtParserSink_, *RedtParser, scriptStop ? Utf8ToGbk("解释程序被手工中断了！") : collected);
    }
    // A close asked for during the run comes back now.
    scriptRunning_ = false;
    ToolButton1->setEnabled(true);
    ListScript->setEnabled(true);
    if (closeAfterScripts_) {
        closeAfterScripts_ = false;
        QTimer::singleShot(0, this, [this] { close(); });
    }
    if (failed) prompts_.Notice(failureBox);
}

}  // namespace qorvel
