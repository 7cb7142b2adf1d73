// The detailed-birthplace dialog: its lists, search and confirmation on a
// small fixture file, and the input panel's button on the shipped file.
#include <fstream>
#include <functional>
#include <string>

#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include "common/addr_full_fixture.h"
#include "frm_main_fixture.h"
#include "mainwindow/frm_birth_place.h"
#include "mainwindow/frm_fen_lei.h"
#include "platform/encoding.h"

namespace qorvel {

namespace {

// The prompt shown when the dialog is confirmed without a whole place; the tests compare it with
// the last prompt text.
constexpr const char* kChoosePlace = "请选择出生地！";
constexpr const char* kNoMatch = "没有匹配的地名！";
// Rows of the province list used by these tests. The missing-file test shows that this list is
// filled even without the address file.
constexpr int kFujian = 0, kBeijing = 1, kHunan = 17;

// toStdString gives UTF-8, so the result compares directly with the UTF-8 literals in these tests.
std::string Text(const QLineEdit* e) { return e->text().toStdString(); }

}  // namespace

class BirthPlaceTest : public MainWindowTest {
protected:
    // Rewrites the fixture on every call. The unknown-province test calls it only for this side
    // effect, so that the dialog opened from the panel reads fixture names rather than the shipped
    // file.
    std::string FixturePath() {
        const std::string path = home.path() + "dat/AddrFull.ini";
        WriteAddrFullFixture(path);
        return path;
    }
    // The user clicks a row of a list.
    static void Click(QListWidget* list, int row) { list->setCurrentRow(row); }
    // Calls the key handler directly, without sending a key event, so the search runs at once on
    // the new text.
    static void Search(TFrmBirthPlace& d, const char* text) {
        d.EdtAddress->setText(QString::fromUtf8(text));
        d.EdtAddressKeyDown();
    }

    // Presses the panel's ">" (详细出生地) and runs `inDialog` on the open dialog.
    void WithDialog(const std::function<void(TFrmBirthPlace&)>& inDialog) {
        // Stays false if the lambda never ran or if its ASSERT failed before setting it, and the
        // check after the click then reports this.
        bool ran = false;
        // A zero timer fires only once the modal dialog's event loop is running, so the lambda
        // sees the open dialog. ASSERT_NE here returns only from the lambda.
        QTimer::singleShot(0, [&] {
            ASSERT_NE(FrmBirthPlace, nullptr);
            ran = true;
            inDialog(*FrmBirthPlace);
            // Without this reject the click below would never return for a dialog that `inDialog`
            // left open. The pointer is checked again because `inDialog` may have closed the
            // dialog.
            if (FrmBirthPlace && FrmBirthPlace->isVisible()) FrmBirthPlace->reject();
        });
        // Blocks until the dialog closes, because the dialog runs modally.
        form->PanInput->SpeedButton2->click();
        EXPECT_TRUE(ran);
    }
    // Opens the dialog, finds a place by name and confirms it.
    void ChooseBySearch(const char* text) {
        // BitBtn1 is the confirm button. On a refusal the last prompt is printed, so the failure
        // shows why the place was refused.
        WithDialog([&](TFrmBirthPlace& d) {
            Search(d, text);
            d.BitBtn1->click();
            EXPECT_EQ(d.result(), QDialog::Accepted) << prompts.LastText();
        });
    }
};

TEST_F(BirthPlaceTest, ClicksFillTheListsAndShowThePlace) {
    TFrmBirthPlace d(prompts, nullptr, FixturePath());
    ASSERT_EQ(d.LstProv->count(), kProvinceCount);
    // Each step performs its clicks and then checks the town list, the hint line and the stored
    // coordinates.
    struct Step {
        const char* what;
        std::function<void()> act;
        int towns;
        bool townsEnabled;
        const char* hint;
        float lon, lat;
    };
    // The steps run in order on one dialog, so each starts from the selection the previous step
    // left. The second step changes only the county.
    const Step steps[] = {
        {"county with its own coordinates",
         [&] {
             Click(d.LstProv, kFujian);
             Click(d.LstCity, 0);
             Click(d.LstCounty, 1);
         },
         0, false, "福建省福州市台江区", 119.3f, 26 + 4 / 60.f},
        {"county with towns fills the towns only", [&] { Click(d.LstCounty, 2); }, 2, true, "福建省福州市台江区",
         119.3f, 26 + 4 / 60.f},
        {"a town", [&] { Click(d.LstTown, 1); }, 2, true, "福建省福州市闽侯县上街镇", 119 + 13 / 60.f, 26.05f},
        {"Beijing names no city",
         [&] {
             Click(d.LstProv, kBeijing);
             Click(d.LstCity, 0);
             Click(d.LstCounty, 0);
             Click(d.LstTown, 0);
         },
         1, true, "北京市海淀区中关村街道", 116.3f, 39 + 59 / 60.f},
        {"a malformed item gives the default place",
         [&] {
             Click(d.LstProv, kHunan);
             Click(d.LstCity, 0);
             Click(d.LstCounty, 2);
         },
         0, false, "湖南省长沙市abc", kDefaultLongitude, kDefaultLatitude},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(d.LstTown->count(), s.towns) << s.what;
        EXPECT_EQ(d.LstTown->isEnabled(), s.townsEnabled) << s.what;
        EXPECT_EQ(Text(d.EdtHint), s.hint) << s.what;
        EXPECT_FLOAT_EQ(d.placeLongitude, s.lon) << s.what;
        EXPECT_FLOAT_EQ(d.placeLatitude, s.lat) << s.what;
    }
    // Three counties were listed, so parsing did not stop at the malformed entry at row 2.
    EXPECT_EQ(d.LstCounty->count(), 3);  // the list goes on after the malformed item
    // Clicking never raises a prompt; only confirming or a failed search does.
    EXPECT_TRUE(prompts.calls.empty()) << prompts.LastText();
}

TEST_F(BirthPlaceTest, SearchSelectsTheDeepestMatch) {
    TFrmBirthPlace d(prompts, nullptr, FixturePath());
    struct Case {
        const char* text;
        AddressSelection selected;
        const char* hint;
    };
    // A selection is province, city, county and town rows; -1 means no town. The cases share one
    // dialog, so each search starts from the previous selection.
    const Case cases[] = {
        {"长沙县", {kHunan, 0, 1, -1}, "湖南省长沙市长沙县"},
        {"长沙", {kHunan, 0, 1, -1}, "湖南省长沙市长沙县"},  // found by the second, wider search
        {"福建省", {kFujian, 0, 0, 0}, "福建省福州市鼓楼区东街街道"},
        {"上街镇", {kFujian, 0, 2, 1}, "福建省福州市闽侯县上街镇"},
    };
    for (const Case& c : cases) {
        Search(d, c.text);
        EXPECT_EQ(d.GetSelection(), c.selected) << c.text;
        EXPECT_EQ(Text(d.EdtHint), c.hint) << c.text;
    }
    EXPECT_TRUE(prompts.calls.empty());
    // No match is found after an empty item of the list, as the expected no-match prompt shows.
    Search(d, "湖里区");  // behind an empty item of its list
    EXPECT_EQ(prompts.LastText(), kNoMatch);
    // A failed search keeps the selection the last successful case left at 上街镇.
    EXPECT_EQ(d.GetSelection(), (AddressSelection{kFujian, 0, 2, 1}));
}

TEST_F(BirthPlaceTest, ConfirmNeedsAWholePlace) {
    struct Case {
        const char* what;
        AddressSelection selection;
        bool accepted;
        const char* message;
    };
    // Each case gets a fresh dialog, so no selection carries over between cases.
    const Case cases[] = {
        {"county with towns but no town", {kFujian, 0, 0, -1}, false, kChoosePlace},
        {"stale indexes beyond the lists", {kFujian, 5, 0, 0}, false, kChoosePlace},
        {"stale province", {40, 0, 0, 0}, false, kChoosePlace},
        {"town", {kFujian, 0, 0, 1}, true, ""},
        {"county place", {kHunan, 1, 0, -1}, true, ""},
    };
    const std::string path = FixturePath();
    for (const Case& c : cases) {
        // Cleared so that LastText belongs to this case; it is empty when the confirmation raised
        // no prompt.
        prompts.calls.clear();
        TFrmBirthPlace d(prompts, nullptr, path);
        d.SelectByIndexes(c.selection);
        d.BitBtn1Click();
        EXPECT_EQ(d.result() == QDialog::Accepted, c.accepted) << c.what;
        EXPECT_EQ(prompts.LastText(), c.message) << c.what;
        // The province name is filled only when the place is accepted.
        EXPECT_EQ(d.provinceName.empty(), !c.accepted) << c.what;
    }
}

TEST_F(BirthPlaceTest, LongAddressIsCutOnACharacterBoundary) {
    std::string city;
    // Each character is 2 bytes in GBK, so the city is 320 bytes, well over the place-name limit.
    for (int i = 0; i < 160; ++i) city += "长";
    const std::string path = home.path() + "dat/AddrFull.ini";
    // The file is written as GBK with CRLF lines, as the dialog expects to read it.
    std::ofstream(path, std::ios::binary)
        << Utf8ToGbk("[福建省]\r\ncity=" + city + "-\r\ncounty0=某县*119:0*26:0#-\r\n");
    TFrmBirthPlace d(prompts, nullptr, path);
    d.SelectByIndexes({kFujian, 0, 0, -1});
    d.BitBtn1Click();
    ASSERT_EQ(d.result(), QDialog::Accepted) << prompts.LastText();
    // 福建省 (6 bytes) and 148 of the 160 characters: 302 bytes, one short of the limit.
    EXPECT_EQ(d.placeText, TruncGbk("福建省" + city, kPlaceNameBytes));
    // A 149th character would end at byte 304, past the limit, so the cut drops it whole and never
    // leaves half a character.
    EXPECT_EQ(GbkWidth(d.placeText), 302);
}

TEST_F(BirthPlaceTest, MissingFileGivesEmptyListsAndSaysSo) {
    TFrmBirthPlace d(prompts, nullptr, home.path() + "dat/none.ini");
    d.SelectByNames("湖南省", "长沙市");
    // The province list does not depend on the file; only the city and deeper lists stay empty.
    EXPECT_EQ(d.LstProv->count(), kProvinceCount);
    EXPECT_EQ(d.LstCity->count(), 0);
    d.BitBtn1Click();
    EXPECT_NE(d.result(), QDialog::Accepted);
    // Confirming is refused with the message naming the missing address file.
    EXPECT_NE(prompts.LastText().find("找不到详细地址文件"), std::string::npos) << prompts.LastText();
}

TEST_F(BirthPlaceTest, UnknownProvinceOpensAtTheFirstPlace) {
    FixturePath();
    TFrmMain& f = start();
    // The last entry of the panel's province list is the unknown-place entry.
    f.PanInput->CboProv->setCurrentIndex(f.PanInput->CboProv->count() - 1);  // 未知地
    WithDialog([](TFrmBirthPlace& d) {
        EXPECT_EQ(d.GetSelection(), (AddressSelection{kFujian, 0, 0, 0}));
        // With no known province the dialog falls back to the fixture's first province, city,
        // county and town.
        EXPECT_EQ(Text(d.EdtHint), "福建省福州市鼓楼区东街街道");
    });
}

TEST_F(BirthPlaceTest, ConfirmedPlaceGoesToThePanelAndTheCase) {
    TFrmMain& f = start();
    // No fixture is written here, so the dialog reads the shipped address file, and the panel's
    // province rows match the dialog's.
    f.PanInput->ShowPlace(kHunan, 0);
    ASSERT_EQ(f.PanInput->CboProv->currentText().toStdString(), "湖南省");

    // The panel's city 宁乡市 opens the dialog at that county.
    const int ningxiang = f.PanInput->CboCity->findText(QStringLiteral("宁乡市"));
    // Guards the index; setCurrentIndex(-1) would clear the entry rather than choose the city.
    ASSERT_GE(ningxiang, 0);
    f.PanInput->CboCity->setCurrentIndex(ningxiang);
    AddressSelection opened;
    WithDialog([&](TFrmBirthPlace& d) { opened = d.GetSelection(); });
    EXPECT_EQ(opened.province, kHunan);

    struct Case {
        const char* search;
        const char* province;
        const char* city;  // the panel's city entry afterwards
        const char* place;
        double lon, lat;
    };
    // Coordinates are compared with a tolerance of 0.3 degrees.
    const Case cases[] = {
        {"宁乡市", "湖南省", "宁乡市", "湖南省长沙市宁乡市", 112.55, 28.27},
        {"海淀区", "北京市", "海淀区", "北京市海淀区", 116.30, 39.96},
        {"士林区", "台湾省", "台北市", "台湾省台北市士林区", 121.57, 25.08},  // a county the city list lacks
    };
    for (const Case& c : cases) {
        // Reset to -1 so that each case proves the confirmed dialog writes these entries itself.
        f.currentCase.addrExtra.fill(-1);
        ChooseBySearch(c.search);
        EXPECT_EQ(f.PanInput->CboProv->currentText().toStdString(), c.province) << c.search;
        EXPECT_EQ(f.PanInput->CboCity->currentText().toStdString(), c.city) << c.search;
        const TMlInfo& info = f.currentCase.info;
        EXPECT_EQ(info.Place, c.place);
        EXPECT_NEAR(info.Longitude, c.lon, 0.3) << c.search;
        EXPECT_NEAR(info.Latitude, c.lat, 0.3) << c.search;
        // The stored indexes mirror the panel's combo boxes after confirmation, including the
        // fallback city of the Taiwan case.
        EXPECT_EQ(info.Province, f.PanInput->CboProv->currentIndex());
        EXPECT_EQ(info.City, f.PanInput->CboCity->currentIndex());
        const auto& x = f.currentCase.addrExtra;
        EXPECT_EQ(x[0], ProvinceIndex(c.province));
        // The city and county rows are set; only the province row is checked against a known
        // value.
        EXPECT_GE(x[1], 0);
        EXPECT_GE(x[2], 0);
        EXPECT_EQ(x[3], -1);  // the shipped counties carry their coordinates
        EXPECT_EQ(x[4], -1);
        // The dialog opens again at the stored place.
        WithDialog([&](TFrmBirthPlace& d) { EXPECT_EQ(d.GetSelection(), (AddressSelection{x[0], x[1], x[2], -1})); });
    }

    // Cancelling changes nothing.
    const TMlInfo before = f.currentCase.info;
    // The search alone is not confirmed; WithDialog then rejects the dialog, and the panel stays
    // at the last case's province.
    WithDialog([](TFrmBirthPlace& d) { Search(d, "宁乡市"); });
    EXPECT_EQ(f.currentCase.info.Place, before.Place);
    EXPECT_EQ(f.PanInput->CboProv->currentText().toStdString(), "台湾省");
}

TEST_F(BirthPlaceTest, SavedCaseReopensTheDialogAtItsPlace) {
    TFrmMain& f = start();
    // Saving opens the category dialog modally. The timer fills in a category and presses OK; if
    // that dialog never opens, the timer does nothing.
    auto save = [&] {
        bool saved = false;
        QTimer::singleShot(0, [] {
            if (!FrmFenLei) return;
            FrmFenLei->CboFenLei->setEditText(QStringLiteral("家人"));
            FrmFenLei->Btnok->click();
        });
        saved = f.SaveCurrentCase();
        // Runs any events left over from the closed category dialog before the next step.
        QApplication::processEvents();
        return saved;
    };
    auto view = [&](int id) {
        f.Tree->setCurrentIndex(f.FindCaseNode(id));
        f.pop_ming_paiClick();
    };
    TypeBirth("1990", 5, 15, 10, 0);
    // The chart must be computed before the case can be saved.
    f.PanInput->BtnPai->click();
    ASSERT_TRUE(f.chartCast);
    ASSERT_TRUE(save()) << prompts.LastText();
    const int plain = f.currentCase.id;
    ASSERT_GT(plain, 0);

    // Answers yes to the question raised by starting a new case.
    prompts.answers.push_back(true);  // start a new case
    f.BtoNewClick();
    TypeBirth("1985", 3, 2, 8, 30);
    ChooseBySearch("延吉市");
    // Copied so that the reloaded case can be compared with it after other cases are viewed.
    const auto chosen = f.currentCase.addrExtra;
    ASSERT_EQ(chosen[0], ProvinceIndex("吉林省"));
    f.PanInput->BtnPai->click();
    ASSERT_TRUE(f.chartCast);
    ASSERT_TRUE(save());
    const int detailed = f.currentCase.id;
    ASSERT_NE(plain, detailed);

    view(plain);
    // A case saved without the dialog has no detailed place, so its first entry stays -1.
    EXPECT_EQ(f.currentCase.addrExtra[0], -1);
    view(detailed);
    EXPECT_EQ(f.currentCase.addrExtra, chosen);
    EXPECT_EQ(f.currentCase.info.Place, "吉林省延边朝鲜族自治州延吉市");
    WithDialog([&](TFrmBirthPlace& d) {
        // The town index is kept as well, so the dialog reopens at the exact stored row.
        EXPECT_EQ(d.GetSelection(), (AddressSelection{chosen[0], chosen[1], chosen[2], chosen[3]}));
        EXPECT_EQ(Text(d.EdtHint), "吉林省延边朝鲜族自治州延吉市");
    });
}

// The dialog as the user sees it, over a real province; the picture goes to
// the build folder for a look.
TEST_F(BirthPlaceTest, Screenshot) {
    TFrmMain& f = start();
    f.PanInput->ShowPlace(kHunan, 0);
    bool saved = false;
    WithDialog([&](TFrmBirthPlace& d) {
        Search(d, "宁乡市");
        QApplication::processEvents();
        // The search fills the city list, and its current item is the city holding the found
        // county.
        EXPECT_EQ(d.LstCity->currentItem()->text(), QStringLiteral("长沙市"));
        // The dialog is at least as wide as its minimum size hint, so no part of it is clipped in
        // the picture.
        EXPECT_GE(d.width(), d.minimumSizeHint().width());
        saved =
            d.grab().toImage().save(QString::fromStdString(std::string(QORVEL_BUILD_DIR) + "/birth_place_dialog.png"));
    });
    EXPECT_TRUE(saved);
    EXPECT_TRUE(f.PanInput->grab().toImage().save(
        QString::fromStdString(std::string(QORVEL_BUILD_DIR) + "/input_panel_birth_place.png")));
}

}  // namespace qorvel
