/*
 * Draws the palace-passing luck picture onto a PictureTarget through a PictureCanvas. Bind stores
 * the target and a font two points larger, then sizes the picture from the size of "国". ShowAge
 * clears the computed block, computes the chosen age from Results and redraws. Draw lays out a
 * header line, a label column three "国" wide and equal columns, each stacked as label, stem ten
 * god, stem and branch in a larger bold font, branch ten god, then one or three spirit lines. The
 * legend follows, and each vertical step is one and a half text heights of the font in use.
 */
#include "drawing/ya_yun.h"

#include <array>
#include <cstdio>

#include "chartdata/chart_tables.h"
#include "drawing/picture_canvas.h"

namespace qorvel {

namespace {

// Indexed by the column code k, so the order of these labels must follow the yayun column codes.
constexpr std::array<std::string_view, 10> kColumnLabels{"年", "月", "日",   "时",   "胎",
                                                         "命", "身", "小运", "大运", "流年"};

// Indexed by a spirit slot's Class: class 0 is black, 1 green and 2 red.
constexpr std::array<Rgb, 3> kClassColours{clBlack, clGreen, clRed};

// Sets name, size, colour and bold together, so the bold of the pillar font never carries over
// into later text.
void SetFont(PictureCanvas& canvas, int size, Rgb colour, bool bold = false) {
    canvas.Font.Name = "宋体";
    canvas.Font.Size = size;
    canvas.Font.Color = colour;
    canvas.Font.Bold = bold;
}

}  // namespace

// The picture is sized right away, so it has its size before any ShowAge; with a null image
// nothing is sized.
void MYaYun::Bind(PictureTarget* image, int fontSize) {
    Image = image;
    FontSize = fontSize + 2;
    PreparePicture();
}

void MYaYun::PreparePicture() {
    if (!Image) return;
    int w = 0, h = 0;
    {
        // The canvas lives only inside this block, so it is released before the target is resized.
        PictureCanvas canvas(*Image);
        SetFont(canvas, FontSize, clBlack);
        w = canvas.TextWidth("国");
        h = canvas.TextHeight("国");
    }
    // If "国" measures 20 by 20, the picture becomes 1200 by 700.
    Image->Resize(60 * w, 35 * h, nullptr);
}

bool MYaYun::ShowAge(int age) {
    // Resetting the block first means no column of a previously shown age survives; Age must be
    // set before ComputeAge, which reads it.
    Computed = YaYunBlock{};
    Computed.Age = age;
    ComputeAge();
    Draw();
    return true;
}

// Replaces the whole block, Age included, with the result computed for that age.
void MYaYun::ComputeAge() { Computed = ComputeYaYun(Results, Computed.Age); }

std::string MYaYun::HeaderText() const {
    std::string text = BirthText + "(日空:" + std::string(BranchName(Results.VoidBranches[0])) + "、" +
                       std::string(BranchName(Results.VoidBranches[1])) + ")。";
    // The natal chart (age 0) shows no year. Age 1 shows the pillar year itself, because the year
    // is PillarYear + age − 1 passed through DisplayYear.
    if (Computed.Age > 0) {
        char age[48];
        std::snprintf(age, sizeof age, "%d年%d岁。", DisplayYear(Results.PillarYear + Computed.Age - 1), Computed.Age);
        text += age;
    }
    return text;
}

void MYaYun::Draw() {
    if (!Image) return;
    PictureCanvas canvas(*Image);
    SetFont(canvas, FontSize, clBlack);
    const int w = canvas.TextWidth("国");
    const int h = canvas.TextHeight("国");
    // Truncated to whole pixels: a text height of 19 gives a line step of 28.
    const int L = static_cast<int>(1.5 * h);
    const int W = canvas.Width(), H = canvas.Height();

    canvas.Brush.Color = clWhite;
    canvas.Brush.Style = PictureCanvas::BrushStyle::Solid;
    canvas.Pen.Color = clBlack;
    canvas.Pen.Style = PictureCanvas::PenStyle::Solid;
    canvas.Pen.Width = 1;
    canvas.Rectangle(0, 0, W, H);

    canvas.TextOut(3, 3, HeaderText());

    const int y0 = 3 + L;
    const int labelWidth = 3 * w;
    // Integer division leaves the remainder blank at the right: with W 1200 and w 20, labelWidth
    // is 60 and cw is 1140 / 9 = 126.
    const int cw = (W - labelWidth) / 9;
    const int mode = Computed.Mode;

    std::array<int, 9> drawn{};
    int count = 0;
    // The chart columns from the first up to Body are always drawn. When Mode is not 0, the luck
    // column chosen by LuckColumnOf and the annual column follow them.
    for (int k = 0; k <= yayun::Body; ++k) drawn[static_cast<size_t>(count++)] = k;
    if (mode != 0) {
        drawn[static_cast<size_t>(count++)] = LuckColumnOf(Computed);
        drawn[static_cast<size_t>(count++)] = yayun::Annual;
    }

    // With x 60, width 126 and a text 40 wide, the text starts at 60 + 43 = 103.
    auto centred = [&](int x, int width, std::string_view text) { return x + (width - canvas.TextWidth(text)) / 2; };
    auto spiritLine = [&](int x, int y, const SpiritSlot& stem, const SpiritSlot& branch) {
        // The span of the placeholder "天神-地神" is centred, and the stem spirit, a black hyphen and
        // the branch spirit then follow one another from its left edge, each advancing by its
        // measured width.
        int at = centred(x, cw, "天神-地神");
        const std::string_view stemName = TwelveSpirits[stem.Spirit].Name;
        const std::string_view branchName = TwelveSpirits[branch.Spirit].Name;
        // Each name takes the colour of its slot's class. The font is left in the branch colour,
        // so callers set a colour again before their next text.
        canvas.Font.Color = kClassColours[stem.Class];
        canvas.TextOut(at, y, stemName);
        at += canvas.TextWidth(stemName);
        canvas.Font.Color = clBlack;
        canvas.TextOut(at, y, "-");
        at += canvas.TextWidth("-");
        canvas.Font.Color = kClassColours[branch.Class];
        canvas.TextOut(at, y, branchName);
    };

    int x = labelWidth;
    int y = y0;
    for (int i = 0; i < count; ++i) {
        const int k = drawn[static_cast<size_t>(i)];
        const YaYunColumn& c = Computed.Columns[static_cast<size_t>(k)];
        // y restarts for every column, so the rows of all columns line up.
        y = y0;
        SetFont(canvas, FontSize, clBlack);
        canvas.TextOut(centred(x, cw, kColumnLabels[static_cast<size_t>(k)]), y, kColumnLabels[static_cast<size_t>(k)]);
        y += L;

        // The day column shows "日元" in place of a ten god.
        const std::string_view god = k == yayun::Day ? std::string_view("日元") : kTenGodNames[c.StemTenGod];
        canvas.Font.Color = clBlue;
        canvas.TextOut(centred(x, cw, god), y, god);
        y += L;

        // Row labels in the label column are written only while drawing the first column, at that
        // column's heights.
        if (i == 0) {
            const std::string_view sex = Male ? "乾造" : "坤造";
            canvas.Font.Color = clRed;
            canvas.TextOut(centred(0, labelWidth, sex), y, sex);
        }
        // Relies on the order of the column codes: up to Hour is red, the columns after it up to
        // Body are green, and the luck and annual columns are maroon.
        const Rgb pillarColour = k <= yayun::Hour ? clRed : (k <= yayun::Body ? clGreen : clMaroon);
        SetFont(canvas, FontSize + 5, pillarColour, true);
        // Measured in the larger font, so the stem and branch rows step further than the other
        // rows.
        const int L2 = static_cast<int>(1.5 * canvas.TextHeight("国"));
        const std::string_view stem = StemName(c.Pillar);
        const std::string_view branch = BranchName(c.Pillar);
        canvas.TextOut(centred(x, cw, stem), y, stem);
        y += L2;
        canvas.TextOut(centred(x, cw, branch), y, branch);
        y += L2;
        SetFont(canvas, FontSize, clBlue);

        const std::string_view branchGod = kTenGodNames[c.BranchTenGod];
        canvas.TextOut(centred(x, cw, branchGod), y, branchGod);
        y += L;

        // Mode 0 draws only the natal spirit line. Otherwise three lines are drawn: natal, luck
        // (labelled 小运 in mode 1 and 大运 otherwise) and annual. Line j uses Spirits[2j] and
        // Spirits[2j+1].
        const int lines = mode == 0 ? 1 : 3;
        for (int j = 0; j < lines; ++j) {
            if (i == 0) {
                const std::string_view label = j == 0 ? "命局" : (j == 2 ? "流年" : (mode == 1 ? "小运" : "大运"));
                canvas.Font.Color = clBlack;
                canvas.TextOut(centred(0, labelWidth, label), y, label);
            }
            spiritLine(x, y, c.Spirits[static_cast<size_t>(2 * j)], c.Spirits[static_cast<size_t>(2 * j + 1)]);
            y += L;
        }
        x += cw;
    }

    // Every column steps down by the same rows, so y is where all the columns end; the legend
    // starts one legend line below that, in a font one point smaller.
    SetFont(canvas, FontSize - 1, clBlack);
    const int legendLine = static_cast<int>(1.5 * canvas.TextHeight("国"));
    y += legendLine;
    for (std::string_view line : kYaYunLegend) {
        canvas.TextOut(3, y, line);
        y += legendLine;
    }
}

}  // namespace qorvel
