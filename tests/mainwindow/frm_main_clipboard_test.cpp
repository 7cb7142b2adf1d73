// 复制命理参数 and 粘贴命理参数 through the clipboard double.
#include <string>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "frm_main_fixture.h"
#include "windowmodels/clipboard_record.h"

namespace qorvel {
namespace {

class ClipboardRecordTest : public MainWindowTest {
protected:
    // Fixture helpers that fill the input panel and cast a chart, or hand text to the paste action
    // through the clipboard double.
    void Cast(const char* year, int month, int day, int hour, int minute, bool lunar = false, bool leap = false) {
        TypeBirth(year, month, day, hour, minute);
        form->PanInput->EdtName->setText("张三");
        if (lunar) form->PanInput->RdoNong->setChecked(true);
        // The leap box is set on every call, so a solar cast after a leap cast does not keep the
        // old check.
        form->PanInput->ChkRun->setChecked(leap);
        form->PanInput->BtnPai->click();
        ASSERT_TRUE(form->chartCast) << prompts.LastText();
        // Prompts from the cast are cleared so each test sees only the prompts of its own copy or
        // paste.
        prompts.clear();
    }
    // Everything the paste may change, as one text.
    std::string Panel() const {
        const InputPanel& p = *form->PanInput;
        // Joins every field with "|" so one string comparison covers the whole panel; month and
        // day show as their value minus one (month 5 is index 4), while hour and minute indexes
        // equal their values.
        return p.EdtYear->text().toStdString() + "|" + std::to_string(p.UpYear->Position()) + "|" +
               std::to_string(p.CboM->currentIndex()) + "|" + std::to_string(p.CboD->currentIndex()) + "|" +
               std::to_string(p.CboH->currentIndex()) + "|" + std::to_string(p.CboMinute->currentIndex()) + "|" +
               (p.RdoGong->isChecked() ? "solar" : "lunar") + (p.ChkRun->isChecked() ? "+leap" : "") + "|" +
               (p.RdoMan->isChecked() ? "male" : "female") + "|" + p.EdtName->text().toStdString() + "|" +
               std::to_string(p.CboProv->currentIndex()) + "|" + std::to_string(p.CboCity->currentIndex());
    }
    void Paste(const std::string& text) {
        desktop.clipboard.text = text;
        // N37 is the paste action; it reads the text just placed on the clipboard double.
        form->N37->trigger();
    }
};

TEST_F(ClipboardRecordTest, CopyNeedsACastAndWritesTheCastCase) {
    TFrmMain& f = start();
    // With no chart cast yet, the copy only shows a prompt and writes nothing.
    f.N36->trigger();
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].text, "请先排一个正确的八字盘后才能复制八字参数！");
    EXPECT_EQ(prompts.calls[0].caption, "提示");
    EXPECT_EQ(desktop.clipboard.text, "");
    prompts.clear();

    // Province 1 is chosen before the cast so the record ends in "1 0".
    f.PanInput->CboProv->setCurrentIndex(1);
    f.PanInput->CboProvClick();
    Cast("1990", 5, 6, 7, 8);
    // The record is the cast case's, not what the panel shows afterwards.
    f.PanInput->EdtYear->setText("2001");
    f.N36->trigger();
    // Record layout: prefix, year month day hour minute and a calendar flag, then "1" (the
    // fixture's case for a male, going by the paste cases), the name, then province and city.
    EXPECT_EQ(desktop.clipboard.text, "qorvel_tavost_data#1990 5 6 7 8 1#1#张三#1 0");
    EXPECT_EQ(prompts.LastText(), "复制完成，可以从Qorvel软件里面粘贴，从而快速输入参数排盘！");
}

TEST_F(ClipboardRecordTest, YearZeroAndALeapMonthReadBack) {
    TFrmMain& f = start();
    Cast("-1", 3, 4, 5, 6);  // the astronomical year 0
    f.N36->trigger();
    EXPECT_EQ(desktop.clipboard.text.rfind("qorvel_tavost_data#-1 3 4 5 6 1#1#", 0), 0u) << desktop.clipboard.text;
    TypeBirth("2000", 1, 1, 0, 0);
    Paste(desktop.clipboard.text);
    EXPECT_EQ(f.PanInput->EdtYear->text().toStdString(), "-1");
    // A typed year of -1 puts the year spinner at 0, just as -120 gives -119 in the paste cases.
    EXPECT_EQ(f.PanInput->UpYear->Position(), 0);

    Cast("2020", 4, 10, 12, 0, true, true);  // 2020 has a leap fourth month
    f.N36->trigger();
    // Calendar flag 3 marks a lunar leap month; lunar alone is 2 and solar is 1.
    EXPECT_EQ(desktop.clipboard.text.rfind("qorvel_tavost_data#2020 4 10 12 0 3#", 0), 0u) << desktop.clipboard.text;
    TypeBirth("1999", 2, 2, 2, 2);
    // The leap box is cleared first, so only the paste can tick it again.
    f.PanInput->ChkRun->setChecked(false);
    prompts.clear();
    Paste(desktop.clipboard.text);
    EXPECT_TRUE(f.PanInput->RdoNong->isChecked());
    EXPECT_TRUE(f.PanInput->ChkRun->isChecked());
    EXPECT_EQ(prompts.LastText(), "成功粘贴命理参数！");
}

TEST_F(ClipboardRecordTest, PasteFillsThePanelOrChangesNothing) {
    TFrmMain& f = start();
    const int provinces = f.PanInput->CboProv->count();
    struct Case {
        std::string text;
        bool pasted;
        std::string panel;  // what the panel shows after a paste
    };
    // A missing calendar flag reads as solar, and spaces around the text are allowed. A province
    // past the list, or any negative place, falls to 0 0, and city 999 falls to 0 with its
    // province kept. A misspelt prefix, month 13, an empty name, or text of no form is refused.
    const Case cases[] = {
        {"qorvel_tavost_data#1990 5 6 7 8#0#李四#2 1", true, "1990|1990|4|5|7|8|solar|female|李四|2|1"},
        {" qorvel_tavost_data#-120 12 30 23 59 2#1#王五#1 0 ", true, "-120|-119|11|29|23|59|lunar|male|王五|1|0"},
        {"qorvel_tavost_data#1990 5 6 7 8 1#1#赵六#" + std::to_string(provinces) + " 0", true,
         "1990|1990|4|5|7|8|solar|male|赵六|0|0"},
        {"qorvel_tavost_data#1990 5 6 7 8 1#1#赵六#1 999", true, "1990|1990|4|5|7|8|solar|male|赵六|1|0"},
        {"qorvel_tavost_data#1990 5 6 7 8 1#1#赵六#-3 -1", true, "1990|1990|4|5|7|8|solar|male|赵六|0|0"},
        {"qorvel_tavost_datA#1990 5 6 7 8 1#1#赵六#1 0", false, ""},
        {"qorvel_tavost_data#1990 13 6 7 8 1#1#赵六#1 0", false, ""},
        {"qorvel_tavost_data#1990 5 6 7 8 1#1##1 0", false, ""},
        {"", false, ""},
        {"随便一段文字", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The panel is reset to values no case pastes, so a refused paste must leave this exact
        // text.
        TypeBirth("2024", 3, 9, 14, 25, false);
        f.PanInput->EdtName->setText("原名");
        f.PanInput->ShowPlace(3, 1);
        prompts.clear();
        const std::string before = Panel();
        Paste(c.text);
        if (!c.pasted) {
            EXPECT_EQ(Panel(), before);
            EXPECT_TRUE(prompts.calls.empty());
            continue;
        }
        EXPECT_EQ(Panel(), c.panel);
        ASSERT_EQ(prompts.calls.size(), 1u);
        EXPECT_EQ(prompts.calls[0].text, "成功粘贴命理参数！");
        // Nothing is cast.
        EXPECT_FALSE(f.chartCast);
    }
    // The place chosen by the paste is the birth block's.
    Paste("qorvel_tavost_data#1990 5 6 7 8 1#1#赵六#2 1");
    // The paste also sets the place in the form's current case, not only in the panel.
    EXPECT_EQ(f.currentCase.info.Province, 2);
    EXPECT_EQ(f.currentCase.info.City, 1);
}

}  // namespace
}  // namespace qorvel
