// The case database at the main window's start: held by another program or
// by another copy's command, or damaged. The window starts at once either way
// and the rest of it works.
#include <sqlite3.h>

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QTreeView>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "common/stopped_command.h"
#include "frm_main_fixture.h"
#include "mainwindow/frm_edit_class.h"
#include "mainwindow/frm_export_class.h"
#include "mainwindow/frm_fen_lei.h"
#include "mainwindow/qt_prompts.h"
#include "records/record_base.h"

namespace qorvel {

namespace {

using Kind = RecordingPrompts::Kind;

class CaseStoreStartTest : public MainWindowTest {
protected:
    std::string DbPath() const { return home.path() + "dat/Vorn.db"; }

    // A database of a few cases whose folder lock cannot be had: a link to
    // nowhere stands where the lock file would be.
    void MakeDatabaseWithoutItsLock(int cases) {
        MakeDatabase(cases);
        const std::string lock = DbPath() + ".lock";
        std::filesystem::remove(lock);
        std::filesystem::create_symlink(home.path() + "nowhere/lock", lock);
    }

    // A database of a few cases, made before the window starts.
    void MakeDatabase(int cases) {
        MRecordBase base;
        ASSERT_EQ(base.OpenDatabase(DbPath(), false), 0);
        ASSERT_EQ(base.OpenDb(), SQLITE_OK);
        for (int i = 0; i < cases; ++i) {
            TRecordData rec;
            rec.info.Name = "案例" + std::to_string(i);
            rec.remarkText = std::string(300, 'x');
            ASSERT_NE(base.InsertCaseInOpenDb(rec), -1);
        }
        ASSERT_TRUE(base.CloseDb());
    }

    void CastWorks(TFrmMain& f) {
        prompts.clear();
        TypeBirth("1990", 5, 15, 10, 30);
        f.PanInput->BtnPai->click();
        EXPECT_TRUE(f.chartCast);
    }

    // Saves the cast chart as a new case, answering the category dialog.
    bool SaveNew(TFrmMain& f) {
        QTimer::singleShot(0, [] {
            if (!FrmFenLei) return;
            FrmFenLei->CboFenLei->setEditText(QStringLiteral("家人"));
            FrmFenLei->Btnok->click();
        });
        const bool saved = f.SaveCurrentCase();
        QApplication::processEvents();
        return saved;
    }

    // Lets the window run until `done` holds, for at most `seconds`.
    static bool RunUntil(const std::function<bool()>& done, double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }
    static void RunFor(double seconds) {
        RunUntil([] { return false; }, seconds);
    }

    int RowCount() {
        MRecordBase db;
        return db.OpenDatabaseForReading(DbPath()) == 0 ? db.ReadPrimaryId() : -1;
    }
};

}  // namespace

// Another program holds the file, for a moment or far longer than a save
// waits for it: the window shows at once with a note that the store is busy,
// every save meanwhile is refused with that reason and stores nothing, and
// the store opens by itself when the program lets go, without a word; a save
// then goes through. Held for 8 s and for 20 s.
class HeldStoreStartTest : public CaseStoreStartTest, public ::testing::WithParamInterface<int> {};

TEST_P(HeldStoreStartTest, AStoreHeldByAnotherProgramIsWaitedForAndOpensWhenFree) {
    MakeDatabase(3);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(DbPath().c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);
    const auto begin = std::chrono::steady_clock::now();
    TFrmMain& f = start();
    // Functional bounds only, with room for building the window on a busy machine.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count(), 3.0);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(prompts.calls.empty());
    EXPECT_TRUE(f.LblStoreBusy->isVisible());
    EXPECT_EQ(f.LblStoreBusy->text().toStdString(), "案例数据库正被其他程序占用，正在等待……");

    // Until the holder lets go, nothing is given up on and nothing is stored.
    const double held = GetParam();
    RunFor(held - 3.0);
    EXPECT_TRUE(prompts.calls.empty()) << prompts.LastText();
    EXPECT_TRUE(f.LblStoreBusy->isVisible());
    CastWorks(f);
    prompts.clear();
    EXPECT_FALSE(SaveNew(f));
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].text,
              "案例数据库正被其他程序占用，它放开之前不能读取或保存案例；放开后软件会自动打开案例库。"
              "（database is locked）");
    EXPECT_FALSE(gCaseStored);
    RunUntil([&] { return std::chrono::steady_clock::now() - begin >= std::chrono::duration<double>(held); }, held);
    EXPECT_TRUE(f.LblStoreBusy->isVisible());

    sqlite3_exec(holder, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    ASSERT_TRUE(RunUntil([&] { return !f.LblStoreBusy->isVisible(); }, 5.0));
    EXPECT_EQ(prompts.calls.size(), 1u) << prompts.LastText();
    EXPECT_EQ(f.shownCaseCount, 3);
    EXPECT_TRUE(SaveNew(f)) << prompts.LastText();
    EXPECT_TRUE(gCaseStored);
    EXPECT_EQ(RowCount(), 4);
}

INSTANTIATE_TEST_SUITE_P(HeldFor, HeldStoreStartTest, ::testing::Values(8, 20),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "Seconds";
                         });

// Held for a moment only: the store opens once it is free, without a word.
TEST_F(CaseStoreStartTest, AStoreHeldForAMomentOpensWithoutAWord) {
    MakeDatabase(3);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(DbPath().c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);
    TFrmMain& g = start();
    EXPECT_TRUE(g.LblStoreBusy->isVisible());
    RunFor(0.5);
    sqlite3_exec(holder, "rollback", nullptr, nullptr, nullptr);
    EXPECT_TRUE(RunUntil([&] { return !g.LblStoreBusy->isVisible(); }, 5.0));
    EXPECT_TRUE(prompts.calls.empty()) << prompts.LastText();
    EXPECT_EQ(g.shownCaseCount, 3);
    sqlite3_close(holder);
}

// A folder lock that cannot be had (its file can neither be made nor read) is
// said once at the start, with the advice to close every window of the
// program before mending it; the note above the tree says that this window
// only reads. Cases are listed; a save is refused with the reason before the
// category is asked or a comment file written, and so is every command on
// the case data as a whole.
TEST_F(CaseStoreStartTest, AFolderLockThatCannotBeHadIsSaidAtTheStartAndTheWindowOnlyReads) {
    MakeDatabaseWithoutItsLock(3);
    const std::string lock = DbPath() + ".lock";
    TFrmMain& f = start();
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].kind, Kind::Notice);
    EXPECT_EQ(prompts.calls[0].text.rfind("无法使用案例数据的文件锁：" + lock + "（", 0), 0u) << prompts.calls[0].text;
    EXPECT_NE(prompts.calls[0].text.find("要修好文件锁，请先关闭软件的所有窗口"), std::string::npos)
        << prompts.calls[0].text;
    EXPECT_TRUE(f.LblStoreBusy->isVisible());
    EXPECT_EQ(f.LblStoreBusy->text().toStdString(), "无法使用案例数据的文件锁，本窗口只能查看案例，不能保存或修改。");
    EXPECT_EQ(f.shownCaseCount, 3);
    EXPECT_FALSE(gRecordBase->MayRunWholeStoreCommand());
    EXPECT_EQ(gRecordBase->lastError,
              "无法使用案例数据的文件锁，软件无法知道另一个窗口是否正在使用这些案例，此操作不能进行！");
    CastWorks(f);
    prompts.clear();
    EXPECT_FALSE(SaveNew(f));
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].text, "无法使用案例数据的文件锁（" + lock +
                                         "），软件无法知道另一个窗口是否正在使用这些案例，所以本窗口只能查看案例，"
                                         "不能保存、修改或删除案例，也不能更改分类和评语。");
    EXPECT_FALSE(gCaseStored);
    EXPECT_EQ(RowCount(), 3);
    EXPECT_TRUE(std::filesystem::is_empty(home.path() + "Vorn_f"));
}

// In a window that only reads (the folder lock cannot be had) every command
// that would write refuses at once with the reason: no question, no name to
// type and no folder or file to choose comes first, and nothing changes.
TEST_F(CaseStoreStartTest, AReadOnlyWindowRefusesEveryWriteBeforeAskingAnything) {
    MakeDatabaseWithoutItsLock(3);
    TFrmMain& f = start();
    ASSERT_EQ(f.shownCaseCount, 3);
    auto selectCase = [&] {
        const QModelIndex node = f.FindCaseNode(2);
        ASSERT_TRUE(node.isValid());
        f.Tree->setCurrentIndex(node);
    };
    QAction moveTarget(QStringLiteral("同事"));
    moveTarget.setProperty("qorvelCategory", QStringLiteral("同事"));
    TFrmEditClass* editor = nullptr;
    const struct {
        const char* what;
        std::function<void()> run;
    } commands[] = {
        {"删除命例", [&] { f.pop_ming_delete->trigger(); }},
        {"修改姓名", [&] { f.pop_ming_rename->trigger(); }},
        {"移动到", [&] { f.MoveCaseToCategory(&moveTarget); }},
        {"编辑类别：增加", [&] { editor->Button3Click(); }},
        {"编辑类别：删除", [&] { editor->BtoDeleteClick(); }},
        {"编辑类别：改名", [&] { editor->BtoRenameClick(); }},
        {"编辑类别：移动", [&] { editor->BtoMoveClick(); }},
        {"编辑类别：上移", [&] { editor->Button2Click(); }},
        {"备份案例数据", [&] { f.mnuF_export->trigger(); }},
        {"还原案例数据", [&] { f.N19->trigger(); }},
        {"删除案例数据", [&] { f.N26->trigger(); }},
        {"导出db文件", [&] { f.db2->trigger(); }},
        {"添加db文件", [&] { f.db1->trigger(); }},
        {"添加生日文件（单个）", [&] { f.N22->trigger(); }},
        {"添加生日文件（多个）", [&] { f.N25->trigger(); }},
        {"查找重复", [&] { f.N60->trigger(); }},
        {"打扫数据", [&] { f.N61->trigger(); }},
    };
    TFrmEditClass dialog(prompts, *gRecordBase, &f);
    dialog.show();
    QApplication::processEvents();
    dialog.LstClass->setCurrentRow(0);
    editor = &dialog;
    for (const auto& command : commands) {
        SCOPED_TRACE(command.what);
        selectCase();
        prompts.clear();
        prompts.answers = {true, true, true};
        prompts.inputs = {std::string("新名字")};
        prompts.folders = {home.path()};
        prompts.files = {DbPath()};
        command.run();
        ASSERT_EQ(prompts.calls.size(), 1u) << prompts.LastText();
        EXPECT_TRUE(prompts.calls[0].kind == Kind::Notice || prompts.calls[0].kind == Kind::Message);
        EXPECT_NE(prompts.calls[0].text.find("无法使用案例数据的文件锁"), std::string::npos) << prompts.calls[0].text;
    }
    dialog.hide();
    EXPECT_EQ(RowCount(), 3);
    MRecordBase db;
    ASSERT_EQ(db.OpenDatabaseForReading(DbPath()), 0);
    TRecordData rec;
    ASSERT_TRUE(db.ReadCase(2, rec));
    EXPECT_EQ(rec.info.Name, "案例1");
}

// A comment typed in a window that may not save is never met by a question
// whose 是 cannot be done: going to another case says why it cannot be saved
// and lets it go only when the user says so; a new case or the close says the
// change was not saved.
TEST_F(CaseStoreStartTest, AReadOnlyWindowSaysAChangedCommentCannotBeSaved) {
    MakeDatabaseWithoutItsLock(3);
    TFrmMain& f = start();
    ASSERT_EQ(f.shownCaseCount, 3);
    const auto show = [&](int id) {
        const QModelIndex node = f.FindCaseNode(id);
        ASSERT_TRUE(node.isValid());
        f.Tree->setCurrentIndex(node);
        f.pop_ming_paiClick();
    };
    const auto type = [&](const char* text) {
        QTextCursor end = f.RedtPingYu->textCursor();
        end.movePosition(QTextCursor::End);
        f.RedtPingYu->setTextCursor(end);
        QTest::keyClicks(f.RedtPingYu, QString::fromUtf8(text));
        ASSERT_TRUE(f.RedtPingYu->document()->isModified());
    };
    const std::string unsavable = "当前命例评语已改变，但现在不能保存：";
    show(2);
    ASSERT_EQ(gCurrentCaseId, 2);
    for (const bool letGo : {false, true}) {
        SCOPED_TRACE(letGo);
        type("first thought");
        prompts.clear();
        prompts.answers = {letGo};
        show(3);
        ASSERT_EQ(prompts.calls.size(), 1u) << prompts.LastText();
        EXPECT_EQ(prompts.calls[0].kind, Kind::Ask);
        EXPECT_EQ(prompts.calls[0].text.rfind(unsavable, 0), 0u) << prompts.calls[0].text;
        EXPECT_NE(prompts.calls[0].text.find("无法使用案例数据的文件锁"), std::string::npos);
        EXPECT_NE(prompts.calls[0].text.find("要放弃评语的改动吗？"), std::string::npos);
        EXPECT_EQ(gCurrentCaseId, letGo ? 3 : 2);
        EXPECT_EQ(f.RedtPingYu->toPlainText().contains(QStringLiteral("first thought")), !letGo);
    }
    type("second thought");
    prompts.clear();
    prompts.answers = {true};
    f.BtoNewClick();
    ASSERT_EQ(prompts.calls.size(), 2u) << prompts.LastText();
    EXPECT_EQ(prompts.calls[1].kind, Kind::Notice);
    EXPECT_EQ(prompts.calls[1].text.rfind(unsavable, 0), 0u) << prompts.calls[1].text;
    EXPECT_NE(prompts.calls[1].text.find("评语的改动没有保存。"), std::string::npos);
}

// Another program saves into the store without pause (short write
// transactions one after the other on a connection of its own). The window
// never shows an empty tree as if the store were empty: at every look either
// the cases are listed or the note above the tree says why they are not, and
// no wait holds the window up for seconds. When the saver stops the tree
// fills and the note goes, without a word.
TEST_F(CaseStoreStartTest, BesideASaverWithoutPauseTheTreeFillsOrTheNoteStays) {
    MakeDatabase(1200);
    std::atomic<bool> stop{false};
    std::atomic<int> saves{0};
    std::thread saver([&] {
        sqlite3* db = nullptr;
        if (sqlite3_open(DbPath().c_str(), &db) != SQLITE_OK) return;
        sqlite3_busy_timeout(db, 5000);
        for (int i = 0; !stop.load(); ++i) {
            const std::string save = "begin immediate; update case_data set remarkText = '" + std::to_string(i) +
                                     "' where id = " + std::to_string(i % 1200 + 1) + "; commit;";
            if (sqlite3_exec(db, save.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK)
                ++saves;
            else
                sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
        }
        sqlite3_close(db);
    });
    ASSERT_TRUE(RunUntil([&] { return saves.load() > 20; }, 10.0));

    TFrmMain& f = start();
    bool emptyUnsaid = false;
    double longestWait = 0;
    auto last = std::chrono::steady_clock::now();
    RunUntil(
        [&] {
            const auto now = std::chrono::steady_clock::now();
            longestWait = std::max(longestWait, std::chrono::duration<double>(now - last).count());
            last = now;
            if (!f.LblStoreBusy->isVisible() && f.shownCaseCount == 0) emptyUnsaid = true;
            return false;
        },
        5.0);
    const int savedMeanwhile = saves.load();
    stop = true;
    saver.join();
    EXPECT_GT(savedMeanwhile, 20);
    EXPECT_FALSE(emptyUnsaid);
    // A functional bound, with room for a busy machine: a wait of its own
    // lasts half a second at most.
    EXPECT_LT(longestWait, 2.0);
    EXPECT_TRUE(prompts.calls.empty()) << prompts.LastText();
    ASSERT_TRUE(RunUntil([&] { return f.shownCaseCount == 1000 && !f.LblStoreBusy->isVisible(); }, 5.0))
        << f.LblStoreBusy->text().toStdString();
    EXPECT_TRUE(prompts.calls.empty()) << prompts.LastText();
}

// A second copy started while the first (a process of its own) is inside a
// backup shows its window at once, with a note naming the other window of the
// program; however long the command runs, every save is refused with that
// reason and nothing is stored. When the command ends the store opens, the
// tree lists its cases and a save goes through.
TEST_F(CaseStoreStartTest, ASecondCopyShowsAtOnceWaitsForTheCommandAndNeverLosesASave) {
    MakeDatabase(3);
    TempDir out;
    const std::string backup = out.path() + "备份/";
    StoppedCommand a(DbPath(), "copy-db", [&](MRecordBase& base) { base.BackupDatabase(backup); });
    ASSERT_TRUE(a.Stopped());

    const auto begin = std::chrono::steady_clock::now();
    TFrmMain& f = start();
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count(), 3.0);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(prompts.calls.empty()) << prompts.LastText();
    EXPECT_TRUE(f.LblStoreBusy->isVisible());
    EXPECT_EQ(f.LblStoreBusy->text().toStdString(),
              "软件的另一个窗口正在处理案例数据，请稍候。处理完后这里会列出案例；在此之前不能读取或保存案例。");
    EXPECT_EQ(f.shownCaseCount, 0);

    // Past every wait of a start (the other copy's command is never given up
    // on): a save is refused with the reason and leaves nothing behind.
    RunFor(3.5);
    EXPECT_TRUE(f.LblStoreBusy->isVisible());
    CastWorks(f);
    prompts.clear();
    EXPECT_FALSE(SaveNew(f));
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].text, "软件的另一个窗口正在处理案例数据，处理完之前不能读取或保存案例。");
    EXPECT_FALSE(gCaseStored);
    EXPECT_EQ(RowCount(), 3);
    EXPECT_TRUE(std::filesystem::is_empty(home.path() + "Vorn_f"));
    // Nor does it start a command on the case data as a whole.
    EXPECT_FALSE(gRecordBase->MayRunWholeStoreCommand());

    // The command ends: the store opens and the tree lists its cases.
    a.Continue();
    EXPECT_TRUE(std::filesystem::exists(backup + "Vorn.db"));
    ASSERT_TRUE(RunUntil([&] { return !f.LblStoreBusy->isVisible(); }, 5.0));
    EXPECT_TRUE(prompts.calls.size() == 1u) << prompts.LastText();
    EXPECT_EQ(f.shownCaseCount, 3);
    EXPECT_TRUE(SaveNew(f)) << prompts.LastText();
    EXPECT_TRUE(gCaseStored);
    EXPECT_EQ(RowCount(), 4);
    // This copy now holds the folder as a running copy does: another copy's
    // backup is refused before its first step.
    StoppedCommand c(DbPath(), "copy-db", [&](MRecordBase& base) { base.BackupDatabase(out.path() + "二/"); });
    EXPECT_FALSE(c.Stopped());
    EXPECT_FALSE(std::filesystem::exists(out.path() + "二"));
}

// A deletion of everything that a kill stopped half-way is finished before
// the window shows the store, with one line saying so.
TEST_F(CaseStoreStartTest, InterruptedDeleteAllIsFinishedWithANotice) {
    MakeDatabase(3);
    std::filesystem::create_directories(home.path() + "Vorn_f");
    std::ofstream(home.path() + "Vorn_f/案例0.rtf") << "{\\rtf1 私密评语}";
    std::ofstream(DbPath() + ".restore") << "delete\n";
    TFrmMain& f = start();
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].kind, Kind::Notice);
    EXPECT_EQ(prompts.calls[0].text, "上次删除案例数据时程序中途退出，现已删除全部案例和评语文件。");
    EXPECT_EQ(gRecordBase->GetMaxId(), 0);
    EXPECT_FALSE(std::filesystem::exists(home.path() + "Vorn_f/案例0.rtf"));
    EXPECT_FALSE(std::filesystem::exists(DbPath() + ".restore"));
    EXPECT_TRUE(f.isVisible());
}

TEST_F(CaseStoreStartTest, DamagedDatabaseIsOfferedForBackupBeforeWrites) {
    MakeDatabase(500);
    {
        std::fstream file(DbPath(), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(0, std::ios::end);
        const std::streamoff size = file.tellp();
        file.seekp(size / 2 / 4096 * 4096);
        file.write(std::string(4096, '\0').data(), 4096);
    }

    // Declined: the window starts, and writes stay refused.
    prompts.answers.push_back(false);
    TFrmMain& f = start();
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].kind, Kind::Ask);
    EXPECT_EQ(prompts.calls[0].caption, "案例库已损坏");
    EXPECT_EQ(prompts.calls[0].text.rfind("案例数据库文件已损坏", 0), 0u) << prompts.calls[0].text;
    EXPECT_NE(prompts.calls[0].text.find("现在备份这个文件吗？"), std::string::npos);
    EXPECT_TRUE(gRecordBase->WritesRefused());
    EXPECT_FALSE(std::filesystem::exists(DbPath() + ".damaged"));
    CastWorks(f);
    CloseWindow();
    services.reset();

    // Accepted at the next start: the copy is made, said to be damaged too,
    // and writes stay refused: the file is mended by 打扫数据 alone.
    services = std::make_unique<MainServices>();
    prompts.clear();
    prompts.answers.push_back(true);
    TFrmMain& again = start();
    ASSERT_EQ(prompts.calls.size(), 2u);
    EXPECT_EQ(prompts.calls[0].kind, Kind::Ask);
    EXPECT_EQ(prompts.calls[1].text, "已经把损坏的案例库原样备份为：\n" + DbPath() +
                                         ".damaged\n这份副本同样是损坏的，不能直接用来还原。\n为免损坏扩大，不能再往这"
                                         "个文件里保存案例：请用“整理数据”里的“打扫数据”把能读出的案例移到新的数据库"
                                         "文件。");
    EXPECT_TRUE(std::filesystem::exists(DbPath() + ".damaged"));
    EXPECT_TRUE(gRecordBase->WritesRefused());
    TRecordData rec;
    rec.info.Name = "新案例";
    EXPECT_EQ(gRecordBase->InsertCase(rec), -1);

    // 打扫数据 on the damaged store, below the usual 500 ids too: the readable
    // cases go into a new file, and the store takes writes again.
    prompts.clear();
    prompts.answers = {true};
    again.N61->trigger();
    ASSERT_EQ(prompts.calls.size(), 2u);
    EXPECT_EQ(
        prompts.calls[0].text,
        "案例数据库文件已经损坏。打扫数据会把能读出的案例移到新的数据库文件，损坏的原文件会原样保留一份。确定要整理"
        "吗？");
    EXPECT_NE(prompts.calls[1].text.find("个案例已经整理出来！案例数据库文件已经损坏，只整理出了能读出的案例，损坏处"
                                         "的案例可能不在其中。"),
              std::string::npos)
        << prompts.calls[1].text;
    EXPECT_EQ(prompts.calls[1].icon, Prompts::Icon::Warning);
    CloseWindow();
    services.reset();
    services = std::make_unique<MainServices>();
    prompts.clear();
    start();
    EXPECT_TRUE(prompts.calls.empty()) << prompts.LastText();
    EXPECT_FALSE(gRecordBase->IsDamaged());
    const int highest = gRecordBase->GetMaxId();
    EXPECT_GT(highest, 250);
    EXPECT_LT(highest, 500);
    EXPECT_EQ(gRecordBase->InsertCase(rec), highest + 1) << gRecordBase->lastError;
}

// A store that fails its check (40 bytes overwritten at its middle page):
// no copy of it is ever called a plain success. The menu's backup keeps it
// with every comment file and says that the store is damaged and that the
// copy cannot be restored as it stands (nor can it); the db export and the
// birthday export say that only the readable cases are in them.
TEST_F(CaseStoreStartTest, NoCopyOfADamagedStoreIsCalledAPlainSuccess) {
    MakeDatabase(3000);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(DbPath().c_str(), &db), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "pragma page_count", -1, &st, nullptr);
        sqlite3_step(st);
        const int pages = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        sqlite3_close(db);
        std::fstream file(DbPath(), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(pages / 2) * 4096);
        file.write(std::string(40, 'x').data(), 40);
    }
    std::filesystem::create_directories(home.path() + "Vorn_f");
    std::ofstream(home.path() + "Vorn_f/案例1.rtf") << "{\\rtf1 评语}";
    prompts.answers = {false};  // not backed up at the start
    TFrmMain& f = start();
    ASSERT_TRUE(gRecordBase->IsDamaged());
    auto saidSuccess = [&] {
        for (const auto& call : prompts.calls)
            if (call.text.find("成功") != std::string::npos) return true;
        return false;
    };

    TempDir out;
    prompts.clear();
    prompts.folders = {out.path()};
    f.mnuF_export->trigger();
    const std::string folder = out.path() + "Vorn_备份_2024年3月9日14时25分0秒/";
    ASSERT_EQ(prompts.calls.size(), 2u);  // the folder, then the message
    EXPECT_EQ(prompts.calls[1].kind, Kind::Message);
    EXPECT_EQ(prompts.calls[1].icon, Prompts::Icon::Warning);
    EXPECT_EQ(
        prompts.calls[1].text,
        "案例数据库文件已经损坏，备份里的db文件是它的原样副本，同样通不过检查，不能直接用来还原。备份（连同全部评语"
        "文件）已保存到" +
            folder + "目录下。");
    EXPECT_FALSE(saidSuccess());
    EXPECT_TRUE(std::filesystem::exists(folder + "Vorn_f/案例1.rtf"));
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2((folder + "Vorn.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "pragma integrity_check(1)", -1, &st, nullptr);
        const int rc = sqlite3_step(st);
        const std::string check = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "";
        sqlite3_finalize(st);
        sqlite3_close(db);
        EXPECT_NE(check, "ok");
    }
    prompts.clear();
    prompts.answers = {true};
    prompts.folders = {folder};
    f.N19->trigger();
    EXPECT_EQ(prompts.LastText(), "要还原的db文件已损坏或无法读取，无法还原！");

    // The exports: the category dialog is answered with 确定.
    auto exportWith = [&](QAction* command) {
        QTimer::singleShot(0, [] {
            if (FrmExportClass) FrmExportClass->BitBtn1->click();
        });
        command->trigger();
        QApplication::processEvents();
    };
    for (QAction* command : {f.db2, f.N23}) {
        SCOPED_TRACE(command->text().toStdString());
        TempDir exports;
        prompts.clear();
        prompts.folders = {exports.path()};
        prompts.answers = {false};
        exportWith(command);
        ASSERT_FALSE(prompts.calls.empty());
        EXPECT_EQ(
            prompts.LastText().rfind("案例数据库文件已经损坏，只导出了能读出的案例，损坏处的案例可能不在其中。\n", 0),
            0u)
            << prompts.LastText();
        EXPECT_EQ(prompts.calls.back().icon, Prompts::Icon::Warning);
    }

    // The boxes as the program shows them, for a look.
    QtPrompts boxes(&f);
    const struct {
        const char* file;
        std::function<void()> show;
    } shots[] = {
        {"damaged_store_backup_box.png",
         [&] {
             boxes.Message(
                 "案例数据库文件已经损坏，备份里的db文件是它的原样副本，同样通不过检查，不能直接用来还原。备份"
                 "（连同全部评语文件）已保存到" +
                     folder + "目录下。",
                 "备份案例数据", Prompts::Icon::Warning);
         }},
        {"damaged_store_start_backup_box.png",
         [&] {
             boxes.Notice("已经把损坏的案例库原样备份为：\n" + DbPath() +
                          ".damaged\n这份副本同样是损坏的，不能直接用来还原。\n为免损坏扩大，不能再往这个文件里保存案"
                          "例：请用“整理数据”里的“打扫数据”把能读出的案例移到新的数据库文件。");
         }},
    };
    for (const auto& shot : shots) {
        bool grabbed = false;
        QTimer::singleShot(50, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    grabbed = box->grab().toImage().save(QString(QORVEL_BUILD_DIR "/") + QString::fromUtf8(shot.file));
                    box->accept();
                    return;
                }
        });
        shot.show();
        EXPECT_TRUE(grabbed) << shot.file;
    }
}

}  // namespace qorvel
