// The diagram picture of real casts: the judgement driver draws it at the end
// of every cast. The recorded calls of one cast are kept in
// data/diagrams_<name>.txt and compared call by call (QORVEL_UPDATE_GOLDEN=1
// rewrites the file; check a rewritten file by hand before committing it);
// two casts are painted and saved as PNG files in the build folder for a look.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/image_canvas.h"
#include "drawing_fixture.h"

namespace qorvel {

namespace {

class DiagramCast : public EngineHome {};

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST_F(DiagramCast, RecordedCallsMatchTheGoldenFile) {
    RecordingTarget picture(800, 600);
    const std::unique_ptr<CVornEx> engine = Engine(&picture);
    ASSERT_TRUE(Cast(*engine, Birth("张三", 2000, 1, 1, 12, 0, true, "北京", 116.4f, 39.9f))) << engine->ErrorText;
    EXPECT_FALSE(picture.DrawingOpen());  // the driver's drawing has ended
    const std::vector<std::string> got = picture.Lines();
    const std::string path = std::string(QORVEL_TEST_DATA) + "/diagrams_male_2000.txt";
    if (const char* update = std::getenv("QORVEL_UPDATE_GOLDEN"); update && *update == '1') {
        std::ofstream out(path, std::ios::binary);
        for (const std::string& line : got) out << line << '\n';
    }
    const std::vector<std::string> want = ReadLines(path);
    ASSERT_FALSE(want.empty()) << "missing " << path;
    for (size_t i = 0; i < want.size() && i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << "call " << i;
    EXPECT_EQ(got.size(), want.size());
}

TEST_F(DiagramCast, EveryCastRedrawsThePicture) {
    RecordingTarget picture(800, 600);
    const std::unique_ptr<CVornEx> engine = Engine(&picture);
    ASSERT_TRUE(Cast(*engine, Birth("张三", 2000, 1, 1, 12, 0, true, "北京", 116.4f, 39.9f)));
    ASSERT_TRUE(Cast(*engine, Birth("李四", 1990, 3, 15, 0, 10, false, "成都", 104.06f, 30.67f)));
    std::vector<std::string> begins, headers;
    for (const RecordedCall& c : picture.Calls) {
        if (c.Op == "Begin") begins.push_back(c.Line());
        if (c.Op == "DrawText" && c.Coords[0] == 3 && c.Coords[1] == 3) headers.push_back(c.Text);
    }
    EXPECT_EQ(begins, (std::vector<std::string>{"Begin 800x600", "Begin 800x600"}));
    ASSERT_EQ(headers.size(), 2u);
    EXPECT_EQ(headers[0].rfind("（乾:", 0), 0u);
    EXPECT_EQ(headers[1].rfind("（坤:", 0), 0u);
    // The first call of a drawing is the white background under a black frame.
    EXPECT_EQ(picture.Calls[1].Line(), "FillRectangle 0 0 800 600 | solid FFFFFF | aliased");
    EXPECT_EQ(picture.Calls[2].Line(), "DrawRectangle 0 0 799 599 | pen 000000 1 solid | aliased");

    // An engine without a picture casts and draws nothing.
    const std::unique_ptr<CVornEx> blind = Engine(nullptr);
    EXPECT_TRUE(Cast(*blind, Birth("张三", 2000, 1, 1, 12, 0, true, "北京", 116.4f, 39.9f)));
}

TEST_F(DiagramCast, PaintsTwoCastsIntoPngFiles) {
    struct Case {
        const char* file;
        TMlInfo birth;
    };
    const Case cases[] = {
        {"diagrams_male_2000.png", Birth("张三", 2000, 1, 1, 12, 0, true, "北京", 116.4f, 39.9f)},
        {"diagrams_female_1990.png", Birth("李四", 1990, 3, 15, 0, 10, false, "成都", 104.06f, 30.67f)},
    };
    for (const Case& c : cases) {
        ImageCanvas picture(800, 600);
        int repaints = 0;
        picture.Changed = [&] { ++repaints; };
        const std::unique_ptr<CVornEx> engine = Engine(&picture);
        ASSERT_TRUE(Cast(*engine, c.birth)) << engine->ErrorText;
        EXPECT_EQ(repaints, 1);
        const QImage& p = picture.Image;
        EXPECT_EQ(p.dotsPerMeterX(), 3780);
        // The frame, the red header, the blue title boxes.
        EXPECT_EQ(p.pixel(0, 300), qRgb(0, 0, 0));
        EXPECT_EQ(p.pixel(799, 300), qRgb(0, 0, 0));
        const QRect red = InkBox(p, [](QRgb x) { return qRed(x) > 200 && qGreen(x) < 60 && qBlue(x) < 60; });
        EXPECT_LE(red.top(), 6);
        const QRect blue = InkBox(p, [](QRgb x) { return x == qRgb(0, 0, 255); });
        EXPECT_EQ(blue.left(), 3);
        EXPECT_TRUE(p.save(QString::fromStdString(std::string(QORVEL_BUILD_DIR) + "/" + c.file)));
    }
}

}  // namespace

}  // namespace qorvel
