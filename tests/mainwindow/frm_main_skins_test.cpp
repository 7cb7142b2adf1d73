// Skins: the shipped sheets (every control kind, readable colours, the panes
// marked noskin left alone), the skin menu and the skin of the last run.
#include <cmath>
#include <filesystem>
#include <fstream>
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
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtGlobal>

#include "frm_main_fixture.h"
#include "mainwindow/frm_html.h"
#include "mainwindow/frm_set.h"
#include "platform/ini_file.h"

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
