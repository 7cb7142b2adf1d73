/*
 * Checks the usual-place model: ValidateCustomPlace turns name, longitude and latitude texts into
 * a UsualPlace or names the first bad field with its message, and the INI helpers save, detect and
 * read back a usual place. UsualPlaceAtStart chooses between a saved section and the last place
 * chosen. The cases fix the open ranges of ±180 and ±90, the degrees-and-minutes reading, the cut
 * of long names and the refusal of text that GBK cannot hold.
 */
#include "windowmodels/usual_place.h"

#include <fstream>

#include <gtest/gtest.h>

#include "common/temp_dir.h"
#include "platform/encoding.h"
#include "platform/ini_file.h"

namespace qorvel {

// The ±180 and ±90 bounds themselves are refused, and a blank name fails before the numbers are
// looked at.
TEST(ValidateCustomPlace, RefusesEachFieldWithItsMessage) {
    struct Case {
        const char *name, *lon, *lat;
        UsualPlaceField field;
        const char* message;
    } cases[] = {
        {"  ", "120 0", "30 0", UsualPlaceField::Name, "请输入地名！"},
        {"某地", "180 0", "30 0", UsualPlaceField::Longitude, "经度数据在-180到180之间！"},
        {"某地", "-180 0", "30 0", UsualPlaceField::Longitude, "经度数据在-180到180之间！"},
        {"某地", "179 59", "90 0", UsualPlaceField::Latitude, "纬度数据在-90到90之间！"},
        {"某地", "179 59", "-90", UsualPlaceField::Latitude, "纬度数据在-90到90之间！"},
        {"某地", "179 59", "89 59", UsualPlaceField::None, ""},
        {"北京😀", "116 23", "39 54", UsualPlaceField::Name,
         "地名中的字符“😀”（U+1F600）无法以GBK编码保存，请删去或换用其他字符。"},
    };
    for (const Case& c : cases) {
        UsualPlace out;
        UsualPlaceCheck check = ValidateCustomPlace({c.name, c.lon, c.lat}, out);
        EXPECT_EQ(check.field, c.field) << c.name << '|' << c.lon << '|' << c.lat;
        EXPECT_EQ(check.message, c.message);
    }
}

TEST(ValidateCustomPlace, FillsThePlace) {
    UsualPlace out;
    // -73.59 is read as degrees and minutes, the minutes taking the sign, giving -73 - 59/60; a
    // comma parts them too, so 40,45 gives 40.75.
    ASSERT_TRUE(ValidateCustomPlace({" 纽约 ", "-73.59", "40,45"}, out).ok());
    EXPECT_EQ(out.name, "纽约");
    EXPECT_FLOAT_EQ(out.longitude, -73.0f - 59.0f / 60.0f);
    EXPECT_FLOAT_EQ(out.latitude, 40.75f);
    // Letters read as 0 degrees, which is accepted; 75 minutes count as 15.
    EXPECT_FALSE(ValidateCustomPlace({"某地", "东经", "120 75"}, out).ok());
    // 30 75 gives 30 degrees plus 15 minutes, 30.25, whereas 120 75 above failed as a latitude
    // over 90.
    ASSERT_TRUE(ValidateCustomPlace({"某地", "东经", "30 75"}, out).ok());
    EXPECT_FLOAT_EQ(out.longitude, 0.0f);
    EXPECT_FLOAT_EQ(out.latitude, 30.25f);
    // A long name is cut to what the usual place holds, on a character boundary.
    std::string longName(100, 'x');
    // 100 one-byte letters and 60 two-byte characters make 220 GBK bytes; the cut keeps the
    // letters and 25 whole characters, 150 bytes.
    for (int i = 0; i < 60; ++i) longName += "地";
    ASSERT_TRUE(ValidateCustomPlace({longName, "1", "1"}, out).ok());
    EXPECT_LE(GbkWidth(out.name), kUsualNameBytes);
    EXPECT_EQ(GbkWidth(out.name), 150);
}

TEST(UsualPlace, AtStartFromSavedSectionOrLastUnknownPlace) {
    TempDir dir;
    std::string path = dir.path() + "bzinit.ini";
    PlaceChoice last{116.5f, 40.0f, "老家"};
    {
        // With no file yet, an unknown province yields last, and any other province yields a fixed
        // place 未知地 at latitude 30.
        IniFile none(path);
        UsualPlace u = UsualPlaceAtStart(none, kUnknownProvince, last);
        EXPECT_EQ(u.name, "老家");
        EXPECT_FLOAT_EQ(u.longitude, 116.5f);
        u = UsualPlaceAtStart(none, 3, last);
        EXPECT_EQ(u.name, "未知地");
        EXPECT_FLOAT_EQ(u.latitude, 30.0f);
    }
    IniFile ini(path);
    // The texts are stored trimmed but not parsed; UsualPlaceAtStart parses them and prefers them
    // over last.
    ASSERT_TRUE(SaveUsualPlace(ini, {" 纽约 ", " -73 59 ", "40 45"}));
    EXPECT_TRUE(HasSavedUsualPlace(ini));
    UsualPlaceTexts t = ReadSavedUsualPlace(IniFile(path));
    EXPECT_EQ(t.name, "纽约");
    EXPECT_EQ(t.longitude, "-73 59");
    UsualPlace u = UsualPlaceAtStart(IniFile(path), kUnknownProvince, last);
    EXPECT_EQ(u.name, "纽约");
    EXPECT_FLOAT_EQ(u.longitude, -73.0f - 59.0f / 60.0f);
    EXPECT_FLOAT_EQ(u.latitude, 40.75f);

    PlaceChoice c = UsualPlaceChoice(u);
    EXPECT_EQ(c.place, "纽约");
    EXPECT_FLOAT_EQ(c.latitude, 40.75f);
}

// Saving checks the three texts first: one that GBK cannot hold writes nothing.
TEST(UsualPlace, SaveRefusesTextsWithoutGbkForm) {
    TempDir dir;
    const std::string path = dir.path() + "bzinit.ini";
    struct Case {
        UsualPlaceTexts texts;
        std::string message;
    };
    const Case cases[] = {
        {{"北京😀", "116 23", "39 54"}, "地名中的" + GbkRefusalMessage("😀")},
        {{"北京", "116 23😀", "39 54"}, "经度中的" + GbkRefusalMessage("😀")},
        {{"北京", "116 23", "39 54\xE4"}, "纬度中的" + GbkRefusalMessage("\xEF\xBF\xBD")},
    };
    for (const Case& c : cases) {
        IniFile ini(path);
        std::string error;
        EXPECT_FALSE(SaveUsualPlace(ini, c.texts, &error));
        EXPECT_EQ(error, c.message);
        EXPECT_FALSE(HasSavedUsualPlace(ini));
        // A refused save leaves no file on disk, not even an empty one.
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

}  // namespace qorvel
