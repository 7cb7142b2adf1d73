// The coordinate editor and the usual-place dialog, driven headless through
// their handlers with scripted prompts.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <QComboBox>
#include <QLineEdit>
#include <QPixmap>

#include "common/recording_prompts.h"
#include "common/temp_dir.h"
#include "mainwindow/dialog_frame.h"
#include "mainwindow/frm_custom_address.h"
#include "mainwindow/frm_di_li.h"
#include "platform/encoding.h"
#include "platform/ini_file.h"

namespace qorvel {

using Kind = RecordingPrompts::Kind;

namespace {

// Writes a GBK address file before each test. Each city maps to "lonDeg:lonMin*latDeg:latMin",
// plus one malformed value, "abc".
class FrmDiLiTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream(path, std::ios::binary) << Utf8ToGbk(
            "[福建省]\r\n福州市=119:18*26:5\r\n厦门市=118:5*24:30\r\n"
            "[北京市]\r\n东城区=116:25*39:55\r\n坏值=abc\r\n");
    }
    std::string cityValue(const char* province, const char* city) {
        return IniFile(path, false).ReadString(province, city);
    }
    // dir is declared before path, so the folder exists when path's initializer calls dir.path().
    TempDir dir;
    std::string path = dir.path() + "address.ini";
    RecordingPrompts prompts;
};

}  // namespace

// The province list has 34 entries although the file has two sections, so its entries are not the
// file's sections. It opens on 福建省 with 福州市's 119:18*26:5 split into four fields.
TEST_F(FrmDiLiTest, OpensOnTheFirstProvinceAndShowsTheCityParts) {
    TFrmDiLi dlg(prompts, nullptr, path);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("经纬度修改"));
    EXPECT_EQ(dlg.CboSheng->count(), 34);
    EXPECT_EQ(dlg.CboSheng->currentText(), QStringLiteral("福建省"));
    EXPECT_EQ(dlg.CboShi->count(), 2);
    EXPECT_EQ(dlg.LedtJingDu->text(), "119");
    EXPECT_EQ(dlg.LedtJingFen->text(), "18");
    EXPECT_EQ(dlg.LedtWeiDu->text(), "26");
    EXPECT_EQ(dlg.LedtWeiFen->text(), "5");

    // Index 1 is 北京市, whose second city, 坏值, holds "abc". With no separators, the whole string
    // shows as longitude degrees and latitude stays empty.
    dlg.CboSheng->setCurrentIndex(1);
    dlg.CboShengClick();
    dlg.CboShi->setCurrentIndex(1);
    dlg.CboShiClick();
    EXPECT_EQ(dlg.LedtJingDu->text(), "abc");  // shown as stored
    EXPECT_EQ(dlg.LedtWeiDu->text(), "");

    // A province with no section gives an empty city list, and editing then asks nothing.
    dlg.CboSheng->setCurrentIndex(2);  // 天津市 has no section here
    dlg.CboShengClick();
    EXPECT_EQ(dlg.CboShi->count(), 0);
    dlg.BtoEditClick();  // no city: nothing asked
    EXPECT_TRUE(prompts.calls.empty());
}

// City index 1 is 厦门市, stored as 118:5*24:30. Only the longitude minutes change, 5 to 7, so the
// stored 118:7*24:30 shows the other fields are written back as shown.
TEST_F(FrmDiLiTest, WritesAfterConfirmation) {
    TFrmDiLi dlg(prompts, nullptr, path);
    dlg.CboShi->setCurrentIndex(1);
    dlg.CboShiClick();
    dlg.LedtJingDu->setText("118");
    dlg.LedtJingFen->setText("7");

    prompts.answers = {false};
    dlg.BtoEditClick();
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].text, "确定要修改：福建省厦门市 的经纬度数据吗？");
    EXPECT_EQ(prompts.calls[0].caption, "注意了");
    EXPECT_EQ(prompts.calls[0].icon, Prompts::Icon::Warning);
    EXPECT_TRUE(prompts.calls[0].defaultNo);
    EXPECT_EQ(cityValue("福建省", "厦门市"), "118:5*24:30");

    prompts.answers = {true};
    dlg.BtoEditClick();
    EXPECT_EQ(prompts.calls.back().kind, Kind::Notice);
    EXPECT_EQ(prompts.calls.back().text, "完成");
    EXPECT_EQ(cityValue("福建省", "厦门市"), "118:7*24:30");
}

// Each row breaks one rule. Longitude 180, minutes 60 and latitude 90 are all refused, as are
// non-numbers and empty fields.
TEST_F(FrmDiLiTest, RefusesOutOfRangeInputAndWritesNothing) {
    struct Case {
        const char *lonDeg, *lonMin, *latDeg, *latMin, *message;
    } cases[] = {
        {"180", "0", "24", "30", "经度在-180到180之间，分数在0-60之间"},
        {"118", "60", "24", "30", "经度在-180到180之间，分数在0-60之间"},
        {"x", "0", "24", "30", "经度在-180到180之间，分数在0-60之间"},
        {"118", "5", "90", "0", "纬度在-90到90之间，分数在0-60之间"},
        {"118", "5", "24", "", "纬度在-90到90之间，分数在0-60之间"},
    };
    TFrmDiLi dlg(prompts, nullptr, path);
    dlg.CboShi->setCurrentIndex(1);
    for (const Case& c : cases) {
        dlg.LedtJingDu->setText(c.lonDeg);
        dlg.LedtJingFen->setText(c.lonMin);
        dlg.LedtWeiDu->setText(c.latDeg);
        dlg.LedtWeiFen->setText(c.latMin);
        // Yes is scripted every time, so any value that passed the checks would be written; the
        // final check shows none was.
        prompts.answers = {true};
        dlg.BtoEditClick();
        ASSERT_FALSE(prompts.calls.empty());
        EXPECT_EQ(prompts.calls.back().kind, Kind::Message);
        EXPECT_EQ(prompts.calls.back().text, c.message);
        EXPECT_EQ(prompts.calls.back().caption, "输入错误");
        EXPECT_EQ(prompts.calls.back().icon, Prompts::Icon::Error);
    }
    EXPECT_EQ(cityValue("福建省", "厦门市"), "118:5*24:30");
}

// The folder is removed after the dialog opens. The write after Yes must therefore fail and be
// reported under 错误 rather than as 完成.
TEST_F(FrmDiLiTest, AFailedWriteIsNotReportedAsDone) {
    std::string sub = dir.path() + "gone/";
    std::filesystem::create_directory(sub);
    std::filesystem::copy_file(path, sub + "address.ini");
    TFrmDiLi dlg(prompts, nullptr, sub + "address.ini");
    std::filesystem::remove_all(sub);  // the folder vanishes while the dialog is open
    prompts.answers = {true};
    dlg.BtoEditClick();
    EXPECT_EQ(prompts.calls.back().kind, Kind::Message);
    EXPECT_EQ(prompts.calls.back().caption, "错误");
}

namespace {

// usual is the run's place, which the dialog changes on 确定. settings is the ini file where 保存
// stores a separate saved place.
class CustomAddressTest : public ::testing::Test {
protected:
    TempDir dir;
    IniFile settings{dir.path() + "bzinit.ini"};
    UsualPlace usual{"上海", 121.5f, 31.25f};
    RecordingPrompts prompts;
};

}  // namespace

TEST_F(CustomAddressTest, ShowsTheUsualPlaceInDegreesAndMinutes) {
    TFrmCustomAddress dlg(prompts, usual, settings);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("自定义地点、经纬度"));
    EXPECT_EQ(dlg.EdtAddress->text(), QStringLiteral("上海"));
    EXPECT_EQ(dlg.EdtLong->text(), "121 30");
    EXPECT_EQ(dlg.EdtLat->text(), "31 15");
    usual.longitude = -0.5f;
    TFrmCustomAddress second(prompts, usual, settings);
    EXPECT_EQ(second.EdtLong->text(), "-0 30");
}

// The name is trimmed. "-73 59" becomes -(73 + 59/60), with the minutes taking the sign. "40.45"
// is read as 40 degrees 45 minutes, which is 40.75.
TEST_F(CustomAddressTest, OkReplacesTheUsualPlace) {
    TFrmCustomAddress dlg(prompts, usual, settings);
    dlg.EdtAddress->setText(QStringLiteral(" 纽约 "));
    dlg.EdtLong->setText("-73 59");
    dlg.EdtLat->setText("40.45");
    dlg.BitBtn1Click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(usual.name, "纽约");
    EXPECT_FLOAT_EQ(usual.longitude, -73.0f - 59.0f / 60.0f);
    EXPECT_FLOAT_EQ(usual.latitude, 40.75f);
    EXPECT_TRUE(prompts.calls.empty());
    EXPECT_FALSE(HasSavedUsualPlace(settings));  // OK does not store it
}

// Each refusal focuses the field at fault and leaves usual untouched; 保存 refuses an empty name the
// same way.
TEST_F(CustomAddressTest, ARefusedFieldKeepsTheDialogOpenWithFocusOnIt) {
    TFrmCustomAddress dlg(prompts, usual, settings);
    dlg.EdtLat->setText("90 0");
    dlg.BitBtn1Click();
    EXPECT_EQ(prompts.LastText(), "纬度数据在-90到90之间！");
    EXPECT_EQ(dlg.focusWidget(), dlg.EdtLat);
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(usual.name, "上海");
    EXPECT_FLOAT_EQ(usual.latitude, 31.25f);

    dlg.EdtLong->setText("180 0");
    dlg.BitBtn1Click();
    EXPECT_EQ(prompts.LastText(), "经度数据在-180到180之间！");
    EXPECT_EQ(dlg.focusWidget(), dlg.EdtLong);

    dlg.EdtAddress->setText("");
    dlg.Button1Click();
    EXPECT_EQ(prompts.LastText(), "请输入地名！");
    EXPECT_EQ(dlg.focusWidget(), dlg.EdtAddress);
    EXPECT_FALSE(HasSavedUsualPlace(settings));
}

// Button1Click saves the fields to settings without changing usual or closing the dialog.
// BtoCommonlyClick loads them back, and before any save it reports that there is no data.
TEST_F(CustomAddressTest, SaveAndFetchTheSavedPlace) {
    TFrmCustomAddress dlg(prompts, usual, settings);
    dlg.BtoCommonlyClick();
    EXPECT_EQ(prompts.LastText(), "没有常用地数据！");

    dlg.EdtAddress->setText(QStringLiteral("杭州 "));
    dlg.EdtLong->setText("120 10");
    dlg.EdtLat->setText("30 15");
    dlg.Button1Click();
    EXPECT_EQ(prompts.LastText(), "已保存！");
    EXPECT_EQ(usual.name, "上海");  // the run's usual place is unchanged
    EXPECT_NE(dlg.result(), QDialog::Accepted);

    dlg.EdtAddress->setText("x");
    dlg.EdtLong->setText("1");
    dlg.BtoCommonlyClick();
    EXPECT_EQ(dlg.EdtAddress->text(), QStringLiteral("杭州"));
    EXPECT_EQ(dlg.EdtLong->text(), "120 10");
    EXPECT_EQ(dlg.EdtLat->text(), "30 15");
    UsualPlaceTexts stored = ReadSavedUsualPlace(IniFile(dir.path() + "bzinit.ini"));
    EXPECT_EQ(stored.name, "杭州");
}

// A place name with a character that GBK cannot hold: 确定 and 保存 both say so,
// keep the dialog open on the name, and change nothing.
TEST_F(CustomAddressTest, AnEmojiPlaceNameIsRefused) {
    // The message names the character and its code point. Both buttons refuse before writing, so
    // the settings file is never created.
    TFrmCustomAddress dlg(prompts, usual, settings);
    dlg.EdtAddress->setText(QStringLiteral("北京😀"));
    dlg.EdtLong->setText("116 23");
    dlg.EdtLat->setText("39 54");
    const std::string message = "地名中的字符“😀”（U+1F600）无法以GBK编码保存，请删去或换用其他字符。";
    dlg.BitBtn1Click();
    EXPECT_EQ(prompts.LastText(), message);
    EXPECT_EQ(dlg.focusWidget(), dlg.EdtAddress);
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(usual.name, "上海");
    dlg.Button1Click();
    EXPECT_EQ(prompts.LastText(), message);
    EXPECT_FALSE(HasSavedUsualPlace(settings));
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "bzinit.ini"));

    // A degree text with such a character is refused by 保存 the same way.
    dlg.EdtAddress->setText(QStringLiteral("北京"));
    dlg.EdtLong->setText(QStringLiteral("116 23😀"));
    dlg.Button1Click();
    EXPECT_EQ(prompts.calls.back().kind, RecordingPrompts::Kind::Message);
    EXPECT_EQ(prompts.LastText(),
              "无法保存常用地：经度中的字符“😀”（U+1F600）无法以GBK编码保存，请删去或换用其他字符。");
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "bzinit.ini"));
}

// Both dialogs keep the size their layout asks for (no resize handle) and are
// wide enough for their whole caption.
TEST_F(CustomAddressTest, DialogsAreFixedAndAsWideAsTheirCaptions) {
    std::string address = dir.path() + "address.ini";
    std::ofstream(address, std::ios::binary) << Utf8ToGbk("[福建省]\r\n福州市=119:18*26:5\r\n");
    TFrmCustomAddress custom(prompts, usual, settings);
    TFrmDiLi diLi(prompts, nullptr, address);
    // Once shown, each dialog's size must equal its minimum and maximum, and its width must fit
    // the caption as measured by CaptionWidth.
    for (QDialog* d : std::initializer_list<QDialog*>{&custom, &diLi}) {
        SCOPED_TRACE(d->objectName().toStdString());
        d->show();
        EXPECT_GE(d->width(), CaptionWidth(d, d->windowTitle()));
        EXPECT_EQ(d->minimumSize(), d->maximumSize());
        EXPECT_EQ(d->size(), d->minimumSize());
        d->hide();
    }
    // The coordinate fields are as wide as their digits, not as the lists above them.
    EXPECT_LT(diLi.LedtJingDu->width(), diLi.CboShi->width() / 2);
}

// Pictures of both dialogs in the build folder, to look at the layout and glyphs.
TEST_F(CustomAddressTest, RendersOffscreen) {
    std::filesystem::create_directories(std::string(QORVEL_BUILD_DIR) + "/screens");
    TFrmCustomAddress dlg(prompts, usual, settings);
    dlg.show();
    QPixmap shot = dlg.grab();
    EXPECT_GT(shot.width(), 200);
    EXPECT_TRUE(shot.save(QString::fromStdString(std::string(QORVEL_BUILD_DIR) + "/screens/custom_address.png")));

    std::string address = dir.path() + "address.ini";
    std::ofstream(address, std::ios::binary) << Utf8ToGbk("[福建省]\r\n福州市=119:18*26:5\r\n");
    TFrmDiLi DiLi(prompts, nullptr, address);
    DiLi.show();
    EXPECT_TRUE(DiLi.grab().save(QString::fromStdString(std::string(QORVEL_BUILD_DIR) + "/screens/di_li.png")));
}

}  // namespace qorvel
