// Renders the main window after a cast at the two common screen sizes and
// writes the pictures into the build folder for a look.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include <QButtonGroup>
#include <QComboBox>
#include <QImage>
#include <QPixmap>
#include <QScrollArea>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>

#include "frm_main_fixture.h"
#include "mainwindow/frm_set_yong.h"

namespace qorvel {

TEST_F(MainWindowTest, ScreenshotsAfterACast) {
    TFrmMain& f = start();
    f.showNormal();
    f.PanInput->CboProv->setCurrentIndex(17);  // 湖南省
    f.PanInput->CboProvClick();
    TypeBirth("1984", 8, 21, 6, 45);
    f.PanInput->EdtName->setText(QString::fromUtf8("李明"));
    f.PanInput->BtnPai->click();
    ASSERT_TRUE(f.chartCast) << prompts.LastText();

    struct Size {
        int w, h;
    };
    for (const Size s : {Size{1366, 768}, Size{1920, 1080}}) {
        f.resize(s.w, s.h - 60);  // leave room for a title bar and a task bar
        QApplication::processEvents();
        const QImage shot = f.grab().toImage();
        ASSERT_FALSE(shot.isNull());
        const std::string path =
            std::string(QORVEL_BUILD_DIR) + "/main_window_" + std::to_string(s.w) + "x" + std::to_string(s.h) + ".png";
        EXPECT_TRUE(shot.save(QString::fromStdString(path)));
        // The input panel keeps its width; the chart pane takes the rest.
        EXPECT_TRUE(f.PanInput->isVisible());
        EXPECT_GE(f.Redt->width(), s.w / 2);
        EXPECT_LE(f.PanInputScroll->width(), 330);
    }

    // The reading after the header: the chart pane scrolled to its end.
    f.resize(1366, 708);
    f.Redt->moveCursor(QTextCursor::End);
    f.Redt->ensureCursorVisible();
    QApplication::processEvents();
    const QImage reading = f.Redt->grab().toImage();
    EXPECT_TRUE(reading.save(QString::fromStdString(std::string(QORVEL_BUILD_DIR) + "/chart_reading.png")));
}

// The lifetime hexagram in the chart pane: its six rows line up, the line
// pictures have one width whatever line they draw, and the picture is written
// into the build folder for a look.
TEST_F(MainWindowTest, HexagramBlockLinesUp) {
    TFrmMain& f = start();
    f.showNormal();
    f.resize(1366, 708);
    TypeBirth("2000", 1, 1, 12, 0);  // 泽天抉 moving at the bottom, a hidden spirit on line 2
    f.PanInput->BtnPai->click();
    ASSERT_TRUE(f.chartCast) << prompts.LastText();
    QApplication::processEvents();

    QTextDocument* doc = f.Redt->document();
    const QTextCursor found = doc->find(QString::fromUtf8("干支："));
    ASSERT_FALSE(found.isNull());
    // The six rows: the blocks that hold a line picture, from the pillar line on.
    std::vector<QTextBlock> rows;
    for (QTextBlock b = found.block(); b.isValid() && rows.size() < 6; b = b.next())
        if (b.text().contains(QChar(0x2501))) rows.push_back(b);
    ASSERT_EQ(rows.size(), 6u);
    // The x of a character place in a row, in pixels from the row's start.
    auto x = [](const QTextBlock& b, int place) { return b.layout()->lineAt(0).cursorToX(place); };
    // A picture runs from its first "━" over strokes, ideographic spaces,
    // the moving marks Ｏ Ｘ and blanks, up to the relative's name.
    const QString pictureChars = QString::fromUtf8("━　ＯＸ ");
    auto pictureEnd = [&](const QString& t, int from) {
        while (from < t.size() && pictureChars.contains(t[from])) ++from;
        return from;
    };
    std::vector<std::array<qreal, 4>> edges;  // main picture start, end; changed picture start, end
    for (const QTextBlock& b : rows) {
        const QString t = b.text();
        const int main = t.indexOf(QChar(0x2501));
        const int mainEnd = pictureEnd(t, main);
        const int changed = t.indexOf(QChar(0x2501), mainEnd);
        ASSERT_GT(changed, mainEnd) << t.toStdString();
        edges.push_back({x(b, main), x(b, mainEnd), x(b, changed), x(b, pictureEnd(t, changed))});
        ASSERT_EQ(b.layout()->lineCount(), 1) << t.toStdString();  // no row wraps
    }
    for (size_t r = 1; r < edges.size(); ++r)
        for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(edges[r][i], edges[0][i], 0.5) << "row " << r << " edge " << i;

    // Scroll the block to the top of the pane and take its picture.
    QTextCursor c = f.Redt->textCursor();
    c.movePosition(QTextCursor::End);
    f.Redt->setTextCursor(c);
    f.Redt->ensureCursorVisible();
    c.setPosition(doc->find(QString::fromUtf8("终身卦")).selectionStart());
    f.Redt->setTextCursor(c);
    f.Redt->ensureCursorVisible();
    QApplication::processEvents();
    const QImage shot = f.Redt->grab().toImage();
    EXPECT_TRUE(shot.save(QString::fromStdString(std::string(QORVEL_BUILD_DIR) + "/chart_hexagram.png")));
}

}  // namespace qorvel

namespace qorvel {

// The main window after 设定用神 (官杀 useful, 财星 favourable, 比劫
// unfavourable, 印枭 enemy) on 图解八字 and on 八字命盘 in 用神盘式, written
// into the build folder for a look; then 八字命盘 after 新建.
TEST_F(MainWindowTest, ScreenshotsAfterSettingTheUsefulGods) {
    TFrmMain& f = start();
    f.showNormal();
    f.resize(1366, 708);
    TypeBirth("1949", 10, 1, 10, 0);
    f.PanInput->BtnPai->click();
    ASSERT_TRUE(f.chartCast) << prompts.LastText();
    f.GrpShowStyle->setCurrentIndex(3);  // 用神盘式
    QTimer::singleShot(0, [] {
        ASSERT_NE(FrmSetYong, nullptr);
        const std::array<QButtonGroup*, 4> roles{FrmSetYong->RdoYong, FrmSetYong->RdoXi, FrmSetYong->RdoJi,
                                                 FrmSetYong->RdoChou};
        const std::array<int, 4> groups{3, 2, 0, 4};
        for (size_t r = 0; r < roles.size(); ++r) roles[r]->button(groups[r])->setChecked(true);
        FrmSetYong->BitBtn2->click();
    });
    f.PanInput->BtoYongShen->click();
    ASSERT_TRUE(f.chartCast);
    for (const auto& [page, name] : {std::pair{1, "diagrams"}, std::pair{4, "board"}}) {
        f.PageControl->setCurrentIndex(page);
        QApplication::processEvents();
        const QImage shot = f.grab().toImage();
        ASSERT_FALSE(shot.isNull());
        EXPECT_TRUE(shot.save(
            QString::fromStdString(std::string(QORVEL_BUILD_DIR) + "/main_window_useful_gods_" + name + ".png")));
    }
    // After 新建 the board page's lists are empty.
    prompts.answers.push_back(true);
    f.PanInput->BtoNew->click();
    ASSERT_FALSE(f.chartCast);
    f.PageControl->setCurrentIndex(4);
    QApplication::processEvents();
    EXPECT_TRUE(
        f.grab().save(QString::fromStdString(std::string(QORVEL_BUILD_DIR) + "/main_window_board_after_new.png")));
}

}  // namespace qorvel
