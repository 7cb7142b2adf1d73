// The case database at the main window's start: held by another program, or
// damaged. The window starts at once either way and the rest of it works.
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "frm_main_fixture.h"
#include "records/record_base.h"

namespace qorvel {

namespace {

using Kind = RecordingPrompts::Kind;

class CaseStoreStartTest : public MainWindowTest {
protected:
    std::string DbPath() const { return home.path() + "dat/Vorn.db"; }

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
};

}  // namespace

TEST_F(CaseStoreStartTest, LockedDatabaseStartsAtOnceWithAChineseMessage) {
    MakeDatabase(3);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(DbPath().c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);

    const auto begin = std::chrono::steady_clock::now();
    TFrmMain& f = start();
    // A functional bound only (one wait of a save's length instead of five of 5 s),
    // with room for building the window on a busy machine; the open alone is held
    // to 6 s by the records tests and timed by the records benchmark.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count(), 12.0);
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].kind, Kind::Notice);
    EXPECT_EQ(prompts.calls[0].text,
              "无法打开案例库，本次运行不能读取或保存案例。案例数据库正被其他程序占用。（database is locked）");
    EXPECT_TRUE(f.isVisible());
    CastWorks(f);

    sqlite3_exec(holder, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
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

    // Accepted at the next start: the copy is made and writes go on.
    services = std::make_unique<MainServices>();
    prompts.clear();
    prompts.answers.push_back(true);
    start();
    ASSERT_EQ(prompts.calls.size(), 2u);
    EXPECT_EQ(prompts.calls[0].kind, Kind::Ask);
    EXPECT_EQ(prompts.calls[1].text, "已经把损坏的案例库备份为：\n" + DbPath() + ".damaged\n现在可以继续保存案例。");
    EXPECT_TRUE(std::filesystem::exists(DbPath() + ".damaged"));
    EXPECT_FALSE(gRecordBase->WritesRefused());
    TRecordData rec;
    rec.info.Name = "新案例";
    EXPECT_EQ(gRecordBase->InsertCase(rec), 501) << gRecordBase->lastError;
}

}  // namespace qorvel
