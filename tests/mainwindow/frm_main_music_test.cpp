// Background music with the fake player: the menu from dat/*.mp3, the clicks,
// the import and the music of the last run.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QAction>
#include <QMenu>

#include "common/fake_music_player.h"
#include "frm_main_fixture.h"
#include "platform/ini_file.h"

namespace qorvel {
namespace {

namespace fs = std::filesystem;

class MusicTest : public MainWindowTest {
protected:
    TFrmMain& StartWithPlayer() {
        form = std::make_unique<TFrmMain>(prompts, &clock);
        desktop.InstallInto(form->desktop());
        form->SetMusicPlayer(&player);
        form->show();
        QApplication::processEvents();
        return *form;
    }
    std::string Dat(const std::string& name) const { return home.path() + "dat/" + name; }
    void Mp3(const std::string& path) { std::ofstream(path, std::ios::binary) << "ID3"; }
    // The music items, a ticked one marked with "*".
    std::vector<std::string> Items() const {
        std::vector<std::string> out;
        const QList<QAction*> all = form->pMenuMusic->actions();
        for (qsizetype i = 2; i < all.size(); ++i)
            out.push_back(all[i]->text().toStdString() + (all[i]->isChecked() ? "*" : ""));
        std::sort(out.begin(), out.end());
        return out;
    }
    QAction* Item(const std::string& caption) const {
        for (QAction* a : form->pMenuMusic->actions())
            if (a->text().toStdString() == caption) return a;
        return nullptr;
    }
    // The texts of the messages shown.
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (const RecordingPrompts::Call& c : prompts.calls)
            if (c.kind == RecordingPrompts::Kind::Notice || c.kind == RecordingPrompts::Kind::Message)
                out.push_back(c.text);
        return out;
    }
    bool KeptUse() const { return IniFile(SettingsPath()).ReadBool("music", "use", false); }
    std::string KeptFile() const { return IniFile(SettingsPath()).ReadString("music", "playFile"); }

    FakeMusicPlayer player;
};

TEST_F(MusicTest, NoMusicShippedOnlyTheImportItem) {
    TFrmMain& f = StartWithPlayer();
    const QList<QAction*> all = f.pMenuMusic->actions();
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0]->text().toStdString(), "导入音乐");
    EXPECT_TRUE(all[1]->isSeparator());
    EXPECT_TRUE(player.log.empty());
}

TEST_F(MusicTest, ClicksStartSwitchAndStopTheMusic) {
    Mp3(Dat("a b.mp3"));
    Mp3(Dat("其二.MP3"));
    Mp3(Dat("notes.txt"));
    TFrmMain& f = StartWithPlayer();
    EXPECT_EQ(Items(), (std::vector<std::string>{"a b.mp3", "其二.MP3"}));

    // A name with a blank plays: the player gets the file, not a command.
    Item("a b.mp3")->trigger();
    EXPECT_EQ(player.playing, Dat("a b.mp3"));
    EXPECT_EQ(Items(), (std::vector<std::string>{"a b.mp3*", "其二.MP3"}));
    EXPECT_TRUE(KeptUse());
    EXPECT_EQ(KeptFile(), "a b.mp3");

    // Another item: the old music stops first, only the new one stays ticked.
    player.log.clear();
    Item("其二.MP3")->trigger();
    EXPECT_EQ(player.log, (std::vector<std::string>{"stop " + Dat("a b.mp3"), "play " + Dat("其二.MP3")}));
    EXPECT_EQ(Items(), (std::vector<std::string>{"a b.mp3", "其二.MP3*"}));

    // The ticked item: stopped, unticked, use = 0.
    Item("其二.MP3")->trigger();
    EXPECT_EQ(player.playing, "");
    EXPECT_EQ(Items(), (std::vector<std::string>{"a b.mp3", "其二.MP3"}));
    EXPECT_FALSE(KeptUse());
    EXPECT_EQ(f.musicOn, 0);

    // A source the player refuses: the item returns to unticked.
    player.refuse = true;
    Item("a b.mp3")->trigger();
    EXPECT_EQ(Items(), (std::vector<std::string>{"a b.mp3", "其二.MP3"}));
    EXPECT_EQ(f.musicOn, 0);
    EXPECT_FALSE(KeptUse());
    EXPECT_TRUE(prompts.calls.empty());

    // Music that fails after it started: its item is unticked and the music is off.
    player.refuse = false;
    Item("其二.MP3")->trigger();
    EXPECT_EQ(Items(), (std::vector<std::string>{"a b.mp3", "其二.MP3*"}));
    player.FailWhilePlaying();
    EXPECT_EQ(Items(), (std::vector<std::string>{"a b.mp3", "其二.MP3"}));
    EXPECT_EQ(f.musicOn, 0);
    EXPECT_FALSE(KeptUse());

    // A file gone since the menu was built: its message, and the item leaves.
    fs::remove(Dat("a b.mp3"));
    Item("a b.mp3")->trigger();
    EXPECT_EQ(prompts.LastText(), "音乐文件丢失，请重新导入新的音乐！");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Items(), (std::vector<std::string>{"其二.MP3"}));
}

TEST_F(MusicTest, ImportCopiesUnderACleanNameAndStartsIt) {
    TempDir outside;
    const std::string song = outside.path() + "my song.v2.mp3";
    Mp3(song);
    TFrmMain& f = StartWithPlayer();
    prompts.files.push_back(song);
    f.pMenuMusic_Import->trigger();
    EXPECT_TRUE(fs::exists(Dat("mysongv2.mp3")));
    EXPECT_TRUE(fs::exists(song));
    EXPECT_EQ(player.playing, Dat("mysongv2.mp3"));
    EXPECT_EQ(Items(), (std::vector<std::string>{"mysongv2.mp3*"}));
    EXPECT_TRUE(Messages().empty());
    ASSERT_EQ(prompts.fileRequests.size(), 1u);
    EXPECT_EQ(prompts.fileRequests[0].filter, "mp3文件 (*.mp3)");

    // The same name again, full-width dots and blanks removed too.
    const std::string again = outside.path() + "my　song。v2.mp3";
    Mp3(again);
    prompts.files.push_back(again);
    f.pMenuMusic_Import->trigger();
    EXPECT_EQ(prompts.LastText(), "已经有这个文件名，不能覆盖，请修改文件名重新导入！");

    // A character GBK cannot hold, and a file that is not there.
    const std::string emoji = outside.path() + "歌\xF0\x9F\x8E\xB5.mp3";
    Mp3(emoji);
    prompts.files.push_back(emoji);
    f.pMenuMusic_Import->trigger();
    EXPECT_NE(prompts.LastText().find("GBK"), std::string::npos) << prompts.LastText();
    prompts.files.push_back(outside.path() + "none.mp3");
    f.pMenuMusic_Import->trigger();
    EXPECT_EQ(prompts.LastText(), "没有这个mp3文件！");
    EXPECT_EQ(Items(), (std::vector<std::string>{"mysongv2.mp3*"}));
    EXPECT_EQ(player.log.size(), 1u);
}

TEST_F(MusicTest, TheMusicOfTheLastRunAndTheClose) {
    Mp3(Dat("one.mp3"));
    Mp3(Dat("two.mp3"));
    {
        IniFile ini(SettingsPath());
        ini.WriteString("music", "playFile", "two.mp3");
        ini.WriteBool("music", "use", true);
    }
    StartWithPlayer();
    EXPECT_EQ(player.log, (std::vector<std::string>{"play " + Dat("two.mp3")}));
    EXPECT_EQ(Items(), (std::vector<std::string>{"one.mp3", "two.mp3*"}));
    player.log.clear();
    CloseWindow();
    IniFile ini(SettingsPath());
    EXPECT_TRUE(ini.ReadBool("music", "back", false));
    EXPECT_EQ(player.playing, "");

    // A kept name that leaves dat/ is not used.
    for (const char* kept : {"../one.mp3", "sub/one.mp3", ".."}) {
        IniFile(SettingsPath()).WriteString("music", "playFile", kept);
        player.log.clear();
        StartWithPlayer();
        EXPECT_TRUE(player.log.empty()) << kept;
        EXPECT_EQ(form->musicOn, 0);
        CloseWindow();
    }
}

}  // namespace
}  // namespace qorvel
