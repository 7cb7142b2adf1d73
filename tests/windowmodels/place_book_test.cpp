/*
 * These tests read a GBK ini file, where each province section lists cities as
 * degrees:minutes*degrees:minutes, into parallel name, longitude and latitude lists. A malformed
 * value still keeps its row and takes the default 120, 30. They also cover choosing a city as
 * "province-city", finding a city by typed text, the fixed province table, splitting and
 * formatting a value, range checks on the editor's fields, and writing coordinates back. The
 * fixture writes a fresh file before each test, so one test's writes never reach another.
 */
#include "windowmodels/place_book.h"

#include <fstream>

#include <gtest/gtest.h>

#include "common/recording_prompts.h"
#include "common/temp_dir.h"
#include "platform/encoding.h"
#include "platform/ini_file.h"

namespace qorvel {

namespace {

// The file is opened in binary mode, so the GBK bytes and the \r\n line ends reach the disk
// exactly as built, as a file in the real encoding would be.
void WriteGbk(const std::string& path, const std::string& utf8) {
    std::ofstream(path, std::ios::binary) << Utf8ToGbk(utf8);
}

class PlaceBookTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The 福建省 section has seven entries, three of them malformed: a missing latitude, an empty
        // value and letters. It also has one negative longitude. The 湖南省 section has three
        // well-formed cities.
        WriteGbk(path,
                 "[福建省]\r\n"
                 "福州市=119:18*26:5\r\n"
                 "厦门市=118:5*24:30\r\n"
                 "坏值=118:5\r\n"
                 "泉州市=118:36*24:54\r\n"
                 "空值=\r\n"
                 "字母=abc:1*2:3\r\n"
                 "西经=-73:30*40:45\r\n"
                 "[湖南省]\r\n"
                 "长沙市=112:59*28:12\r\n"
                 "宁乡市=112:33*28:17\r\n"
                 "宁乡县城=112:30*28:10\r\n");
    }
    // dir must be declared before path, because members are initialised in declaration order and
    // path is built from dir.path().
    TempDir dir;
    std::string path = dir.path() + "address.ini";
};

}  // namespace

TEST_F(PlaceBookTest, CitiesInFileOrderWithDecimalDegrees) {
    PlaceBook book(path);
    // Index 0 of the province table is 福建省. The count of seven includes the malformed rows.
    CityList c = book.CitiesOf(0);
    ASSERT_EQ(c.size(), 7);
    EXPECT_EQ(c.names[1], "厦门市");
    // 118 + 5/60 = 118.08333 and 24 + 30/60 = 24.5.
    EXPECT_NEAR(c.longitudes[1], 118.0833333, 1e-5);
    EXPECT_FLOAT_EQ(c.latitudes[1], 24.5f);
    // Minutes are added as they stand to negative degrees.
    EXPECT_FLOAT_EQ(c.longitudes[6], -72.5f);
    EXPECT_FLOAT_EQ(c.latitudes[6], 40.75f);
}

TEST_F(PlaceBookTest, MalformedValuesTakeTheDefaultAndKeepTheListsInStep) {
    CityList c = PlaceBook(path).CitiesOf("福建省");
    ASSERT_EQ(c.longitudes.size(), c.names.size());
    ASSERT_EQ(c.latitudes.size(), c.names.size());
    // Indexes 2, 4 and 5 are 坏值, 空值 and 字母. All three take the default instead of being dropped,
    // which keeps the lists the same length.
    for (int i : {2, 4, 5}) {
        EXPECT_FLOAT_EQ(c.longitudes[i], 120.0f) << c.names[i];
        EXPECT_FLOAT_EQ(c.latitudes[i], 30.0f) << c.names[i];
    }
    // The city after a bad value still has its own coordinates.
    EXPECT_EQ(c.names[3], "泉州市");
    // 24 + 54/60 = 24.9, so parsing recovers after the bad row before it.
    EXPECT_FLOAT_EQ(c.latitudes[3], 24.9f);
}

TEST_F(PlaceBookTest, UnknownPlaceMissingSectionAndBadIndexes) {
    PlaceBook book(path);
    // The unknown place gives a single fixed entry at the default coordinates.
    CityList unknown = book.CitiesOf(kUnknownProvince);
    ASSERT_EQ(unknown.size(), 1);
    EXPECT_EQ(unknown.names[0], "未知地");
    EXPECT_FLOAT_EQ(unknown.longitudes[0], 120.0f);
    EXPECT_FLOAT_EQ(unknown.latitudes[0], 30.0f);
    EXPECT_EQ(book.CitiesOf(1).size(), 0);  // 北京市 has no section in this file
    // Indexes -1 and 35 fall outside the table. Like a missing file, they give an empty list
    // rather than an error.
    EXPECT_EQ(book.CitiesOf(-1).size(), 0);
    EXPECT_EQ(book.CitiesOf(35).size(), 0);
    EXPECT_EQ(PlaceBook(dir.path() + "missing.ini").CitiesOf(0).size(), 0);
}

TEST_F(PlaceBookTest, ChoosingACityGivesItsCoordinatesAndName) {
    CityList c = PlaceBook(path).CitiesOf("湖南省");
    PlaceChoice p;
    // Index 1 of the 湖南省 list is 宁乡市, whose longitude is 112 + 33/60 = 112.55. Index 3 is past the
    // three cities, and the unknown place is refused even at index 0.
    ASSERT_TRUE(CityPlace("湖南省", c, 1, p));
    EXPECT_EQ(p.place, "湖南省-宁乡市");
    EXPECT_NEAR(p.longitude, 112.55, 1e-5);
    EXPECT_FALSE(CityPlace("湖南省", c, 3, p));
    EXPECT_FALSE(CityPlace("未知地", PlaceBook(path).CitiesOf(kUnknownProvince), 0, p));
}

TEST(FindCityByTyping, AtMostOneCharacterLonger) {
    std::vector<std::string> names{"长沙市", "宁乡县城", "宁乡市", "浏阳市"};
    // The length limit counts whole characters, not GBK or UTF-8 bytes: 宁乡 to 宁乡市 is one
    // character. An empty text matches nothing.
    EXPECT_EQ(FindCityByTyping(names, "宁乡"), 2);  // 宁乡县城 is two characters longer
    EXPECT_EQ(FindCityByTyping(names, "浏阳市"), 3);
    EXPECT_EQ(FindCityByTyping(names, "沙"), -1);  // 长沙市 is two characters longer
    EXPECT_EQ(FindCityByTyping(names, "长沙"), 0);
    EXPECT_EQ(FindCityByTyping(names, "岳阳"), -1);
    EXPECT_EQ(FindCityByTyping(names, ""), -1);
}

TEST(FindCityByTyping, AskedThroughTheInputBox) {
    std::vector<std::string> names{"长沙市", "宁乡市"};
    RecordingPrompts prompts;
    // Each call takes the next queued answer: a typed name, then std::nullopt for a cancelled box,
    // then an empty string.
    prompts.inputs = {std::string("宁乡"), std::nullopt, std::string("")};
    EXPECT_EQ(AskCityByTyping(prompts, names), 1);
    // Only the first call is checked for its caption and prompt text.
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].caption, "输入");
    EXPECT_EQ(prompts.calls[0].text, "输入县、市、区名：");
    EXPECT_EQ(AskCityByTyping(prompts, names), -1);  // cancelled
    EXPECT_EQ(AskCityByTyping(prompts, names), -1);  // nothing typed
}

TEST(ProvinceTable, OrderAndLookup) {
    // The panel holds 35 entries: the province table, with 澳门 at index 33, then 未知地 last. 未知地 is
    // not in the table, so ProvinceIndex gives -1 for it.
    std::vector<std::string> panel = InputPanelProvinces();
    ASSERT_EQ(panel.size(), 35u);
    EXPECT_EQ(panel[34], "未知地");
    EXPECT_EQ(kProvinceNames[0], "福建省");
    EXPECT_EQ(kProvinceNames[33], "澳门");
    EXPECT_EQ(ProvinceIndex("湖南省"), 17);
    EXPECT_EQ(ProvinceIndex("未知地"), -1);
}

TEST(CityValue, SplitAndFormat) {
    // Minutes are written without padding, so 5 stays "5" and a negative degree keeps its sign.
    CityValueTexts t = SplitCityValue("118:5*24:30");
    EXPECT_EQ(t.lonDeg, "118");
    EXPECT_EQ(t.lonMin, "5");
    EXPECT_EQ(t.latDeg, "24");
    EXPECT_EQ(t.latMin, "30");
    EXPECT_EQ(FormatCityValue(-73, 30, 40, 5), "-73:30*40:5");
}

TEST(CheckCityCoordinates, RangesOfTheEditor) {
    struct Case {
        const char *lonDeg, *lonMin, *latDeg, *latMin;
        CoordinateError want;
    } cases[] = {
        {"179", "59", "89", "59", CoordinateError::None},     {"-179", "0", "-89", "0", CoordinateError::None},
        {"180", "0", "30", "0", CoordinateError::Longitude},  {"-180", "0", "30", "0", CoordinateError::Longitude},
        {"120", "60", "30", "0", CoordinateError::Longitude}, {"120", "", "30", "0", CoordinateError::Longitude},
        {"东经", "0", "30", "0", CoordinateError::Longitude}, {"120", "0", "90", "0", CoordinateError::Latitude},
        {"120", "0", "30", "60", CoordinateError::Latitude},  {"120", "0", "x", "0", CoordinateError::Latitude},
    };
    // Degrees must lie strictly inside ±180 for longitude and ±90 for latitude, and minutes must
    // be 0 to 59. Empty or non-numeric text counts as an error of the coordinate it belongs to.
    for (const Case& c : cases) {
        CityCoordinates out;
        EXPECT_EQ(CheckCityCoordinates(c.lonDeg, c.lonMin, c.latDeg, c.latMin, out), c.want)
            << c.lonDeg << ' ' << c.lonMin << ' ' << c.latDeg << ' ' << c.latMin;
    }
    EXPECT_EQ(CoordinateErrorText(CoordinateError::Longitude), "经度在-180到180之间，分数在0-60之间");
    EXPECT_EQ(CoordinateErrorText(CoordinateError::Latitude), "纬度在-90到90之间，分数在0-60之间");
}

TEST_F(PlaceBookTest, WrittenCoordinatesShowAtTheNextProvinceChoice) {
    IniFile ini(path);
    // The rewritten city keeps its place as index 1 and the list stays at three entries. It reads
    // back as 112 + 36/60 = 112.6 and 28 + 15/60 = 28.25.
    ASSERT_TRUE(WriteCityCoordinates(ini, "湖南省", "宁乡市", {112, 36, 28, 15}));
    CityList c = PlaceBook(path).CitiesOf("湖南省");
    ASSERT_EQ(c.size(), 3);
    EXPECT_EQ(c.names[1], "宁乡市");
    EXPECT_FLOAT_EQ(c.longitudes[1], 112.6f);
    EXPECT_FLOAT_EQ(c.latitudes[1], 28.25f);
    // The file stays GBK with its other lines untouched.
    std::string bytes;
    // Searching the raw bytes for GBK-encoded text proves that the encoding was kept and that the
    // malformed 坏值 line survived the write.
    ASSERT_TRUE(ReadFileBytes(path, bytes));
    EXPECT_NE(bytes.find(Utf8ToGbk("宁乡市=112:36*28:15")), std::string::npos);
    EXPECT_NE(bytes.find(Utf8ToGbk("坏值=118:5")), std::string::npos);
}

}  // namespace qorvel
