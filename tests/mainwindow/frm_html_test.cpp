// The knowledge menu built from doc/ and the knowledge window that shows its
// documents.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <QAction>
#include <QMenu>
#include <QTextBrowser>

#include "frm_main_fixture.h"
#include "mainwindow/frm_html.h"
#include "platform/encoding.h"

namespace qorvel {
namespace {

namespace fs = std::filesystem;

// Tests that add documents write them before start(). The menu keeps its items until
// BuildKnowledgeMenu runs again, as the missing-document test shows.
class KnowledgeMenuTest : public MainWindowTest {
protected:
    // home.path() ends with a separator, so doc/ is appended to it directly.
    std::string Doc(const std::string& rel) const { return home.path() + "doc/" + rel; }
    // Missing parent folders are created first. The bytes are written unchanged in binary mode, so
    // GBK text reaches the disk exactly as given.
    static void Write(const std::string& path, const std::string& bytes) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Matches the name stored as data on the submenu's action, not its title. Returns nullptr when
    // no folder has that name.
    QMenu* Folder(const std::string& name) const {
        for (QMenu* m : form->KnowledgeFolders)
            if (m->menuAction()->data().toString().toStdString() == name) return m;
        return nullptr;
    }
    // Looks up an item by its data name inside the named folder, and returns nullptr if either the
    // folder or the item is absent.
    QAction* Item(const std::string& folder, const std::string& name) const {
        if (QMenu* m = Folder(folder))
            for (QAction* a : m->actions())
                if (a->data().toString().toStdString() == name) return a;
        return nullptr;
    }
    // The text the knowledge window shows for an item, or "" when none opened.
    std::string Shown(QAction* item) {
        std::string text;
        // The callback runs only when a knowledge window opens. For documents sent to the
        // launcher, or missing ones, text stays empty.
        form->KnowledgeItemClick(item, [&](TFrmHtml& w) {
            EXPECT_EQ(w.windowTitle().toStdString(), "命理知识");
            EXPECT_TRUE(w.isVisible());
            text = w.WebPan->toPlainText().toStdString();
        });
        return text;
    }
};

TEST_F(KnowledgeMenuTest, EveryShippedDocumentOpensWithItsText) {
    TFrmMain& f = start();
    // The submenus follow the fixed items and their separator.
    const QList<QAction*> items = f.MenuKnow->actions();
    // KnowSep separates the fixed items from the folder submenus. Every action after it must carry
    // a submenu, four of them for the shipped folders.
    const qsizetype sep = items.indexOf(f.KnowSep);
    ASSERT_GE(sep, 0);
    ASSERT_EQ(items.size() - sep - 1, 4);
    std::map<std::string, int> perFolder;
    for (qsizetype i = sep + 1; i < items.size(); ++i) {
        QMenu* sub = items[i]->menu();
        ASSERT_NE(sub, nullptr);
        const std::string folder = sub->title().toStdString();
        for (QAction* doc : sub->actions()) {
            ++perFolder[folder];
            const std::string text = Shown(doc);
            SCOPED_TRACE(folder + "/" + doc->text().toStdString());
            // Each shipped document must read as more than 3000 bytes of text, which rules out an
            // empty or cut-off read.
            EXPECT_GT(text.size(), 3000u);
            // Read as Chinese text, not as markup or as bytes of another code page.
            EXPECT_EQ(text.find("\\rtf"), std::string::npos);
            EXPECT_EQ(text.find("<p>"), std::string::npos);
            // EF BF BD is the UTF-8 encoding of the replacement character, which appears when
            // bytes fail to decode.
            EXPECT_EQ(text.find("\xEF\xBF\xBD"), std::string::npos);
            EXPECT_NE(text.find("八字"), std::string::npos);
        }
    }
    const std::map<std::string, int> expected{{"八字入门", 3}, {"五行与十神", 3}, {"历法与时间", 3}, {"使用技巧", 3}};
    EXPECT_EQ(perFolder, expected);
    // Opening every shipped document raised no prompt.
    EXPECT_TRUE(prompts.calls.empty());

    // A page and an RTF document as the window shows them, written into the build folder for a look.
    for (const char* doc : {"什么是八字.html", "读盘的步骤.rtf"})
        f.KnowledgeItemClick(Item("八字入门", doc), [&](TFrmHtml& w) {
            w.resize(820, 640);
            QApplication::processEvents();
            EXPECT_TRUE(w.grab().toImage().save(
                QString::fromStdString(std::string(QORVEL_BUILD_DIR) + "/knowledge_" + doc + ".png")));
        });
}

TEST_F(KnowledgeMenuTest, FoldersWithADotAreLeftOutAndEmptyFoldersKept) {
    // A folder whose name has a dot is skipped, and so is a plain file at the top of doc/. A jpg
    // is not listed, while an upper-case TXT is.
    Write(Doc("a.b/x.txt"), "不会列出");
    fs::create_directories(Doc("空目录"));
    Write(Doc("杂项/图.jpg"), "jpg");
    Write(Doc("杂项/旧文.TXT"), "旧文");
    Write(Doc("杂项/手册.pdf"), "%PDF-1.4");
    Write(Doc("杂项/说明.doc"), "doc");
    Write(Doc("readme.txt"), "不是目录");
    TFrmMain& f = start();
    EXPECT_EQ(Folder("a.b"), nullptr);
    ASSERT_NE(Folder("空目录"), nullptr);
    EXPECT_TRUE(Folder("空目录")->actions().isEmpty());
    ASSERT_NE(Folder("杂项"), nullptr);
    // The three items are 旧文.TXT, 手册.pdf and 说明.doc.
    EXPECT_EQ(Folder("杂项")->actions().size(), 3);
    EXPECT_EQ(Item("杂项", "图.jpg"), nullptr);
    // Six folders: the four shipped ones plus 空目录 and 杂项.
    EXPECT_EQ(f.KnowledgeFolders.size(), 6u);

    // Word and PDF go to the desktop's application; nothing opens here.
    EXPECT_EQ(Shown(Item("杂项", "手册.pdf")), "");
    EXPECT_EQ(Shown(Item("杂项", "说明.doc")), "");
    EXPECT_EQ(desktop.launcher.opened, (std::vector<std::string>{Doc("杂项/手册.pdf"), Doc("杂项/说明.doc")}));
    EXPECT_EQ(Shown(Item("杂项", "旧文.TXT")), "旧文");
    EXPECT_TRUE(prompts.calls.empty());
    // When the launcher cannot open the pdf, one prompt with the error caption appears instead.
    desktop.launcher.canOpen = false;
    Shown(Item("杂项", "手册.pdf"));
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].caption, "错误");
}

TEST_F(KnowledgeMenuTest, AMissingDocumentIsReported) {
    TFrmMain& f = start();
    QAction* item = Item("八字入门", "什么是八字.html");
    ASSERT_NE(item, nullptr);
    fs::remove(Doc("八字入门/什么是八字.html"));
    EXPECT_EQ(Shown(item), "");
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].text, "文件丢失，无法显示！");
    EXPECT_EQ(prompts.calls[0].caption, "文件丢失");
    // The menu stays as it was; building it again drops the document.
    EXPECT_EQ(Folder("八字入门")->actions().size(), 3);
    f.BuildKnowledgeMenu();
    EXPECT_EQ(Folder("八字入门")->actions().size(), 2);
    // After the rebuild only the deleted document is gone; the four shipped folders are all still
    // listed.
    EXPECT_EQ(f.KnowledgeFolders.size(), 4u);
}

TEST(FrmHtml, ReadsTextAsUtf8OrGbkAndRefusesOtherKinds) {
    TempDir dir;
    // Each file holds Chinese text in a different form: plain UTF-8, plain GBK, and GBK markup
    // that contains an entity.
    const std::string utf8 = dir.path() + "a.txt", gbk = dir.path() + "b.txt", htm = dir.path() + "c.htm";
    std::ofstream(utf8, std::ios::binary) << "甲子年";
    std::ofstream(gbk, std::ios::binary) << Utf8ToGbk("乙丑年");
    std::ofstream(htm, std::ios::binary) << Utf8ToGbk("<html><body><p>丙寅&amp;年</p></body></html>");
    TFrmHtml w;
    ASSERT_TRUE(w.Navigate(utf8));
    EXPECT_EQ(w.WebPan->toPlainText().toStdString(), "甲子年");
    ASSERT_TRUE(w.Navigate(gbk));
    EXPECT_EQ(w.WebPan->toPlainText().toStdString(), "乙丑年");
    ASSERT_TRUE(w.Navigate(htm));
    // The .htm file is shown as HTML, so the tags drop out and &amp; shows as &.
    EXPECT_EQ(w.WebPan->toPlainText().toStdString(), "丙寅&年");
    std::string error;
    // An unsupported extension fails and fills error; a file that does not exist fails as well.
    EXPECT_FALSE(w.Navigate(dir.path() + "d.pdf", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(w.Navigate(dir.path() + "missing.txt", &error));
}

}  // namespace
}  // namespace qorvel
