// Background music: the files dat/*.mp3 under 背景音乐, one looping at a time.
#include <filesystem>
#include <string>
#include <system_error>

#include <QAction>
#include <QMenu>
#include <QString>

#include "mainwindow/app_services.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/music_player.h"
#include "platform/encoding.h"
#include "platform/ini_file.h"
#include "windowmodels/prompts.h"

namespace qorvel {

namespace {

namespace fs = std::filesystem;

// The menu's first items: 导入音乐 and a separator; the music follows.
constexpr int kFirstMusicItem = 2;

// Ends with a slash, so a bare file name can be appended directly.
std::string MusicFolder() { return gProgramFolder + "dat/"; }

bool IsFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(fs::path(path), ec);
}

// The extension is compared case-insensitively, so "a.MP3" counts as music.
bool IsMp3(const fs::path& p) { return QString::fromStdString(p.extension().string()).toLower() == ".mp3"; }

// A name kept in the settings is used only as a plain file name of dat/.
bool IsPlainFileName(const std::string& name) {
    // Rejects "." and ".." and any name with a forward or back slash. A name that passes, joined
    // to MusicFolder(), names an entry directly inside dat/.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

// The file name is read from the item's data, because the caption has each "&" doubled.
std::string NameOf(const QAction* item) { return item->data().toString().toStdString(); }

}  // namespace

// Uses the injected musicPlayer_ when it is set. Otherwise it creates ownMusicPlayer_ once, on
// first use. A PlaybackFailed handler already on the player is kept; one is installed only when
// none is set.
MusicPlayer& TFrmMain::Music() {
    if (!musicPlayer_ && !ownMusicPlayer_) ownMusicPlayer_ = std::make_unique<QtMusicPlayer>();
    MusicPlayer& player = musicPlayer_ ? *musicPlayer_ : *ownMusicPlayer_;
    // Music that fails after it started is off, as when it fails at once.
    if (!player.PlaybackFailed)
        player.PlaybackFailed = [this] {
            // No menu item carries an empty file name, so this clears every mark.
            CheckMusicItem({});
            musicOn = 0;
            if (gMainIni) gMainIni->WriteBool("music", "use", false);
        };
    return player;
}

QAction* TFrmMain::AddMusicItem(const std::string& name) {
    // "&" is doubled so Qt shows it literally rather than as a shortcut marker, e.g. "a&b.mp3"
    // shows as "a&b.mp3".
    QAction* item = pMenuMusic->addAction(QString::fromStdString(name).replace('&', QStringLiteral("&&")));
    item->setCheckable(true);
    item->setData(QString::fromStdString(name));
    // The handler toggles the mark itself, from its state before the click.
    connect(item, &QAction::triggered, this, [this, item] {
        item->setChecked(!item->isChecked());
        MusicItemClick(item);
    });
    return item;
}

int TFrmMain::BuildMusicMenu() {
    const QList<QAction*> items = pMenuMusic->actions();
    // Removes every item from index 2 on. deleteLater defers the deletion, so an item whose own
    // handler is still running is not destroyed under it.
    for (int i = kFirstMusicItem; i < items.size(); ++i) {
        pMenuMusic->removeAction(items[i]);
        items[i]->deleteLater();
    }
    std::error_code ec;
    fs::directory_iterator files(fs::path(MusicFolder()), ec);
    // An unreadable dat/ folder leaves only 导入音乐 and the separator, and returns 0.
    if (ec) return 0;
    int made = 0;
    for (const fs::directory_entry& file : files) {
        // A failed is_directory check sets ec and reads as false. Items follow the directory's
        // iteration order, unsorted.
        if (file.is_directory(ec) || !IsMp3(file.path())) continue;
        const std::string name = file.path().filename().string();
        AddMusicItem(name);
        ++made;
    }
    return made;
}

bool TFrmMain::CheckMusicItem(const std::string& caption) {
    const QString wanted = QString::fromStdString(caption);
    bool matched = false;
    const QList<QAction*> items = pMenuMusic->actions();
    for (int i = kFirstMusicItem; i < items.size(); ++i) {
        // Every item is set: matches are checked case-insensitively, all others are unchecked. The
        // result says whether any matched.
        const bool same = items[i]->data().toString().compare(wanted, Qt::CaseInsensitive) == 0;
        items[i]->setChecked(same);
        matched = matched || same;
    }
    return matched;
}

void TFrmMain::MusicItemClick(QAction* item) {
    const std::string name = NameOf(item);
    const std::string path = MusicFolder() + name;
    // A file deleted since the menu was built loses its menu item, and nothing plays.
    if (!IsFile(path)) {
        prompts_.Notice("音乐文件丢失，请重新导入新的音乐！");
        pMenuMusic->removeAction(item);
        item->deleteLater();
        return;
    }
    musicPath = path;
    // The item still holds its state from before the click, so an unchecked item means this click
    // switches music on.
    const bool ticked = !item->isChecked();
    bool done = false;
    if (ticked) {
        // The old music stops and closes before the new one opens.
        if (musicOn) Music().Stop();
        done = Music().Play(path);
        musicOn = 1;
    } else {
        done = Music().Stop();
        musicOn = 0;
    }
    item->setChecked(ticked);
    // On failure the mark returns to its old state and musicOn follows the mark. Example: clicking
    // an unchecked item whose Play fails leaves it unchecked with musicOn 0.
    if (!done) {
        item->setChecked(!ticked);
        musicOn = item->isChecked() ? 1 : 0;
    }
    // Leaves only this file marked when another item was checked before.
    if (musicOn) CheckMusicItem(name);
    if (gMainIni) {
        // The file name is stored only when HasGbkForm accepts it; the on/off flag is always
        // stored.
        if (HasGbkForm(name)) gMainIni->WriteString("music", "playFile", name);
        gMainIni->WriteBool("music", "use", musicOn != 0);
    }
}

void TFrmMain::pMenuMusic_ImportClick() {
    Prompts::FileRequest request;
    request.caption = "导入音乐";
    request.filter = "mp3文件 (*.mp3)";
    const std::string chosen = prompts_.OpenFile(request);
    if (chosen.empty()) return;
    if (!IsFile(chosen)) {
        prompts_.Notice("没有这个mp3文件！");
        return;
    }
    // The name without its extension and without dots and blanks, then ".mp3".
    QString stem = QString::fromStdString(fs::path(chosen).filename().string());
    // Drops the last four characters, the length of ".mp3". Example: "a.b c.mp3" becomes "a.b c",
    // then "abc" after the removals, and is stored as "abc.mp3".
    stem.chop(4);
    for (const QString& drop : {QStringLiteral("."), QStringLiteral("。"), QStringLiteral(" "), QStringLiteral("　")})
        stem.remove(drop);
    if (stem.isEmpty()) {
        prompts_.Notice("音乐文件名不能为空，请修改文件名重新导入！");
        return;
    }
    const std::string name = (stem + ".mp3").toStdString();
    if (std::string bad; !HasGbkForm(name, &bad)) {
        prompts_.Notice("音乐文件名中的“" + bad + "”无法用GBK表示，请修改文件名重新导入！");
        return;
    }
    const std::string target = MusicFolder() + name;
    std::error_code ec;
    // An existing name is refused; copy_options::none would also make copy_file fail on an
    // existing target.
    if (fs::exists(fs::path(target), ec)) {
        prompts_.Notice("已经有这个文件名，不能覆盖，请修改文件名重新导入！");
        return;
    }
    if (!fs::copy_file(fs::path(chosen), fs::path(target), fs::copy_options::none, ec)) {
        prompts_.Message("无法复制音乐文件：" + chosen, "错误", Prompts::Icon::Error);
        return;
    }
    // A new item starts unchecked, so MusicItemClick treats the click as switching on and plays
    // the imported file at once.
    MusicItemClick(AddMusicItem(name));
}

void TFrmMain::RestoreMusic() {
    const int count = BuildMusicMenu();
    const std::string& kept = settings_.musicFile;
    // A kept name that fails IsPlainFileName leaves musicPath empty, which stops the restore
    // below.
    musicPath = IsPlainFileName(kept) ? MusicFolder() + kept : std::string();
    musicOn = 0;
    // Music starts only if the settings say on, the kept file exists and the rebuilt menu lists at
    // least one mp3.
    if (!settings_.musicOn || musicPath.empty() || !IsFile(musicPath) || count == 0) return;
    if (Music().Play(musicPath)) {
        musicOn = 1;
        CheckMusicItem(kept);
    }
}

void TFrmMain::StopMusic() {
    // Does nothing when music is off, so Stop is not sent to a player that may never have been
    // created.
    if (!musicOn) return;
    Music().Stop();
    musicOn = 0;
}

}  // namespace qorvel
