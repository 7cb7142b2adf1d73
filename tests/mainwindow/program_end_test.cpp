// The commands that replace or rewrite the case data as a whole end the
// program with the running desktop's own end: the event loop stops after the
// command's message, with no closing question and no save of the case that
// was open after the command (its id may name another case by then). A
// changed remark is offered for saving before the command starts.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include "frm_main_fixture.h"
#include "mainwindow/case_tree_model.h"
#include "mainwindow/frm_repeat_record.h"
#include "platform/random.h"
#include "records/record_base.h"
#include "stored_cases.h"

namespace qorvel {

namespace fs = std::filesystem;

namespace {

struct EndCase {
    const char* name;
    std::vector<Person> stored;  // in the database before the start
    // Answers the command's prompts and runs it.
    std::function<void(TFrmMain&, RecordingPrompts&, const std::string& home)> run;
    const char* message;  // the command's last message
};

void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::vector<Person> Many(int count) { return std::vector<Person>(count, Person{"甲", {1990, 1, 1, 0, 0}}); }

const std::vector<EndCase>& EndCases() {
    static const std::vector<EndCase> cases = {
        {"Restore",
         {{"李四", {1985, 11, 2, 23, 15}}},
         [](TFrmMain& f, RecordingPrompts& p, const std::string& home) {
             const std::string folder = home + "backup/";
             fs::create_directories(folder + "Vorn_f");
             StoreCases(folder + "Vorn.db", {{"王五", {1970, 1, 1, 0, 0}}});
             WriteFile(folder + "Vorn_f/王五_197001010000.rtf", "{\\rtf1 }");
             p.answers = {true, true, true};
             p.folders = {folder};
             f.N19->trigger();
         },
         "成功还原，请重新打开软件！"},
        {"DatabaseImport",
         {{"李四", {1985, 11, 2, 23, 15}}},
         [](TFrmMain& f, RecordingPrompts& p, const std::string& home) {
             StoreCases(home + "in.db", {{"外甲", {1980, 1, 1, 1, 1}}});
             p.answers = {true, true};
             p.files = {home + "in.db"};
             f.db1->trigger();
         },
         "共导入 1 个案例！请重启软件！"},
        {"Compaction", Many(500),
         [](TFrmMain& f, RecordingPrompts& p, const std::string&) {
             p.answers = {true, true, true};
             f.N61->trigger();
         },
         " 500 个案例已经整理出来！"},
        {"BirthdayImport",
         {{"李四", {1985, 11, 2, 23, 15}}},
         [](TFrmMain& f, RecordingPrompts& p, const std::string& home) {
             WriteFile(home + "同学.txt", "张三 男 1990-5-6-7:8\r\n");
             p.answers = {true, true};
             p.files = {home + "同学.txt"};
             f.N22->trigger();
         },
         "共导入 1 个案例！请重启软件！"},
        {"DeleteAll",
         {{"李四", {1985, 11, 2, 23, 15}}},
         [](TFrmMain& f, RecordingPrompts& p, const std::string&) {
             static FixedRandom random({3277, 6554, 9831, 13108});  // digits 1, 2, 3, 4
             f.deleteCodeRandom = &random;
             p.answers = {true, true, true};
             p.inputs = {std::string("1234")};
             f.N26->trigger();
         },
         "成功删除所有记录，请重新打开软件！"},
        {"DuplicateDelete",
         {{"李四", {1985, 11, 2, 23, 15}}, {"李四", {1985, 11, 2, 23, 15}}},
         [](TFrmMain& f, RecordingPrompts& p, const std::string&) {
             p.answers = {true, true, true};
             QTimer::singleShot(0, [] {
                 auto* window = dynamic_cast<TFrmRepeatRecord*>(QApplication::activeModalWidget());
                 if (!window) return;
                 window->BtnFind->click();
                 window->BitBtn2->click();  // deletes the ticked copy
                 window->reject();
             });
             f.N60->trigger();
         },
         "数据库有变动，请重启软件！"},
    };
    return cases;
}

}  // namespace

class ProgramEndTest : public MainWindowTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(ProgramEndTest, CommandAsksForTheRemarkFirstAndEndsTheProgramWithoutAQuestion) {
    const EndCase& c = EndCases()[GetParam()];
    StoreCases(home.path() + "dat/Vorn.db", c.stored);
    form = std::make_unique<TFrmMain>(prompts, &clock);
    desktop.InstallInto(form->desktop());
    form->desktop().programEnd = form->desktop().ownProgramEnd.get();  // the real end
    form->show();
    QApplication::processEvents();
    TFrmMain& f = *form;

    // A stored case is open and its remark edited: a close would ask to save it.
    const QModelIndex node = f.FindCaseNode(1);
    ASSERT_TRUE(node.isValid());
    f.Tree->setCurrentIndex(node);
    f.pop_ming_paiClick();
    ASSERT_TRUE(gCaseStored);
    f.RedtPingYu->setPlainText(QStringLiteral("改过的评语"));
    f.RedtPingYu->document()->setModified(true);
    prompts.clear();

    // The command runs inside the event loop; the loop must end by itself.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(2); });
    guard.start(60000);
    QTimer::singleShot(0, [&] { c.run(f, prompts, home.path()); });
    const int result = QApplication::exec();
    guard.stop();

    EXPECT_EQ(result, 0) << "the event loop did not end";
    EXPECT_EQ(prompts.LastText(), c.message);
    // The remark question first, and the save it starts; never after.
    ASSERT_GE(prompts.calls.size(), 2u);
    EXPECT_EQ(prompts.calls[0].text, "当前命例评语已改变，要保存吗？");
    EXPECT_EQ(prompts.calls[1].text.rfind("要修改“", 0), 0u) << prompts.calls[1].text;
    for (size_t i = 0; i < prompts.calls.size(); ++i) {
        EXPECT_NE(prompts.calls[i].text, "确定要关闭软件吗？");
        if (i > 0) {
            EXPECT_NE(prompts.calls[i].text, "当前命例评语已改变，要保存吗？");
        }
    }
    // Nothing is left to act on the changed data.
    EXPECT_FALSE(gCaseStored);
    EXPECT_FALSE(f.isEnabled());
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.FindCaseNode(1).isValid());
    const size_t asked = prompts.calls.size();
    QApplication::processEvents();
    EXPECT_EQ(prompts.calls.size(), asked);
}

INSTANTIATE_TEST_SUITE_P(WholeDataCommands, ProgramEndTest, ::testing::Range<size_t>(0, 6),
                         [](const ::testing::TestParamInfo<size_t>& info) { return EndCases()[info.param].name; });

}  // namespace qorvel
