// Skins: the shipped sheets (every control kind, readable colours, the panes
// marked noskin left alone), the skin menu and the skin of the last run.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTextLayout>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtGlobal>

#include "frm_main_fixture.h"
#include "mainwindow/app_services.h"
#include "mainwindow/frm_html.h"
#include "mainwindow/frm_set.h"
#include "mainwindow/remark_edit.h"
#include "platform/ini_file.h"
#include "platform/rtf_writer.h"
#include "records/record_base.h"
#include "stored_cases.h"

namespace qorvel {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

double Luminance(const std::string& hex) {
    auto channel = [&](int at) {
        const double c = std::stoi(hex.substr(at, 2), nullptr, 16) / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(1) + 0.7152 * channel(3) + 0.0722 * channel(5);
}

double Contrast(const std::string& a, const std::string& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The warnings Qt gives while a sheet is applied.
std::vector<std::string>* gWarnings = nullptr;
void Collect(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (gWarnings && type != QtDebugMsg) gWarnings->push_back(text.toStdString());
}

TEST(SkinSheets, EveryControlKindReadableColoursAndNoskinLeftAlone) {
    const fs::path folder = fs::path(QORVEL_RESOURCES) / "program" / "skins";
    std::set<std::string> names;
    for (const auto& file : fs::directory_iterator(folder)) {
        const std::string name = file.path().stem().string();
        names.insert(name);
        SCOPED_TRACE(name);
        const std::string sheet = ReadAll(file.path());
        for (const char* kind : {"QMenuBar",
                                 "QMenu",
                                 "QToolBar",
                                 "QComboBox",
                                 "QCheckBox",
                                 "QRadioButton",
                                 "QProgressBar",
                                 "QScrollBar",
                                 "QLineEdit",
                                 "QTextEdit",
                                 "QAbstractSpinBox",
                                 "QPushButton",
                                 "QToolButton",
                                 "QFrame",
                                 "QGroupBox",
                                 "QStatusBar",
                                 "QTabBar::tab",
                                 "QSlider",
                                 "QTextEdit[noskin=\"true\"]",
                                 "QLabel[noskin=\"true\"]"})
            EXPECT_NE(sheet.find(kind), std::string::npos) << kind;
        // Every rule that sets both a text and a background colour keeps them
        // apart by at least 4.5 : 1.
        int pairs = 0;
        const std::regex rule(R"(([^{}]+)\{([^}]*)\})");
        const std::regex fg(R"((?:^|[;\s])color:\s*(#[0-9a-fA-F]{6}))");
        const std::regex bg(R"(background-color:\s*(#[0-9a-fA-F]{6}))");
        for (auto it = std::sregex_iterator(sheet.begin(), sheet.end(), rule); it != std::sregex_iterator(); ++it) {
            const std::string body = (*it)[2];
            std::smatch f, b;
            if (!std::regex_search(body, f, fg) || !std::regex_search(body, b, bg)) continue;
            ++pairs;
            EXPECT_GE(Contrast(f[1], b[1]), 4.5) << (*it)[1] << ": " << f[1] << " on " << b[1];
        }
        EXPECT_GE(pairs, 10);
        // Qt reads the sheet without complaint.
        std::vector<std::string> warnings;
        gWarnings = &warnings;
        const QtMessageHandler old = qInstallMessageHandler(Collect);
        qApp->setStyleSheet(QString::fromStdString(sheet));
        QTextEdit probe;
        probe.ensurePolished();
        qApp->setStyleSheet(QString());
        qInstallMessageHandler(old);
        gWarnings = nullptr;
        EXPECT_TRUE(warnings.empty()) << warnings.front();
    }
    EXPECT_EQ(names, (std::set<std::string>{"Mx1", "青瓷", "墨夜"}));
}

class SkinMenuTest : public MainWindowTest {
protected:
    void TearDown() override {
        MainWindowTest::TearDown();
        qApp->setStyleSheet(QString());
    }
    std::string Skin(const std::string& name) const { return home.path() + "skins/" + name; }
    // The window started anew at a font step.
    TFrmMain& StartAtStep(int step) {
        CloseWindow();
        services.reset();
        IniFile(home.path() + "dat/pan.ini").WriteInteger("set", "iFontSizeVar", step);
        services = std::make_unique<MainServices>();
        return start();
    }
    void KeepSettings(bool skinned, const std::string& name) {
        IniFile ini(SettingsPath());
        ini.WriteBool("window", "skined", skinned);
        ini.WriteString("window", "skinname", name);
    }
    // The captions of the skin menu, a ticked one marked with "*".
    std::vector<std::string> Items() const {
        std::vector<std::string> out;
        for (QAction* a : form->Opt_Skin->actions())
            out.push_back(a->isSeparator() ? "-" : a->text().toStdString() + (a->isChecked() ? "*" : ""));
        return out;
    }
    QAction* Item(const std::string& caption) const {
        for (QAction* a : form->Opt_Skin->actions())
            if (a->text().toStdString() == caption) return a;
        return nullptr;
    }
    std::vector<std::string> SortedSkins(std::vector<std::string> items) const {
        std::sort(items.begin(), items.end() - 2);
        return items;
    }
};

TEST_F(SkinMenuTest, ShippedSkinsAreListedAndTheChoiceIsKept) {
    TFrmMain& f = start();
    EXPECT_EQ(SortedSkins(Items()), (std::vector<std::string>{"Mx1", "墨夜", "青瓷", "-", "系统默认*"}));
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    const QColor chartBack = f.Redt->palette().color(QPalette::Base);

    Item("墨夜")->trigger();
    EXPECT_EQ(SortedSkins(Items()), (std::vector<std::string>{"Mx1", "墨夜*", "青瓷", "-", "系统默认"}));
    EXPECT_NE(qApp->styleSheet().indexOf("QMenuBar"), -1);
    {
        IniFile ini(SettingsPath());
        EXPECT_TRUE(ini.ReadBool("window", "skined", false));
        EXPECT_EQ(ini.ReadString("window", "skinname"), "墨夜");
    }
    // The chart pane keeps its own background under a dark skin.
    f.Redt->setPlainText("甲子");
    QApplication::processEvents();
    const QImage pane = f.Redt->viewport()->grab().toImage();
    EXPECT_EQ(pane.pixelColor(pane.width() - 5, pane.height() - 5), chartBack);

    Item("系统默认")->trigger();
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    EXPECT_EQ(SortedSkins(Items()), (std::vector<std::string>{"Mx1", "墨夜", "青瓷", "-", "系统默认*"}));
    EXPECT_FALSE(IniFile(SettingsPath()).ReadBool("window", "skined", true));
    EXPECT_TRUE(prompts.calls.empty());
}

// The menu lists the skins in the order of their names, whatever order the
// folder gives them in.
TEST_F(SkinMenuTest, SkinsAreListedInTheOrderOfTheirNames) {
    for (const char* name : {"中", "a", "B", "zz"})
        std::ofstream(Skin(std::string(name) + ".skn")) << "QPushButton { color: #000000; }";
    start();
    EXPECT_EQ(Items(), (std::vector<std::string>{"B", "Mx1", "a", "zz", "中", "墨夜", "青瓷", "-", "系统默认*"}));
}

// 系统默认 → 墨夜 → 青瓷 → 系统默认 leaves the input panel as tall as it was:
// every row at its height, the year field and 排八字 where they were, and the
// panel in the window's own font.
TEST_F(SkinMenuTest, ARoundTripThroughTwoSkinsKeepsTheInputPanel) {
    TFrmMain& f = start();
    f.resize(1366, 740);
    QApplication::processEvents();
    // The top and the height of each widget (a skin's padding may move a
    // width by a pixel; the rows must not shrink).
    auto rows = [&] {
        std::vector<std::pair<int, int>> out;
        for (QWidget* w : std::initializer_list<QWidget*>{f.PanInput->EdtYear, f.PanInput->BtnPai})
            out.emplace_back(w->mapTo(&f, QPoint(0, 0)).y(), w->height());
        for (QWidget* w : f.PanInput->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            out.emplace_back(w->y(), w->height());
        return out;
    };
    const auto before = rows();
    const QFont font = f.font();
    for (const char* name : {"墨夜", "青瓷", "系统默认"}) {
        Item(name)->trigger();
        QApplication::processEvents();
        // Under each skin the panel keeps the window's font.
        EXPECT_EQ(f.PanInput->EdtYear->font(), font) << name;
    }
    EXPECT_EQ(rows(), before);
}

TEST_F(SkinMenuTest, ASecondDotHidesTheFileAndTheClickUnticksAgain) {
    std::ofstream(Skin("a.b.skn")) << "QPushButton { color: #000000; }";
    TFrmMain& f = start();
    ASSERT_NE(Item("a"), nullptr);
    Item("Mx1")->trigger();
    const QString mx1 = qApp->styleSheet();
    Item("a")->trigger();
    EXPECT_EQ(prompts.LastText(), "对应的皮肤文件已经丢失，请关闭软件，再重新打开软件！");
    EXPECT_FALSE(Item("a")->isChecked());
    EXPECT_TRUE(Item("Mx1")->isChecked());
    EXPECT_EQ(qApp->styleSheet(), mx1);
    EXPECT_EQ(IniFile(SettingsPath()).ReadString("window", "skinname"), "Mx1");
    (void)f;
}

TEST_F(SkinMenuTest, TheSkinOfTheLastRun) {
    // A known name: ticked and on once the window shows.
    KeepSettings(true, "青瓷");
    start();
    EXPECT_EQ(SortedSkins(Items()), (std::vector<std::string>{"Mx1", "墨夜", "青瓷*", "-", "系统默认"}));
    EXPECT_NE(qApp->styleSheet().indexOf("celadon"), -1);
    CloseWindow();
    qApp->setStyleSheet(QString());

    // An unknown name: nothing ticked, the window starts as usual.
    KeepSettings(true, "没有这个");
    start();
    EXPECT_EQ(SortedSkins(Items()), (std::vector<std::string>{"Mx1", "墨夜", "青瓷", "-", "系统默认"}));
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    EXPECT_TRUE(form->isVisible());
    CloseWindow();

    // One skin and skins off: nothing ticked.
    fs::remove(Skin("墨夜.skn"));
    fs::remove(Skin("青瓷.skn"));
    KeepSettings(false, "Mx1");
    start();
    EXPECT_EQ(Items(), (std::vector<std::string>{"Mx1", "-", "系统默认"}));
    CloseWindow();

    // No skin file: an empty menu.
    fs::remove(Skin("Mx1.skn"));
    start();
    EXPECT_TRUE(form->Opt_Skin->actions().isEmpty());
}

// The main window after a cast in each shipped skin, written into the build folder for a look.
// Under every skin: the settings dialog's colour swatch shows its colour, a
// checked box keeps the width its caption was given, and a document with
// explicit black text is read black on white.
TEST_F(SkinMenuTest, ColoursAndCaptionsStayReadableInEverySkin) {
    start();
    const std::string rtf = home.path() + "black.rtf";
    std::ofstream(rtf) << "{\\rtf1\\ansi{\\colortbl;\\red0\\green0\\blue0;}\\cf1 black text\\par}";
    for (const char* name : {"Mx1", "青瓷", "墨夜"}) {
        Item(name)->trigger();
        TFrmSet dialog(prompts);
        dialog.show();
        QApplication::processEvents();
        const QImage swatch = dialog.Labzx_Color->grab().toImage();
        EXPECT_EQ(swatch.pixelColor(swatch.width() / 2, swatch.height() / 2), QColor(Qt::white)) << name;
        for (QCheckBox* box : dialog.ChkExplainShow) {
            box->setChecked(true);
            QApplication::processEvents();
            EXPECT_GE(box->width(), box->sizeHint().width()) << name << " " << box->text().toStdString();
        }
        dialog.reject();

        TFrmHtml document;
        ASSERT_TRUE(document.Navigate(rtf, nullptr)) << name;
        document.show();
        QApplication::processEvents();
        const QImage page = document.WebPan->viewport()->grab().toImage();
        EXPECT_EQ(page.pixelColor(page.width() - 3, page.height() - 3), QColor(Qt::white)) << name;
        document.close();
    }
    Item("系统默认")->trigger();
}

namespace {

// The colour a run of the pane is drawn in: the layout's format over the
// document's, as the pane paints it.
QColor DrawnColour(const QTextEdit& pane, int position) {
    const QTextBlock block = pane.document()->findBlock(position);
    const int inBlock = position - block.position();
    for (const QTextLayout::FormatRange& range : block.layout()->formats())
        if (inBlock >= range.start && inBlock < range.start + range.length &&
            range.format.hasProperty(QTextFormat::ForegroundBrush))
            return range.format.foreground().color();
    QTextCursor at(block);
    at.setPosition(position + 1);
    return at.charFormat().foreground().color();
}

QColor StoredColour(const QTextEdit& pane, int position) {
    QTextCursor at(pane.document());
    at.setPosition(position + 1);
    return at.charFormat().foreground().color();
}

// Pixels of the image that stand out from `background` by a contrast of 3.
int ReadablePixels(const QImage& image, const QColor& background) {
    auto luminance = [](const QColor& c) {
        auto ch = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * ch(c.redF()) + 0.7152 * ch(c.greenF()) + 0.0722 * ch(c.blueF());
    };
    const double lb = luminance(background);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const double l = luminance(image.pixelColor(x, y));
            if ((std::max(l, lb) + 0.05) / (std::min(l, lb) + 0.05) >= 3.0) ++n;
        }
    return n;
}

}  // namespace

TEST(RemarkEditColours, ColoursUnreadableOnTheBackgroundAreShownInTheTextColour) {
    const QColor dark(21, 24, 28), light(0xe4, 0xe8, 0xed), white(Qt::white), black(Qt::black);
    EXPECT_EQ(RemarkEdit::ShownColour(black, dark, light), light);
    EXPECT_EQ(RemarkEdit::ShownColour(QColor(0, 0, 128), dark, light), light);
    EXPECT_EQ(RemarkEdit::ShownColour(QColor(255, 0, 0), dark, light), QColor(255, 0, 0));
    EXPECT_EQ(RemarkEdit::ShownColour(black, white, black), black);
    EXPECT_EQ(RemarkEdit::ShownColour(white, white, black), black);
    // A text colour no better than the stored one changes nothing.
    EXPECT_EQ(RemarkEdit::ShownColour(black, dark, QColor(10, 10, 10)), black);
}

// Under 墨夜 the remark's stored black and text typed in it after the switch
// are drawn readable; the pane's document (what the comment file is written
// from) keeps black; back under the plain look black is drawn black again.
// The script list's check boxes stand out from the dark field.
TEST_F(SkinMenuTest, RemarkAndScriptChecksAreReadableUnderTheDarkSkin) {
    TFrmMain& f = start();
    f.showNormal();
    f.resize(1366, 708);
    QTextEdit& pane = *f.RedtPingYu;
    pane.clear();
    QTextCharFormat black;
    black.setForeground(QColor(0, 0, 0));
    QTextCursor(pane.document()).insertText(QStringLiteral("此命食神生财，"), black);
    pane.document()->setModified(false);
    const int stored = 2;
    Item("墨夜")->trigger();
    QApplication::processEvents();
    const QColor base = pane.palette().color(QPalette::Base);
    ASSERT_LT(base.lightness(), 60);
    // Typed after the switch, in the format at the caret.
    QTextCursor end(pane.document());
    end.movePosition(QTextCursor::End);
    pane.setTextCursor(end);
    QTest::keyClicks(&pane, QStringLiteral("new"));
    QApplication::processEvents();
    const int typed = pane.document()->characterCount() - 2;
    for (int at : {stored, typed}) {
        SCOPED_TRACE(at);
        EXPECT_EQ(StoredColour(pane, at), QColor(0, 0, 0));
        const QColor drawn = DrawnColour(pane, at);
        EXPECT_EQ(drawn, pane.palette().color(QPalette::Text));
        EXPECT_GT(drawn.lightness(), 150);
    }
    EXPECT_GT(ReadablePixels(pane.viewport()->grab().toImage(), base), 50);
    EXPECT_TRUE(pane.document()->isModified());  // by the typing only
    EXPECT_TRUE(pane.grab().save(QString::fromStdString(std::string(QORVEL_BUILD_DIR) + "/remark_dark_skin.png")));

    // The script list's boxes, empty and ticked, on a plain and a selected row.
    QTreeWidget* list = f.ListScript;
    list->clear();
    for (int i = 0; i < 2; ++i) {
        auto* row = new QTreeWidgetItem(list, QStringList{QStringLiteral("脚本%1").arg(i)});
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(0, i == 0 ? Qt::Unchecked : Qt::Checked);
    }
    list->resize(300, 120);
    list->show();
    QApplication::processEvents();
    const QImage rows = list->viewport()->grab().toImage();
    for (int i = 0; i < 2; ++i) {
        const QRect r = list->visualItemRect(list->topLevelItem(i));
        const QImage box = rows.copy(QRect(r.left(), r.top(), r.height() + 4, r.height()));
        EXPECT_GT(ReadablePixels(box, QColor(21, 24, 28)), 20) << i;
    }

    Item("系统默认")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(DrawnColour(pane, stored), QColor(0, 0, 0));
    EXPECT_EQ(StoredColour(pane, stored), QColor(0, 0, 0));
}

// A stored case's comment comes from its file into a new document of the
// remark box (and the next case's into another): switching skins after
// that must neither crash nor lose the colours, and under 墨夜 the stored
// black and the text typed after opening a case are drawn readable.
TEST_F(SkinMenuTest, CommentsOfStoredCasesStayReadableThroughSkinChanges) {
    StoreCases(home.path() + "dat/Vorn.db", {{"好例", {1977, 1, 2, 3, 4}}, {"另例", {1988, 5, 6, 7, 8}}});
    // Each case's comment file, black text as a plain look stores it.
    for (int id : {1, 2}) {
        MRecordBase db;
        ASSERT_EQ(db.OpenDatabase(home.path() + "dat/Vorn.db", false), 0);
        TRecordData rec;
        ASSERT_TRUE(db.ReadCase(id, rec));
        const std::string path = db.RemarkPathOfCase(rec);
        ASSERT_FALSE(path.empty());
        fs::create_directories(fs::path(path).parent_path());
        RichDocument comment;
        comment.lines.push_back(RichLine{{TextRun{id == 1 ? "此命食神生财，" : "另一条评语。", CharFormat{}}}});
        std::ofstream(path, std::ios::binary) << WriteRtf(comment);
    }
    TFrmMain& f = start();
    f.showNormal();
    f.resize(1366, 708);
    auto view = [&](int id) {
        const QModelIndex node = f.FindCaseNode(id);
        ASSERT_TRUE(node.isValid()) << id;
        f.Tree->setCurrentIndex(node);
        f.pop_ming_paiClick();
        ASSERT_TRUE(f.chartCast) << prompts.LastText();
        QApplication::processEvents();
    };
    QTextEdit& pane = *f.RedtPingYu;
    auto expectReadable = [&](int at, const char* what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(StoredColour(pane, at), QColor(0, 0, 0));
        const QColor drawn = DrawnColour(pane, at);
        EXPECT_EQ(drawn, pane.palette().color(QPalette::Text));
        EXPECT_GT(drawn.lightness(), 150);
    };
    view(1);
    view(2);
    view(1);
    ASSERT_EQ(pane.toPlainText().toStdString(), "此命食神生财，");
    for (const char* name : {"墨夜", "Mx1", "系统默认", "青瓷", "墨夜"}) {
        SCOPED_TRACE(name);
        Item(name)->trigger();
        QApplication::processEvents();
        const QColor base = pane.palette().color(QPalette::Base);
        if (std::string(name) == "墨夜") {
            ASSERT_LT(base.lightness(), 60);
            expectReadable(2, "stored");
            EXPECT_GT(ReadablePixels(pane.viewport()->grab().toImage(), base), 50);
        } else if (base.lightness() > 200) {
            EXPECT_EQ(DrawnColour(pane, 2), QColor(0, 0, 0));
        }
        EXPECT_FALSE(pane.document()->isModified());
    }
    // Under 墨夜: another case opened, and text typed into its comment.
    view(2);
    expectReadable(2, "stored after opening");
    QTextCursor end(pane.document());
    end.movePosition(QTextCursor::End);
    pane.setTextCursor(end);
    QTest::keyClicks(&pane, QStringLiteral("new"));
    QApplication::processEvents();
    expectReadable(pane.document()->characterCount() - 2, "typed after opening");
    EXPECT_TRUE(pane.document()->isModified());
    EXPECT_TRUE(f.grab().save(QString::fromStdString(std::string(QORVEL_BUILD_DIR) + "/remark_stored_dark_skin.png")));
    Item("系统默认")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(DrawnColour(pane, 2), QColor(0, 0, 0));
}

TEST_F(SkinMenuTest, ScreenshotsInEverySkin) {
    TFrmMain& f = start();
    f.showNormal();
    f.PanInput->CboProv->setCurrentIndex(17);
    f.PanInput->CboProvClick();
    TypeBirth("1984", 8, 21, 6, 45);
    f.PanInput->EdtName->setText(QString::fromUtf8("李明"));
    f.PanInput->BtnPai->click();
    ASSERT_TRUE(f.chartCast) << prompts.LastText();
    f.resize(1366, 708);
    for (const char* name : {"Mx1", "青瓷", "墨夜"}) {
        Item(name)->trigger();
        QApplication::processEvents();
        const QImage shot = f.grab().toImage();
        ASSERT_FALSE(shot.isNull());
        EXPECT_TRUE(shot.save(QString::fromStdString(std::string(QORVEL_BUILD_DIR) + "/skin_" + name + ".png")));
        // Every control kind the skins style, side by side.
        QDialog gallery;
        auto* box = new QGridLayout(&gallery);
        auto* group = new QGroupBox(QStringLiteral("分组框"));
        auto* inGroup = new QVBoxLayout(group);
        inGroup->addWidget(new QCheckBox(QStringLiteral("复选框")));
        auto* radio = new QRadioButton(QStringLiteral("单选按钮"));
        radio->setChecked(true);
        inGroup->addWidget(radio);
        box->addWidget(group, 0, 0, 2, 1);
        auto* spin = new QSpinBox;
        spin->setValue(42);
        box->addWidget(spin, 0, 1);
        auto* combo = new QComboBox;
        combo->addItem(QStringLiteral("下拉列表"));
        box->addWidget(combo, 1, 1);
        auto* progress = new QProgressBar;
        progress->setValue(60);
        box->addWidget(progress, 2, 0);
        auto* slider = new QSlider(Qt::Horizontal);
        slider->setValue(30);
        box->addWidget(slider, 2, 1);
        auto* edit = new QLineEdit(QStringLiteral("单行编辑"));
        box->addWidget(edit, 3, 0);
        box->addWidget(new QPushButton(QStringLiteral("按钮")), 3, 1);
        auto* tabs = new QTabWidget;
        tabs->addTab(new QTextEdit(QStringLiteral("多行文本")), QStringLiteral("第一页"));
        tabs->addTab(new QWidget, QStringLiteral("第二页"));
        box->addWidget(tabs, 4, 0, 1, 2);
        gallery.resize(420, 360);
        gallery.show();
        QApplication::processEvents();
        EXPECT_TRUE(gallery.grab().toImage().save(
            QString::fromStdString(std::string(QORVEL_BUILD_DIR) + "/skin_controls_" + name + ".png")));
    }
    // Back to the system's look: the up-down buttons show their arrows again.
    Item("系统默认")->trigger();
    EXPECT_EQ(f.PanInput->UpYear->up()->arrowType(), Qt::UpArrow);
    EXPECT_TRUE(f.PanInput->UpYear->up()->text().isEmpty());
}

}  // namespace
}  // namespace qorvel

namespace qorvel {
namespace {

// Under every skin the page 图解八字 shows its picture as drawn: the skin's
// colours reach neither the white under the legends nor their shades of the
// element colours (which read on white by 4.5 : 1, see the picture's tests).
TEST_F(SkinMenuTest, TheDiagramPictureIsShownAsDrawnUnderEverySkin) {
    TFrmMain& f = start();
    f.showNormal();
    f.resize(1366, 708);
    TypeBirth("1984", 8, 21, 6, 45);
    f.PanInput->BtnPai->click();
    ASSERT_TRUE(f.chartCast) << prompts.LastText();
    f.PageControl->setCurrentWidget(f.ScrVorn);
    for (const char* name : {"系统默认", "Mx1", "青瓷", "墨夜"}) {
        SCOPED_TRACE(name);
        Item(name)->trigger();
        QApplication::processEvents();
        const QImage drawn = f.LblVorn->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(drawn.isNull());
        const QImage shown = f.LblVorn->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_GE(shown.width(), drawn.width());
        ASSERT_GE(shown.height(), drawn.height());
        EXPECT_EQ(shown.copy(0, 0, drawn.width(), drawn.height()), drawn);
        EXPECT_EQ(shown.pixelColor(drawn.width() / 2, drawn.height() - 3), QColor(Qt::white));
        const QImage legends = f.ScrVorn->grab().toImage().copy(0, 0, 720, 260);
        EXPECT_TRUE(legends.save(QString::fromStdString(std::string(QORVEL_BUILD_DIR) + "/diagram_skin_" +
                                                        (std::string(name) == "系统默认" ? "plain" : name) + ".png")));
    }
}

// The columns of `image` between rows top..bottom that hold ink: pixels that
// stand out from the band's most frequent colour, its background.
std::vector<bool> InkColumns(const QImage& image, int top, int bottom) {
    top = std::max(0, top);
    bottom = std::min(image.height() - 1, bottom);
    std::map<QRgb, int> counts;
    for (int y = top; y <= bottom; ++y)
        for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
    QRgb back = 0;
    int most = -1;
    for (const auto& [colour, n] : counts)
        if (n > most) most = n, back = colour;
    std::vector<bool> ink(image.width(), false);
    for (int x = 0; x < image.width(); ++x)
        for (int y = top; y <= bottom; ++y) {
            const QRgb c = image.pixel(x, y);
            if (std::abs(qRed(c) - qRed(back)) + std::abs(qGreen(c) - qGreen(back)) + std::abs(qBlue(c) - qBlue(back)) >
                90)
                ink[x] = true;
        }
    return ink;
}

// The radio captions of the input panel (男 before the 女 circle, 公历 before
// the 农历 circle) keep a clear gap from the next button under every skin and
// at every font step: at least a quarter of a glyph.
TEST_F(SkinMenuTest, RadioCaptionsKeepTheirSpacingUnderEverySkinAndStep) {
    for (const int step : {-10, -5, 0, 2, 5, 7, 10}) {
        TFrmMain& f = StartAtStep(step);
        for (const char* name : {"系统默认", "Mx1", "青瓷", "墨夜"}) {
            SCOPED_TRACE(std::string(name) + " at step " + std::to_string(step));
            Item(name)->trigger();
            QApplication::processEvents();
            const InputPanel& p = *f.PanInput;
            for (auto [first, second] : {std::pair{p.RdoMan, p.RdoWoman}, std::pair{p.RdoGong, p.RdoNong}}) {
                QWidget* row = first->parentWidget();
                const QImage shot = row->grab().toImage();
                const QRect a = first->geometry(), b = second->geometry();
                // The middle rows of the captions (a group's title may reach down to their top).
                const int reach = first->fontMetrics().ascent() / 3;
                const std::vector<bool> ink = InkColumns(shot, a.center().y() - reach, a.center().y() + reach);
                // The run of ink of the next button's circle, and the blank
                // columns between it and the caption's ink.
                QStyleOptionButton option;
                option.initFrom(second);
                const QRect circle = second->style()
                                         ->subElementRect(QStyle::SE_RadioButtonIndicator, &option, second)
                                         .translated(b.topLeft());
                int start = std::max(0, circle.left() - 2);
                while (start < circle.right() && !ink[start]) ++start;
                while (start > 0 && ink[start - 1]) --start;
                int captionEnd = start - 1;
                while (captionEnd >= a.left() && !ink[captionEnd]) --captionEnd;
                // A run that begins before the circle has run into the caption.
                const int gap = start < circle.left() - 1 ? 0 : start - captionEnd - 1;
                const int nextStart = start;
                const int least = std::max(3, first->fontMetrics().horizontalAdvance(QChar(0x56FD)) / 4);
                EXPECT_GE(gap, least) << first->text().toStdString() << ": ink ends at " << captionEnd << ", "
                                      << second->text().toStdString() << " begins at " << nextStart;
                if ((step == 0 || step == 10) && std::string(name) == "墨夜" && first == p.RdoMan) {
                    EXPECT_TRUE(
                        shot.scaled(shot.size() * 3)
                            .save(QString::fromStdString(std::string(QORVEL_BUILD_DIR) + "/sex_radios_dark_step" +
                                                         std::to_string(step) + ".png")));
                }
            }
        }
        Item("系统默认")->trigger();
    }
}

// A group's title stays whole under every skin and at every font step: no row
// of the group starts above the foot of its title's letters.
TEST_F(SkinMenuTest, GroupTitlesStayWholeUnderEverySkinAndStep) {
    for (const int step : {-10, 0, 5, 10}) {
        TFrmMain& f = StartAtStep(step);
        for (const char* name : {"系统默认", "Mx1", "青瓷", "墨夜"}) {
            SCOPED_TRACE(std::string(name) + " at step " + std::to_string(step));
            Item(name)->trigger();
            QApplication::processEvents();
            int checked = 0;
            for (QGroupBox* group : f.findChildren<QGroupBox*>()) {
                if (!group->isVisible() || group->title().isEmpty()) continue;
                QStyleOptionGroupBox option;
                option.initFrom(group);
                option.text = group->title();
                option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
                const QRect label =
                    group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
                // The letters' foot: the baseline of a title as tall as the group's font.
                const int foot = label.top() + group->fontMetrics().ascent();
                for (QWidget* row : group->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                    if (!row->isVisible()) continue;
                    EXPECT_GE(row->geometry().top(), foot)
                        << group->title().toStdString() << ": a row begins at " << row->geometry().top();
                }
                ++checked;
            }
            EXPECT_GT(checked, 0);
            if (step == 10 && std::string(name) == "墨夜") {
                EXPECT_TRUE(f.PanInput->grab().save(
                    QString::fromStdString(std::string(QORVEL_BUILD_DIR) + "/group_titles_dark_step10.png")));
            }
        }
        Item("系统默认")->trigger();
    }
}

}  // namespace
}  // namespace qorvel
