#include "mainwindow/ui_font.h"

#include <fstream>

#include <gtest/gtest.h>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QVBoxLayout>
#include <QWidget>

#include "common/temp_dir.h"

namespace qorvel {

namespace {

// A form with a layout-placed edit, a widget the layout does not place, a
// picture and a skipped text pane inside a panel.
struct Form {
    QWidget form;
    QLineEdit* edit;
    QLabel* free;
    QLabel* picture;
    QWidget* panel;
    QLineEdit* redt;
    Form() {
        QFont f = form.font();
        f.setPointSize(9);
        form.setFont(f);
        form.resize(400, 300);
        auto* layout = new QVBoxLayout(&form);
        edit = new QLineEdit(&form);
        layout->addWidget(edit);
        panel = new QWidget(&form);
        auto* inner = new QVBoxLayout(panel);
        redt = new QLineEdit(panel);
        redt->setObjectName("Redt");
        inner->addWidget(redt);
        layout->addWidget(panel);
        free = new QLabel(QStringLiteral("自由"), &form);
        free->setGeometry(100, 50, 80, 20);
        picture = new QLabel(&form);
        picture->setGeometry(10, 10, 50, 50);
        QPixmap pm(50, 50);
        pm.fill(Qt::red);
        picture->setPixmap(pm);
    }
};

}  // namespace

TEST(MUiFont, ReadsItsTwoKeysOnce) {
    TempDir dir;
    std::string path = dir.path() + "pan.ini";
    std::ofstream(path) << "[set]\r\niFontSizeVar=-2\r\nbChangeMenuSize=1\r\n";
    MUiFont f(path);
    EXPECT_EQ(f.step(), -2);
    EXPECT_TRUE(f.ChangeMenuSize());
    MUiFont none(dir.path() + "missing.ini");
    EXPECT_EQ(none.step(), 0);
    EXPECT_FALSE(none.ChangeMenuSize());
}

TEST(MUiFont, StepZeroOrASizeBelowThreeLeavesTheFormAsDesigned) {
    for (int step : {0, -7}) {
        Form f;
        MUiFont scaler(step, false);
        EXPECT_FALSE(scaler.ApplyFormFont(&f.form)) << step;
        EXPECT_EQ(f.form.font().pointSize(), 9);
        EXPECT_EQ(f.free->geometry(), QRect(100, 50, 80, 20));
        EXPECT_FALSE(f.picture->pixmap().isNull());
    }
}

TEST(MUiFont, ScalesFontsAndFreeGeometryButNotSkippedWidgets) {
    Form f;
    MUiFont scaler(3, false);
    QStringList skip{"Redt"};
    ASSERT_TRUE(scaler.ApplyFormFont(&f.form, &skip));
    EXPECT_EQ(f.form.font().pointSize(), 12);
    EXPECT_EQ(f.edit->font().pointSize(), 12);
    EXPECT_EQ(f.panel->font().pointSize(), 12);
    EXPECT_EQ(f.redt->font().pointSize(), 9);  // skipped, while its panel grew
    // The form and the widget no layout places grow with the glyph.
    EXPECT_GT(f.form.width(), 400);
    EXPECT_GT(f.form.height(), 300);
    EXPECT_GT(f.free->width(), 80);
    EXPECT_GT(f.free->x(), 100);
    double ratio = f.form.width() / 400.0;
    EXPECT_NEAR(f.free->width() / 80.0, ratio, 0.05);
    EXPECT_TRUE(f.picture->pixmap().isNull());  // drawn again by its owner
}

// A negative step shrinks a text to the least readable size and no further;
// a text designed smaller keeps its size, and the form shrinks only as far
// as its text does.
TEST(MUiFont, NegativeStepsStopAtTheLeastReadableSize) {
    struct Case {
        int step, formSize, formAfter;
    } const cases[] = {
        {-1, 9, kLeastTextPoints},
        {-5, 9, kLeastTextPoints},
        {-2, 12, 10},
        {-5, 12, kLeastTextPoints},
        {-5, 20, 15},
        {-3, 7, 7},
    };
    for (const Case& c : cases) {
        Form f;
        QFont big = f.form.font();
        big.setPointSize(c.formSize);
        f.form.setFont(big);
        QFont pixels = f.free->font();
        pixels.setPixelSize(13);
        f.free->setFont(pixels);
        MUiFont scaler(c.step, false);
        EXPECT_EQ(scaler.SteppedSize(c.formSize), c.formAfter) << c.step << " " << c.formSize;
        ASSERT_TRUE(scaler.ApplyFormFont(&f.form)) << c.step << " " << c.formSize;
        EXPECT_EQ(f.form.font().pointSize(), c.formAfter) << c.step << " " << c.formSize;
        EXPECT_EQ(f.edit->font().pointSize(), c.formAfter) << c.step << " " << c.formSize;
        // A text set in pixels shrinks to the least size and no further.
        const int least = (kLeastTextPoints * f.free->logicalDpiY() + 36) / 72;
        EXPECT_GE(f.free->font().pixelSize(), std::min(13, least)) << c.step << " " << c.formSize;
        EXPECT_LE(f.free->font().pixelSize(), 13) << c.step << " " << c.formSize;
        // The form keeps its size when its text keeps its size.
        if (c.formAfter == c.formSize) {
            EXPECT_EQ(f.form.size(), QSize(400, 300)) << c.step;
        }
    }
}

TEST(MUiFont, RecommendedStepFollowsTheScreenWidth) {
    MUiFont scaler(0, false);
    EXPECT_EQ(scaler.RecommendedFontStep(9, 1920), 0);
    EXPECT_LT(scaler.RecommendedFontStep(9, 1366), 0);
    EXPECT_GT(scaler.RecommendedFontStep(9, 3840), 0);
    EXPECT_LE(scaler.RecommendedFontStep(9, 1366), scaler.RecommendedFontStep(9, 1600));
}

// "宋体" and its other names become the monospaced CJK family everywhere,
// so a report or window asking for it by name keeps space-padded columns.
TEST(FontSetup, SongTiMapsToTheMonospacedCjkFamily) {
    for (const char* name : {"宋体", "新宋体", "SimSun", "NSimSun"}) {
        QFont f(QString::fromUtf8(name));
        f.setPixelSize(16);
        EXPECT_EQ(QFontInfo(f).family(), QStringLiteral("Noto Sans Mono CJK SC")) << name;
        const QFontMetricsF m(f);
        EXPECT_DOUBLE_EQ(m.horizontalAdvance(QStringLiteral("  ")), m.horizontalAdvance(QStringLiteral("甲"))) << name;
        EXPECT_DOUBLE_EQ(m.horizontalAdvance(QStringLiteral("1")), m.horizontalAdvance(QStringLiteral(" "))) << name;
    }
}

}  // namespace qorvel
