/*
 * Draws the six distribution diagrams of a chart on a picture target under a red header line: the
 * element pie, the group bars, two two-slice share pies, the stem bars and the ten-god bars.
 * DiagramPainter builds the diagram model once in its constructor and derives a grid from the
 * target's size: a column unit of an eighth of the width, a row unit of a sixth of the height and
 * a pie radius of 0.6 columns. Draw paints in a fixed order, because the header sets y1_ for the
 * first row of diagrams and StemBars sets y2_, which TenGodBars reads. Pen, fill and text settings
 * carry over on the facade from one step to the next, so most steps set them before drawing.
 */
#include "drawing/chart_diagrams.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "chartdata/chart_tables.h"
#include "drawing/picture_canvas.h"
#include "pictures/chart_diagram_model.h"
#include "platform/colour_contrast.h"

namespace qorvel {

namespace {

// Colours of the picture.
constexpr std::array<TColor, 5> kElementColours{ColorFromRgbHex(0x000000), ColorFromRgbHex(0x008000),
                                                ColorFromRgbHex(0xFF0000), ColorFromRgbHex(0xFFC000),
                                                ColorFromRgbHex(0xC0C0C0)};
// Hatch styles by group: 比劫 backward diagonal, 食伤 cross, 财星 diagonal
// cross, 官杀 horizontal, 印枭 vertical.
constexpr std::array<int, 5> kGroupHatches{3, 4, 5, 0, 1};
constexpr TColor kHatchColour = ColorFromRgbHex(0x008000);
constexpr std::array<TColor, 2> kHelpDrainColours{ColorFromRgbHex(0xD256FF), ColorFromRgbHex(0x990000)};
constexpr std::array<TColor, 2> kYinYangColours{ColorFromRgbHex(0xB0B0B0), ColorFromRgbHex(0x0000A0)};
constexpr TColor kWhite = ColorFromRgbHex(0xFFFFFF);
constexpr TColor kBlack = ColorFromRgbHex(0x000000);
constexpr TColor kRed = ColorFromRgbHex(0xFF0000);
constexpr TColor kBlue = ColorFromRgbHex(0x0000FF);
constexpr TColor kCountColour = ColorFromRgbHex(0xA00000);
// Room kept between a pie and the picture's right edge.
constexpr double kPieMargin = 6;
// Yin bars and even ten gods are outlined dashed 5, 5.
constexpr std::array<float, 2> kYinDashes{5, 5};

// A text on the white picture in one of its colours: the colour itself where
// it reads, else the shade of it that does (土's yellow and 金's grey are
// too light for text).
TColor OnWhite(TColor colour) { return ColorRefFromRgb(ReadableShade(RgbFromColorRef(colour), clWhite)); }

// One drawing of the diagrams; DrawChartDiagrams makes it, draws once and drops it.
class DiagramPainter {
public:
    // cw_, ch_ and r_ depend on W_, H_ and cw_, which are declared before them. For example, an
    // 800 by 600 target gives cw_ 100, ch_ 100 and r_ 60.
    DiagramPainter(MImagePlus& plus, PictureTarget& target, const ChartDiagramInput& input)
        : p_(plus),
          target_(target),
          m_(BuildChartDiagramModel(input.Results, input.IsMale, input.Biange)),
          fontSize_(input.FontSize + 1),
          W_(target.Width()),
          H_(target.Height()),
          cw_(W_ * 0.125),
          ch_(H_ / 6),
          r_(0.6 * cw_) {}

    void Draw() {
        Background();
        p_.SetFontSize(float(fontSize_));
        p_.SetTextColor(OnWhite(kRed));
        p_.TextOut(3.0f, 3.0f, m_.Header);
        // The first row of diagrams starts 10 pixels below the header; with a text height of 16
        // that puts y1_ at 29.
        y1_ = 3.0 + p_.TextHeight("国") + 10.0;
        ElementPie();
        Counts();
        GroupBars();
        // With cw_ 100 this pie's title sits at x 403, its centre at x 535 and its legend at x
        // 406.
        SharePie("生克分配图", 3.0 + 4 * cw_, 5 * cw_ + 35, 4 * cw_ + 6, m_.HelpDrain, kHelpDrainColours);
        // The last pie keeps a margin from the right edge, which it would touch on a narrow picture.
        SharePie("阴阳分配图", 3.0 + 6 * cw_, std::min(7 * cw_ + 37, W_ - r_ - kPieMargin), 6 * cw_ + 6, m_.YinYang,
                 kYinYangColours);
        StemBars();
        TenGodBars();
    }

private:
    // The canvas paints the white, black-outlined background; the facade is given the same fill
    // and pen so that the later shapes start from them.
    void Background() {
        PictureCanvas canvas(target_);
        canvas.Brush.Color = clWhite;
        canvas.Pen.Color = clBlack;
        p_.SetFillColor(kWhite);
        p_.SetPenColor(kBlack);
        canvas.Rectangle(0, 0, int(W_), int(H_));
    }

    // The blue box is exactly the size of the title text. The title leaves the facade with a white
    // text colour and fill turned on, so callers set their own text colour afterwards.
    void Title(double x, double y, const char* title) {
        p_.SetTextColor(kBlue);
        const int left = int(x), top = int(y);
        const int right = int(p_.TextWidth(title) + left);
        const int bottom = int(p_.TextHeight(title) + top);
        p_.SetFillColor(kBlue);
        p_.SetFilled(true);
        p_.Rectangle(float(left), float(top), float(right), float(bottom));
        p_.SetFillColor(kWhite);
        p_.SetTextColor(kWhite);
        p_.SetFilled(false);
        p_.TextOut(float(x), float(y), title);
        p_.SetFilled(true);
    }

    // A legend line: its text in a readable shade of the slice's colour, over
    // a bar in the colour itself that marks the slice.
    void Legend(double x, double y, const std::string& text, TColor colour) {
        p_.SetTextColor(OnWhite(colour));
        p_.TextOut(float(x), float(y), text);
        // The marking bar is one pixel high, as wide as the text and directly below it.
        const double under = y + p_.TextHeight(text);
        p_.SetPenColor(colour);
        p_.SetFillColor(colour);
        p_.Rectangle(float(x), float(under), float(x + p_.TextWidth(text)), float(under + 1));
        p_.SetPenColor(kBlack);
    }

    // The legend's first line.
    double LegendTop() { return y1_ + p_.TextHeight("字") + 6; }

    // Slices follow one another because start is advanced by each drawn sweep. A share with a zero
    // or negative sweep draws nothing and does not move start; sweeps of 90 and 270 give slices
    // from 0 to 90 and from 90 to 360.
    void Slice(double cx, double cy, double& start, double sweep, TColor colour) {
        if (sweep <= 0) return;
        p_.SetFillColor(colour);
        p_.Pie(float(cx - r_), float(cy - r_), float(cx + r_), float(cy + r_), float(start), float(start + sweep));
        start += sweep;
    }

    // The pie's centre is at (cw_ + 20, ch_). The legend lines run down the left edge below the
    // title, each a text height plus 5 below the previous one.
    void ElementPie() {
        Title(3.0, y1_, "五行分配图");
        const double cx = cw_ + 20, cy = ch_;
        double y = LegendTop();
        double start = 0;
        for (size_t e = 0; e < 5; ++e) {
            Legend(3.0, y, m_.Elements[e].Legend, kElementColours[e]);
            y += p_.TextHeight(m_.Elements[e].Legend) + 5;
            Slice(cx, cy, start, m_.Elements[e].Sweep, kElementColours[e]);
        }
    }

    void Counts() {
        p_.SetFillColor(kWhite);
        // The count line starts 8 pixels below the element pie's lowest point; the hidden count
        // line follows a text height plus 5 lower.
        const double y = ch_ + r_ + 8;
        p_.SetTextColor(kCountColour);
        p_.TextOut(1.0f, float(y), m_.CountLine);
        const double below = y + p_.TextHeight("国");
        p_.SetTextColor(kBlack);
        p_.TextOut(1.0f, float(below + 5), m_.HiddenCountLine);
    }

    void BaseLine(double x0, double y, double x1) { p_.DrawLine(float(x0), float(y), float(x1), float(y)); }

    // The percentage over a bar whose top is at top.
    void BarPercent(double x, double top, const std::string& text) {
        p_.TextOut(float(x), float(top - p_.TextHeight(text) - 2), text);
    }

    // The five bars share two columns from x0. With cw_ 100 each bar is 38.4 wide with a gap of 2,
    // so the fifth ends at x 403, where the baseline ends.
    void GroupBars() {
        const double x0 = 3.0 + 2 * cw_;
        Title(x0, y1_, "六亲形势图");
        const double base = ch_ + 0.8 * r_;
        BaseLine(x0, base, x0 + 2 * cw_);
        p_.SetTextColor(kBlack);
        const double w = (2 * cw_ - 8) * 0.2;
        double x = x0;
        for (size_t g = 0; g < 5; ++g) {
            p_.TextOut(float(x), float(base + 2), kDiagramGroupNames[g]);
            // Bar heights are scaled to 0.72 of a row unit and truncated. The name labels and
            // percentages are still written when the model turns the bars off.
            const double h = std::trunc(m_.Groups[g].Height * ch_ * 0.72);
            if (m_.GroupBars)
                p_.HatchRectangle(float(x), float(base - h), float(x + w), float(base), kGroupHatches[g], kHatchColour);
            BarPercent(x, base - h, m_.Groups[g].Percent);
            x += w + 2;
        }
        p_.SetFilled(true);
    }

    void SharePie(const char* title, double titleX, double cx, double legendX, const std::array<PieShare, 2>& shares,
                  const std::array<TColor, 2>& colours) {
        Title(titleX, y1_, title);
        double y = LegendTop();
        double start = 0;
        // The legend lines of the two shares are only 2 apart, closer than those of the element
        // pie.
        for (size_t i = 0; i < 2; ++i) {
            Legend(legendX, y, shares[i].Legend, colours[i]);
            y += p_.TextHeight(shares[i].Legend) + 2;
            Slice(cx, ch_, start, shares[i].Sweep, colours[i]);
        }
    }

    // Solid outline for yang (odd) bars, dashed 5, 5 for yin (even) ones.
    void BarPen(size_t i) {
        // Only the bar's index decides the pen, and the pen stays set after the bar, so every bar
        // must call this before it is drawn.
        if (i % 2 == 1)
            p_.SetPenDashStyle(0);
        else
            p_.SetPenDashArray(kYinDashes.data(), int(kYinDashes.size()));
    }

    // The width of one of ten bars across eight columns; with cw_ 100 it is 74.5, and bars step by
    // 79.5.
    double BarWidth() const { return (8 * cw_ - 10 - 45) * 0.1; }

    void StemBars() {
        // TenGodBars places its row two row units below y2_, so StemBars has to run first.
        y2_ = y1_ + 1.9 * ch_;
        Title(5.0, y2_, "阴阳五行形势图");
        const double base = y2_ + 1.6 * ch_;
        BaseLine(5, base, 5 + 8 * cw_ - 15);
        const double w = BarWidth();
        double x = 5;
        for (size_t m = 0; m < 10; ++m) {
            // Stems come in pairs per element: indices 0 and 1 take the first colour, 2 and 3 the
            // second, and so on.
            const TColor colour = kElementColours[m / 2];
            // The bar above, in the element's colour, marks the stem.
            p_.SetTextColor(OnWhite(colour));
            p_.TextOut(float(x), float(base + 2), kPolarityLabels[m]);
            p_.SetFillColor(colour);
            BarPen(m);
            // Stem heights use 2 × 0.62 of a row unit, and ten-god heights use 2 × 0.58.
            const double h = std::trunc(m_.Stems[m].Height * ch_ * 2 * 0.62);
            if (m_.StemBars) p_.Rectangle(float(x), float(base - h), float(x + w), float(base));
            p_.SetFillColor(kWhite);
            p_.SetTextColor(kBlack);
            BarPercent(x, base - h, m_.Stems[m].Percent);
            x += w + 5;
        }
    }

    void TenGodBars() {
        const double y3 = y2_ + 2 * ch_;
        Title(5.0, y3, "十神形势图");
        const double base = y3 + 1.5 * ch_;
        BaseLine(5, base, 5 + 8 * cw_ - 15);
        p_.SetTextColor(kBlack);
        const double w = BarWidth();
        double x = 5;
        for (size_t v = 0; v < 10; ++v) {
            p_.TextOut(float(x), float(base + 2), kTenGodNames[v]);
            BarPen(v);
            const double h = std::trunc(m_.TenGods[v].Height * ch_ * 2 * 0.58);
            // Ten gods pair into the five groups, so v / 2 gives each pair the same hatch as its
            // group bar.
            if (m_.TenGodBars)
                p_.HatchRectangle(float(x), float(base - h), float(x + w), float(base), kGroupHatches[v / 2],
                                  kHatchColour);
            p_.SetFillColor(kWhite);
            BarPercent(x, base - h, m_.TenGods[v].Percent);
            x += w + 5;
        }
        p_.SetFilled(true);
    }

    MImagePlus& p_;
    PictureTarget& target_;
    const ChartDiagramModel m_;
    const int fontSize_;
    const double W_, H_, cw_, ch_, r_;
    double y1_ = 0, y2_ = 0;
};

}  // namespace

void DrawChartDiagrams(MImagePlus& plus, PictureTarget& target, const ChartDiagramInput& input) {
    // The model is rebuilt from the results on every call, and the grid comes from the target's
    // size at this moment.
    DiagramPainter(plus, target, input).Draw();
}

}  // namespace qorvel
