// The useful-god command: its refusal, the dialog's labels and checks, and the
// re-cast with the user's values.
#include <functional>
#include <iterator>
#include <vector>

#include <QButtonGroup>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include "chart/vorn_ex.h"
#include "drawing/image_canvas.h"
#include "frm_main_fixture.h"
#include "mainwindow/frm_set_yong.h"

namespace qorvel {

namespace {

class UsefulGodTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        start();
    }
    // Casts a birth and clears what the cast asked.
    void Cast(const char* year, int month, int day, int hour) {
        TypeBirth(year, month, day, hour, 0);
        form->BtnPaiClick();
        ASSERT_TRUE(form->chartCast);
        prompts.clear();
    }
    // Presses the speed button and runs `step` on the dialog; a dialog still
    // open afterwards is cancelled (stayedOpen set).
    void WithDialog(const std::function<void(TFrmSetYong&)>& step) {
        stayedOpen = false;
        QTimer::singleShot(0, [this, step] {
            ASSERT_NE(FrmSetYong, nullptr);
            step(*FrmSetYong);
            if (FrmSetYong && FrmSetYong->isVisible()) {
                stayedOpen = true;
                FrmSetYong->BitBtn1->click();
            }
        });
        form->PanInput->BtoYongShen->click();
    }
    static UsefulGodInput EngineRecord() {
        UsefulGodInput u;
        gVornEx->GetUsefulGodInput(u);
        return u;
    }
    static void Scores(TFrmSetYong& d, std::initializer_list<const char*> texts) {
        int j = 0;
        for (const char* t : texts) d.Ledt[static_cast<size_t>(j++)]->setText(QString::fromUtf8(t));
    }
    bool stayedOpen = false;
};

}  // namespace

TEST_F(UsefulGodTest, RefusedBeforeACast) {
    EXPECT_EQ(form->PanInput->BtoYongShen->toolTip(), QStringLiteral("设定用神"));
    bool opened = false;
    QTimer::singleShot(0, [&opened] {
        if (FrmSetYong) {
            opened = true;
            FrmSetYong->BitBtn1->click();
        }
    });
    form->PanInput->BtoYongShen->click();
    QApplication::processEvents();
    EXPECT_FALSE(opened);
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].text, "请先排一个正确的盘");
    EXPECT_EQ(prompts.calls[0].caption, "排盘");
    EXPECT_EQ(prompts.calls[0].icon, Prompts::Icon::Information);
}

// 1990-05-15 10:00 has the day pillar 庚辰: labels and role items follow 庚.
TEST_F(UsefulGodTest, ShowsTheEngineRecordUnderTheDayMastersLabels) {
    Cast("1990", 5, 15, 10);
    const UsefulGodInput engine = EngineRecord();
    WithDialog([&](TFrmSetYong& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("设定用神"));
        EXPECT_EQ(
            d.Labels[0]->text(),
            QStringLiteral("比肩") + QString::fromUtf8(std::string(StemName(engine.DayStem))) + QStringLiteral("金"));
        for (size_t j = 0; j < 10; ++j) EXPECT_EQ(d.Ledt[j]->text(), QString::number(engine.TenGodScores[j]));
        EXPECT_EQ(d.RdoYong->button(0)->text(), QStringLiteral("比劫-金"));
        EXPECT_EQ(d.RdoXian->button(4)->text(), QStringLiteral("印枭-土"));
        EXPECT_EQ(d.RdoYong->checkedId(), engine.RoleGroups[0]);
        EXPECT_EQ(d.RdoXian->checkedId(), engine.RoleGroups[4]);
        EXPECT_EQ(d.RdoRi->checkedId(), engine.StrengthClass);
        EXPECT_EQ(d.RdoRi->buttons().size(), 7);
        EXPECT_EQ(d.RdoRi->button(6)->text(), QStringLiteral("从弱"));
    });
    EXPECT_EQ(StemName(engine.DayStem), "庚");
}

TEST_F(UsefulGodTest, RefusedScoresKeepTheDialogOpenAndCancelChangesNothing) {
    Cast("1990", 5, 15, 10);
    const UsefulGodInput engine = EngineRecord();
    const std::string text = ChartText();
    struct Case {
        std::initializer_list<const char*> scores;
        const char* message;
        int focus;
    } cases[] = {
        {{"3", "4", "3", "4", "3", "4", "3", "4", "3", "4"}, "十神之和不能小于36", -1},
        {{"10", "10", "-1", "10", "10", "10", "10", "10", "10", "10"}, "请输入0至999之间的数", 2},
        {{"10", "10", "10", "10", "10", "10", "x", "10", "10", "10"}, "请输入0至999之间的数", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        prompts.clear();
        int focused = -2;
        WithDialog([&](TFrmSetYong& d) {
            Scores(d, c.scores);
            d.RdoYong->button((engine.RoleGroups[0] + 1) % 5)->setChecked(true);
            d.BitBtn2->click();
            for (size_t j = 0; j < 10; ++j)
                if (d.focusWidget() == d.Ledt[j]) focused = static_cast<int>(j);
        });
        EXPECT_TRUE(stayedOpen);
        ASSERT_EQ(prompts.calls.size(), 1u);
        EXPECT_EQ(prompts.calls[0].text, c.message);
        EXPECT_EQ(prompts.calls[0].caption, "分数无效");
        EXPECT_EQ(prompts.calls[0].icon, Prompts::Icon::Error);
        if (c.focus >= 0) {
            EXPECT_EQ(focused, c.focus);
        }
        EXPECT_EQ(EngineRecord(), engine);
        EXPECT_EQ(ChartText(), text);
    }
}

// 设定 casts again with the user's values: the record reaches the engine, the
// text shows the new roles, and the birth data and pillars stay.
TEST_F(UsefulGodTest, ReCastKeepsTheChosenRolesAndDegree) {
    Cast("1990", 5, 15, 10);
    const UsefulGodInput engine = EngineRecord();
    const std::array<uint8_t, 4> pillars = form->pillars;
    const std::string title = form->windowTitle().toStdString();
    const std::string before = ChartText();
    const std::string head = before.substr(0, before.find('\n', before.find('\n') + 1));
    UsefulGodInput chosen = engine;
    chosen.TenGodScores = {36, 0, 0, 0, 0, 0, 0, 0, 0, 999};
    chosen.RoleGroups = {
        static_cast<int16_t>((engine.RoleGroups[0] + 1) % 5), static_cast<int16_t>((engine.RoleGroups[1] + 1) % 5),
        static_cast<int16_t>((engine.RoleGroups[2] + 1) % 5), static_cast<int16_t>((engine.RoleGroups[3] + 1) % 5),
        static_cast<int16_t>((engine.RoleGroups[4] + 1) % 5)};
    chosen.StrengthClass = static_cast<uint8_t>((engine.StrengthClass + 3) % 7);
    form->PageControl->setCurrentIndex(form->PageControl->count() - 1);
    WithDialog([&](TFrmSetYong& d) {
        Scores(d, {"36", "0", "0", "0", "0", "0", "0", "0", "0", "999"});
        const std::array<QButtonGroup*, 5> groups{d.RdoYong, d.RdoXi, d.RdoJi, d.RdoChou, d.RdoXian};
        for (size_t r = 0; r < 5; ++r) groups[r]->button(chosen.RoleGroups[r])->setChecked(true);
        d.RdoRi->button(chosen.StrengthClass)->setChecked(true);
        d.BitBtn2->click();
    });
    EXPECT_FALSE(stayedOpen);
    EXPECT_TRUE(prompts.calls.empty());  // no stored case: no remark question
    EXPECT_EQ(form->PageControl->currentIndex(), 0);
    const UsefulGodInput after = EngineRecord();
    EXPECT_EQ(after.TenGodScores, chosen.TenGodScores);
    EXPECT_EQ(after.RoleGroups, chosen.RoleGroups);
    EXPECT_EQ(after.StrengthClass, chosen.StrengthClass);
    EXPECT_EQ(gVornEx->UserUseful, chosen);
    EXPECT_EQ(form->pillars, pillars);
    EXPECT_EQ(form->windowTitle().toStdString(), title);
    const std::string text = ChartText();
    // The birth data, pillars and everything before the forces stay as cast.
    const size_t forces = before.find("五行力量");
    ASSERT_NE(forces, std::string::npos);
    EXPECT_EQ(text.substr(0, forces), before.substr(0, forces));
    EXPECT_EQ(text.substr(0, head.size()), head);
    // The chosen degree and roles (the cast had 印枭 useful, 平和).
    EXPECT_EQ(engine.RoleGroups[0], 4);
    EXPECT_EQ(engine.StrengthClass, 3);
    EXPECT_NE(before.find("日元平和，喜用土，金(印枭、比劫)"), std::string::npos);
    EXPECT_NE(text.find("以从弱看，喜用金，水(比劫、食伤)。忌仇火，木(官杀、财星)。"), std::string::npos);
    EXPECT_NE(text.find("正印 1位相(999,"), std::string::npos);
    EXPECT_TRUE(form->chartCast);
}

// After 设定 every picture shows the chart of the reading: the diagrams with
// their new header, the board in 用神盘式 coloured by the new roles, and the
// flow chart, each as the engine draws it now.
TEST_F(UsefulGodTest, EveryPictureFollowsTheReCast) {
    Cast("1949", 10, 1, 10);
    const UsefulGodInput engine = EngineRecord();
    ASSERT_EQ(engine.RoleGroups[0], 0);  // 比劫 useful, 官杀 unfavourable
    ASSERT_EQ(engine.RoleGroups[2], 3);
    TFrmMain& f = *form;
    f.GrpShowStyle->setCurrentIndex(3);  // 用神盘式
    const struct {
        int page;
        QLabel* label;
    } pages[] = {{1, f.LblVorn}, {2, f.LblGong12}, {4, f.LblVornPan}, {5, f.LblLiuShi}};
    auto shown = [](const QLabel* label) { return label->pixmap().toImage().convertToFormat(QImage::Format_RGB32); };
    std::vector<QImage> before;
    for (const auto& p : pages) {
        f.PageControl->setCurrentIndex(p.page);
        before.push_back(shown(p.label));
        ASSERT_FALSE(before.back().isNull()) << p.page;
    }
    f.PageControl->setCurrentIndex(0);
    WithDialog([](TFrmSetYong& d) {
        const std::array<QButtonGroup*, 4> roles{d.RdoYong, d.RdoXi, d.RdoJi, d.RdoChou};
        const std::array<int, 4> groups{3, 2, 0, 4};  // 官杀, 财星, 比劫, 印枭
        for (size_t r = 0; r < roles.size(); ++r) roles[r]->button(groups[r])->setChecked(true);
        d.BitBtn2->click();
    });
    ASSERT_FALSE(stayedOpen);
    EXPECT_TRUE(prompts.calls.empty()) << prompts.LastText();
    EXPECT_NE(ChartText().find("土(官杀、财星)。忌仇木，水(比劫、印枭)"), std::string::npos);

    // What the engine draws of its chart now: the diagrams at the cast.
    const auto* diagrams = dynamic_cast<const ImageCanvas*>(gVornEx->DiagramImage);
    ASSERT_NE(diagrams, nullptr);
    ImageCanvas board(800, 600, ImageCanvas::kDeferred);
    gVornEx->DrawChartBoard(&board, 3);
    ImageCanvas flow(1000, 688, ImageCanvas::kDeferred);
    const bool flowDrawn = gVornEx->DrawFlowChart(&flow);  // the flow moment is set again
    EXPECT_TRUE(flowDrawn) << gVornEx->ErrorText;
    const QImage drawn[] = {diagrams->Image.convertToFormat(QImage::Format_RGB32), QImage(),
                            board.Image.convertToFormat(QImage::Format_RGB32),
                            flowDrawn ? flow.Image.convertToFormat(QImage::Format_RGB32) : QImage()};
    for (size_t i = 0; i < std::size(pages); ++i) {
        SCOPED_TRACE(pages[i].page);
        f.PageControl->setCurrentIndex(pages[i].page);
        const QImage now = shown(pages[i].label);
        ASSERT_FALSE(now.isNull());
        if (!drawn[i].isNull()) {
            EXPECT_TRUE(now == drawn[i]);
        }
    }
    // The roles show in the diagrams' header and the board's colours.
    EXPECT_FALSE(shown(f.LblVorn) == before[0]);
    EXPECT_FALSE(shown(f.LblVornPan) == before[2]);
}

// A stored case whose remark was edited is offered for saving first.
TEST_F(UsefulGodTest, AsksAboutAnEditedRemarkOfAStoredCase) {
    Cast("1990", 5, 15, 10);
    gCaseStored = 1;
    form->RedtPingYu->setPlainText(QStringLiteral("新的评语"));
    form->RedtPingYu->document()->setModified(true);
    prompts.answers = {false};
    WithDialog([](TFrmSetYong& d) { d.BitBtn2->click(); });
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].text, "当前命例评语已改变，要保存吗？");
    EXPECT_EQ(prompts.calls[0].caption, "提示");
    gCaseStored = 0;
}

}  // namespace qorvel
