// The current case of the main window: saving it new and over its row, its
// comment file, viewing, deleting, renaming and moving stored cases, the
// remark questions and the list of unsaved casts.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include <sqlite3.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QTreeView>

#include "frm_main_fixture.h"
#include "mainwindow/case_tree_model.h"
#include "mainwindow/frm_fen_lei.h"
#include "mainwindow/messages.h"
#include "mainwindow/qt_rich_text.h"
#include "platform/ini_file.h"
#include "platform/rtf_reader.h"
#include "records/record_base.h"
#include "stored_cases.h"

namespace qorvel {

using Kind = RecordingPrompts::Kind;

namespace {

// This question is asked when the case on screen is left with its remark box modified. The tests
// count it to see that it is asked exactly once.
constexpr const char* kRemarkChanged = "当前命例评语已改变，要保存吗？";
// The error for a category name that is not in the list. The category dialog stays open after it.
constexpr const char* kNotListed =
    "请输入已经存在的类别名！如果要增加一个新的类别，请到案例列表上按鼠标右键-增加类别！";

// Reads the whole file as bytes. A missing file gives an empty string, so a failed write shows up
// as a comparison that differs.
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

// Helpers over the started window `form`. `prompts` records every question and hands out the
// answers queued in it. With no answer queued, a question comes back No, and several steps below
// rely on that.
class CurrentCaseTest : public MainWindowTest {
protected:
    std::string DbPath() const { return home.path() + "dat/Vorn.db"; }
    std::string RemarkPath(const std::string& base) const { return home.path() + "Vorn_f/" + base + ".rtf"; }

    // Types a birth moment and a name, and casts.
    void Cast(const char* name, const char* year, int month, int day, int hour, int minute, bool male = true) {
        // The ASSERT only leaves this helper, and the calling test goes on. The last prompt text
        // tells why the cast failed.
        TypeBirth(year, month, day, hour, minute, male);
        form->PanInput->EdtName->setText(QString::fromUtf8(name));
        form->PanInput->BtnPai->click();
        ASSERT_TRUE(form->chartCast) << prompts.LastText();
    }

    // Runs a command that may open the category dialog: the dialog gets
    // `category` typed and 确定 pressed, and is cancelled when it refuses.
    // True when the dialog was shown.
    bool WithCategory(const std::string& category, const std::function<void()>& command) {
        // The timer is queued before the command runs. A command that opens the modal category
        // dialog meets it inside the dialog's loop. If the dialog refuses the name and stays
        // visible, it is cancelled so the command can return. `processEvents` makes the timer fire
        // before this function returns, so the lambda never outlives `shown` or `category`. When
        // no dialog opens, `FrmFenLei` is null and `shown` stays false.
        bool shown = false;
        QTimer::singleShot(0, [&] {
            if (!FrmFenLei) return;
            shown = true;
            FrmFenLei->CboFenLei->setEditText(QString::fromStdString(category));
            FrmFenLei->Btnok->click();
            if (FrmFenLei && FrmFenLei->isVisible()) FrmFenLei->Btnno->click();
        });
        command();
        QApplication::processEvents();
        return shown;
    }
    bool SaveNew(const std::string& category = "家人") {
        bool saved = false;
        WithCategory(category, [&] { saved = form->SaveCurrentCase(); });
        return saved;
    }

    // Reads a row through a connection of its own.
    bool Row(int id, TRecordData& rec) {
        // A connection of its own reads what is in the file, apart from the window's open base.
        // `OpenDatabaseForReading` returns 0 on success. `ReadCase` is false for a missing row.
        MRecordBase db;
        if (db.OpenDatabaseForReading(DbPath()) != 0) return false;
        return db.ReadCase(id, rec);
    }
    int MaxId() {
        MRecordBase db;
        // Gives -1 when the file cannot be opened. The tests read the value as the highest id in
        // use.
        return db.OpenDatabaseForReading(DbPath()) == 0 ? db.ReadPrimaryId() : -1;
    }
    RichDocument RemarkFile(const std::string& path) {
        RichDocument doc;
        // A parse failure fails the test but still returns the empty document.
        EXPECT_TRUE(ReadRtf(FileBytes(path), doc)) << path;
        return doc;
    }
    static std::string DocText(const RichDocument& doc) {
        std::string s;
        // Every line ends with a newline, so a one-line comment "x" gives "x\n".
        for (const RichLine& l : doc.lines) s += l.text() + "\n";
        return s;
    }

    void Select(int id) {
        const QModelIndex node = form->FindCaseNode(id);
        // The ASSERT only returns from `Select`. A missing node leaves the tree's current index as
        // it was.
        ASSERT_TRUE(node.isValid()) << id;
        form->Tree->setCurrentIndex(node);
    }
    void View(int id) {
        Select(id);
        // Runs the tree's view command on the node just made current, as its menu item would.
        form->pop_ming_paiClick();
    }
    std::vector<std::string> UnsavedCaptions() const {
        std::vector<std::string> out;
        const QList<QAction*> items = form->MenuForget->actions();
        // Every menu item carries its own index into `unsavedCases` as data, and the item count
        // must match the list.
        for (int i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i]->data().toInt(), i);
            out.push_back(items[i]->text().toStdString());
        }
        EXPECT_EQ(out.size(), form->unsavedCases.size());
        return out;
    }
    int Count(Kind kind, const std::string& text) const {
        int n = 0;
        // The kind and the whole text must both match.
        for (const auto& c : prompts.calls) n += c.kind == kind && c.text == text;
        return n;
    }
    std::string ButtonText() const { return form->PanInput->BtoSave->text().toStdString(); }
    bool ButtonBlue() const {
        // The tests expect blue text exactly while a stored case is current.
        return form->PanInput->BtoSave->palette().color(QPalette::ButtonText) == QColor(Qt::blue);
    }
    void TypeRemark(const char* text) {
        form->RedtPingYu->setPlainText(QString::fromUtf8(text));
        // The document is marked modified, as typing would mark it, so leaving the case asks about
        // the remark.
        form->RedtPingYu->document()->setModified(true);
    }
};

// ---- the state of the current case ---------------------------------------------------------------

TEST_F(CurrentCaseTest, StateFollowsCastSaveViewAndDelete) {
    // Row 1, a woman, is the only stored case at the start.
    StoreCases(DbPath(), {{"李四", {1985, 11, 2, 23, 15}, "家人", false}});
    TFrmMain& f = start();

    // Each step's `act` runs first. Then the shared checks compare the stored flag, the cast flag
    // and the button against the step's values, and `check` adds its own.
    struct Step {
        const char* what;
        std::function<void()> act;
        bool stored, cast;
        const char* button;
        std::function<void()> check;
    };
    const std::vector<Step> steps = {
        {"start", [] {}, false, false, "存新", [] {}},
        {"cast", [&] { Cast("张三", "1990", 4, 5, 8, 30); }, false, true, "存新", [&] { EXPECT_EQ(MaxId(), 1); }},
        {"save new",
         [&] {
             TypeRemark("第一条评语");
             EXPECT_TRUE(SaveNew());
         },
         true, true, "存旧",
         [&] {
             TRecordData rec;
             // The new row takes id 2. Its comment file is named after the name and the moment,
             // here 张三 and 1990-04-05 08:30 → 张三_199004050830.
             ASSERT_TRUE(Row(2, rec));
             EXPECT_EQ(rec.info.Name, "张三");
             EXPECT_EQ(rec.className, "家人");
             EXPECT_EQ(rec.remarkText, "第一条评语");
             EXPECT_EQ(gCurrentCaseId, 2);
             EXPECT_EQ(gRemarkPath, RemarkPath("张三_199004050830"));
             EXPECT_EQ(DocText(RemarkFile(gRemarkPath)), "第一条评语\n");
             EXPECT_TRUE(f.FindCaseNode(2).isValid());
             EXPECT_EQ(f.shownCaseCount, 2);
         }},
        {"re-cast and save over the row",
         [&] {
             // Index 10 of the hour list gives hour 10, checked below. A re-cast keeps the case
             // stored, so the save asks to update the row, and the queued Yes lets it.
             f.PanInput->CboH->setCurrentIndex(10);
             f.PanInput->BtnPai->click();
             TypeRemark("改过的评语");
             prompts.answers.push_back(true);
             EXPECT_TRUE(f.SaveCurrentCase());
         },
         true, true, "存旧",
         [&] {
             EXPECT_EQ(MaxId(), 2);
             TRecordData rec;
             ASSERT_TRUE(Row(2, rec));
             EXPECT_EQ(rec.info.Date.Hour, 10);
             EXPECT_EQ(rec.remarkText, "改过的评语");
             EXPECT_EQ(DocText(RemarkFile(gRemarkPath)), "改过的评语\n");
             EXPECT_EQ(Count(Kind::Ask, "要修改“张三”这条记录吗？"), 1);
             EXPECT_EQ(prompts.LastText(), "已保存编辑后的命例。");
             // The caption is the padded name, 公 and the new date and time.
             EXPECT_EQ(f.FindCaseNode(2).data().toString().toStdString(), "张三      公1990-04-05 10:30");
         }},
        {"view the other case", [&] { View(1); }, true, true, "存旧",
         [&] {
             EXPECT_EQ(gCurrentCaseId, 1);
             EXPECT_EQ(f.PanInput->EdtName->text().toStdString(), "李四");
             EXPECT_TRUE(f.PanInput->RdoWoman->isChecked());
             EXPECT_TRUE(f.unsavedCases.empty());  // the case shown before was stored
         }},
        {"delete the current case",
         [&] {
             // The comment file of 李四 is overwritten with a small RTF so that its removal can be
             // seen. The two Yes answers cover the delete question and the question about deleting
             // the case on screen.
             const std::string remark = gRemarkPath;
             std::ofstream(remark) << "{\\rtf1 x}";
             prompts.answers.push_back(true);
             prompts.answers.push_back(true);
             f.pop_ming_deleteClick();
             EXPECT_FALSE(std::filesystem::exists(remark));
         },
         false, false, "存新",
         [&] {
             TRecordData rec;
             EXPECT_FALSE(Row(1, rec));
             EXPECT_FALSE(f.FindCaseNode(1).isValid());
             EXPECT_TRUE(f.Redt->toPlainText().isEmpty());
             EXPECT_EQ(f.shownCaseCount, 1);
         }},
        {"save after the delete", [&] { EXPECT_FALSE(f.SaveCurrentCase()); }, false, false, "存新",
         [&] { EXPECT_EQ(prompts.LastText(), "请先排一个正确的盘后再保存"); }},
        {"cast and save: a new row, not the deleted one",
         [&] {
             // The input fields still hold 李四, so the cast succeeds. The new row gets id 3: the
             // deleted id 1 is not taken again.
             f.PanInput->BtnPai->click();
             EXPECT_TRUE(SaveNew("亲戚朋友"));
         },
         true, true, "存旧",
         [&] {
             EXPECT_EQ(gCurrentCaseId, 3);
             TRecordData rec;
             ASSERT_TRUE(Row(3, rec));
             EXPECT_EQ(rec.info.Name, "李四");
             EXPECT_EQ(rec.className, "亲戚朋友");
         }},
    };
    // `SCOPED_TRACE` names the step in any failure below it.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(gCaseStored != 0, s.stored);
        EXPECT_EQ(f.chartCast != 0, s.cast);
        EXPECT_EQ(ButtonText(), s.button);
        EXPECT_EQ(ButtonBlue(), s.stored);
        EXPECT_TRUE(f.PanInput->BtoSave->isVisible());
        s.check();
    }
}

TEST_F(CurrentCaseTest, ViewThatStopsLeavesNoStoredCaseBehind) {
    // An empty name and a year outside the range stop the view before its cast.
    StoreCases(DbPath(), {{"王五", {1970, 1, 1, 0, 0}}, {"", {1971, 1, 1, 0, 0}}, {"远人", {10000, 1, 1, 0, 0}}});
    TFrmMain& f = start();
    for (const auto& [id, message] : std::vector<std::pair<int, std::string>>{
             {2, "姓名不能为空"},
             {3, "年份必须在-4713到9999年之间，并且没有公元0年\r\n注意：公元前用负数，比如公元前120年，就输入-120"}}) {
        SCOPED_TRACE(id);
        // Each round first puts the stored row 1 on screen. The failed view must then drop it, or
        // a later save would write over row 1.
        View(1);
        ASSERT_TRUE(gCaseStored);
        ASSERT_TRUE(f.chartCast);
        View(id);
        EXPECT_EQ(prompts.LastText(), message);
        EXPECT_FALSE(gCaseStored);
        EXPECT_FALSE(f.chartCast);
        EXPECT_EQ(ButtonText(), "存新");
        // No later save can reach the row shown before.
        EXPECT_FALSE(f.SaveCurrentCase());
        TRecordData rec;
        ASSERT_TRUE(Row(1, rec));
        EXPECT_EQ(rec.info.Name, "王五");
    }
}

// The tree marks the stored case on screen and no case while none is shown:
// after 新建, after an opening that stops (at the remark it cannot save
// without a chart, at an empty name) and after a save as a new case.
TEST_F(CurrentCaseTest, TheTreeMarksOnlyTheCaseShown) {
    // 2024 has no leap first month: the fourth case cannot be cast.
    StoreCases(DbPath(), {{"王五", {1970, 1, 1, 0, 0}},
                          {"", {1971, 1, 1, 0, 0}},
                          {"赵六", {1960, 5, 5, 5, 5}},
                          {"闰例", {2024, 1, 1, 10, 0}, "家人", true, true, true}});
    TFrmMain& f = start();
    // -1 means no selection and the 存新 button. Any other id means exactly one selected index, the
    // node of that case.
    auto expectMarked = [&](int id) {
        if (id == -1) {
            EXPECT_FALSE(f.Tree->selectionModel()->hasSelection());
            EXPECT_EQ(ButtonText(), "存新");
        } else {
            EXPECT_TRUE(f.Tree->selectionModel()->isSelected(f.FindCaseNode(id)));
            EXPECT_EQ(f.Tree->selectionModel()->selectedIndexes().size(), 1);
        }
        EXPECT_EQ(f.SelectedCaseId(), id);
    };
    View(1);
    expectMarked(1);
    {
        SCOPED_TRACE("新建");
        // The single Yes answers 新建's question.
        prompts.answers = {true};
        f.PanInput->BtoNew->click();
        expectMarked(-1);
    }
    {
        SCOPED_TRACE("an opening stopped by a remark that cannot be saved");
        // A remark typed with no chart is asked about when the view starts. Yes tries to save it,
        // fails without a chart, and the view stops.
        TypeRemark("没有盘时写的字");
        prompts.clear();
        prompts.answers = {true};
        View(3);
        EXPECT_EQ(prompts.LastText(), "请先排一个正确的盘后再保存");
        EXPECT_FALSE(f.chartCast);
        expectMarked(-1);
        // With a stored case on screen (one that cannot be cast) the mark goes back to it.
        f.RedtPingYu->document()->setModified(false);
        View(4);
        ASSERT_FALSE(f.chartCast);
        TypeRemark("闰例的评语");
        prompts.clear();
        prompts.answers = {true};
        // The stopped view returns the mark to case 4, the stored case still current, not to case
        // 3.
        View(3);
        EXPECT_EQ(prompts.LastText(), "请先排一个正确的盘后再保存");
        EXPECT_EQ(gCurrentCaseId, 4);
        expectMarked(4);
        f.RedtPingYu->document()->setModified(false);
    }
    {
        SCOPED_TRACE("an opening stopped at an empty name");
        prompts.clear();
        View(2);
        EXPECT_EQ(prompts.LastText(), "姓名不能为空");
        expectMarked(-1);
    }
    {
        SCOPED_TRACE("a cast saved as a new case");
        Cast("张三", "1990", 4, 5, 8, 30);
        // The new row's id is the one marked.
        ASSERT_TRUE(SaveNew());
        expectMarked(gCurrentCaseId);
    }
}

// After a stored case that cannot be cast, a failed 排八字 and 新建, nothing
// on screen names the person shown before: the reading is empty, the caption
// the program's own and every picture shows its no-chart note.
TEST_F(CurrentCaseTest, NoChartIsNamedAfterAFailedCastOrNew) {
    // 2024 has no leap first month.
    StoreCases(DbPath(), {{"好例", {1977, 1, 2, 3, 4}}, {"闰例", {2024, 1, 1, 10, 0}, "家人", true, true, true}});
    TFrmMain& f = start();
    // The lists made from the chart: 八字命盘's flow lists, 流日流时's years, 十二宫神煞's age.
    const std::vector<QComboBox*> lists = {f.CboLiuYear, f.CboLiuMonth, f.CboLiuDay,
                                           f.CboLiuHour, f.CboLiuYear2, f.CboGongAge};
    auto expectChart = [&] {
        ASSERT_TRUE(f.chartCast) << prompts.LastText();
        EXPECT_NE(f.windowTitle().toStdString(), kProgramTitle);
        EXPECT_NE(ChartText().find("好例"), std::string::npos);
        for (const QComboBox* list : lists)
            EXPECT_FALSE(list->currentText().isEmpty()) << list->objectName().toStdString();
    };
    // With no chart, the title falls back to `kProgramTitle`, and each picture drops its image and
    // shows `kNoEightChart`.
    auto expectNoChart = [&](const char* after) {
        SCOPED_TRACE(after);
        EXPECT_FALSE(f.chartCast);
        EXPECT_EQ(ChartText(), "");
        EXPECT_EQ(f.windowTitle().toStdString(), kProgramTitle);
        for (const QLabel* picture : {f.LblVorn, f.LblGong12, f.LblVornPan, f.LblLiuShi}) {
            EXPECT_TRUE(picture->pixmap().isNull()) << picture->objectName().toStdString();
            EXPECT_EQ(picture->text().toStdString(), kNoEightChart) << picture->objectName().toStdString();
        }
        for (const QComboBox* list : lists)
            EXPECT_EQ(list->currentText().toStdString(), "") << list->objectName().toStdString();
        EXPECT_EQ(f.CboLiuYear->count(), 0);
        EXPECT_EQ(f.CboLiuMonth->count(), 0);
    };
    View(1);
    expectChart();
    prompts.clear();
    View(2);
    // One error prompt only. The name of the failed case stays in its input field.
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].caption, "错误");
    EXPECT_EQ(f.PanInput->EdtName->text().toStdString(), "闰例");
    expectNoChart("a stored case that cannot be cast");

    View(1);
    expectChart();
    // Typing case 2's birth with lunar and leap checked makes the cast fail over a good chart.
    TypeBirth("2024", 1, 1, 10, 0);
    f.PanInput->RdoNong->setChecked(true);
    f.PanInput->ChkRun->setChecked(true);
    f.PanInput->BtnPai->click();
    expectNoChart("a failed cast");

    View(1);
    expectChart();
    // The Yes answers 新建's question.
    prompts.answers.push_back(true);
    f.PanInput->BtoNew->click();
    expectNoChart("新建");
}

// ---- comment files --------------------------------------------------------------------------------

TEST_F(CurrentCaseTest, CommentFilesAreNamedAfterNameAndDate) {
    TFrmMain& f = start();
    // Saving one name and moment again adds _0, then _1. The year -6 is stored as -5 and written
    // as the sign and three digits: -005 + 04050830.
    const struct {
        const char* year;
        const char* base;
    } cases[] = {{"1990", "张三_199004050830"},
                 {"1990", "张三_199004050830_0"},
                 {"1990", "张三_199004050830_1"},
                 {"-6", "张三_-00504050830"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base);
        // Each round starts a fresh case, so the save makes a new row instead of updating the last
        // one.
        f.ClearCurrentCase();
        Cast("张三", c.year, 4, 5, 8, 30);
        ASSERT_TRUE(SaveNew());
        EXPECT_EQ(f.currentCase.remarkFile, c.base);
        EXPECT_EQ(gRemarkPath, RemarkPath(c.base));
        EXPECT_TRUE(std::filesystem::exists(gRemarkPath));
        TRecordData rec;
        ASSERT_TRUE(Row(gCurrentCaseId, rec));
        EXPECT_EQ(rec.remarkFile, c.base);
    }
}

TEST_F(CurrentCaseTest, FormattedRemarkSurvivesSaveAndView) {
    StoreCases(DbPath(), {{"李四", {1985, 11, 2, 23, 15}}});
    TFrmMain& f = start();
    Cast("张三", "1990", 4, 5, 8, 30);
    // The remark gets a red bold run and then a plain run. Both must come back from the comment
    // file after the case is left and opened again.
    f.RedtPingYu->clear();
    QTextCursor c(f.RedtPingYu->document());
    QTextCharFormat red;
    red.setForeground(QColor(255, 0, 0));
    red.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("财星得用"), red);
    c.insertText(QStringLiteral("，一生衣食无忧"), QTextCharFormat());
    ASSERT_TRUE(SaveNew());
    const int id = gCurrentCaseId;
    View(1);
    EXPECT_EQ(f.RedtPingYu->toPlainText().toStdString(), "输入自己的评语：");  // 李四's stored comment
    View(id);
    const RichDocument shown = f.RemarkSink().Document();
    ASSERT_EQ(shown.lines.size(), 1u);
    ASSERT_GE(shown.lines[0].runs.size(), 2u);
    EXPECT_EQ(shown.lines[0].runs[0].text, "财星得用");
    EXPECT_EQ(shown.lines[0].runs[0].format.color, clRed);
    EXPECT_TRUE(shown.lines[0].runs[0].format.bold);
    EXPECT_EQ(shown.lines[0].runs[1].text, "，一生衣食无忧");
    EXPECT_FALSE(shown.lines[0].runs[1].format.bold);
    EXPECT_EQ(shown.lines[0].runs[1].format.color, clBlack);
    // A remark just loaded counts as unchanged, so leaving the case asks nothing.
    EXPECT_FALSE(f.RedtPingYu->document()->isModified());
}

TEST_F(CurrentCaseTest, PastedRemarkComesInAsPlainText) {
    TFrmMain& f = start();
    f.RedtPingYu->clear();
    // The clipboard takes ownership of `mime`. The HTML in it must not bring its bold or its
    // colour into the remark.
    auto* mime = new QMimeData;
    mime->setHtml(QStringLiteral("<b style='color:red'>粗体</b>"));
    mime->setText(QStringLiteral("粗体"));
    QApplication::clipboard()->setMimeData(mime);
    f.RedtPingYu->paste();
    const RichDocument doc = f.RemarkSink().Document();
    ASSERT_EQ(doc.lines.size(), 1u);
    ASSERT_EQ(doc.lines[0].runs.size(), 1u);
    EXPECT_EQ(doc.lines[0].runs[0].text, "粗体");
    EXPECT_FALSE(doc.lines[0].runs[0].format.bold);
    EXPECT_EQ(doc.lines[0].runs[0].format.color, clBlack);
}

// ---- the category dialog ------------------------------------------------------------------------------

TEST_F(CurrentCaseTest, CategoryDialogAcceptsOnlyAListedCategory) {
    StoreCases(DbPath(), {{"老友", {1960, 1, 1, 0, 0}, "Friends"}});
    TFrmMain& f = start();
    // Only these two names are in the list. The dialog checks typed names against the list,
    // whatever the stored cases' categories are.
    ASSERT_TRUE(gRecordBase->SetCategories({"Friends", "家人"}));
    Cast("张三", "1990", 4, 5, 8, 30);

    // A new name is refused and the dialog stays open (cancelled by the helper).
    EXPECT_TRUE(WithCategory("新类别", [&] { EXPECT_FALSE(f.SaveCurrentCase()); }));
    EXPECT_EQ(Count(Kind::Message, kNotListed), 1);
    EXPECT_EQ(prompts.calls.back().caption, "错误");
    EXPECT_EQ(MaxId(), 1);
    EXPECT_FALSE(gCaseStored);
    EXPECT_FALSE(std::filesystem::exists(RemarkPath("张三_199004050830")));

    // A listed one, Latin letters in another case, goes under its node.
    EXPECT_TRUE(SaveNew("  friends "));
    TRecordData rec;
    ASSERT_TRUE(Row(2, rec));
    EXPECT_EQ(rec.className, "friends");
    const QModelIndex node = f.FindCaseNode(2);
    ASSERT_TRUE(node.isValid());
    EXPECT_EQ(node.parent().data().toString().toStdString(), "Friends");

    // With no category at all nothing can be saved.
    ASSERT_TRUE(gRecordBase->SetCategories({}));
    f.ClearCurrentCase();
    f.PanInput->BtnPai->click();
    EXPECT_FALSE(SaveNew("家人"));
    EXPECT_EQ(Count(Kind::Message, kNotListed), 2);
    EXPECT_EQ(MaxId(), 2);
}

// ---- remark questions and the unsaved list -----------------------------------------------------------

TEST_F(CurrentCaseTest, ChangedRemarkIsOfferedForSavingToTheCaseShownBefore) {
    StoreCases(DbPath(), {{"李四", {1985, 11, 2, 23, 15}}, {"王五", {1970, 1, 1, 0, 0}}});
    // Each way of leaving runs in a window of its own. For 新建 and close, their own question comes
    // before the remark question, so its answer is pushed to the front of the queue.
    const struct {
        const char* what;
        std::function<void(TFrmMain&)> leave;
    } ways[] = {
        {"view", [&](TFrmMain&) { View(2); }},
        {"new",
         [&](TFrmMain& f) {
             prompts.answers.push_front(true);  // 确定要开始建立一个新命例吗
             f.PanInput->BtoNew->click();
         }},
        {"close",
         [&](TFrmMain& f) {
             prompts.answers.push_front(true);  // 确定要关闭软件吗
             f.close();
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        TFrmMain& f = start();
        View(1);
        TypeRemark("新写的评语");
        prompts.clear();
        // Yes saves the remark, and Yes updates the row. The remark goes to case 1, the case shown
        // before, and row 2 keeps its comment.
        prompts.answers = {true, true};  // save it, and update the row
        way.leave(f);
        EXPECT_EQ(Count(Kind::Ask, kRemarkChanged), 1);
        EXPECT_EQ(Count(Kind::Ask, "要修改“李四”这条记录吗？"), 1);
        TRecordData rec;
        ASSERT_TRUE(Row(1, rec));
        EXPECT_EQ(rec.remarkText, "新写的评语");
        ASSERT_TRUE(Row(2, rec));
        EXPECT_EQ(rec.remarkText, "输入自己的评语：");
        // Back to the first comment for the next way.
        ASSERT_TRUE(gRecordBase->ReadCase(1, rec));
        rec.remarkText = "输入自己的评语：";
        ASSERT_TRUE(gRecordBase->UpdateCase(1, rec));
        std::filesystem::remove_all(home.path() + "Vorn_f");
        std::filesystem::create_directory(home.path() + "Vorn_f");
        prompts.answers.clear();
        CloseWindow();
    }
}

TEST_F(CurrentCaseTest, UnsavedCastJoinsTheListOnViewAndNew) {
    StoreCases(DbPath(), {{"李四", {1985, 11, 2, 23, 15}}});
    TFrmMain& f = start();
    Cast("张三", "1990", 4, 5, 8, 30);
    TypeRemark("没存的评语");
    // No answer is queued, so the remark question gets No and 张三's unsaved cast joins the list.
    View(1);  // the remark is asked about and, answered No, left behind
    EXPECT_EQ(Count(Kind::Ask, kRemarkChanged), 1);
    EXPECT_EQ(f.PanInput->EdtName->text().toStdString(), "李四");
    // This cast and the lunar re-cast replace 李四's chart on screen, but they are not unsaved
    // entries. The clear and cast that follow make the entry that 新建 adds.
    Cast("古人", "-50", 3, 1, 12, 0, false);  // stored year -49
    f.PanInput->RdoNong->setChecked(true);
    f.PanInput->BtnPai->click();
    ASSERT_TRUE(f.chartCast);
    // The re-cast of the stored case is not an unsaved one.
    f.ClearCurrentCase();
    Cast("古人", "-50", 3, 1, 12, 0, false);
    f.PanInput->RdoNong->setChecked(true);
    f.PanInput->BtnPai->click();
    prompts.answers.push_back(true);
    f.PanInput->BtoNew->click();
    // A caption has the name, the sex in brackets, a full-width space, the date with the year in
    // three digits (-049), the time and the calendar.
    EXPECT_EQ(UnsavedCaptions(),
              (std::vector<std::string>{"张三(男)　1990-04-05 08:30(公历)", "古人(女)　-049-03-01 12:00(农历)"}));
}

TEST_F(CurrentCaseTest, UnsavedListKeepsTheNewestThirty) {
    TFrmMain& f = start();
    for (int i = 1; i <= 31; ++i) {
        // Minute i and day 1 + i % 28 tell the entries apart. The 31st cast pushes out the oldest,
        // 人1. 人2 gets day 3, and 人31 gets day 1 + 3 = 4.
        Cast(("人" + std::to_string(i)).c_str(), "2000", 1, 1 + i % 28, 6, i);
        prompts.answers.push_back(true);
        f.PanInput->BtoNew->click();
    }
    const std::vector<std::string> captions = UnsavedCaptions();
    ASSERT_EQ(captions.size(), 30u);
    EXPECT_EQ(captions.front(), "人2(男)　2000-01-03 06:02(公历)");
    EXPECT_EQ(captions.back(), "人31(男)　2000-01-04 06:31(公历)");
    EXPECT_EQ(f.unsavedCases.front().Name, "人2");
    EXPECT_EQ(f.unsavedCases.back().Name, "人31");
}

TEST_F(CurrentCaseTest, RestoringAnEntryCastsItAndDropsIt) {
    TFrmMain& f = start();
    for (int i = 1; i <= 5; ++i) {
        // Month i and the male flag i % 2 let the restored entry be checked by its month.
        Cast(("人" + std::to_string(i)).c_str(), "1980", i, 10, 9, 15, i % 2);
        prompts.answers.push_back(true);
        f.PanInput->BtoNew->click();
    }
    const std::vector<std::string> before = UnsavedCaptions();
    ASSERT_EQ(before.size(), 5u);
    QAction* third = f.MenuForget->actions()[2];

    // No changes nothing.
    prompts.clear();
    // No answer is queued, so the restore question gets No and nothing changes.
    third->trigger();
    EXPECT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].text, "要恢复之前排盘过没有但是保存的案例吗？");
    EXPECT_EQ(UnsavedCaptions(), before);
    EXPECT_FALSE(f.chartCast);

    prompts.answers.push_back(true);
    third->trigger();
    EXPECT_TRUE(f.chartCast);
    EXPECT_FALSE(gCaseStored);
    EXPECT_EQ(f.currentCase.info.Name, "人3");
    EXPECT_EQ(f.currentCase.info.Date.Month, 3);
    EXPECT_EQ(f.PanInput->EdtName->text().toStdString(), "人3");
    EXPECT_EQ(UnsavedCaptions(), (std::vector<std::string>{before[0], before[1], before[3], before[4]}));

    // Restoring while an unsaved cast is shown keeps that cast: it joins the
    // end of the list once the restored entry has left it.
    prompts.answers.push_back(true);
    // Restoring 人1 leaves the shown unsaved 人3 behind. 人1 leaves the list first, then 人3 joins at
    // its end.
    f.MenuForget->actions()[0]->trigger();
    EXPECT_EQ(f.currentCase.info.Name, "人1");
    EXPECT_EQ(UnsavedCaptions(), (std::vector<std::string>{before[1], before[3], before[4], before[2]}));

    // An item whose entry is gone answers that there is nothing.
    QAction stale;
    // Data 7 points past the four entries left.
    stale.setData(7);
    prompts.answers.push_back(true);
    f.RestoreUnsavedCase(&stale);
    EXPECT_EQ(prompts.LastText(), "没有数据可以恢复！");
}

TEST_F(CurrentCaseTest, FileMenuHoldsTheCaseItems) {
    TFrmMain& f = start();
    std::vector<std::string> items;
    for (QAction* a : f.MenuFile->actions()) items.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    EXPECT_EQ(items, (std::vector<std::string>{"保存命例", "-", "还原案例数据", "备份案例数据", "删除案例数据",
                                               "整理数据", "导入导出", "未保存案例", "-", "退出"}));
    // The save item carries Ctrl+S.
    EXPECT_EQ(f.mnuF_save->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_TRUE(f.MenuForget->actions().isEmpty());
    // Saving with nothing cast.
    f.mnuF_save->trigger();
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].text, "请先排一个正确的盘后再保存");
    EXPECT_EQ(prompts.calls[0].caption, "提示");
}

// ---- the tree's case commands -----------------------------------------------------------------------

TEST_F(CurrentCaseTest, MoveOffersTheOtherCategoriesAndFollowsTheCurrentCase) {
    StoreCases(DbPath(), {{"李四", {1985, 11, 2, 23, 15}, "家人"},
                          {"王五", {1970, 1, 1, 0, 0}, "同学"},
                          {"赵六", {1971, 1, 1, 0, 0}, "A&B"}});
    TFrmMain& f = start();
    std::vector<std::string> top;
    for (int r = 0; r < f.TreeModel->rowCount(); ++r)
        top.push_back(f.TreeModel->index(r, 0).data().toString().toStdString());
    // The order is checked as the model lists the top nodes.
    ASSERT_EQ(top, (std::vector<std::string>{"家人", "A&B", "同学"}));

    View(1);
    Select(1);
    f.TreeMouseDown(Qt::RightButton);
    std::vector<std::string> items;
    for (QAction* a : f.pop_ming_move->actions()) items.push_back(a->text().toStdString());
    // The list offers the other categories without the case's own 家人. "&" is doubled so the menu
    // shows it and does not take it as a shortcut mark.
    EXPECT_EQ(items, (std::vector<std::string>{"A&&B", "同学"}));

    f.pop_ming_move->actions()[0]->trigger();
    TRecordData rec;
    ASSERT_TRUE(Row(1, rec));
    EXPECT_EQ(rec.className, "A&B");
    const QModelIndex node = f.FindCaseNode(1);
    EXPECT_EQ(node.parent().data().toString().toStdString(), "A&B");
    // A later save of the current case keeps the new category.
    prompts.answers.push_back(true);
    // The current case takes on the new category, so the Yes to the update keeps A&B.
    EXPECT_TRUE(f.SaveCurrentCase());
    ASSERT_TRUE(Row(1, rec));
    EXPECT_EQ(rec.className, "A&B");

    // In the list style there is nothing to move to.
    QAction* list = f.TreeStyleGroup->actions()[1];
    list->setChecked(true);
    f.TreeStyleMenuClick(list);
    Select(2);
    f.TreeMouseDown(Qt::RightButton);
    EXPECT_TRUE(f.pop_ming_move->actions().isEmpty());
}

TEST_F(CurrentCaseTest, RenameKeepsTheCaptionTailAndFollowsTheCurrentCase) {
    StoreCases(DbPath(), {{"李四", {1985, 11, 2, 23, 15}}, {"王五", {1970, 1, 1, 0, 0}}});
    TFrmMain& f = start();
    // 李四 is two characters, so `mid(2)` keeps the caption's padding and date, which a rename must
    // keep.
    const std::string tail = f.FindCaseNode(1).data().toString().mid(2).toStdString();

    // Unchanged, also with blanks around it.
    for (const char* same : {"李四", "  李四 "}) {
        Select(1);
        prompts.inputs.push_back(std::string(same));
        f.pop_ming_renameClick();
        EXPECT_EQ(prompts.LastText(), "没有修改姓名！");
    }
    View(1);
    Select(1);
    prompts.inputs.push_back(std::string("欧阳小明"));
    f.pop_ming_renameClick();
    EXPECT_EQ(prompts.LastText(), "姓名成功完成修改！");
    EXPECT_EQ(f.FindCaseNode(1).data().toString().toStdString(), "欧阳小明" + tail);
    TRecordData rec;
    ASSERT_TRUE(Row(1, rec));
    EXPECT_EQ(rec.info.Name, "欧阳小明");
    // The current case follows: a later save does not write the old name back.
    prompts.answers.push_back(true);
    EXPECT_TRUE(f.SaveCurrentCase());
    EXPECT_EQ(Count(Kind::Ask, "要修改“欧阳小明”这条记录吗？"), 1);
    ASSERT_TRUE(Row(1, rec));
    EXPECT_EQ(rec.info.Name, "欧阳小明");

    // A name with refused characters is cleaned and told.
    Select(2);
    // The colon and the quote are removed, and the user is told. The row keeps the cleaned 王五.
    prompts.inputs.push_back(std::string("王:五'"));
    f.pop_ming_renameClick();
    EXPECT_EQ(Count(Kind::Notice, kNameCleanedMessage), 1);
    ASSERT_TRUE(Row(2, rec));
    EXPECT_EQ(rec.info.Name, "王五");
    EXPECT_EQ(Count(Kind::Notice, "没有修改姓名！"), 2);

    // Nothing selected.
    f.Tree->clearSelection();
    // With nothing selected, the command refuses before it asks for a name.
    f.pop_ming_renameClick();
    EXPECT_EQ(prompts.LastText(), "请先选择一个案例！");
}

TEST_F(CurrentCaseTest, CaseCommandsRefuseWhileTheTreeLoads) {
    StoreCases(DbPath(), {{"李四", {1985, 11, 2, 23, 15}}});
    TFrmMain& f = start();
    Select(1);
    const std::vector<std::function<void()>> commands = {
        [&] { f.pop_ming_paiClick(); }, [&] { f.pop_ming_deleteClick(); }, [&] { f.pop_ming_renameClick(); },
        [&] { f.SaveCurrentCase(); },   [&] { f.BtoSaveClick(); },
    };
    for (const auto& command : commands) {
        // A full reload runs in the background. While `TreeBusy` holds, each command must refuse
        // with one prompt and change nothing.
        f.pop_s_allClick();
        ASSERT_TRUE(f.TreeBusy());
        prompts.clear();
        command();
        ASSERT_EQ(prompts.calls.size(), 1u);
        EXPECT_EQ(prompts.calls[0].text, "请等待案例加载完毕！");
        // The wait is bounded at 20 seconds. The reload rebuilds the nodes, so the case is
        // selected again.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (f.TreeBusy() && std::chrono::steady_clock::now() < end) QApplication::processEvents();
        Select(1);
    }
    TRecordData rec;
    ASSERT_TRUE(Row(1, rec));
    EXPECT_EQ(rec.info.Name, "李四");
}

TEST_F(CurrentCaseTest, DatabaseFailureLeavesRowNodeAndCommentAsTheyWere) {
    StoreCases(DbPath(), {{"李四", {1985, 11, 2, 23, 15}}, {"王五", {1970, 1, 1, 0, 0}}});
    TFrmMain& f = start();
    View(1);
    TypeRemark("旧评语");
    prompts.answers.push_back(true);
    ASSERT_TRUE(f.SaveCurrentCase());
    const std::string remark = gRemarkPath;
    const std::string remarkBytes = FileBytes(remark);
    Select(2);
    prompts.answers.push_back(true);
    prompts.inputs.push_back(std::string("王"));

    sqlite3* holder = nullptr;
    // A second connection holds the write lock with `begin immediate`. Every write from the window
    // then fails as busy until the rollback.
    ASSERT_EQ(sqlite3_open(DbPath().c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "begin immediate", nullptr, nullptr, nullptr), SQLITE_OK);
    const std::string busy = "案例数据库正被其他程序占用";

    // Rename of 王五.
    f.pop_ming_renameClick();
    EXPECT_NE(prompts.LastText().find(busy), std::string::npos) << prompts.LastText();
    // The caption still starts with the old name.
    EXPECT_EQ(f.FindCaseNode(2).data().toString().left(2).toStdString(), "王五");
    // Delete of 李四, the current case.
    View(1);
    Select(1);
    prompts.answers = {true, true};
    f.pop_ming_deleteClick();
    EXPECT_NE(prompts.LastText().find(busy), std::string::npos);
    EXPECT_TRUE(f.FindCaseNode(1).isValid());
    // The failed delete keeps the comment file and the stored state as they were.
    EXPECT_EQ(FileBytes(remark), remarkBytes);
    EXPECT_TRUE(gCaseStored);
    // Save over the row.
    TypeRemark("新评语");
    prompts.answers = {true};
    prompts.clear();
    // The failed update leaves the comment file as it was and shows no success notice.
    EXPECT_FALSE(f.SaveCurrentCase());
    EXPECT_NE(prompts.LastText().find(busy), std::string::npos);
    EXPECT_EQ(FileBytes(remark), remarkBytes);
    EXPECT_EQ(Count(Kind::Notice, "已保存编辑后的命例。"), 0);
    // A new case.
    f.ClearCurrentCase();
    Cast("赵六", "2001", 2, 3, 4, 5);
    EXPECT_FALSE(SaveNew());
    EXPECT_NE(prompts.LastText().find(busy), std::string::npos);
    EXPECT_FALSE(gCaseStored);
    EXPECT_FALSE(f.FindCaseNode(3).isValid());

    // Once the lock is released, the rows, the highest id and the single comment file show that no
    // failed command wrote anything.
    sqlite3_exec(holder, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    TRecordData rec;
    ASSERT_TRUE(Row(1, rec));
    EXPECT_EQ(rec.remarkText, "旧评语");
    ASSERT_TRUE(Row(2, rec));
    EXPECT_EQ(rec.info.Name, "王五");
    EXPECT_EQ(MaxId(), 2);
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(home.path() + "Vorn_f")) ++files;
    EXPECT_EQ(files, 1u);  // only 李四's
}

// 删除命例 of the case on screen, from the tree's menu: the comment box holds
// no comment of it, the tree marks no case, and text typed afterwards is
// asked about before another case is opened.
TEST_F(CurrentCaseTest, DeleteOfTheCurrentCaseLeavesNothingBehind) {
    StoreCases(DbPath(), {{"李四", {1985, 11, 2, 23, 15}}, {"王五", {1970, 1, 1, 0, 0}}, {"赵六", {1960, 5, 5, 5, 5}}});
    TFrmMain& f = start();
    View(2);
    TypeRemark("王五的评语");
    prompts.answers = {true};  // 要修改“王五”这条记录吗
    ASSERT_TRUE(f.SaveCurrentCase());
    Select(2);
    prompts.clear();
    // The first Yes answers the delete question, the second the question about deleting the case
    // on screen.
    prompts.answers = {true, true};
    f.pop_ming_delete->trigger();
    ASSERT_EQ(prompts.calls.size(), 2u) << prompts.LastText();
    EXPECT_EQ(prompts.calls[1].text, "确定要删除当前正在查看的案例吗？");
    EXPECT_FALSE(f.FindCaseNode(2).isValid());
    EXPECT_FALSE(gCaseStored);
    // The remark box goes back to its default text, unmodified, and the tree has no current or
    // selected node.
    EXPECT_EQ(f.RedtPingYu->toPlainText().toStdString(), "输入自己的评语：");
    EXPECT_FALSE(f.RedtPingYu->document()->isModified());
    EXPECT_FALSE(f.Tree->currentIndex().isValid());
    EXPECT_FALSE(f.Tree->selectionModel()->hasSelection());
    EXPECT_EQ(f.SelectedCaseId(), -1);

    // Text typed now is asked about. Yes cannot save it without a chart: it
    // stays, and the other case is not opened.
    TypeRemark("删除后写的字");
    prompts.clear();
    prompts.answers = {true};
    View(3);
    EXPECT_EQ(Count(Kind::Ask, kRemarkChanged), 1);
    EXPECT_EQ(prompts.LastText(), "请先排一个正确的盘后再保存");
    EXPECT_EQ(f.RedtPingYu->toPlainText().toStdString(), "删除后写的字");
    EXPECT_FALSE(f.chartCast);
    EXPECT_EQ(f.PanInput->EdtName->text().toStdString(), "王五");
    // No lets it go.
    prompts.clear();
    // No answer is queued, so the No drops the text and case 3 opens.
    View(3);
    EXPECT_EQ(Count(Kind::Ask, kRemarkChanged), 1);
    EXPECT_TRUE(f.chartCast);
    EXPECT_TRUE(gCaseStored);
    EXPECT_EQ(gCurrentCaseId, 3);
    EXPECT_EQ(f.RedtPingYu->toPlainText().toStdString(), "输入自己的评语：");

    // Deleting another case keeps the mark on the case shown.
    Select(1);
    // Deleting a case that is not on screen asks one question only, and the mark stays on case 3.
    prompts.answers = {true};
    f.pop_ming_delete->trigger();
    EXPECT_FALSE(f.FindCaseNode(1).isValid());
    EXPECT_EQ(f.SelectedCaseId(), 3);
}

TEST_F(CurrentCaseTest, DeleteOfAnotherCaseRemovesRowNodeAndComment) {
    StoreCases(DbPath(), {{"李四", {1985, 11, 2, 23, 15}}});
    TFrmMain& f = start();
    Cast("张三", "1990", 4, 5, 8, 30);
    TypeRemark("评语");
    ASSERT_TRUE(SaveNew());
    const std::string remark = gRemarkPath;
    Select(2);
    prompts.clear();
    // The empty answer queue gives No. The question is asked with No as its default.
    f.pop_ming_deleteClick();  // answered No
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].text, "确定要删除“张三”这个命例吗？");
    EXPECT_TRUE(prompts.calls[0].defaultNo);
    EXPECT_TRUE(f.FindCaseNode(2).isValid());

    // Viewing 李四 first: 张三 is then not the current case.
    View(1);
    Select(2);
    prompts.answers.push_back(true);
    f.pop_ming_deleteClick();
    EXPECT_FALSE(f.FindCaseNode(2).isValid());
    EXPECT_FALSE(std::filesystem::exists(remark));
    EXPECT_TRUE(gCaseStored);  // 李四 stays the stored current case
    EXPECT_EQ(gCurrentCaseId, 1);
}

// ---- the automatic save and many saves ------------------------------------------------------------

TEST_F(CurrentCaseTest, AutomaticSaveStoresEveryCastInOneRow) {
    {
        // The block ends the `IniFile` before the window starts. Setting `set/save` to 1 makes
        // every cast save: the first cast goes through the category dialog and stores row 1.
        IniFile ini(home.path() + "dat/pan.ini");
        ini.WriteInteger("set", "save", 1);
    }
    TFrmMain& f = start();
    EXPECT_TRUE(WithCategory("家人", [&] { Cast("张三", "1990", 4, 5, 8, 30); }));
    EXPECT_TRUE(gCaseStored);
    EXPECT_EQ(gCurrentCaseId, 1);
    // The Yes lets the second cast update row 1. Minute index 45 gives minute 45, and no new row
    // is made.
    prompts.answers.push_back(true);
    f.PanInput->CboMinute->setCurrentIndex(45);
    f.PanInput->BtnPai->click();
    EXPECT_EQ(MaxId(), 1);
    TRecordData rec;
    ASSERT_TRUE(Row(1, rec));
    EXPECT_EQ(rec.info.Date.Minute, 45);
}

TEST_F(CurrentCaseTest, FiftySavesReadBackUnchanged) {
    TFrmMain& f = start();
    const char* names[] = {"张三", "李四", "欧阳小明", "王芳", "Tom"};
    for (int i = 0; i < 50; ++i) {
        f.ClearCurrentCase();
        const std::string name = std::string(names[i % 5]) + std::to_string(i);
        TypeBirth(std::to_string(1950 + i).c_str(), 1 + i % 12, 1 + i % 28, i % 24, i % 60, i % 2 == 0);
        f.PanInput->EdtName->setText(QString::fromStdString(name));
        // A place name with a quote, and a remark with a quote and a new line, test that the text
        // is stored as written.
        f.PlaceChosen(1, 0, PlaceChoice{116.5f, 39.75f, "O'Hare-北京"});
        f.PanInput->BtnPai->click();
        ASSERT_TRUE(f.chartCast);
        f.RedtPingYu->setPlainText(QString::fromStdString("第" + std::to_string(i) + "条：他说'好'\n第二行"));
        // Odd rounds are saved under 家人, even rounds under 亲戚朋友.
        ASSERT_TRUE(SaveNew(i % 2 ? "家人" : "亲戚朋友")) << i;
    }
    MRecordBase db;
    ASSERT_EQ(db.OpenDatabaseForReading(DbPath()), 0);
    for (int i = 0; i < 50; ++i) {
        SCOPED_TRACE(i);
        TRecordData rec;
        ASSERT_TRUE(db.ReadCase(i + 1, rec));
        EXPECT_EQ(rec.info.Name, std::string(names[i % 5]) + std::to_string(i));
        EXPECT_EQ(rec.info.Date.Year, 1950 + i);
        EXPECT_EQ(rec.info.Date.Minute, i % 60);
        EXPECT_EQ(rec.info.IsMale, i % 2 == 0);
        EXPECT_EQ(rec.info.Place, "O'Hare-北京");
        EXPECT_FLOAT_EQ(rec.info.Longitude, 116.5f);
        EXPECT_EQ(rec.className, i % 2 ? "家人" : "亲戚朋友");
        // The row's remark drops the quotes and uses CR LF. The comment file keeps the text as
        // typed.
        EXPECT_EQ(rec.remarkText, "第" + std::to_string(i) + "条：他说好\r\n第二行");
        EXPECT_EQ(DocText(RemarkFile(db.RemarkFilePath(rec.remarkFile))),
                  "第" + std::to_string(i) + "条：他说'好'\n第二行\n");
    }
    EXPECT_EQ(f.shownCaseCount, 50);
}

}  // namespace qorvel

namespace qorvel {

// On a store of more than 1,000 cases the start shows, after the prompt, a
// note on their number. Neither is the user's comment: a case saved new, and
// then over its row, stores what the user typed, as typed, wherever it went
// (by keys, Enter, a paste or an input method), in its row and in its comment
// file; with nothing typed it stores the default comment.
TEST_F(CurrentCaseTest, TheProgramsTextInTheRemarkBoxIsNeverStored) {
    // More than 1,000 stored cases make the start show the note after the prompt.
    std::vector<Person> people(1001, Person{"甲", {1990, 1, 1, 0, 0}});
    StoreCases(DbPath(), people);
    const QString prompt = QString::fromUtf8(kRemarkPrompt);
    const QString note =
        QStringLiteral("案例总数大致：1001个，可以在树表上按鼠标右键，点击“条件查找”，然后再点“全部案例”！");
    auto caret = [](RemarkEdit& box, int position) {
        QTextCursor c = box.textCursor();
        c.setPosition(position);
        box.setTextCursor(c);
    };
    // `characterCount` counts the closing paragraph mark, so one less is the position after the
    // last character.
    auto end = [](RemarkEdit& box) { return box.document()->characterCount() - 1; };
    auto keys = [](RemarkEdit& box, const QString& text) {
        for (const QChar ch : text) {
            // A key with text and no known key code inserts its text as typing would.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(&box, &press);
        }
    };
    auto enter = [](RemarkEdit& box) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(&box, &press);
    };
    auto paste = [](RemarkEdit& box, const QString& text) {
        QApplication::clipboard()->setText(text);
        box.paste();
    };
    auto inputMethod = [](RemarkEdit& box, const QString& text) {
        // Only the commit string is set, so the text arrives as a finished input-method entry.
        QInputMethodEvent event(QString(), {});
        event.setCommitString(text);
        QApplication::sendEvent(&box, &event);
    };
    const QString typed = QStringLiteral("好命");
    const struct {
        const char* what;
        std::function<void(RemarkEdit&)> edit;
        std::string stored;
    } edits[] = {
        {"nothing typed", [](RemarkEdit&) {}, "输入自己的评语："},
        {"keys after the prompt", [&](RemarkEdit& b) { caret(b, static_cast<int>(prompt.size())), keys(b, typed); },
         "好命"},
        {"keys after the note", [&](RemarkEdit& b) { caret(b, end(b)), keys(b, typed); }, "好命"},
        {"a new line after the note", [&](RemarkEdit& b) { caret(b, end(b)), enter(b), keys(b, typed); }, "\r\n好命"},
        {"keys before the prompt", [&](RemarkEdit& b) { caret(b, 0), keys(b, typed); }, "好命"},
        {"a paste after the note", [&](RemarkEdit& b) { caret(b, end(b)), paste(b, typed); }, "好命"},
        {"an input method after the note", [&](RemarkEdit& b) { caret(b, end(b)), inputMethod(b, typed); }, "好命"},
        {"keys over everything", [&](RemarkEdit& b) { b.selectAll(), keys(b, typed); }, "好命"},
        {"keys on both sides",
         [&](RemarkEdit& b) {
             caret(b, static_cast<int>(prompt.size())), keys(b, QStringLiteral("甲")), caret(b, end(b)),
                 keys(b, QStringLiteral("乙"));
         },
         "甲乙"},
    };
    // Drops every CR and adds the final newline, to match `DocText` of the comment file: "\r\n好命"
    // gives "\n好命\n".
    auto fileText = [&](const std::string& stored) {
        std::string text;
        for (const char c : stored)
            if (c != '\r') text += c;
        return text + "\n";
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.what);
        TFrmMain& f = start();
        // At the start the box holds the prompt, a blank line and the note.
        ASSERT_EQ(f.RedtPingYu->toPlainText(), prompt + "\n\n" + note);
        Cast("张三", "1990", 4, 5, 8, 30);
        e.edit(*f.RedtPingYu);
        ASSERT_TRUE(SaveNew());
        TRecordData rec;
        // The 1001 stored cases take ids up to 1001, so the save makes row 1002.
        ASSERT_TRUE(Row(1002, rec));
        EXPECT_EQ(rec.remarkText, e.stored);
        EXPECT_EQ(DocText(RemarkFile(gRemarkPath)), fileText(e.stored));

        // More typed at the end, saved over the row.
        caret(*f.RedtPingYu, end(*f.RedtPingYu));
        keys(*f.RedtPingYu, QStringLiteral("！"));
        prompts.answers = {true};
        ASSERT_TRUE(f.SaveCurrentCase());
        // With nothing typed, the default comment is not kept once "！" is typed, so only "！" is
        // stored.
        const std::string over = (e.stored == "输入自己的评语：" ? std::string() : e.stored) + "！";
        ASSERT_TRUE(Row(1002, rec));
        EXPECT_EQ(rec.remarkText, over);
        EXPECT_EQ(DocText(RemarkFile(gRemarkPath)), fileText(over));
        // Still shown, unless typed over.
        EXPECT_EQ(f.RedtPingYu->toPlainText().indexOf(note) != -1, std::string(e.what) != "keys over everything");
        CloseWindow();
        // The services, the store and the comment folder are made again, so each edit starts from
        // the same 1001 cases.
        services.reset();
        services = std::make_unique<MainServices>();
        std::filesystem::remove(DbPath());
        std::filesystem::remove_all(home.path() + "Vorn_f");
        std::filesystem::create_directory(home.path() + "Vorn_f");
        StoreCases(DbPath(), people);
    }
}

}  // namespace qorvel
