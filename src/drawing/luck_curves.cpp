#include "drawing/luck_curves.h"

#include <array>
#include <cmath>
#include <optional>

#include "drawing/picture_canvas.h"
#include "drawing/text_metrics.h"
#include "pictures/scale_numbers.h"

namespace qorvel {

namespace {

constexpr TColor kLuckColour = ColorFromRgbHex(0x0000FF);
constexpr TColor kAnnualColour = ColorFromRgbHex(0x008000);
constexpr TColor kMinorColour = ColorFromRgbHex(0xFFD400);
constexpr TColor kOverallColour = ColorFromRgbHex(0xFF0000);
constexpr TColor kBlack = ColorFromRgbHex(0x000000);
constexpr TColor kWhite = ColorFromRgbHex(0xFFFFFF);

struct Curve {
    const char* Label;
    TColor Colour;
};
constexpr std::array<Curve, 4> kCurves{{{"大运曲线", kLuckColour},
                                        {"流年曲线", kAnnualColour},
                                        {"小运曲线", kMinorColour},
                                        {"实际运势曲线", kOverallColour}}};

constexpr std::array<const char*, 10> kStepNumerals{"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};

struct Point {
    double X = 0, Y = 0;
};

// The usual size of the picture.
constexpr int kWidth = 3000;
constexpr int kHeight = 400;
// The least room between the scale's numbers and the dots on the box's left
// edge.
constexpr int kDotGap = 2;

// The em of the picture's font, and the radius of an age dot at it.
double PictureEm(int fontSize) { return TextMetrics::FacadeEm(fontSize + 1); }
double DotRadius(double em) { return std::trunc(0.8 * em); }
// The least room between the age dots of neighbouring years: an eighth of an
// em, so that their smoothed edges stand clearly apart at a large font as at
// the usual one.
double DotSpacing(double em) { return std::max<double>(kDotGap, std::ceil(em / 8)); }

class LuckCurvePainter {
public:
    LuckCurvePainter(MImagePlus& plus, PictureTarget& target, const LuckCurveFacts& facts, int fontSize)
        : p_(plus), target_(target), f_(facts), start_(CurveStartAge(facts)), fontSize_(fontSize + 1) {}

    void Draw() {
        const double W = target_.Width(), H = target_.Height();
        {
            PictureCanvas canvas(target_);
            canvas.Font.Size = fontSize_;
            canvas.Brush.Color = clWhite;
            p_.SetFontSize(float(fontSize_));
            p_.SetFillColor(kWhite);
            tw_ = p_.TextWidth("国");
            th_ = p_.TextHeight("国");
            rho_ = std::trunc(0.8 * tw_);
            canvas.Rectangle(0, 0, int(W), int(H));
        }
        // The scale's widest number, right of the frame and clear of the age
        // dots on the box's left edge.
        scaleWidth_ = p_.TextWidth("90");
        left_ = int(std::max(2 * tw_, std::ceil(kDotGap + scaleWidth_ + kDotGap + rho_)));
        top_ = int(2 * th_);
        right_ = int(W);
        bottom_ = int(H - 4 * th_);
        p_.Rectangle(float(left_), float(top_), float(right_), float(bottom_));
        target_.PlotBox = PictureTarget::Box{left_, top_, right_, bottom_};
        Legend();
        mid_ = top_ + (bottom_ - top_) / 2;
        p_.SetPenColor(kBlack);
        Line(left_, mid_, right_, mid_);
        Scale();
        PreLuckYears();
        HundredYears();
    }

private:
    void Line(double x1, double y1, double x2, double y2) { p_.DrawLine(float(x1), float(y1), float(x2), float(y2)); }

    void Legend() {
        double x = left_;
        p_.SetPenWidth(3.0f);
        for (const Curve& c : kCurves) {
            p_.SetPenColor(c.Colour);
            Line(x, 0.5 * th_ + 5, x + 49, 0.5 * th_ + 5);
            x += 55;
            p_.SetTextColor(kBlack);
            p_.TextOut(float(x), 5.0f, c.Label);
            x += p_.TextWidth(c.Label) + 20;
        }
        p_.SetPenWidth(1.0f);
    }

    void Scale() {
        const double u = (bottom_ - top_) * 0.1;
        const int stride = ScaleNumberStride(u, th_);
        for (int n = 90; n >= 10; n -= 10) {
            const double y = top_ + (100 - n) * 0.1 * u;
            Line(left_ - 3, y, left_ + 3, y);
            if (!ScaleNumberShown(n, stride)) continue;
            const std::string text = std::to_string(n);
            p_.TextOut(float(left_ - rho_ - kDotGap - p_.TextWidth(text)), float(y - 0.5 * th_), text);
        }
    }

    double PlotY(int score) const { return bottom_ - std::trunc(score * (bottom_ - top_) * 0.01); }

    void Tick(double x, int halfLength) {
        p_.SetPenColor(kBlack);
        Line(x, mid_ - halfLength, x, mid_ + halfLength);
    }

    void Segment(const Point& from, const Point& to, TColor colour) {
        p_.SetPenColor(colour);
        Line(from.X, from.Y, to.X, to.Y);
    }

    // The overall segment to `to`, which gives the previous point its age dot.
    void OverallSegment(const Point& to) {
        Segment(*overall_, to, kOverallColour);
        AgeDot(*overall_, overallAge_);
    }

    void AgeDot(const Point& at, int age) {
        p_.SetFillColor(kOverallColour);
        p_.SetFilled(true);
        p_.Ellipse(float(at.X - rho_), float(at.Y - rho_), float(at.X + rho_), float(at.Y + rho_));
        p_.SetFilled(false);
        p_.SetTextColor(kWhite);
        const std::string text = std::to_string(age);
        p_.TextOut(float(at.X - p_.TextWidth(text) / 2), float(at.Y - p_.TextHeight(text) / 2), text);
        p_.SetFilled(true);
        p_.SetTextColor(kBlack);
    }

    void PreLuckYears() {
        if (start_ <= 1) return;
        pre_ = PreLuckWidth(f_, right_ - left_);
        const double e = double(pre_) / (start_ - 1);
        for (int a = 1; a <= start_ - 1; ++a) {
            const int k = a - 1;
            const double x = left_ + std::trunc(k * e);
            Tick(x, 2);
            const Point minor{x, PlotY(f_.Luck.MinorScores[size_t(a - 1)])};
            const Point annual{x, PlotY(f_.Luck.AnnualScores[size_t(a - 1)])};
            const Point overall{x, PlotY(f_.Luck.CombinedScores[size_t(a - 1)])};
            if (a == 1 && start_ == 2) {
                // The one year before the luck start: segments of zero length.
                minor_ = minor;
                annual_ = annual;
                overall_ = overall;
                overallAge_ = a;
            }
            if (minor_) {
                Segment(*minor_, minor, kMinorColour);
                Segment(*annual_, annual, kAnnualColour);
                OverallSegment(overall);
            }
            minor_ = minor;
            annual_ = annual;
            overall_ = overall;
            overallAge_ = a;
        }
    }

    void StepLabels(double x, int k, int a) {
        p_.SetPenColor(kOverallColour);
        Line(x, bottom_ - 10, x, bottom_ + 7);
        p_.SetTextColor(kBlack);
        const double tx = x - 1.5 * tw_;
        const double y = bottom_ + 10;
        p_.TextOut(float(tx), float(y), std::string("第") + kStepNumerals[size_t(k / 10)] + "步");
        p_.TextOut(float(tx), float(y + th_), std::to_string(DisplayYear(f_.BirthPillarYear + a - 1)) + "年");
        p_.TextOut(float(tx), float(y + 2 * th_), std::to_string(a) + "岁");
    }

    void HundredYears() {
        const double e = (right_ - left_ - pre_) * 0.01;
        std::optional<Point> luck;
        for (int a = start_; a <= start_ + 99; ++a) {
            const int k = a - start_;
            const double x = left_ + pre_ + std::trunc(k * e);
            p_.SetPenColor(kBlack);
            if (k % 10 == 0) {
                Tick(x, 5);
                StepLabels(x, k, a);
            } else {
                Tick(x, 2);
            }
            const Point luckPoint{x, PlotY(f_.Luck.HalfDecadeScores[size_t(k / 5)])};
            const Point annual{x, PlotY(f_.Luck.AnnualScores[size_t(a - 1)])};
            const Point overall{x, PlotY(f_.Luck.CombinedScores[size_t(a - 1)])};
            if (k > 0 || start_ > 1) {
                if (k == 0)
                    Segment(*minor_, luckPoint, kMinorColour);  // the small luck runs on into the luck curve
                else
                    Segment(*luck, luckPoint, kLuckColour);
                Segment(*annual_, annual, kAnnualColour);
                OverallSegment(overall);
            }
            luck = luckPoint;
            annual_ = annual;
            overall_ = overall;
            overallAge_ = a;
        }
    }

    MImagePlus& p_;
    PictureTarget& target_;
    const LuckCurveFacts& f_;
    const int start_;
    const int fontSize_;
    double tw_ = 0, th_ = 0, rho_ = 0, scaleWidth_ = 0;
    int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0, mid_ = 0;
    int pre_ = 0;  // the width of the years before the luck start
    std::optional<Point> minor_, annual_, overall_;
    int overallAge_ = 0;
};

}  // namespace

void DrawLuckCurves(MImagePlus& plus, PictureTarget& target, const LuckCurveFacts& facts, int fontSize) {
    LuckCurvePainter(plus, target, facts, fontSize).Draw();
}

LuckCurveSize LuckCurvePictureSize(const LuckCurveFacts& facts, int fontSize) {
    const double em = PictureEm(fontSize);
    // The box's left edge (the scale's numbers are at most an em wide), and
    // the pitch that keeps neighbouring dots apart.
    const double left = std::max(2 * em, std::ceil(kDotGap + em + kDotGap + DotRadius(em)));
    const double pitch = 2 * DotRadius(em) + DotSpacing(em) + 1;  // one pixel for the whole-pixel places
    const int before = CurveStartAge(facts) - 1;
    // The hundred years from the luck start, and the years before it (50
    // pixels for one year, else as spaced as the others).
    const double plot = before == 0 ? 100 * pitch : std::max(pitch * (before + 100), 100 * pitch + 50);
    LuckCurveSize size;
    size.Width = std::max(kWidth, int(std::ceil(left + plot)));
    // Two ems above the plot for the legend, four under it for the three
    // lines of each step: they fit the usual height at every font the
    // settings offer.
    size.Height = kHeight;
    return size;
}

std::string LuckCurveHover(const PictureTarget& target, const LuckCurveFacts& facts, int x, int y) {
    // The box the curves were drawn in, at the font they were drawn with.
    if (const auto& box = target.PlotBox)
        return LuckCurveHoverTextInBox(facts, {box->Left, box->Top, box->Right, box->Bottom}, x, y);
    // Before a drawing: the canvas's width and height of "字" in 宋体 9, one whole-pixel em each.
    const int em = int(std::lround(TextMetrics::CanvasEm(9)));
    return LuckCurveHoverText(facts, target.Width(), target.Height(), em, em, x, y);
}

}  // namespace qorvel
