// The extended-search window on the main window: the reference, the refusals,
// the three sources, the list, copy, export, casting a hit, the help and the
// refused close while a search runs.
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTableView>
#include <QTimer>
#include <QTreeView>

#include "frm_main_fixture.h"
#include "mainwindow/frm_date_duan.h"
#include "mainwindow/frm_search_extend.h"
#include "platform/encoding.h"
#include "platform/random.h"
#include "stored_cases.h"

namespace qorvel {

using Kind = RecordingPrompts::Kind;

// startSearch fixes four worker threads, a zero progress interval and a seeded Random, so
// random-birthday searches give the same hits on every run. The Random is a member so the pointer
// handed to the form outlives the searches.
class SearchWindowTest : public MainWindowTest {
protected:
    TFrmMain& startSearch() {
        TFrmMain& f = start();
        f.searchThreads = 4;
        f.searchProgressIntervalMs = 0;
        random.Seed(20240309);
        f.searchRandom = &random;
        return f;
    }

    // Opens the window, runs `act` in it, then closes it.
    void InWindow(const std::function<void(TFrmSearchExtend&)>& act) {
        // Works like the script editor helper: the window runs modally inside BtnSearchVornClick.
        // Before closing, it waits for the search to finish, because a close while busy is
        // refused.
        bool ran = false;
        QTimer::singleShot(0, [&] {
            ASSERT_NE(FrmSearchExtend, nullptr);
            act(*FrmSearchExtend);
            ran = true;
            if (FrmSearchExtend && FrmSearchExtend->isVisible()) {
                WaitIdle(*FrmSearchExtend);
                FrmSearchExtend->close();
            }
        });
        form->BtnSearchVornClick();
        EXPECT_TRUE(ran);
        EXPECT_EQ(FrmSearchExtend, nullptr);
    }

    // Runs the event loop in 5 ms slices so worker progress and finish signals are delivered. It
    // gives up after 60 seconds and then fails on the busy check.
    static void WaitIdle(TFrmSearchExtend& w) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (w.Busy() && std::chrono::steady_clock::now() < until)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        ASSERT_FALSE(w.Busy());
    }

    // Runs a search with its button and waits for its end.
    static void Search(TFrmSearchExtend& w, QPushButton* button) {
        button->click();
        WaitIdle(w);
    }

    // Casts a 1984 chart to serve as the reference; chartCast must read 1 afterwards.
    void CastReference(bool male = true) {
        TypeBirth("1984", 6, 15, 10, 30, male);
        form->BtnPaiClick();
        ASSERT_EQ(form->chartCast, 1);
    }

    std::string DbPath() const { return home.path() + "dat/Vorn.db"; }
    std::vector<std::string> Notices() const {
        std::vector<std::string> out;
        for (const auto& c : prompts.calls) out.push_back(c.text);
        return out;
    }

    Random random;
};

TEST_F(SearchWindowTest, WithoutAReferenceOnlyThePlainConditionSearchRuns) {
    startSearch();
    // Without a reference the window says so, and the similarity and relationship searches refuse.
    // The plain search refuses only while "use relationship" is ticked.
    InWindow([&](TFrmSearchExtend& w) {
        EXPECT_EQ(w.windowTitle().toStdString(), "搜索八字");
        EXPECT_EQ(w.StxtObj->text().toStdString(), "没有对照八字命例！");
        EXPECT_EQ(w.LedtStartYear->text().toStdString(), "1984");  // the panel's year 2024 less 40
        EXPECT_EQ(w.CboYearRange->currentText().toStdString(), "3年内");
        EXPECT_EQ(w.CboMinSimilar->currentText().toStdString(), "70％");
        EXPECT_TRUE(w.RdoData1->isChecked());
        // Each pillar combo holds 83 entries, ending at index 82.
        ASSERT_EQ(w.CboZhu[0]->count(), 83);
        EXPECT_EQ(w.CboZhu[0]->itemText(1).toStdString(), "子年");
        EXPECT_EQ(w.CboZhu[3]->itemText(13).toStdString(), "甲时");
        EXPECT_EQ(w.CboZhu[2]->itemText(82).toStdString(), "癸亥日");
        EXPECT_EQ(w.CboTian[0]->itemText(4).toStdString(), "4癸");
        EXPECT_EQ(w.CboDi[1]->itemText(0).toStdString(), "不用子");
        EXPECT_EQ(w.ChkShenSha.size(), 35u);
        EXPECT_EQ(w.ChkZhiExt.size(), 25u);
        EXPECT_EQ(w.ChkRelevance.size(), 11u);

        w.BtnSimilar->click();
        EXPECT_EQ(prompts.LastText(), "没有对照八字，无法计算相似的八字！");
        w.BtnRelevance->click();
        EXPECT_EQ(prompts.LastText(), "没有对照八字，无法搜索关系八字！");
        w.ChkUseRelevance->setChecked(true);
        w.BtnNormal->click();
        EXPECT_EQ(prompts.LastText(), "没有对照八字，无法使用相似度、八字关系计算！");
        w.ChkUseRelevance->setChecked(false);
        // Neither filter ticked: the search runs, on stored cases, of which there are none.
        w.BtnNormal->click();
        EXPECT_EQ(prompts.LastText(), "当前没有案例，无法查找！");
        EXPECT_FALSE(w.Busy());

        // 清空: after Yes every condition control is back at its first state.
        w.ChkShenSha[3]->setChecked(true);
        w.CboZhu[1]->setCurrentIndex(40);
        w.RdoMaxWx->button(2)->setChecked(true);
        // Answering No to the clear question keeps every condition; Yes resets the check boxes,
        // combos and radio groups to their first state.
        prompts.answers.push_back(false);
        w.BitBtn1Click();
        EXPECT_TRUE(w.ChkShenSha[3]->isChecked());
        prompts.answers.push_back(true);
        w.BitBtn1Click();
        EXPECT_EQ(prompts.calls.back().caption, "清空查找条件");
        EXPECT_FALSE(w.ChkShenSha[3]->isChecked());
        EXPECT_EQ(w.CboZhu[1]->currentIndex(), 0);
        EXPECT_EQ(w.RdoMaxWx->checkedId(), 0);
    });
}

// A start that waits for the store held by another program: a search of the
// stored cases says the store is busy, not that there are no cases; the
// other sources run as before.
TEST_F(SearchWindowTest, ASearchOfTheStoredCasesWhileTheStoreIsHeldSaysItIsBusy) {
    // A second connection takes an exclusive lock on Vorn.db before the window starts. The main
    // window shows its busy label, and every search of stored cases reports the lock instead of an
    // empty store, without turning busy.
    StoreCases(DbPath(), {{"李四", {1985, 11, 2, 23, 15}}, {"王五", {1970, 1, 1, 0, 0}}});
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(DbPath().c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);
    startSearch();
    ASSERT_TRUE(form->LblStoreBusy->isVisible());
    CastReference();
    const std::string busy =
        "案例数据库正被其他程序占用，它放开之前不能读取或保存案例；放开后软件会自动打开案例库。（database is locked）";
    InWindow([&](TFrmSearchExtend& w) {
        ASSERT_TRUE(w.RdoData1->isChecked());
        for (QPushButton* button : {w.BtnSimilar, w.BtnRelevance, w.BtnNormal}) {
            prompts.clear();
            button->click();
            EXPECT_EQ(prompts.LastText(), busy) << button->text().toStdString();
            EXPECT_FALSE(w.Busy());
        }
    });
    // Releasing the lock lets the store be used again before teardown.
    sqlite3_exec(holder, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
}

TEST_F(SearchWindowTest, TheButtonRefusesWhileTheTreeLoads) {
    StoreCases(DbPath(), {{"甲一", {1980, 5, 6, 7, 8}}, {"乙二", {1975, 2, 3, 4, 5}}});
    TFrmMain& f = startSearch();
    // Loading the whole tree keeps TreeBusy true for a while. During that time the search button
    // refuses and no window is created.
    f.pop_s_allClick();
    ASSERT_TRUE(f.TreeBusy());
    prompts.clear();
    f.BtnSearchVorn->click();  // no window opens: nothing would close it
    EXPECT_EQ(prompts.LastText(), "请等待案例加载完毕！");
    EXPECT_EQ(FrmSearchExtend, nullptr);
    while (f.TreeBusy()) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

TEST_F(SearchWindowTest, AStartYearOutOfRangeIsRefusedWithFocusAndBcYearsAreHeldAstronomically) {
    startSearch();
    // Each bad start year gives exactly one Message prompt with the year error caption and text,
    // puts focus back on the year field and starts no search, so the progress maximum stays 100.
    for (const char* typed : {"abc", "0", "10000", "-4714", ""}) {
        prompts.clear();
        InWindow([&](TFrmSearchExtend& w) {
            w.RdoData3->click();
            w.LedtStartYear->setText(QString::fromUtf8(typed));
            w.BtnNormal->click();
            EXPECT_FALSE(w.Busy()) << typed;
            EXPECT_EQ(w.ProgBar->maximum(), 100) << typed;
            EXPECT_EQ(w.focusWidget(), w.LedtStartYear) << typed;
        });
        ASSERT_EQ(prompts.calls.size(), 1u) << typed;
        EXPECT_EQ(prompts.calls[0].kind, Kind::Message);
        EXPECT_EQ(prompts.calls[0].caption, kYearErrorCaption);
        EXPECT_EQ(prompts.calls[0].text, kYearErrorMessage);
    }
    InWindow([&](TFrmSearchExtend& w) {
        w.RdoData3->click();
        // " -1 " is trimmed and accepted. The request holds start year 0, since 1 BC is year 0
        // when years are counted astronomically, and source index 2 for the third source.
        w.LedtStartYear->setText(" -1 ");
        w.CboYearRange->setCurrentIndex(0);
        w.ChkWuXingFull->setChecked(true);
        Search(w, w.BtnNormal);
    });
    EXPECT_EQ(form->searchRequest.startYear, 0);
    EXPECT_EQ(form->searchRequest.source, 2);
    // A reopened window restores the trimmed year text, the chosen source and the ticked check
    // box.
    InWindow([&](TFrmSearchExtend& w) {
        EXPECT_EQ(w.LedtStartYear->text().toStdString(), "-1");
        EXPECT_TRUE(w.RdoData3->isChecked());
        EXPECT_TRUE(w.ChkWuXingFull->isChecked());
    });
}

TEST_F(SearchWindowTest, YearRangeJudgesEveryTwoHoursAndTheProgressRisesToItsMaximum) {
    startSearch();
    CastReference();
    std::vector<int> progress;
    InWindow([&](TFrmSearchExtend& w) {
        EXPECT_EQ(w.StxtObj->text().toStdString().rfind("对照八字：", 0), 0u);
        // Every progress value is recorded so the rise can be checked after the window closes.
        QObject::connect(w.ProgBar, &QProgressBar::valueChanged, [&](int v) { progress.push_back(v); });
        w.RdoData3->click();
        w.LedtStartYear->setText("2000");
        w.CboYearRange->setCurrentIndex(0);
        // The lowest threshold lets every candidate through, so the row count is the number of
        // candidates in the range.
        w.CboMinSimilar->setCurrentIndex(0);  // 40％: every candidate
        Search(w, w.BtnSimilar);
        EXPECT_EQ(w.ProgBar->maximum(), 4383);
        EXPECT_EQ(w.LstView->model()->rowCount(), 4392);
        EXPECT_EQ(w.StxtTotal->text().toStdString(), "找到4392个八字");
        EXPECT_FALSE(w.LstView->model()->index(0, 3).data().toString().isEmpty());
        EXPECT_TRUE(w.BtnSimilar->isEnabled());
    });
    EXPECT_EQ(prompts.LastText(), "搜索完毕！");
    // Progress must rise strictly and end at the bar's maximum, and the hits must be sorted by
    // score from highest to lowest.
    ASSERT_GE(progress.size(), 3u);
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_LT(progress[i - 1], progress[i]);
    EXPECT_EQ(progress.back(), 4383);
    ASSERT_EQ(form->searchResults.size(), 4392u);
    for (size_t i = 1; i < form->searchResults.size(); ++i)
        EXPECT_GE(form->searchResults[i - 1].score, form->searchResults[i].score);
}

TEST_F(SearchWindowTest, RandomHitsTakeTheReferencesSexAndShowASimilarityOnlyWhenAsked) {
    startSearch();
    CastReference(true);
    InWindow([&](TFrmSearchExtend& w) {
        w.RdoData2->click();
        // For random birthdays the sex radio is ignored and every hit takes the reference's sex
        // (male here). The similarity column stays empty and each score is -1 until "use
        // similarity" is ticked.
        w.RdoSex->button(2)->setChecked(true);      // 女命: ignored for random birthdays
        w.RdoRiGanWx->button(1)->setChecked(true);  // 水命
        Search(w, w.BtnNormal);
        ASSERT_GT(w.LstView->model()->rowCount(), 0);
        EXPECT_EQ(w.ProgBar->value(), 10000);
        EXPECT_EQ(w.LstView->model()->index(0, 1).data().toString().toStdString(), "乾造");
        EXPECT_FALSE(w.LstView->model()->index(0, 3).data().isValid());
        for (const SearchHit& h : form->searchResults) {
            EXPECT_EQ(h.isMale, 1);
            EXPECT_EQ(h.score, -1);
            EXPECT_EQ(h.category, "临时保存");
        }
        // Without scores, random hits come sorted by sortTime in ascending order.
        for (size_t i = 1; i < form->searchResults.size(); ++i)
            EXPECT_LE(form->searchResults[i - 1].sortTime, form->searchResults[i].sortTime);
        w.ChkUseSimilar->setChecked(true);
        w.CboMinSimilar->setCurrentIndex(0);
        Search(w, w.BtnNormal);
        ASSERT_GT(w.LstView->model()->rowCount(), 0);
        ASSERT_TRUE(w.LstView->model()->index(0, 3).data().isValid());
        EXPECT_GE(w.LstView->model()->index(0, 3).data().toString().toInt(), 50);
        // Only "使用相似度" and no condition: nothing.
        w.RdoRiGanWx->button(0)->setChecked(true);
        Search(w, w.BtnNormal);
        EXPECT_EQ(w.LstView->model()->rowCount(), 0);
        EXPECT_EQ(w.StxtTotal->text().toStdString(), "找到0个八字");
    });
    EXPECT_EQ(prompts.LastText(), "没有搜索到符合条件的八字！");
    // The stored request keeps sex 0 although the female radio was ticked.
    EXPECT_EQ(form->searchRequest.conditions.sex, 0);
}

TEST_F(SearchWindowTest, StoredCasesAreAllVisitedCopiedExportedAndCast) {
    // The male filter keeps 甲一 and 丙三 and drops 乙二. Copying needs a selected row; export adds the
    // txt suffix and writes GBK with numbered lines ending in CRLF.
    StoreCases(DbPath(), {{"甲一", {1980, 5, 6, 7, 8}, "同学", true},
                          {"乙二", {1975, 2, 3, 4, 5}, "同事", false},
                          {"丙三", {1990, 5, 10, 12, 0}, "家人", true, true, true}});
    startSearch();
    CastReference();
    const std::string exported = home.path() + "hits.txt";
    InWindow([&](TFrmSearchExtend& w) {
        EXPECT_TRUE(w.RdoData1->isChecked());
        w.RdoSex->button(1)->setChecked(true);  // 男命
        Search(w, w.BtnNormal);
        ASSERT_EQ(w.LstView->model()->rowCount(), 2);
        // No row chosen yet.
        w.N3Click();
        EXPECT_EQ(prompts.LastText(), "请先选择一条记录！");
        w.LstView->selectRow(0);
        w.N3Click();
        EXPECT_EQ(desktop.clipboard.text, HitText(form->searchResults[0]));
        prompts.files.push_back(exported);
        w.N4Click();
        EXPECT_EQ(prompts.fileRequests.back().defaultSuffix, "txt");
        EXPECT_EQ(prompts.LastText(), "已经保存到：" + exported);
    });
    EXPECT_EQ(form->searchRequest.conditions.sex, 1);
    std::ifstream in(exported, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string text = GbkToUtf8(bytes.str());
    EXPECT_EQ(text.rfind("1：", 0), 0u);
    EXPECT_NE(text.find("甲一，乾造，"), std::string::npos);
    EXPECT_NE(text.find("丙三，乾造，"), std::string::npos);
    EXPECT_NE(text.find("1990-5-10 12:0(农历-闰月)，家人。\r\n"), std::string::npos);
    EXPECT_EQ(text.find("乙二"), std::string::npos);

    // All three ids, the newest included; casting one shows it in the tree.
    InWindow([&](TFrmSearchExtend& w) {
        w.CboMinSimilar->setCurrentIndex(0);
        w.RdoSex->button(0)->setChecked(true);
        Search(w, w.BtnSimilar);
        std::vector<int> ids;
        for (const SearchHit& h : form->searchResults) ids.push_back(h.caseId);
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
        int row = 0;
        while (form->searchResults[static_cast<size_t>(row)].caseId != 2) ++row;
        w.LstView->selectRow(row);
        w.pMenu_PaiVornClick();
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(form->chartCast, 1);
    EXPECT_EQ(form->SelectedCaseId(), 2);
    EXPECT_EQ(form->PanInput->EdtName->text().toStdString(), "乙二");
    EXPECT_TRUE(form->PanInput->RdoWoman->isChecked());
}

// Double-clicking a random hit casts it. The panel takes the hit's name and the reference's sex
// (female here) at the unknown place, province index 34, at 120° longitude and 30° latitude.
TEST_F(SearchWindowTest, ARandomHitFillsThePanelAtTheUnknownPlaceAndCasts) {
    startSearch();
    CastReference(false);
    std::string name;
    InWindow([&](TFrmSearchExtend& w) {
        w.RdoData2->click();
        w.CboMinSimilar->setCurrentIndex(3);
        Search(w, w.BtnSimilar);
        ASSERT_GT(w.LstView->model()->rowCount(), 0);
        w.LstView->selectRow(0);
        name = form->searchResults[0].name;
        emit w.LstView->doubleClicked(w.LstView->model()->index(0, 0));
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(form->chartCast, 1);
    EXPECT_EQ(form->PanInput->EdtName->text().toStdString(), name);
    EXPECT_EQ(form->PanInput->CboProv->currentIndex(), 34);
    EXPECT_EQ(form->currentCase.info.Place, "未知地");
    EXPECT_FLOAT_EQ(form->currentCase.info.Longitude, 120.0f);
    EXPECT_FLOAT_EQ(form->currentCase.info.Latitude, 30.0f);
    EXPECT_TRUE(form->PanInput->RdoWoman->isChecked());
}

// While a search runs, its buttons are disabled, close is refused and a second search gets the
// wait notice. The hits survive the window, so reopening shows the same source and the same row
// count.
TEST_F(SearchWindowTest, ClosingDuringASearchIsRefusedAndTheHitsStay) {
    startSearch();
    CastReference();
    InWindow([&](TFrmSearchExtend& w) {
        w.RdoData2->click();
        w.BtnSimilar->click();
        ASSERT_TRUE(w.Busy());
        EXPECT_FALSE(w.BtnSimilar->isEnabled());
        w.close();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(prompts.LastText(), "请等待搜索完毕！");
        w.BtnNormal->click();
        EXPECT_EQ(prompts.LastText(), "请等待搜索完毕！");
        WaitIdle(w);
        EXPECT_EQ(prompts.LastText(), "搜索完毕！");
    });
    ASSERT_FALSE(form->searchResults.empty());
    const int hits = static_cast<int>(form->searchResults.size());
    InWindow([&](TFrmSearchExtend& w) {
        EXPECT_TRUE(w.RdoData2->isChecked());
        EXPECT_EQ(w.LstView->model()->rowCount(), hits);
    });
}

TEST_F(SearchWindowTest, ARefusedExportLeavesNoFileAndTheHelpShowsItsText) {
    startSearch();
    // A hit whose name has no GBK form makes the export refuse with a Message prompt, and the out
    // folder stays empty.
    SearchHit hit;
    hit.name = "表情😀";
    hit.category = "临时保存";
    form->searchResults.push_back(hit);
    const std::string target = home.path() + "out/hits.txt";
    std::filesystem::create_directories(home.path() + "out");
    InWindow([&](TFrmSearchExtend& w) {
        prompts.files.push_back(target);
        w.N4Click();
        EXPECT_EQ(prompts.calls.back().kind, Kind::Message);
        std::string help;
        // The help opens modally in FrmDateDuan; the timer reads its text and closes it so
        // BtnHelpClick can return.
        QTimer::singleShot(0, [&] {
            ASSERT_NE(FrmDateDuan, nullptr);
            EXPECT_EQ(FrmDateDuan->windowTitle().toStdString(), "帮助说明");
            help = FrmDateDuan->Memo1->toPlainText().toStdString();
            FrmDateDuan->close();
        });
        w.BtnHelpClick();
        EXPECT_EQ(help.rfind("一：首先选择数据源，这个是软件计算用到的数据。\n", 0), 0u);
        EXPECT_NE(help.find("\n\n五：左边八字列表鼠标右键功能：\n1：可以排八字，复制，导出为文件。"),
                  std::string::npos);
        // Clearing the hits makes the next window refuse to export, since there is nothing to
        // export.
        form->searchResults.clear();
    });
    EXPECT_TRUE(std::filesystem::is_empty(home.path() + "out"));
    InWindow([&](TFrmSearchExtend& w) {
        w.N4Click();
        EXPECT_EQ(prompts.LastText(), "没有可以导出的八字！");
    });
}

}  // namespace qorvel

namespace qorvel {

// The window before and after a search, and the help, written into the build
// folder for a look.
TEST_F(SearchWindowTest, Screenshots) {
    startSearch();
    CastReference();
    const std::string dir = std::string(QORVEL_BUILD_DIR) + "/";
    // At this size the search button is visible on the main window when it is captured.
    form->resize(1366, 708);
    QApplication::processEvents();
    EXPECT_TRUE(form->BtnSearchVorn->isVisible());
    EXPECT_TRUE(form->grab().toImage().save(QString::fromStdString(dir + "search_button.png")));
    InWindow([&](TFrmSearchExtend& w) {
        QApplication::processEvents();
        EXPECT_TRUE(w.grab().toImage().save(QString::fromStdString(dir + "search_window_before.png")));
        w.RdoData2->click();
        w.ChkRelevance[0]->setChecked(true);
        Search(w, w.BtnSimilar);
        w.LstView->selectRow(1);
        QApplication::processEvents();
        EXPECT_TRUE(w.grab().toImage().save(QString::fromStdString(dir + "search_window_after.png")));
        // The help window is captured from a timer because BtnHelpClick blocks until that window
        // is closed.
        QTimer::singleShot(0, [&] {
            QApplication::processEvents();
            EXPECT_TRUE(FrmDateDuan->grab().toImage().save(QString::fromStdString(dir + "search_help.png")));
            FrmDateDuan->close();
        });
        w.BtnHelpClick();
    });
}

}  // namespace qorvel
