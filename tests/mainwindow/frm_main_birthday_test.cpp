// Birthday-file imports and the duplicate finder from the main window, run
// headless: the place lists from the address file, the two import commands
// with their messages and the program's end, and the 重复案例 window.
#include <filesystem>
#include <fstream>
#include <functional>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "frm_main_fixture.h"
#include "mainwindow/birthday_place_lists.h"
#include "mainwindow/frm_repeat_record.h"
#include "platform/encoding.h"
#include "records/exchange_files.h"
#include "records/record_base.h"
#include "stored_cases.h"
#include "windowmodels/place_book.h"

namespace qorvel {

namespace fs = std::filesystem;

namespace {

// Writes the bytes unchanged in binary mode, replacing any existing file. The parent folder must
// already exist.
void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Reads every id from 1 to the highest in order and skips ids that do not read, so deleted cases
// leave no gap in the result.
std::vector<TRecordData> StoredCases() {
    std::vector<TRecordData> out;
    for (int id = 1; id <= gRecordBase->GetMaxId(); ++id) {
        TRecordData rec;
        if (gRecordBase->ReadCase(id, rec)) out.push_back(rec);
    }
    return out;
}

}  // namespace

class BirthdayCommandsTest : public MainWindowTest {
protected:
    // The case database under the fixture's home; StoreCases fills it before start().
    std::string DbPath() const { return home.path() + "dat/Vorn.db"; }
    // How many times the program was asked to end, as counted by the desktop double.
    int Ends() const { return desktop.programEnd.ends; }
    // True when any prompt so far had exactly this text, not just the last one.
    bool Said(const std::string& text) const {
        for (const auto& call : prompts.calls)
            if (call.text == text) return true;
        return false;
    }
    // Runs the duplicate finder; `onWindow` acts on the open window, which is closed after it.
    void WithRepeatWindow(TFrmMain& f, const std::function<void(TFrmRepeatRecord&)>& onWindow) {
        bool shown = false;
        // This runs inside the finder's modal loop. If the active modal widget is not the finder,
        // shown stays false and the check below fails.
        QTimer::singleShot(0, [&] {
            auto* window = dynamic_cast<TFrmRepeatRecord*>(QApplication::activeModalWidget());
            if (!window) return;
            shown = true;
            onWindow(*window);
            // Rejecting the window lets the trigger return, so the main window's follow-up
            // messages and end request come after it.
            window->reject();
        });
        f.N60->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(shown);
    }
};

TEST_F(BirthdayCommandsTest, PlaceListsComeFromTheAddressFileInStep) {
    const PlaceBook shipped(home.path() + "dat/address.ini");
    const auto lists = LoadProvinceCityLists(shipped);
    // 35 province lists, the last of which is 未知地.
    ASSERT_EQ(lists.size(), 35u);
    const int hubei = ProvinceIndex("湖北省");
    ASSERT_GE(hubei, 0);
    EXPECT_EQ(lists[hubei].province, "湖北省");
    ASSERT_GE(lists[hubei].cities.size(), 2u);
    EXPECT_EQ(lists[hubei].cities[1], "江岸区");
    // Coordinates are read as degrees and minutes, so 114:19 gives 114 + 19/60.
    EXPECT_FLOAT_EQ(lists[hubei].longitudes[1], 114.0f + 19.0f / 60);
    EXPECT_FLOAT_EQ(lists[hubei].latitudes[1], 30.6f);
    EXPECT_EQ(lists[34].province, "未知地");
    float lon = 0, lat = 0;
    EXPECT_TRUE(ReadCityCoordinates(shipped, "湖北省", "江岸区", lon, lat));
    EXPECT_FLOAT_EQ(lon, 114.0f + 19.0f / 60);
    // A city missing from the file returns false and sets the outputs to 120 and 30.
    EXPECT_FALSE(ReadCityCoordinates(shipped, "湖北省", "没有这个区", lon, lat));
    EXPECT_FLOAT_EQ(lon, 120.0f);
    EXPECT_FLOAT_EQ(lat, 30.0f);

    // A malformed value reads as 120, 30 and the lists stay in step.
    TempDir own;
    WriteFile(own.path() + "address.ini", Utf8ToGbk("[湖北省]\r\n甲=坏\r\n乙=114:30*30:30\r\n"));
    const auto made = LoadProvinceCityLists(PlaceBook(own.path() + "address.ini"));
    // 甲=坏 has no readable value, so it gets 120 and 30 but keeps its place. 乙=114:30*30:30 gives
    // 114 + 30/60 = 114.5 and 30 + 30/60 = 30.5. The city, longitude and latitude lists therefore
    // stay the same length.
    ASSERT_EQ(made[hubei].cities, (std::vector<std::string>{"甲", "乙"}));
    EXPECT_EQ(made[hubei].longitudes, (std::vector<float>{120.0f, 114.5f}));
    EXPECT_EQ(made[hubei].latitudes, (std::vector<float>{30.0f, 30.5f}));
}

TEST_F(BirthdayCommandsTest, SingleFileImportStoresTheCasesAndEndsTheProgram) {
    TFrmMain& f = start();
    TempDir in;
    const std::string path = in.path() + "同学.txt";
    WriteFile(path, "\xEF\xBB\xBF张三 男 1990-5-6-7:8 湖北省江岸区\r\n坏行\r\n李四 女 1991-2-3-4:5\r\n");
    f.N22->trigger();  // cancelled
    EXPECT_EQ(prompts.LastText(), "");
    // The cancelled request still recorded its filter, which offers *.txt files.
    ASSERT_FALSE(prompts.fileRequests.empty());
    EXPECT_NE(prompts.fileRequests.back().filter.find("*.txt"), std::string::npos);
    prompts.files = {path};
    f.N22->trigger();
    EXPECT_EQ(prompts.LastText(), "共导入 2 个案例！另有 1 行无法读取：第 2 行。请重启软件！");
    // A successful import asks the program to end once, matching the restart line in the message.
    EXPECT_EQ(Ends(), 1);
    const auto cases = StoredCases();
    ASSERT_EQ(cases.size(), 2u);
    // The class name is the file's stem. 湖北省江岸区 resolves to that province and city index 1, and
    // the case without a place gets 未知地.
    EXPECT_EQ(cases[0].className, "同学");
    EXPECT_EQ(cases[0].info.Province, ProvinceIndex("湖北省"));
    EXPECT_EQ(cases[0].info.City, 1);
    EXPECT_EQ(cases[1].info.Place, "未知地");
    // The source file ends up three bytes shorter: its size matches the lines without the
    // byte-order mark.
    EXPECT_EQ(fs::file_size(path),
              std::string("张三 男 1990-5-6-7:8 湖北省江岸区\r\n坏行\r\n李四 女 1991-2-3-4:5\r\n").size());
}

// The disk fills after the rows are stored: the end says which comment files
// are missing and that the next start writes them; that start says it did,
// without speaking of an interruption.
TEST_F(BirthdayCommandsTest, CommentFilesWithoutRoomAreSaidAtTheEndAndWrittenByTheNextStart) {
    TFrmMain& f = start();
    TempDir in;
    const std::string path = in.path() + "同学.txt";
    WriteFile(path, "张三 男 1990-5-6-7:8\r\n李四 女 1991-2-3-4:5\r\n");
    prompts.files = {path};
    // The hook fails only the remark-write step, which comes after the rows are stored. It is
    // cleared right after the import so later steps run normally.
    exchange::SetFaultHook([](std::string_view step, int) { return step == "remark-write"; });
    f.N22->trigger();
    exchange::SetFaultHook({});
    ASSERT_EQ(prompts.calls.size(), 3u);  // the file, the failure, the end
    EXPECT_NE(prompts.calls[1].text.find("磁盘空间已满。（"), std::string::npos) << prompts.calls[1].text;
    EXPECT_EQ(prompts.LastText(),
              "共导入 2 个案例！有些案例的评语文件没能写入，下次启动软件时会根据案例补写。请重启软件！");
    EXPECT_EQ(Ends(), 1);
    EXPECT_EQ(StoredCases().size(), 2u);
    // Closing the window and dropping the services before making new ones makes the next start a
    // fresh run over the same home.
    CloseWindow();
    services.reset();

    services = std::make_unique<MainServices>();
    prompts.clear();
    start();
    ASSERT_EQ(prompts.calls.size(), 1u);
    // The next start writes both missing remark files and reports them in a single prompt.
    EXPECT_EQ(prompts.calls[0].text, "上次添加生日文件时没能写入的评语文件，现已补写 2 个。");
    for (const TRecordData& rec : StoredCases()) EXPECT_TRUE(fs::exists(gRecordBase->RemarkFilePath(rec.remarkFile)));
}

TEST_F(BirthdayCommandsTest, FolderImportAddsUpEveryTextFile) {
    TFrmMain& f = start();
    TempDir in;
    // A folder that does not exist is refused with its own message.
    prompts.folders = {in.path() + "missing"};
    f.N25->trigger();
    EXPECT_EQ(prompts.LastText(), "不存在的文件夹，无法导入！");

    prompts.clear();
    prompts.folders = {in.path()};
    f.N25->trigger();  // no ".txt" file: nothing said
    // An existing folder with no .txt file raises no message; only the folder request itself is
    // recorded.
    EXPECT_TRUE(prompts.calls.size() == 1u && prompts.calls[0].kind == RecordingPrompts::Kind::ChooseFolder);

    WriteFile(in.path() + "甲.txt", "张三 男 1990-5-6-7:8\r\n");
    WriteFile(in.path() + "乙.TXT", "李四 女 1991-2-3-4:5\r\n王五 男 1992-2-3-4:5\r\n");
    WriteFile(in.path() + "丙.dat", "赵六 男 1993-2-3-4:5\r\n");
    WriteFile(in.path() + "空.txt", "短\r\n");
    // The folder is given without its trailing separator. The .txt match ignores case, so 甲.txt
    // and 乙.TXT give 1 + 2 = 3 cases. 丙.dat is ignored, and 空.txt's one short line is named
    // together with its file.
    prompts.folders = {in.path().substr(0, in.path().size() - 1)};
    f.N25->trigger();
    EXPECT_EQ(prompts.LastText(), "共导入 3 个案例！另有 1 行无法读取：空.txt 第 1 行。请重启软件！");
    EXPECT_EQ(Ends(), 1);
    EXPECT_EQ(StoredCases().size(), 3u);
}

TEST_F(BirthdayCommandsTest, SkippedLinesAreNamedInTheMessage) {
    TFrmMain& f = start();
    TempDir in;
    struct Case {
        const char* what;
        std::string lines;
        const char* message;
    };
    std::string many;
    // 25 copies of an impossible 30 February, followed by one good line.
    for (int i = 1; i <= 25; ++i) many += "李四 女 1990-2-30-7:8\r\n";
    many += "张三 男 1990-5-6-7:8\r\n";
    // A blank line does not count as skipped. Only the first twenty skipped line numbers are
    // listed, followed by 等. When nothing is imported the message has no restart line and the
    // program is not ended.
    const Case cases[] = {
        {"none skipped", "张三 男 1990-5-6-7:8\r\n\r\n", "共导入 1 个案例！请重启软件！"},
        {"impossible dates",
         "张三 男 1990-5-6-7:8\r\n李四 女 1990-2-30-7:8\r\n王五 男 1990-13-5-7:8\r\n赵六 女 1991-x-2-3:4\r\n",
         "共导入 2 个案例！另有 2 行无法读取：第 2、3 行。请重启软件！"},
        {"more than twenty", many,
         "共导入 1 个案例！另有 25 行无法读取：第 1、2、3、4、5、6、7、8、9、10、11、12、13、14、15、16、17、18、19、"
         "20 行等。请重启软件！"},
        {"nothing readable", "李四 女 1990-2-30-7:8\r\n", "共导入 0 个案例！另有 1 行无法读取：第 1 行。"},
    };
    int ends = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = in.path() + "同学.txt";
        WriteFile(path, c.lines);
        prompts.files = {path};
        f.N22->trigger();
        EXPECT_EQ(prompts.LastText(), c.message);
        // Counts the expected program ends; only messages that ask for a restart add one.
        if (std::string(c.message).ends_with("请重启软件！")) ++ends;
        EXPECT_EQ(Ends(), ends);
    }
}

TEST_F(BirthdayCommandsTest, NothingImportedKeepsTheProgramRunning) {
    TFrmMain& f = start();
    TempDir in;
    // The file's stem is eleven characters long; its one well-formed line imports no case, and the
    // program keeps running.
    WriteFile(in.path() + "一二三四五六七八九十壹.txt", "张三 男 1990-5-6-7:8\r\n");
    prompts.files = {in.path() + "一二三四五六七八九十壹.txt"};
    f.N22->trigger();
    EXPECT_EQ(prompts.LastText(), "共导入 0 个案例！");
    EXPECT_EQ(Ends(), 0);
}

TEST_F(BirthdayCommandsTest, ImportsAndTheFinderRefuseWhileTheTreeLoads) {
    // 3000 stored cases keep the loader running when the commands are triggered, and TreeBusy
    // asserts it.
    std::vector<Person> people(3000, Person{"甲", {1990, 1, 1, 0, 0}});
    StoreCases(DbPath(), people);
    TFrmMain& f = start();
    f.pop_s_all->trigger();
    ASSERT_TRUE(f.TreeBusy());
    prompts.clear();
    // The two imports and the finder each answer with the wait message instead of running.
    for (QAction* item : {f.N22, f.N25, f.N60}) item->trigger();
    ASSERT_EQ(prompts.calls.size(), 3u);
    for (const auto& call : prompts.calls) EXPECT_EQ(call.text, "请等待案例加载完毕！");
    // Stops the loader so that it does not run past the test.
    f.StopCaseLoader();
}

TEST_F(BirthdayCommandsTest, FinderListsTicksDeletesAndEndsTheProgram) {
    // The two 张三 cases differ only in their minutes and are listed as duplicates. The two 李四
    // cases, one of which has extra fields, are not listed.
    StoreCases(DbPath(), {{"张三", {1990, 5, 6, 7, 8}},
                          {"张三", {1990, 5, 6, 7, 40}},
                          {"李四", {1990, 5, 6, 7, 8}, "家人", true, true},
                          {"李四", {1990, 5, 6, 7, 8}}});
    TFrmMain& f = start();
    // Answers for the two delete confirmations: No for the first, Yes for the second.
    prompts.answers = {false, true};
    WithRepeatWindow(f, [&](TFrmRepeatRecord& w) {
        EXPECT_TRUE(w.ChkName->isChecked() && w.ChkDate->isChecked());
        w.ChkName->setChecked(false);
        // With neither condition ticked, the search is refused.
        w.ChkDate->setChecked(false);
        w.BtnFind->click();
        EXPECT_EQ(prompts.LastText(), "重复条件至少必须选择一个！");
        w.ChkName->setChecked(true);
        w.ChkDate->setChecked(true);
        w.BtnFind->click();
        EXPECT_TRUE(Said("开始查找，请等待操作完成！"));
        EXPECT_EQ(prompts.LastText(), "共有 2个重复的案例！");
        ASSERT_EQ(w.ChkRecord->count(), 2);
        TRecordData kept;
        ASSERT_TRUE(gRecordBase->ReadCase(1, kept));
        EXPECT_EQ(w.ChkRecord->item(0)->text().toStdString(),
                  "张三 1990-05-06 07:40(公)(" + std::to_string(Utf8Length(kept.remarkText)) + "字评语)");
        // The first listed entry, id 2, is ticked for deletion and id 1 is not, so id 1 is the
        // case that is kept.
        EXPECT_EQ(w.ChkRecord->item(0)->checkState(), Qt::Checked);
        EXPECT_EQ(w.ChkRecord->item(1)->checkState(), Qt::Unchecked);
        EXPECT_EQ(w.ListedIds(), (std::vector<int>{2, 1}));
        w.grab().save(QString::fromStdString(std::string(QORVEL_BUILD_DIR) + "/frm_repeat_record.png"));
        w.BitBtn2->click();  // answered No
        EXPECT_EQ(w.ChkRecord->count(), 2);
        // The second press is answered Yes; it deletes the ticked case and empties the list.
        w.BitBtn2->click();
        EXPECT_EQ(prompts.LastText(), "已经删除：1个案例！");
        EXPECT_EQ(w.ChkRecord->count(), 0);
        EXPECT_TRUE(w.Changed());
    });
    // Closing the finder after a deletion makes the main window say the database changed and end
    // the program, leaving three cases stored.
    EXPECT_EQ(prompts.LastText(), "数据库有变动，请重启软件！");
    EXPECT_EQ(Ends(), 1);
    EXPECT_EQ(StoredCases().size(), 3u);
}

TEST_F(BirthdayCommandsTest, FinderWithoutDuplicatesHasNothingToDelete) {
    StoreCases(DbPath(), {{"张三", {1990, 5, 6, 7, 8}}, {"李四", {1990, 5, 6, 7, 8}}});
    TFrmMain& f = start();
    WithRepeatWindow(f, [&](TFrmRepeatRecord& w) {
        w.BtnFind->click();
        EXPECT_EQ(prompts.LastText(), "没有重复的案例！");
        EXPECT_EQ(w.ChkRecord->count(), 0);
        w.BitBtn2->click();
        EXPECT_EQ(prompts.LastText(), "列表是空的，没有可以删除的案例！");
    });
    // With nothing deleted, the closed finder adds no message of its own and the program keeps
    // running.
    EXPECT_EQ(prompts.LastText(), "列表是空的，没有可以删除的案例！");
    EXPECT_EQ(Ends(), 0);
}

}  // namespace qorvel
