// The palace-passing luck picture: its size, header, columns and colours on
// the recording backend; the recorded calls at age 0 and at an age inside a
// luck pillar kept in data/ya_yun_age0.txt and data/ya_yun_age20.txt and
// compared call by call (QORVEL_UPDATE_GOLDEN=1 rewrites them; check a
// rewritten file by hand); and both ages painted into PNG files in the build
// folder for a look.
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "drawing/image_canvas.h"
#include "drawing/ya_yun.h"
#include "drawing_fixture.h"

namespace qorvel {

namespace {

// Window font 11: the picture's 宋体 13 is a 17-pixel em.
constexpr int kFontSize = 11;
constexpr int kEm = 17;

// 庚午 辛巳 戊辰 甲子; 胎元 甲戌, 命宫 乙亥, 身宫 庚午; luck from 5, forward.
void FillChart(MYaYun& y) {
    ChartResults& r = y.Results;
    r.Pillars = {7, 18, 5, 1};
    r.FetalOrigin = 11;
    r.LifePalace = 12;
    r.BodyPalace = 7;
    r.StartAge = 5;
    r.Direction = 1;
    r.PillarYear = 1990;
    r.VoidBranches = {11, 0};
    y.BirthText = "1990-6-1 10:30,五月初九";
    y.Male = 1;
}

std::vector<std::string> TextsOf(const RecordingTarget& t) {
    std::vector<std::string> out;
    for (const RecordedCall& c : t.CallsOf("DrawText")) out.push_back(c.Text);
    return out;
}

int Count(const std::vector<std::string>& texts, const std::string& text) {
    return int(std::count(texts.begin(), texts.end(), text));
}

void CompareWithGolden(const std::vector<std::string>& got, const std::string& name) {
    const std::string path = std::string(QORVEL_TEST_DATA) + "/" + name;
    if (const char* update = std::getenv("QORVEL_UPDATE_GOLDEN"); update && *update == '1') {
        std::ofstream out(path, std::ios::binary);
        for (const std::string& line : got) out << line << '\n';
    }
    std::vector<std::string> want;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) want.push_back(line);
    ASSERT_FALSE(want.empty()) << "missing " << path;
    for (size_t i = 0; i < want.size() && i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << name << " call " << i;
    EXPECT_EQ(got.size(), want.size()) << name;
}

class YaYunPicture : public ::testing::Test {
protected:
    YaYunPicture() : target(10, 10) {
        FillChart(yayun);
        yayun.Bind(&target, kFontSize);
    }
    std::vector<std::string> Show(int age) {
        target.Calls.clear();
        EXPECT_TRUE(yayun.ShowAge(age));
        EXPECT_FALSE(target.DrawingOpen());
        return TextsOf(target);
    }
    RecordingTarget target;
    MYaYun yayun;
};

TEST_F(YaYunPicture, IsSixtyByThirtyFiveEms) {
    EXPECT_EQ(yayun.FontSize, kFontSize + 2);
    EXPECT_EQ(target.Width(), 60 * kEm);
    EXPECT_EQ(target.Height(), 35 * kEm);
}

TEST_F(YaYunPicture, ColumnsAndLinesByMode) {
    struct Case {
        int age;
        std::string header;
        std::vector<std::string> labels;  // spirit-line labels
        std::string eighth;               // label of the eighth column, empty for none
    };
    const std::vector<Case> cases = {
        {0, "1990-6-1 10:30,五月初九(日空:戌、亥)。", {"命局"}, ""},
        {3, "1990-6-1 10:30,五月初九(日空:戌、亥)。1992年3岁。", {"命局", "小运", "流年"}, "小运"},
        {20, "1990-6-1 10:30,五月初九(日空:戌、亥)。2009年20岁。", {"命局", "大运", "流年"}, "大运"},
        {150, "1990-6-1 10:30,五月初九(日空:戌、亥)。2139年150岁。", {"命局", "大运", "流年"}, "大运"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age);
        const std::vector<std::string> texts = Show(c.age);
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts[0], c.header);
        const int columns = c.eighth.empty() ? 7 : 9;
        EXPECT_EQ(Count(texts, "-"), columns * int(c.labels.size()));
        for (const std::string label : {"命局", "小运", "大运", "流年"}) {
            const bool line = std::find(c.labels.begin(), c.labels.end(), label) != c.labels.end();
            const bool column = label == c.eighth || (label == std::string("流年") && !c.eighth.empty());
            EXPECT_EQ(Count(texts, label), int(line) + int(column)) << label;
        }
        EXPECT_EQ(Count(texts, "乾造"), 1);
        EXPECT_EQ(Count(texts, "日元"), 1);
        EXPECT_EQ(texts.back(), "病符：小凶、水、血光星、疾病星");
    }
}

TEST_F(YaYunPicture, ColoursFollowColumnsAndClasses) {
    Show(20);
    const std::vector<RecordedCall> calls = target.CallsOf("DrawText");
    auto lineOf = [&](const std::string& text, int nth = 0) {
        for (const RecordedCall& c : calls)
            if (c.Text == text && nth-- == 0) return c.Line();
        return std::string();
    };
    // Stems: red for the four pillars (庚 of 年), green for 胎 命 身 (甲 of 胎), maroon for luck and year.
    EXPECT_NE(lineOf("庚").find(" FF0000 "), std::string::npos) << lineOf("庚");
    EXPECT_NE(lineOf("甲", 1).find(" 008000 "), std::string::npos) << lineOf("甲", 1);
    EXPECT_NE(lineOf("癸").find(" 800000 "), std::string::npos) << lineOf("癸");  // 大运 癸未
    EXPECT_NE(lineOf("乾造").find(" FF0000 "), std::string::npos) << lineOf("乾造");
    EXPECT_NE(lineOf("日元").find(" 0000FF "), std::string::npos) << lineOf("日元");
    // The annual branch against the annual base: 太岁 in green, the last spirit line's branch slot.
    std::vector<const RecordedCall*> dashes;
    for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i].Text == "-") dashes.push_back(&calls[i]);
    const RecordedCall& lastBranch = *(dashes.back() + 1);
    EXPECT_EQ(lastBranch.Text, "太岁");
    EXPECT_NE(lastBranch.Line().find(" 008000 "), std::string::npos) << lastBranch.Line();
}

TEST_F(YaYunPicture, RecordedCallsMatchTheGoldenFiles) {
    Show(0);
    CompareWithGolden(target.Lines(), "ya_yun_age0.txt");
    Show(20);
    CompareWithGolden(target.Lines(), "ya_yun_age20.txt");
}

TEST(YaYunPainted, PaintsBothAgesIntoPngFiles) {
    for (int age : {0, 20}) {
        ImageCanvas picture(10, 10);
        MYaYun yayun;
        FillChart(yayun);
        yayun.Bind(&picture, kFontSize);
        ASSERT_TRUE(yayun.ShowAge(age));
        EXPECT_EQ(picture.Image.pixel(0, picture.Height() / 2), qRgb(0, 0, 0));
        const QRect red =
            InkBox(picture.Image, [](QRgb x) { return qRed(x) > 200 && qGreen(x) < 60 && qBlue(x) < 60; });
        EXPECT_FALSE(red.isEmpty());
        EXPECT_TRUE(picture.Image.save(
            QString::fromStdString(std::string(QORVEL_BUILD_DIR) + "/ya_yun_age" + std::to_string(age) + ".png")));
    }
}

}  // namespace

}  // namespace qorvel
