// Whole-line tests of the chart header: each chart's expected pane content
// (text and formats, one run a line) is kept in data/header_<name>.txt.
// QORVEL_UPDATE_GOLDEN=1 rewrites the files from the current output; check a
// rewritten file by hand before committing it.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "cast_fixture.h"

namespace qorvel {

namespace {

struct HeaderCase {
    const char* name;
    const char* settings;  // lines of dat/pan.ini section "set"
    TMlInfo birth;
};

TMlInfo Person(const char* name, int y, int m, int d, int h, int mi, bool male, const char* place, float lon, float lat,
               bool lunar = false, bool leap = false) {
    TMlInfo info;
    info.Name = name;
    info.Date = {static_cast<int16_t>(y), static_cast<int16_t>(m), static_cast<int16_t>(d), static_cast<int16_t>(h),
                 static_cast<int16_t>(mi)};
    info.IsMale = male ? 1 : 0;
    info.IsLunar = lunar ? 1 : 0;
    info.IsLeap = leap ? 1 : 0;
    info.Place = place;
    info.Longitude = lon;
    info.Latitude = lat;
    return info;
}

const std::vector<HeaderCase>& Cases() {
    static const std::vector<HeaderCase> cases = {
        // A man, solar input, entered time, Gregorian luck start.
        {"male_2000", "", Person("张三", 2000, 1, 1, 12, 0, true, "北京", 116.4f, 39.9f)},
        // A woman, lunar input in a leap month, lunar luck start, stems over
        // branches, the three extra pillar rows and the extra luck row.
        {"female_lunar_leap", "iYunLi=1\r\npai=1\r\nbZhuMoreZhi=1\r\nbZhuMoreDi=1\r\nbZhuMoreKong=1\r\n",
         Person("李梅", 2023, 2, 10, 8, 15, false, "上海", 121.47f, 31.23f, true, true)},
        // True solar time with daylight saving removed; 民间简算.
        {"true_solar_daylight", "idate=1\r\nbDaylight=1\r\niYunLi=2\r\n",
         Person("王五", 1988, 7, 1, 10, 0, true, "乌鲁木齐", 87.6f, 43.8f)},
        // Local mean time moving a birth after midnight back to the previous
        // day; daylight saving on but outside its period; 盲派起运.
        {"local_mean", "idate=2\r\nbDaylight=1\r\niYunLi=3\r\n",
         Person("赵六", 1990, 3, 15, 0, 10, false, "成都", 104.06f, 30.67f)},
        // Entered time with daylight saving removed.
        {"daylight_beijing", "bDaylight=1\r\n", Person("钱七", 1986, 7, 1, 10, 0, true, "广州", 113.27f, 23.13f)},
        // 23:30 on a 甲子 day under the four 子时 rules.
        {"zishi0", "zishi=0\r\n", Person("孙八", 2000, 1, 7, 23, 30, true, "北京", 116.4f, 39.9f)},
        {"zishi1", "zishi=1\r\n", Person("孙八", 2000, 1, 7, 23, 30, true, "北京", 116.4f, 39.9f)},
        {"zishi2", "zishi=2\r\n", Person("孙八", 2000, 1, 7, 23, 30, true, "北京", 116.4f, 39.9f)},
        {"zishi3", "zishi=3\r\n", Person("孙八", 2000, 1, 7, 23, 30, true, "北京", 116.4f, 39.9f)},
    };
    return cases;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class HeaderGoldenTest : public CastFixture, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(HeaderGoldenTest, MatchesTheGoldenFile) {
    const HeaderCase& c = GetParam();
    Settings(c.settings);
    ASSERT_TRUE(Cast(c.birth)) << engine->ErrorText;
    const std::string path = std::string(QORVEL_TEST_DATA) + "/header_" + c.name + ".txt";
    const std::string actual = Dump();
    if (const char* update = std::getenv("QORVEL_UPDATE_GOLDEN"); update && *update == '1') {
        // The header ends with the palace line and the empty line after it.
        std::ofstream out(path, std::ios::binary);
        bool palaceSeen = false;
        for (const std::string& line : Lines(actual)) {
            out << line << '\n';
            if (palaceSeen) break;
            palaceSeen = line.find("|※胎元：") != std::string::npos;
        }
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "missing " << path;
    std::stringstream expected;
    expected << in.rdbuf();

    const std::vector<std::string> want = Lines(expected.str());
    const std::vector<std::string> got = Lines(actual);
    // The file holds the header's lines; the reading that follows them is not
    // the header's, so only the lines of the file are compared.
    for (size_t i = 0; i < want.size() && i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << c.name << " line " << i;
    EXPECT_GE(got.size(), want.size()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Charts, HeaderGoldenTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<HeaderCase>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace qorvel
