// The exchange files of the chart-paper tool: the rows of info.ini on cast
// charts, both files as golden files, and the exchange's refusals.
// QORVEL_UPDATE_GOLDEN=1 rewrites the golden files from the current output;
// check a rewritten file by hand before committing it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cast_fixture.h"
#include "chart/external_vorn.h"
#include "chartdata/chart_tables.h"
#include "platform/encoding.h"
#include "platform/ini_file.h"
#include "platform/program_folder.h"

namespace qorvel {

namespace {

// Returns the value of the first row whose key matches, by a linear scan. A missing key records a
// non-fatal failure and yields an empty string, so the test goes on and reports every missing key.
std::string ValueOf(const ExchangeRows& rows, const std::string& key) {
    for (const auto& [k, v] : rows)
        if (k == key) return v;
    ADD_FAILURE() << "no key " << key;
    return {};
}

// Splits on ASCII whitespace by stream extraction, so runs of blanks and a trailing blank vanish:
// "甲子 乙丑 " gives two tokens. A full-width blank is not whitespace to the stream and stays inside a
// token.
std::vector<std::string> Tokens(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string t; in >> t;) out.push_back(t);
    return out;
}

// Wraps ReadFileBytes into a returned value, so whole files can be compared inline as byte
// strings.
std::string ReadBytes(const std::string& path) {
    std::string bytes;
    ReadFileBytes(path, bytes);
    return bytes;
}

// Fixture for the exchange tests. CastInto fills x, and every test calls it before any other
// member touches x. Run succeeds only after AttachTool has set up the tool's files. starts
// collects one entry per starter call and is cleared only by hand.
class Exchange : public CastFixture {
protected:
    // The exchange object after a cast, as the main window fills it.
    void CastInto(const TMlInfo& birth, const std::string& settings = "") {
        // Settings go in before the cast so that the cast uses them; the default empty string is
        // passed on as it is.
        Settings(settings);
        ASSERT_TRUE(Cast(birth)) << engine->ErrorText;
        // A fresh object for each cast, so no value from an earlier cast can linger in x.
        x = std::make_unique<MExternalVorn>();
        engine->FillExternalData(*x);
        // The palace block is handed over apart from FillExternalData. The year palace rows read
        // it through SetPalaceChart.
        PalaceChartData block;
        engine->GetPalaceChartData(block);
        x->SetPalaceChart(block);
    }

    // An attached chart-paper tool: its section and a program file.
    void AttachTool(const std::string& program = "#!/bin/sh\nexit 0\n") {
        const std::string home = ProgramFolder();
        std::filesystem::create_directories(home + "external/Pelmarin");
        // Marks the paper tool as attached and active. Without this section, Run fails with the
        // "no such tool" message in RefusalsLeaveTheFilesAsTheyWere.
        std::ofstream(home + "dat/external.ini", std::ios::binary) << "[paper]\r\nactive=1\r\nindex=0\r\n";
        std::ofstream(home + "external/Pelmarin/Pelmarin", std::ios::binary) << program;
        // The executable bit is what makes the file count as a program. The plain-text file
        // written later in the refusal test lacks it and is refused.
        std::filesystem::permissions(home + "external/Pelmarin/Pelmarin", std::filesystem::perms(0755));
    }

    // Tool("") is the folder itself, ending in a slash, which is the form the starter must receive
    // as its working folder.
    std::string Tool(const char* file) const { return ProgramFolder() + "external/Pelmarin/" + file; }

    // Runs the exchange with a starter that records its calls.
    bool Run(bool startResult = true) {
        // The starter records "program|folder", ignores the error-text pointer and returns
        // startResult. Run passes on whatever RunExternalTool returns.
        return x->RunExternalTool([&](const std::string& program, const std::string& folder, std::string*) {
            starts.push_back(program + "|" + folder);
            return startResult;
        });
    }

    std::unique_ptr<MExternalVorn> x;
    std::vector<std::string> starts;
};

// A man born in a 甲子 year: 1984-03-15 10:00 in 北京.
TMlInfo Person(int y, int m, int d, int h, int mi, bool male) {
    TMlInfo info;
    info.Name = "张三";
    info.Date = {static_cast<int16_t>(y), static_cast<int16_t>(m), static_cast<int16_t>(d), static_cast<int16_t>(h),
                 static_cast<int16_t>(mi)};
    info.IsMale = male ? 1 : 0;
    info.Longitude = 116.4f;
    info.Latitude = 39.9f;
    info.Place = "北京";
    return info;
}

// 1984 gives the year pillar 甲子, which the first test asserts before it relies on it.
TMlInfo JiaYearMan() { return Person(1984, 3, 15, 10, 0, true); }

TEST_F(Exchange, RowsOfAManBornInAJiaYear) {
    CastInto(JiaYearMan());
    ASSERT_EQ(PillarName(x->Results.Pillars[PillarPos::Year]), "甲子");
    ExchangeRows luck;
    x->BuildLuckRows(luck);
    EXPECT_EQ(ValueOf(luck, "title"), "运　　大");
    // Forward from the month pillar: nine pillars, each followed by a blank.
    const std::string zhu = ValueOf(luck, "zhu");
    // Kept from the man's cast and reused for the woman: both births are the same moment, so their
    // month pillar is the same.
    const int month = x->Results.Pillars[PillarPos::Month];
    ASSERT_EQ(Tokens(zhu).size(), 9u);
    EXPECT_EQ(zhu.back(), ' ');
    // For a man the i-th token is the pillar at month + i + 1. If the month pillar is 丁卯, the
    // first token is 戊辰.
    for (size_t i = 0; i < 9; ++i) EXPECT_EQ(Tokens(zhu)[i], PillarName(month + static_cast<int>(i) + 1)) << i;
    // Every other luck row also has nine entries and ends in a blank, so its columns line up with
    // zhu.
    for (const char* key : {"ganQin", "diShi", "age", "year"}) {
        EXPECT_EQ(Tokens(ValueOf(luck, key)).size(), 9u) << key;
        EXPECT_EQ(ValueOf(luck, key).back(), ' ') << key;
    }
    // A woman of the same year runs backward.
    TMlInfo woman = JiaYearMan();
    woman.IsMale = 0;
    CastInto(woman);
    x->BuildLuckRows(luck);
    EXPECT_EQ(Tokens(ValueOf(luck, "zhu"))[0], PillarName(month - 1));
}

// Each case works on its own copy of the cast object, so changes never carry over. It checks only
// that the built text contains the expected piece.
TEST_F(Exchange, TextsOfTheInfoRowsAsTabled) {
    CastInto(JiaYearMan());
    struct Case {
        const char* what;
        std::function<void(MExternalVorn&)> change;
        std::function<std::string(MExternalVorn&)> text;
        std::string expected;  // the text holds it
    };
    const auto pillarRow = [](const char* key) {
        return [key](MExternalVorn& e) { return ValueOf(e.BuildPillarRows(), key); };
    };
    const auto lunar = [](MExternalVorn& e) { return e.BuildLunarLine(); };
    const auto address = [](MExternalVorn& e) { return e.BuildAddressLine(); };
    // Cut at 16 characters: the 20-character place keeps its first 16 (48 UTF-8 bytes) plus "...",
    // while the 17-character place is kept whole.
    const std::string place20 = "黑龙江省哈尔滨市道里区新阳路某街道某小区";  // 20 characters, 40 bytes
    const std::string place17 = "黑龙江省哈尔滨市道里区新阳路某街";          // 17 characters, 34 bytes
    // Bone weight splits into 两 and 钱 digits, with ○ for zero: 40 gives 四两○钱 and 53 gives 五两三钱.
    // Fractions of degrees become minutes: 120.5 gives 120度30分 and -33.25 gives 南纬33度15分.
    const std::vector<Case> cases = {
        {"bone weight 40", [](MExternalVorn& e) { e.Results.BoneWeight = 40; }, pillarRow("mingZhong"), "四两○钱命"},
        {"bone weight 53", [](MExternalVorn& e) { e.Results.BoneWeight = 53; }, pillarRow("mingZhong"), "五两三钱命"},
        {"east", [](MExternalVorn& e) { e.MlInfo.Longitude = 120.5f; }, address, "*东经120度30分,"},
        {"west", [](MExternalVorn& e) { e.MlInfo.Longitude = -73.5f; }, address, "*西经73度30分,"},
        {"south", [](MExternalVorn& e) { e.MlInfo.Latitude = -33.25f; }, address, ",南纬33度15分*"},
        {"month 1", [](MExternalVorn& e) { e.LunarBirthDate.Month = 1; }, lunar, "年正月"},
        {"leap 4",
         [](MExternalVorn& e) {
             e.LunarBirthDate.Month = 4;
             e.MlInfo.IsLeap = 1;
         },
         lunar, "年闰四月"},
        {"day 10", [](MExternalVorn& e) { e.LunarBirthDate.Day = 10; }, lunar, "月初十日"},
        {"day 21", [](MExternalVorn& e) { e.LunarBirthDate.Day = 21; }, lunar, "月廿一日"},
        {"hour 23", [](MExternalVorn& e) { e.LunarBirthDate.Hour = 23; }, lunar, "日子时　瑞生"},
        {"long place", [&](MExternalVorn& e) { e.MlInfo.Place = place20; }, address,
         place20.substr(0, 16 * 3) + "...*"},
        {"place of 34 bytes", [&](MExternalVorn& e) { e.MlInfo.Place = place17; }, address, place17 + "*"},
        {"extra stars", [&](MExternalVorn& e) { e.StarTexts[4] = place20; },
         [](MExternalVorn& e) { return e.BuildSignsLine(); }, place20.substr(0, 16 * 3) + "*双鱼座、"},
        {"life palace", [](MExternalVorn& e) { e.Results.LifePalace = 1; }, pillarRow("mingGong"), "命宫甲子"},
    };
    for (const Case& c : cases) {
        MExternalVorn e = *x;
        c.change(e);
        EXPECT_NE(c.text(e).find(c.expected), std::string::npos) << c.what << ": " << c.text(e);
    }
    // rfind with start 0 is a prefix test: the line must begin with the sex mark, the name and the
    // year.
    EXPECT_EQ(x->BuildLunarLine().rfind("乾造　张三　一九八四甲子年", 0), 0u) << x->BuildLunarLine();
    // A long place and its cut have no "..." beyond the cut.
    MExternalVorn e = *x;
    e.MlInfo.Place = place17;
    EXPECT_EQ(e.BuildAddressLine().find("..."), std::string::npos);
}

TEST_F(Exchange, AddressNamesTheTimeBase) {
    // With idate=1 the line carries the true-solar mark (真) and ends with the clock time labelled
    // 北京时间. With idate=0 it shows the plain date followed by the weekday.
    CastInto(JiaYearMan(), "idate=1\r\n");
    const std::string line = x->BuildAddressLine();
    const size_t trueMark = line.find("(真)*公历:1984-3-15 ");
    ASSERT_NE(trueMark, std::string::npos) << line;
    EXPECT_EQ(line.substr(line.size() - std::string("10:00(北京时间)").size()), "10:00(北京时间)") << line;
    CastInto(JiaYearMan(), "idate=0\r\n");
    EXPECT_NE(x->BuildAddressLine().find("*公历:1984-3-15 10:00(星期四)"), std::string::npos) << x->BuildAddressLine();
}

TEST_F(Exchange, ElementRowsAndTheirShares) {
    CastInto(JiaYearMan());
    const int season = BranchElement(x->Results.Pillars[PillarPos::Month]);
    // Scores become 40, 0, 20, 20 and 20, a total of 100. So the season's element must show a 40％
    // share and the next element a 0 share.
    x->Results.ElementScores = {20, 20, 20, 20, 20};
    x->Results.ElementScores[static_cast<size_t>(season)] = 40;
    x->Results.ElementScores[static_cast<size_t>((season + 1) % 5)] = 0;
    x->Results.ElementCounts[static_cast<size_t>(season)] = 2;
    x->Results.ElementCountsHidden[static_cast<size_t>(season)] = 3;
    std::vector<std::string> rows;
    x->BuildElementRows(rows);
    ASSERT_EQ(rows.size(), 5u);
    // Row layout: visible count with its strength word, hidden count with its strength word, then
    // the share.
    EXPECT_EQ(rows[static_cast<size_t>(season)], "2旺 3旺40％");
    // The element the season's element produces is 相; its share is 0.
    EXPECT_NE(rows[static_cast<size_t>((season + 1) % 5)].find("相"), std::string::npos);
    // With every score at zero each row still ends in "0％"; "％" is three UTF-8 bytes, hence the
    // last four bytes.
    x->Results.ElementScores = {0, 0, 0, 0, 0};
    x->BuildElementRows(rows);
    for (const std::string& row : rows) EXPECT_EQ(row.substr(row.size() - 4), "0％") << row;
}

TEST_F(Exchange, PalaceRowsGoByBranchWhateverTheLifePalace) {
    CastInto(JiaYearMan());
    // All twelve life-palace branches and three ages, with 150 the highest. Row k must name branch
    // k-1 whatever the life palace is.
    for (int life = 0; life < 12; ++life) {
        PalaceChartData block = x->PalaceCalc.ChartData();
        block.LifePalaceBranch = static_cast<int16_t>(life);
        x->SetPalaceChart(block);
        for (int age : {1, 37, 150}) {
            ExchangeRows rows;
            x->BuildYearPalaceRows(age, rows);
            ASSERT_EQ(rows.size(), 13u);
            EXPECT_EQ(rows[0].first, "title");
            EXPECT_NE(rows[0].second.find("岁）"), std::string::npos);
            for (int k = 1; k <= 12; ++k) {
                const std::string& row = rows[static_cast<size_t>(k)].second;
                EXPECT_EQ(rows[static_cast<size_t>(k)].first, "gong" + std::to_string(k));
                // Palace name (two characters and a third), a full-width blank, the branch.
                EXPECT_EQ(row.substr(9, 3 + 3), "　" + std::string(BranchName(k - 1))) << life << " " << row;
                EXPECT_EQ(std::count(row.begin(), row.end(), '*'), 2) << row;
            }
            // The title sits at index 0, so the life palace's row is one past its branch.
            const std::string& lifeRow = rows[static_cast<size_t>(x->YearTable.LifeBranch) + 1].second;
            EXPECT_EQ(lifeRow.rfind("命宫　　" + std::string(BranchName(x->YearTable.LifeBranch)) + " ", 0), 0u)
                << lifeRow;
        }
    }
}

// ---- the files ------------------------------------------------------------------

struct GoldenCase {
    const char* name;
    const char* settings;
    TMlInfo birth;
};

// A woman whose input date is flagged lunar and leap, with Shanghai coordinates, cast with true
// solar time (idate=1) in its golden case.
TMlInfo LeapMonthWoman() {
    TMlInfo info = Person(2023, 2, 10, 8, 15, false);
    info.Name = "李梅";
    info.IsLunar = 1;
    info.IsLeap = 1;
    info.Place = "上海";
    info.Longitude = 121.47f;
    info.Latitude = 31.23f;
    return info;
}

class ExchangeGolden : public Exchange, public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(ExchangeGolden, BothFilesMatchByteForByte) {
    const GoldenCase& c = GetParam();
    CastInto(c.birth, c.settings);
    AttachTool();
    // A remark so that data.ini carries judge text in the golden files.
    x->JudgeText = "身强财旺，宜从商。";
    ASSERT_TRUE(Run()) << x->ErrorText;
    ASSERT_EQ(starts.size(), 1u);
    // Exactly one start: the tool's program, with its own folder as working folder.
    EXPECT_EQ(starts[0], Tool("Pelmarin") + "|" + Tool(""));
    for (const char* file : {"info.ini", "data.ini"}) {
        const std::string golden = std::string(QORVEL_TEST_DATA) + "/exchange_" + c.name + "_" + file;
        const std::string actual = ReadBytes(Tool(file));
        if (const char* update = std::getenv("QORVEL_UPDATE_GOLDEN"); update && *update == '1')
            std::ofstream(golden, std::ios::binary) << actual;
        EXPECT_EQ(actual, ReadBytes(golden)) << golden;
    }
    const IniFile info(Tool("info.ini"));
    // 3 + 150 sections in total, and the last numbered section, shenSha150, holds 13 keys.
    EXPECT_EQ(info.ReadSections().size(), 3u + 150u);
    EXPECT_EQ(info.ReadSection("shenSha150").size(), 13u);
}

INSTANTIATE_TEST_SUITE_P(Charts, ExchangeGolden,
                         ::testing::Values(GoldenCase{"male_jia_year", "idate=0\r\n", JiaYearMan()},
                                           GoldenCase{"female_leap_true_solar", "idate=1\r\niYunLi=1\r\n",
                                                      LeapMonthWoman()}),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.name); });

TEST_F(Exchange, RefusalsLeaveTheFilesAsTheyWere) {
    CastInto(JiaYearMan());
    // Not attached, then attached without its program, then with a non-executable file. Each
    // refusal comes before any file is written, as the two exists checks confirm.
    EXPECT_FALSE(Run());
    EXPECT_EQ(x->ErrorText, "没有外接“Pelmarin打印”这个外部工具！");
    AttachTool();
    std::filesystem::remove(Tool("Pelmarin"));
    EXPECT_FALSE(Run());
    EXPECT_EQ(x->ErrorText, "“Pelmarin打印”这个外部工具文件丢失，请重新挂接！");
    // A file that is no program is not started either.
    std::ofstream(Tool("Pelmarin")) << "plain text";
    EXPECT_FALSE(Run());
    EXPECT_EQ(x->ErrorText, "“Pelmarin打印”这个外部工具文件丢失，请重新挂接！");
    EXPECT_FALSE(std::filesystem::exists(Tool("info.ini")));
    EXPECT_FALSE(std::filesystem::exists(Tool("data.ini")));

    // A successful run first, so that the later refusals have existing files to leave untouched.
    AttachTool();
    ASSERT_TRUE(Run()) << x->ErrorText;
    const std::string info = ReadBytes(Tool("info.ini"));
    const std::string data = ReadBytes(Tool("data.ini"));
    // A remark GBK cannot hold is refused before either file is touched.
    x->JudgeText = "笑😀";
    EXPECT_FALSE(Run());
    EXPECT_NE(x->ErrorText.find("GBK"), std::string::npos) << x->ErrorText;
    EXPECT_EQ(ReadBytes(Tool("info.ini")), info);
    EXPECT_EQ(ReadBytes(Tool("data.ini")), data);
    // A start that fails is reported.
    x->JudgeText.clear();
    // Cleared so that the count checks only the failing start, which is still attempted exactly
    // once.
    starts.clear();
    EXPECT_FALSE(Run(false));
    EXPECT_EQ(starts.size(), 1u);
    EXPECT_EQ(x->ErrorText, "“Pelmarin打印”这个外部工具无法启动！");
}

TEST_F(Exchange, AFailedWriteIsReportedAndNothingStarts) {
    CastInto(JiaYearMan());
    AttachTool();
    // A folder at the file's path makes the write fail. The starter must not run and the folder
    // stays as it was.
    std::filesystem::create_directories(Tool("info.ini"));  // a folder where the file goes
    EXPECT_FALSE(Run());
    EXPECT_EQ(x->ErrorText.rfind("无法写入外部工具的交换文件：", 0), 0u) << x->ErrorText;
    EXPECT_TRUE(starts.empty());
    EXPECT_TRUE(std::filesystem::is_directory(Tool("info.ini")));
}

TEST_F(Exchange, TheJudgeKeepsGbkCharactersWithABackslashByte) {
    CastInto(JiaYearMan());
    AttachTool();
    x->JudgeText = "乗俓表";  // both first characters end in the byte 0x5C in GBK
    ASSERT_TRUE(Run()) << x->ErrorText;
    // The remark reads back intact through IniFile, so the 0x5C trail byte is not taken as an
    // escape. The -1 default tells a missing age key apart from a real one.
    EXPECT_EQ(IniFile(Tool("data.ini")).ReadString("input", "judge"), "乗俓表");
    EXPECT_EQ(IniFile(Tool("data.ini")).ReadInteger("input", "age", -1), x->CurrentAge);
}

}  // namespace

}  // namespace qorvel
