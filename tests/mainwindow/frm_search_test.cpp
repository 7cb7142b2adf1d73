// The simple case search: the dialog's criteria and year checks, the query on
// its worker, and the hits shown through the same-name dialog.
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "frm_main_fixture.h"
#include "mainwindow/frm_same_name.h"
#include "mainwindow/frm_search.h"
#include "records/record_base.h"
#include "stored_cases.h"

namespace qorvel {

namespace {

constexpr const char* kYearRange =
    "年份必须在-850到2100年之间，并且没有公元0年\r\n注意：公元前用负数，比如公元前120年，就输入-120";

}  // namespace

class SearchDialogTest : public MainWindowTest {
protected:
    // Ids 1 to 5.
    TFrmMain& StartWithCases() {
        // Five cases stored in this order, so they get ids 1 to 5: ids 1 and 5 are named exactly
        // 张三, id 2 only contains it, and the 王五 case is stored with year -5.
        StoreCases(home.path() + "dat/Vorn.db", {
                                                    {"张三", {1980, 3, 4, 10, 0}},
                                                    {"张三明", {1985, 5, 6, 11, 0}},
                                                    {"李四", {1970, 1, 2, 13, 0}, "朋友", false},
                                                    {"王五", {-5, 2, 3, 14, 0}, "朋友"},
                                                    {"张三", {2001, 6, 7, 16, 0}, "家人", false},
                                                });
        // start() runs only after the database file is written, so the window opens on these five
        // cases.
        return start();
    }

    // The dialog on the window's criteria, shown without blocking.
    std::unique_ptr<TFrmSearch> Open() {
        // The dialog works on the window's caseQuery, which the later checks read after the dialog
        // is gone, so kept criteria live in the window, not in the dialog.
        auto d = std::make_unique<TFrmSearch>(prompts, form->caseQuery, gRecordBase, form.get());
        // show() rather than exec() leaves control with the test, and processEvents lets the
        // dialog finish showing before any control is touched.
        d->show();
        QApplication::processEvents();
        return d;
    }
    // Clicks 查找 and waits for the query to end.
    void Search(TFrmSearch& d) {
        d.BtnSearch->click();
        // The query runs on a worker thread, so qWaitFor spins the event loop until Searching()
        // turns false and fails after 10 s instead of hanging.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !d.Searching(); }, 10000));
        // Delivers whatever the worker's end posted back to the GUI thread, such as prompts and
        // Tag, before the caller checks them.
        QApplication::processEvents();
    }

    // "条件查找" from the menu: `fill` sets the dialog and 查找 is clicked; the
    // lines of the same-name dialog, if one came up, are returned.
    QStringList RunFromMenu(const std::function<void(TFrmSearch&)>& fill) {
        // trigger() below runs the dialog modally and returns only once it closes, so all
        // interaction happens in this timer callback, which fires every 5 ms inside that modal
        // loop.
        QStringList lines;
        bool searched = false;
        QTimer timer;
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            // The same-name dialog is served first: its lines are copied and it is rejected, which
            // hands control back to the search dialog.
            if (FrmSameName && FrmSameName->isVisible()) {
                for (int i = 0; i < FrmSameName->LstRecord->count(); ++i)
                    lines.push_back(FrmSameName->LstRecord->item(i)->text());
                FrmSameName->reject();
            } else if (FrmSearch && FrmSearch->isVisible() && !FrmSearch->Searching()) {
                // A second idle visit means the first search has ended, whether or not it found
                // hits, and cancelling ends the modal loop so trigger() returns.
                if (searched) {
                    FrmSearch->BtoCancel->click();
                    return;
                }
                // Set before searching so that the next idle tick cancels the dialog instead of
                // searching again.
                searched = true;
                fill(*FrmSearch);
                FrmSearch->BtnSearch->click();
            }
        });
        timer.start();
        form->pop_search->trigger();
        // Stopped before the captured locals go out of scope, so no tick runs after this function
        // returns.
        timer.stop();
        // Fails when the search dialog never became idle and visible, for example when the menu
        // refused to open it.
        EXPECT_TRUE(searched);
        return lines;
    }
};

TEST_F(SearchDialogTest, StandsInTheMenuWithItsShortcut) {
    TFrmMain& f = StartWithCases();
    const QList<QAction*> items = f.PopupTree->actions();
    EXPECT_EQ(items.indexOf(f.N31) + 1, items.indexOf(f.pop_search));
    EXPECT_EQ(items.indexOf(f.pop_search) + 1, items.indexOf(f.N17));
    EXPECT_EQ(f.pop_search->shortcut(), QKeySequence(QStringLiteral("Ctrl+F")));
    auto d = Open();
    EXPECT_EQ(d->windowTitle().toStdString(), "查找命例");
    // 36 entries, with the all-provinces entry at index 0; that entry is kept as province -1 in
    // caseQuery, as the reopen test shows.
    ASSERT_EQ(d->CboProv->count(), 36);
    EXPECT_EQ(d->CboProv->itemText(0).toStdString(), "全部省份");
    EXPECT_EQ(d->CboProv->itemText(1).toStdString(), "福建省");
    EXPECT_EQ(d->CboProv->itemText(35).toStdString(), "未知地");
    EXPECT_EQ(d->CboClass->itemText(0).toStdString(), "家人");
    // Animate1 is the busy indicator, visible only while a query runs (see the closing test).
    EXPECT_TRUE(d->Animate1->isHidden());
}

TEST_F(SearchDialogTest, WrongYearsAreRefusedAndChangeNothing) {
    StartWithCases();
    const struct {
        const char *from, *to, *text;
    } rows[] = {
        {"1990", "", kYearRange},  // the missing second year reads as -1000
        {"", "1990", kYearRange},     {"0", "5", kYearRange},     {"-851", "5", kYearRange},
        {"1990", "2101", kYearRange}, {"1a", "1990", kYearRange}, {"1990", "1980", "结束年必须大于或等于起始年"},
    };
    auto d = Open();
    // Each row must raise exactly one warning and leave the dialog open, Tag 0 and caseQuery
    // untouched.
    for (const auto& r : rows) {
        prompts.clear();
        // Sex and province are set to non-default values on every row, so any criteria leaking
        // into caseQuery on a refused search would show in the sexOn and province checks.
        d->SetSexItem(1);
        d->CboProv->setCurrentIndex(3);
        d->LedtY1->setText(QString::fromUtf8(r.from));
        d->LedtY2->setText(QString::fromUtf8(r.to));
        Search(*d);
        ASSERT_EQ(prompts.calls.size(), 1u) << r.from << " " << r.to;
        EXPECT_EQ(prompts.calls[0].text, r.text);
        EXPECT_EQ(prompts.calls[0].caption, "年份错误");
        EXPECT_EQ(prompts.calls[0].icon, Prompts::Icon::Warning);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->Tag, 0);
        EXPECT_EQ(form->caseQuery.sexOn, 0);
        EXPECT_EQ(form->caseQuery.province, -1);
        EXPECT_EQ(form->caseQuery.yearOn, 0);
    }
}

TEST_F(SearchDialogTest, CriteriaAreKeptAndShownAgainWhenReopened) {
    StartWithCases();
    {
        auto d = Open();
        EXPECT_EQ(d->CboProv->currentIndex(), 0);
        EXPECT_EQ(d->SexItem(), 0);
        // These typed years span the BC/AD boundary; they are kept as yearFrom 0 and yearTo 1, as
        // checked below.
        d->LedtY1->setText("-1");
        d->LedtY2->setText("1");
        // The surrounding spaces are trimmed before the name is kept, so q.name is 王五.
        d->EdtName->setText(" 王五 ");
        d->CboClass->setEditText("朋友");
        d->ChkClass->setChecked(true);
        d->SetSexItem(1);
        Search(*d);
        EXPECT_EQ(d->Tag, 0);  // 王五 was born in 6 BC
        EXPECT_EQ(prompts.LastText(), "没有找到符合条件的命例。");
        EXPECT_EQ(prompts.calls.back().caption, "信息");
        EXPECT_TRUE(d->isVisible());
    }
    const CaseSearchCriteria& q = form->caseQuery;
    EXPECT_EQ(q.yearOn, 1);
    // A typed -1 is kept as 0, so BC years are stored one higher; in that numbering the stored -5
    // falls outside 0 to 1.
    EXPECT_EQ(q.yearFrom, 0);
    EXPECT_EQ(q.yearTo, 1);
    // With ChkName unchecked the kept nameMode is 1; with ChkClass checked the kept classMode is
    // 2.
    EXPECT_EQ(q.nameMode, 1);
    EXPECT_EQ(q.name, "王五");
    EXPECT_EQ(q.classMode, 2);
    EXPECT_EQ(q.className, "朋友");
    EXPECT_EQ(q.sexOn, 1);
    EXPECT_EQ(q.sex, 1);
    EXPECT_EQ(q.province, -1);
    EXPECT_EQ(q.keywordOn, 0);

    auto d = Open();
    EXPECT_EQ(d->LedtY1->text().toStdString(), "-1");
    EXPECT_EQ(d->LedtY2->text().toStdString(), "1");
    EXPECT_EQ(d->EdtName->text().toStdString(), "王五");
    EXPECT_FALSE(d->ChkName->isChecked());
    EXPECT_EQ(d->CboClass->currentText().toStdString(), "朋友");
    EXPECT_TRUE(d->ChkClass->isChecked());
    EXPECT_EQ(d->SexItem(), 1);
    EXPECT_EQ(d->CboProv->currentText().toStdString(), "全部省份");
    EXPECT_TRUE(d->grab().save(QString::fromStdString(std::string(QORVEL_BUILD_DIR) + "/case_search.png")));

    // 清空 then 关闭: the kept criteria stay as they were.
    prompts.answers = {true};
    d->BtoAll->click();
    EXPECT_EQ(prompts.calls.back().text, "这将清除所有输入的条件参数，确定吗？");
    EXPECT_EQ(prompts.calls.back().caption, "提示");
    EXPECT_TRUE(d->LedtY1->text().isEmpty());
    EXPECT_TRUE(d->EdtName->text().isEmpty());
    EXPECT_EQ(d->SexItem(), 0);
    // Closing after 清空 writes nothing back: kept criteria change only when 查找 runs.
    d->BtoCancel->click();
    EXPECT_EQ(d->Tag, 0);
    EXPECT_EQ(q.name, "王五");
    EXPECT_EQ(q.yearOn, 1);
    EXPECT_EQ(q.sexOn, 1);
}

TEST_F(SearchDialogTest, NameMatchFindsContainedOrEqualNamesAsADirectSearchDoes) {
    StartWithCases();
    const struct {
        bool whole;
        std::vector<int> ids;
    } rows[] = {{false, {1, 2, 5}}, {true, {1, 5}}};
    for (const auto& r : rows) {
        const QStringList lines = RunFromMenu([&](TFrmSearch& d) {
            d.EdtName->setText("张三");
            d.ChkName->setChecked(r.whole);
        });
        EXPECT_EQ(lines.size(), static_cast<int>(r.ids.size())) << r.whole;
        std::vector<int> direct;
        // The direct query runs on the criteria the dialog left in caseQuery, so its ids describe
        // the same search the same-name dialog listed.
        ASSERT_TRUE(gRecordBase->SearchCases(form->caseQuery, direct));
        EXPECT_EQ(direct, r.ids);
    }
    // A province and a sex narrow the hits.
    const QStringList women = RunFromMenu([&](TFrmSearch& d) {
        // Criteria persist between runs, so the name is cleared here to let only sex and province
        // decide the hits.
        d.EdtName->clear();
        d.SetSexItem(2);
        d.CboProv->setCurrentIndex(1);  // 福建省, the province of a case stored without one
    });
    EXPECT_EQ(women.size(), 2);
}

TEST_F(SearchDialogTest, AnEmptyDatabaseHasNothingToSearch) {
    // No cases are stored, so the dialog refuses before running any query and stays open.
    start();
    auto d = Open();
    d->EdtName->setText("张三");
    Search(*d);
    EXPECT_EQ(prompts.LastText(), "没有记录，无从查找。");
    EXPECT_TRUE(d->isVisible());
}

TEST_F(SearchDialogTest, ClosingDuringAQueryEndsTheWorkerFirst) {
    StartWithCases();
    const std::function<void(TFrmSearch&)> closers[] = {
        [](TFrmSearch& d) { QTest::keyClick(&d, Qt::Key_Escape); },
        [](TFrmSearch& d) { d.close(); },
    };
    for (const auto& closeIt : closers) {
        auto d = Open();
        std::atomic<bool> started{false}, ended{false};
        // Runs on the worker during the query and loops until stop is raised or 10 s pass, so the
        // test can observe the busy state.
        d->queryHook = [&](const std::atomic<bool>& stop) {
            started = true;
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!stop.load() && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            ended = true;
        };
        d->BtnSearch->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return started.load(); }, 5000));
        EXPECT_TRUE(d->Searching());
        // While busy, all three buttons are disabled, so the only ways out are the two closers.
        EXPECT_FALSE(d->BtnSearch->isEnabled());
        EXPECT_FALSE(d->BtoAll->isEnabled());
        EXPECT_FALSE(d->BtoCancel->isEnabled());
        EXPECT_TRUE(d->Animate1->isVisible());
        EXPECT_TRUE(d->isVisible());  // the dialog answers while the query runs
        EXPECT_TRUE(d->grab().save(QString::fromStdString(std::string(QORVEL_BUILD_DIR) + "/case_search_busy.png")));
        closeIt(*d);
        // ended is already true when closeIt returns, so closing waited for the hook to exit
        // before the dialog went away.
        EXPECT_TRUE(ended.load());
        EXPECT_FALSE(d->Searching());
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(d->Tag, 0);
        // Any completion the worker posted is delivered here; Tag stays 0, so a cancelled query
        // reports no result.
        QApplication::processEvents();
        EXPECT_EQ(d->Tag, 0);
    }
}

TEST_F(SearchDialogTest, RefusesWhileTheTreeLoads) {
    // 3000 cases keep the tree loading long enough that TreeBusy() is still true right after
    // pop_s_all.
    std::vector<Person> people(3000, Person{"甲", {1990, 1, 1, 0, 0}});
    StoreCases(home.path() + "dat/Vorn.db", people);
    TFrmMain& f = start();
    f.pop_s_all->trigger();
    ASSERT_TRUE(f.TreeBusy());
    prompts.clear();
    f.pop_searchClick();
    EXPECT_EQ(prompts.LastText(), "请等待案例加载完毕！");
    // The refusal comes before any dialog is created, so FrmSearch stays null.
    EXPECT_FALSE(FrmSearch);
    // Ends the loader thread before the fixture tears the window down.
    f.StopCaseLoader();
}

}  // namespace qorvel
