// The File menu's commands on the case data as a whole, run headless: the
// category export dialog, backup, restore, database export and import, and
// compaction with their messages and the end of the program.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include "common/held_store.h"
#include "frm_main_fixture.h"
#include "mainwindow/frm_export_class.h"
#include "platform/random.h"
#include "records/exchange_files.h"
#include "records/record_base.h"
#include "stored_cases.h"

namespace qorvel {

namespace fs = std::filesystem;

namespace {

// The message every whole-store command shows while the case tree is still loading.
constexpr const char* kBusy = "请等待案例加载完毕！";

// Whole file in binary mode, used to show the database file is byte for byte unchanged.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string ShotPath(const char* name) { return std::string(QORVEL_BUILD_DIR) + "/" + name; }

}  // namespace

class ExchangeCommandsTest : public MainWindowTest {
protected:
    // The case database inside the fixture's temporary home folder.
    std::string DbPath() const { return home.path() + "dat/Vorn.db"; }
    // How many times the program asked the fake desktop to end.
    int Ends() const { return desktop.programEnd.ends; }
    bool Said(const std::string& text) const {
        for (const auto& call : prompts.calls)
            if (call.text == text) return true;
        return false;
    }
    // Runs a command that opens the export dialog; `onDialog` acts on it and
    // presses a button. True when the dialog was shown.
    bool WithExportDialog(const std::function<void(TFrmExportClass&)>& onDialog, const std::function<void()>& command) {
        bool shown = false;
        QTimer::singleShot(0, [&] {
            if (!FrmExportClass) return;
            shown = true;
            onDialog(*FrmExportClass);
            if (FrmExportClass && FrmExportClass->isVisible()) FrmExportClass->BitBtn2->click();
        });
        command();
        QApplication::processEvents();
        return shown;
    }
    // Exports with every category as the dialog first ticks them.
    static void PressExport(TFrmExportClass& dialog) { dialog.BitBtn1->click(); }
};

TEST_F(ExchangeCommandsTest, ExportDialogStartsAllTickedAndNeedsOneTick) {
    // A private recorder keeps the dialog's messages apart from the fixture's.
    RecordingPrompts own;
    TFrmExportClass dialog(own, {"家人", "VIP", "同事"});
    dialog.show();
    QApplication::processEvents();
    EXPECT_TRUE(dialog.ChkAll->isChecked());
    EXPECT_EQ(dialog.CheckedNames(), (std::vector<std::string>{"家人", "VIP", "同事"}));
    EXPECT_TRUE(dialog.AllChecked());
    dialog.ChkAll->click();  // clears every tick
    EXPECT_TRUE(dialog.CheckedNames().empty());
    // With no tick the export button only shows the message and the dialog stays open.
    dialog.BitBtn1->click();
    EXPECT_EQ(own.LastText(), "没有选择要导出的类别！");
    EXPECT_TRUE(dialog.isVisible());
    dialog.LstClass->item(2)->setCheckState(Qt::Checked);
    dialog.LstClass->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(dialog.CheckedNames(), (std::vector<std::string>{"家人", "同事"}));  // list order
    EXPECT_FALSE(dialog.AllChecked());
    dialog.BitBtn1->click();
    // Any one tick is enough for the dialog to accept.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    RecordingPrompts none;
    // An empty category list is refused the same way as no ticks.
    TFrmExportClass empty(none, {});
    empty.show();
    QApplication::processEvents();
    empty.BitBtn1->click();
    EXPECT_EQ(none.LastText(), "没有选择要导出的类别！");
    dialog.show();
    QApplication::processEvents();
    EXPECT_TRUE(dialog.grab().save(QString::fromStdString(ShotPath("export_class_dialog.png"))));
}

// The File menu with its submenus, for a look.
TEST_F(ExchangeCommandsTest, FileMenuPicture) {
    TFrmMain& f = start();
    for (QMenu* menu : {f.MenuFile, f.MenuTidy, f.MenuExchange}) {
        // Each menu is shown at the origin and events are processed so it is laid out and painted
        // before the grab.
        menu->popup(QPoint(0, 0));
        QApplication::processEvents();
        const std::string name = "exchange_" + menu->objectName().toStdString() + ".png";
        EXPECT_TRUE(menu->grab().save(QString::fromStdString(ShotPath(name.c_str()))));
        menu->hide();
    }
}

TEST_F(ExchangeCommandsTest, BackupTwiceInOneSecondIsRefusedTheSecondTime) {
    StoreCases(DbPath(), {{"李四", {1985, 11, 2, 23, 15}}});
    TFrmMain& f = start();
    TempDir target;
    // Two answers, one for each backup trigger below.
    prompts.folders = {target.path(), target.path()};
    f.mnuF_export->trigger();
    // The folder name comes from the fixture clock down to the second, so a second backup in the
    // same second finds it already there.
    const std::string folder = target.path() + "Vorn_备份_2024年3月9日14时25分0秒/";
    EXPECT_EQ(prompts.LastText(), "成功备份，已保存到" + folder + "目录下");
    EXPECT_TRUE(fs::exists(folder + "Vorn.db"));
    // The backup holds the database and the remarks folder with its save.txt.
    EXPECT_TRUE(fs::exists(folder + "Vorn_f/save.txt"));
    f.mnuF_export->trigger();
    EXPECT_EQ(prompts.LastText(), "当前时间的文件夹已经存在，请稍后再备份！");
    EXPECT_EQ(Ends(), 0);
}

TEST_F(ExchangeCommandsTest, RestoreChecksTheFolderThenEndsTheProgram) {
    StoreCases(DbPath(), {{"李四", {1985, 11, 2, 23, 15}}});
    TFrmMain& f = start();
    TempDir target;
    prompts.folders = {target.path()};
    f.mnuF_export->trigger();
    const std::string folder = target.path() + "Vorn_备份_2024年3月9日14时25分0秒";
    TRecordData added;
    added.info.Name = "王五";
    // A case added after the backup gets id 2, which the restore must take away.
    ASSERT_EQ(gRecordBase->InsertCase(added), 2);

    // No: nothing happens. A folder without Vorn.db, then one without Vorn_f.
    prompts.answers = {false};
    f.N19->trigger();
    EXPECT_TRUE(prompts.folders.empty());
    TempDir empty;
    // Two restores, each answered yes: the first points at an empty folder, the second at the
    // backup whose remarks folder has just been renamed away.
    prompts.answers = {true, true};
    prompts.folders = {empty.path(), folder};
    f.N19->trigger();
    EXPECT_EQ(prompts.LastText(), "没有要还原的的db数据文件！");
    fs::rename(folder + "/Vorn_f", folder + "/other");
    f.N19->trigger();
    EXPECT_EQ(prompts.LastText(), "没有要还原的评语文件夹！");
    EXPECT_EQ(Ends(), 0);
    fs::rename(folder + "/other", folder + "/Vorn_f");

    prompts.answers = {true};
    prompts.folders = {folder};
    f.N19->trigger();
    EXPECT_EQ(prompts.LastText(), "成功还原，请重新打开软件！");
    // A successful restore asks the program to end exactly once; the database is now the backup's,
    // with case 1 but not case 2.
    EXPECT_EQ(Ends(), 1);
    TRecordData rec;
    EXPECT_FALSE(gRecordBase->ReadCase(2, rec));
    EXPECT_TRUE(gRecordBase->ReadCase(1, rec));
}

TEST_F(ExchangeCommandsTest, ExportWritesTheTickedCategoriesAndOffersTheFolder) {
    StoreCases(DbPath(), {{"李四", {1985, 11, 2, 23, 15}, "家人"}, {"王五", {1970, 1, 1, 0, 0}, "亲戚朋友"}});
    TFrmMain& f = start();
    TempDir target;
    prompts.folders = {target.path()};
    prompts.answers = {true};
    // Unticks all, then ticks only the second category, so one case is exported.
    ASSERT_TRUE(WithExportDialog(
        [](TFrmExportClass& d) {
            d.ChkAll->click();
            d.LstClass->findItems(QStringLiteral("亲戚朋友"), Qt::MatchExactly).front()->setCheckState(Qt::Checked);
            d.BitBtn1->click();
        },
        [&] { f.db2->trigger(); }));
    const std::string path = target.path() + "Vorn_2024年3月9日14时25分0秒.db";
    EXPECT_TRUE(fs::exists(path));
    EXPECT_TRUE(Said(" 1 个案例生日文件已经保存到：" + path + "，要打开所在文件夹吗？"));
    // The yes answer to the question makes the launcher open the target folder.
    EXPECT_EQ(desktop.launcher.opened, std::vector<std::string>{target.path()});
    // Progress is written into the chart pane.
    EXPECT_EQ(f.Redt->toPlainText().toStdString(), "导出进度：100％");

    // The same second again; then a category without cases.
    prompts.folders = {target.path()};
    WithExportDialog(PressExport, [&] { f.db2->trigger(); });
    EXPECT_EQ(prompts.LastText(), "当前时间的数据库文件已经存在，请稍后再导出！");
    // One second later the file name differs; the last listed category is then ticked, and the
    // expected result is the no-cases failure.
    clock.Set({2024, 3, 9, 14, 25, 1});
    prompts.folders = {target.path()};
    WithExportDialog(
        [](TFrmExportClass& d) {
            d.ChkAll->click();
            d.LstClass->item(d.LstClass->count() - 1)->setCheckState(Qt::Checked);
            d.BitBtn1->click();
        },
        [&] { f.db2->trigger(); });
    EXPECT_EQ(prompts.LastText(), "没有可以导出的案例，或者无法创建导出数据库，导出失败，请重启软件再次试试！");
    EXPECT_EQ(Ends(), 0);
}

TEST_F(ExchangeCommandsTest, ImportAddsTheCasesAndEndsTheProgram) {
    TempDir other;
    const std::string source = other.path() + "in.db";
    StoreCases(source, {{"外甲", {1980, 1, 1, 1, 1}}, {"外乙", {1981, 2, 2, 2, 2}}});
    StoreCases(DbPath(), {{"李四", {1985, 11, 2, 23, 15}}});
    TFrmMain& f = start();
    prompts.files = {other.path() + "missing.db"};
    f.db1->trigger();
    // A missing file and the program's own database are both refused without ending the program.
    EXPECT_EQ(prompts.LastText(), "不存在这个数据库文件，无法导入！");
    prompts.files = {DbPath()};
    f.db1->trigger();
    EXPECT_EQ(prompts.LastText(), "不能导入软件自身的数据库文件！");
    EXPECT_EQ(Ends(), 0);

    prompts.files = {source};
    f.db1->trigger();
    ASSERT_FALSE(prompts.fileRequests.empty());
    EXPECT_NE(prompts.fileRequests.back().filter.find("*.db"), std::string::npos);
    EXPECT_EQ(prompts.LastText(), "共导入 2 个案例！请重启软件！");
    EXPECT_EQ(Ends(), 1);
    // One stored case plus two imported ones gives a highest id of 3.
    EXPECT_EQ(gRecordBase->GetMaxId(), 3);
}

TEST_F(ExchangeCommandsTest, CompactionRefusesBelowFiveHundredIdsAndEndsTheProgramAfterIt) {
    std::vector<Person> people(499, Person{"甲", {1990, 1, 1, 0, 0}});
    StoreCases(DbPath(), people);
    TFrmMain& f = start();
    f.N61->trigger();
    EXPECT_EQ(prompts.LastText(), "案例数据过少，无需整理！");
    EXPECT_EQ(Ends(), 0);

    TRecordData rec;
    rec.info.Name = "乙";
    // Inserting gives id 500 and deleting id 3 leaves 499 cases, so the threshold counts ids
    // rather than cases.
    ASSERT_EQ(gRecordBase->InsertCase(rec), 500);
    ASSERT_TRUE(gRecordBase->DeleteCase(3));
    prompts.answers = {false};
    f.N61->trigger();
    EXPECT_EQ(Ends(), 0);
    prompts.answers = {true};
    f.N61->trigger();
    EXPECT_EQ(prompts.LastText(), " 499 个案例已经整理出来！");
    EXPECT_EQ(f.RedtPingYu->toPlainText().toStdString(), "整理进度：100％");
    EXPECT_EQ(Ends(), 1);
    // Compaction renumbers the 499 cases, so the highest id drops from 500 to 499.
    EXPECT_EQ(gRecordBase->GetMaxId(), 499);
}

// A compaction or an export that fails says so with its reason; a failed
// compaction never reads as " 0 个案例已经整理出来！".
TEST_F(ExchangeCommandsTest, FailedCompactionAndExportSayWhy) {
    std::vector<Person> people(500, Person{"甲", {1990, 1, 1, 0, 0}});
    StoreCases(DbPath(), people);
    TFrmMain& f = start();
    // The hook fails the step whose name it matches; all other steps run normally.
    exchange::SetFaultHook([](std::string_view step, int) { return step == "export-rename"; });
    TempDir out;
    prompts.folders = {out.path()};
    EXPECT_TRUE(WithExportDialog(PressExport, [&] { f.db2->trigger(); }));
    // rfind with position 0 is a starts-with check, since the message goes on with the reason.
    EXPECT_EQ(prompts.LastText().rfind("导出db文件失败：无法完成导出文件：", 0), 0u) << prompts.LastText();

    exchange::SetFaultHook([](std::string_view step, int) { return step == "rename-compact"; });
    prompts.answers = {true};
    f.N61->trigger();
    // The hook is cleared before the checks so later code runs without it.
    exchange::SetFaultHook({});
    EXPECT_EQ(prompts.LastText(), "整理数据失败，案例数据保持原样：无法更改文件名！");
    // A failed compaction still ends the program, but the data stays as it was: the highest id is
    // still 500.
    EXPECT_EQ(Ends(), 1);
    EXPECT_EQ(gRecordBase->GetMaxId(), 500);
}

// A second window of the program on the same folder: every command on the
// case data as a whole is refused at once, before any question or dialog.
TEST_F(ExchangeCommandsTest, EveryWholeStoreCommandIsRefusedWhileAnotherWindowRuns) {
    StoreCases(DbPath(), {{"李四", {1985, 11, 2, 23, 15}}});
    TFrmMain& f = start();
    // A second store opened on the same file stands for the other window; 0 means it opened.
    MRecordBase other;  // the other window's case store
    ASSERT_EQ(other.OpenDatabase(DbPath(), false), 0);
    prompts.clear();
    prompts.folders = {"/tmp"};
    prompts.answers = {true};
    const std::vector<QAction*> commands = {f.mnuF_export, f.N19, f.db2, f.db1, f.N61, f.N26, f.N22, f.N25, f.N60};
    for (QAction* item : commands) item->trigger();
    // One message per command shows that each was refused before any other prompt.
    ASSERT_EQ(prompts.calls.size(), commands.size());
    for (const auto& call : prompts.calls)
        EXPECT_EQ(call.text, "软件的另一个窗口还开着，请先关闭那个窗口，再进行此操作！");
    // The single queued folder and the empty file requests show no folder or file dialog was
    // opened.
    EXPECT_EQ(prompts.folders.size(), 1u);
    EXPECT_TRUE(prompts.fileRequests.empty());
    EXPECT_EQ(Ends(), 0);
    // Saving stays allowed in both windows.
    TRecordData rec;
    rec.info.Name = "乙";
    // Saving still works in both stores, giving ids 2 and 3 in turn.
    EXPECT_EQ(other.InsertCase(rec), 2) << other.lastError;
    EXPECT_EQ(gRecordBase->InsertCase(rec), 3) << gRecordBase->lastError;
}

// Another program holding the case database, with a large change spilled
// into the file and kept open: every command on the case data as a whole is
// refused with that reason at once, before any question, delete code or
// dialog, and nothing changes; once it lets go, 打扫数据 counts the cases again.
TEST_F(ExchangeCommandsTest, EveryWholeStoreCommandIsRefusedWhileAnotherProgramHoldsTheStore) {
    std::vector<Person> people(600, Person{"甲", {1990, 1, 1, 0, 0}});
    StoreCases(DbPath(), people);
    TFrmMain& f = start();
    // Waits up to ten seconds for the tree loader, so the busy refusal cannot hide the held-store
    // one.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (f.TreeBusy() && std::chrono::steady_clock::now() < end) QApplication::processEvents();
    ASSERT_FALSE(f.TreeBusy());
    const std::string before = ReadBytes(DbPath());
    {
        // The store stays held until the end of this block.
        HeldStore held(DbPath(), true);
        ASSERT_TRUE(held.Ok());
        prompts.clear();
        prompts.folders = {"/tmp"};
        prompts.answers = {true};
        // Queued answers and a delete code; they stay unused if the commands never ask.
        prompts.inputs = {std::string("0000")};
        const std::vector<QAction*> commands = {f.mnuF_export, f.N19, f.db2, f.db1, f.N61, f.N26, f.N22, f.N25, f.N60};
        // A dialog that a command opens after all is closed, and counted.
        int dialogs = 0;
        // Every 50 ms any modal dialog is closed and counted, so a dialog cannot block the test.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                ++dialogs;
                dialog->close();
            }
        });
        closer.start(50);
        for (QAction* item : commands) item->trigger();
        closer.stop();
        EXPECT_EQ(dialogs, 0);
        ASSERT_EQ(prompts.calls.size(), commands.size());
        for (const auto& call : prompts.calls) {
            EXPECT_EQ(call.kind, RecordingPrompts::Kind::Message);
            EXPECT_EQ(call.text, "案例数据库正被其他程序占用，此操作不能进行，请稍后再试！");
        }
        EXPECT_EQ(prompts.folders.size(), 1u);
        // The answer and input still queued show that no question or delete code was asked.
        EXPECT_EQ(prompts.answers.size(), 1u);
        EXPECT_EQ(prompts.inputs.size(), 1u);
        EXPECT_TRUE(prompts.fileRequests.empty());
        EXPECT_EQ(Ends(), 0);
    }
    // Once the hold ends, the file must match the bytes read before it.
    EXPECT_EQ(ReadBytes(DbPath()), before);
    // Free again: the compaction asks its question about 600 cases.
    prompts.clear();
    prompts.answers = {false};
    f.N61->trigger();
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].text,
              "只有数据库案例较多，并且经过频繁删除、改名等操作，才需要整理数据。确定要整理吗？");
}

// A case database that cannot be read: 打扫数据 says why, never that there are
// too few cases to tidy.
TEST_F(ExchangeCommandsTest, CompactionOfAStoreThatCannotBeReadSaysWhy) {
    // 4096 bytes of 'x' are not a database the store can open.
    std::ofstream(DbPath(), std::ios::binary) << std::string(4096, 'x');
    TFrmMain& f = start();
    prompts.clear();
    prompts.answers = {true};
    f.N61->trigger();
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].text.rfind("整理数据失败，案例数据保持原样：无法打开案例库", 0), 0u)
        << prompts.calls[0].text;
    // The queued answer is unused: the failure comes before the question, and the program keeps
    // running.
    EXPECT_EQ(prompts.answers.size(), 1u);
    EXPECT_EQ(Ends(), 0);
}

TEST_F(ExchangeCommandsTest, EveryCommandRefusesWhileTheTreeLoads) {
    std::vector<Person> people(3000, Person{"甲", {1990, 1, 1, 0, 0}});
    StoreCases(DbPath(), people);
    TFrmMain& f = start();
    // Loading all 3000 cases into the tree keeps it busy while the commands run.
    f.pop_s_all->trigger();
    ASSERT_TRUE(f.TreeBusy());
    prompts.clear();
    prompts.folders = {"/tmp"};
    prompts.answers = {true};
    for (QAction* item : {f.mnuF_export, f.N19, f.db2, f.db1, f.N61, f.N26, f.N23}) item->trigger();
    ASSERT_EQ(prompts.calls.size(), 7u);
    for (const auto& call : prompts.calls) EXPECT_EQ(call.text, kBusy);
    EXPECT_EQ(prompts.folders.size(), 1u);
    EXPECT_EQ(Ends(), 0);
    // Stops the loader so it does not outlive the test.
    f.StopCaseLoader();
}

TEST_F(ExchangeCommandsTest, DeleteAllNeedsTheShownCodeThenEndsTheProgram) {
    StoreCases(DbPath(), {{"李四", {1985, 11, 2, 23, 15}}});
    TFrmMain& f = start();
    // The remark file named after the case must go with the database.
    const std::string remark = home.path() + "Vorn_f/李四_198511022315.rtf";
    std::ofstream(remark) << "{\\rtf1 }";
    ASSERT_TRUE(fs::exists(remark));
    FixedRandom random({3277, 6554, 9831, 13108, 3277, 6554, 9831, 13108});  // digits 1, 2, 3, 4
    f.deleteCodeRandom = &random;

    // Answering no stops before the delete code is asked.
    prompts.answers = {false};
    f.N26->trigger();
    EXPECT_TRUE(prompts.inputs.empty());
    prompts.answers = {true, true};
    // Two yes answers: the first code typed is wrong, the second right.
    prompts.inputs = {std::string("4321"), std::string("1234")};
    f.N26->trigger();
    ASSERT_GE(prompts.calls.size(), 2u);
    // The caption of the second-to-last call, the code input, shows the code to type; the last
    // call is the error.
    EXPECT_EQ(prompts.calls[prompts.calls.size() - 2].caption, "删除码：1234 ");
    EXPECT_EQ(prompts.LastText(), "删除码错误，无法删除！");
    EXPECT_TRUE(fs::exists(DbPath()));
    EXPECT_TRUE(fs::exists(remark));
    EXPECT_EQ(Ends(), 0);

    // The queued yes and "1234" are used here, so everything is deleted and the program ends once.
    f.N26->trigger();
    EXPECT_EQ(prompts.LastText(), "成功删除所有记录，请重新打开软件！");
    EXPECT_FALSE(fs::exists(DbPath()));
    EXPECT_FALSE(fs::exists(remark));
    EXPECT_EQ(Ends(), 1);
}

TEST_F(ExchangeCommandsTest, BirthdayExportWritesFilesAndOffersTheFolder) {
    StoreCases(DbPath(), {{"李四", {1985, 11, 2, 23, 15}, "家人"}, {"王五", {1970, 1, 1, 0, 0}, "亲戚朋友"}});
    TFrmMain& f = start();
    TempDir target;
    prompts.folders = {target.path()};
    prompts.answers = {true};
    // Default ticks export both categories, one text file per category.
    ASSERT_TRUE(WithExportDialog(PressExport, [&] { f.N23->trigger(); }));
    EXPECT_TRUE(Said(" 2 个案例生日文件已经导出到：" + target.path() + "，要打开这个文件夹吗？"));
    EXPECT_EQ(desktop.launcher.opened, std::vector<std::string>{target.path()});
    EXPECT_TRUE(fs::exists(target.path() + "家人.txt"));
    EXPECT_TRUE(fs::exists(target.path() + "亲戚朋友.txt"));

    prompts.folders = {target.path()};
    WithExportDialog(
        [](TFrmExportClass& d) {
            d.ChkAll->click();
            // Ticking only the last listed category must end in the no-cases failure.
            d.LstClass->item(d.LstClass->count() - 1)->setCheckState(Qt::Checked);
            d.BitBtn1->click();
        },
        [&] { f.N23->trigger(); });
    EXPECT_EQ(prompts.LastText(), "没有可以导出的案例，或者无法创建导出文件夹，导出失败，请重启软件再次试试！");
    EXPECT_EQ(Ends(), 0);
}

}  // namespace qorvel

namespace qorvel {

// Every command on the case data as a whole shows that it is at work while it
// runs: the busy pointer and a note above the case tree, on a window painted
// anew after the dialog that chose its folder or file closed. Both are gone
// when it ends, before its message. The look is taken inside each command,
// where it writes its journal.
TEST_F(ExchangeCommandsTest, WholeStoreCommandsShowThatTheyWork) {
    std::vector<Person> people(500, Person{"甲", {1990, 1, 1, 0, 0}});
    StoreCases(DbPath(), people);
    TFrmMain& f = start();
    // Counts paints on the main window, to show it was repainted before the work began.
    int paints = 0;
    struct PaintCounter : QObject {
        int* count;
        explicit PaintCounter(int* c) : count(c) {}
        // Returning false lets every paint go on as normal.
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) ++*count;
            return false;
        }
    } counter(&paints);
    f.installEventFilter(&counter);
    struct Look {
        bool busyPointer = false;
        bool noteShown = false;
        std::string note;
        int paints = 0;
    };
    std::vector<Look> looks;
    // At the "journal" step the hook records pointer, note and paint count as they are
    // mid-command; returning false lets the step succeed.
    exchange::SetFaultHook([&](std::string_view step, int) {
        if (step != "journal") return false;
        Look look;
        const QCursor* cursor = QApplication::overrideCursor();
        look.busyPointer = cursor && cursor->shape() == Qt::WaitCursor;
        look.noteShown = f.LblStoreBusy->isVisible();
        look.note = f.LblStoreBusy->text().toStdString();
        look.paints = paints;
        // The window as it is while the backup works, for a look.
        if (f.LblStoreBusy->text().startsWith(QStringLiteral("正在备份")) && looks.empty())
            f.grab().save(QString::fromStdString(ShotPath("whole_store_command_at_work.png")));
        looks.push_back(look);
        return false;
    });
    TempDir backups, exports;
    // The commands run in this order because import reads the export's file and restore reads the
    // backup, and delete all removes the database last.
    const std::string backup = backups.path() + "Vorn_备份_2024年3月9日14时25分0秒/";
    const std::string exported = exports.path() + "Vorn_2024年3月9日14时25分0秒.db";
    FixedRandom random({3277, 6554, 9831, 13108});  // digits 1, 2, 3, 4
    f.deleteCodeRandom = &random;
    const struct {
        const char* what;
        std::function<void()> run;
        const char* note;
    } commands[] = {
        {"backup",
         [&] {
             prompts.folders = {backups.path()};
             f.mnuF_export->trigger();
         },
         "正在备份案例数据，请稍候……"},
        {"export",
         [&] {
             prompts.folders = {exports.path()};
             EXPECT_TRUE(WithExportDialog(PressExport, [&] { f.db2->trigger(); }));
         },
         "正在导出案例数据，请稍候……"},
        {"import",
         [&] {
             prompts.files = {exported};
             f.db1->trigger();
         },
         "正在导入案例数据，请稍候……"},
        {"restore",
         [&] {
             prompts.answers = {true};
             prompts.folders = {backup};
             f.N19->trigger();
         },
         "正在还原案例数据，请稍候……"},
        {"compaction",
         [&] {
             prompts.answers = {true};
             f.N61->trigger();
         },
         "正在整理案例数据，请稍候……"},
        {"delete all",
         [&] {
             prompts.answers = {true};
             prompts.inputs = {std::string("1234")};
             f.N26->trigger();
         },
         "正在删除全部案例，请稍候……"},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.what);
        looks.clear();
        prompts.clear();
        // Reset per command, so looks[0] is this command's first journal write.
        paints = 0;
        command.run();
        ASSERT_FALSE(looks.empty()) << prompts.LastText();
        EXPECT_TRUE(looks[0].busyPointer);
        EXPECT_TRUE(looks[0].noteShown);
        EXPECT_EQ(looks[0].note, command.note);
        // A paint before the journal write shows the window was redrawn after the folder or file
        // dialog closed.
        EXPECT_GT(looks[0].paints, 0);
        // Over before the message.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_FALSE(f.LblStoreBusy->isVisible());
        EXPECT_FALSE(prompts.calls.empty());
    }
    exchange::SetFaultHook({});
    // The filter is removed because the counter is a local that ends with this test while the
    // window can live on.
    f.removeEventFilter(&counter);
}

}  // namespace qorvel
