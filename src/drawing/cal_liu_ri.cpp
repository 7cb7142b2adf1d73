/*
 * Draws one month of daily curves into a bound picture through the drawing facade. Calendar and
 * fortune queries are handed to the daily helpers, with the object's own calendar and the role
 * elements copied in by BindImage. SetImagePlus and BindImage must both come first, or
 * DrawDailyCurves returns false. A drawing computes the three biorhythm series and the fortune
 * series first. It then paints the frame, the title and legend, the percentage scale, the day
 * ticks, the fortune dots and finally the four curves. Values 0 to 100 map linearly from the
 * bottom to the top of the plot.
 */
#include "drawing/cal_liu_ri.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "drawing/drawing_hooks.h"
#include "drawing/picture_canvas.h"
#include "drawing/text_metrics.h"
#include "pictures/daily_fortune.h"
#include "pictures/luck_curve_hover.h"
#include "pictures/scale_numbers.h"

namespace qorvel {

namespace {

constexpr TColor kBlack = ColorFromRgbHex(0x000000);
constexpr TColor kWhite = ColorFromRgbHex(0xFFFFFF);
constexpr TColor kRed = ColorFromRgbHex(0xFF0000);

struct Curve {
    const char* Name;
    TColor Colour;
};
constexpr std::array<Curve, 4> kCurves{{{"体力", ColorFromRgbHex(0x0000FF)},
                                        {"情绪", ColorFromRgbHex(0x008000)},
                                        {"智力", ColorFromRgbHex(0xFFC000)},
                                        {"流日", kRed}}};
// Periods in days of the three biorhythms, in the order of the first three entries of kCurves.
constexpr std::array<int, 3> kPeriods{23, 28, 33};

}  // namespace

bool MCalLiuRi::SetImagePlus(MImagePlus* plus) {
    plus_ = plus;
    return true;
}

void MCalLiuRi::BindImage(PictureTarget* image, const FortuneChartData* data) {
    image_ = image;
    // A null block keeps the chart data already held. The size is read here only, so a later
    // resize of the picture needs a new bind.
    if (data) data_ = *data;
    width_ = image ? image->Width() : 0;
    height_ = image ? image->Height() : 0;
}

int MCalLiuRi::DaysInMonth(int year, int month) { return daily::DaysInMonth(calendar_, year, month); }

int MCalLiuRi::MonthPillarOfDay(int year, int month, int day) {
    return daily::MonthPillarOfDay(calendar_, year, month, day);
}

int MCalLiuRi::RoleOfStem(int stem) const { return daily::RoleOfStem(data_.RoleElements, stem); }

void MCalLiuRi::DailyCurve(int year, int month, std::vector<uint8_t>& out) {
    daily::DailyCurve(calendar_, data_.RoleElements, year, month, out);
}

bool MCalLiuRi::DrawDailyCurves(int year, int month, int fontSize) {
    if (!image_ || !plus_) return false;
    if (!plus_->IsReady()) {
        DrawNotReadyNotice(*image_);
        return false;
    }
    // The day count from the birth date to the first of the month. Day j of the month is t0 + j -
    // 1.
    const int t0 = daily::DaysFromBirth(calendar_, data_.StandardDate, year, month);
    if (!daily::MonthAccepted(t0, year, month, nullptr)) return false;
    const int days = DaysInMonth(year, month);
    std::array<std::vector<double>, 3> rhythms;
    for (size_t c = 0; c < 3; ++c)
        for (int j = 1; j <= days; ++j) rhythms[c].push_back(daily::Biorhythm(t0 + j - 1, kPeriods[c]));
    std::vector<uint8_t> fortune;
    DailyCurve(year, month, fortune);
    // Recorded before any drawing, so DrawnDays reports this month even if the facade draws
    // nothing visible.
    daysInMonth_ = days;

    MImagePlus& p = *plus_;
    // The attachment is held in a local for the whole drawing that follows.
    const MImagePlus::Attachment drawing = p.AttachDC(*image_);
    p.SetTextRenderingHint(0);
    p.SetFontName("宋体");
    // Two points below the window's font, and never below the least readable
    // size at a small font step.
    p.SetFontSize(float(std::max(fontSize - 2, kLeastTextPoints)));
    CharWidth = int(p.TextWidth("字"));
    CharHeight = int(p.TextHeight("字"));
    {
        PictureCanvas canvas(*image_);
        canvas.Brush.Color = clWhite;
        canvas.Pen.Color = clBlack;
        p.SetFillColor(kWhite);
        p.SetPenColor(kBlack);
        canvas.Rectangle(0, 0, width_, height_);
    }
    // Leaves two character widths on the left for the scale and two lines above and below for the
    // title and the day labels.
    const int left = 2 * CharWidth, top = 2 * CharHeight, right = width_, bottom = height_ - 2 * CharHeight;
    p.Rectangle(float(left), float(top), float(right), float(bottom));

    p.SetPenWidth(3.0f);
    const std::string title = std::to_string(DisplayYear(year)) + "年" + std::to_string(month) + "月(" +
                              std::to_string(year - data_.StandardDate.Year + 1) + "岁)每日曲线";
    p.SetTextColor(kBlack);
    p.TextOut(float(left), 5.0f, title);
    // Each legend entry is a 49-pixel line in the curve's colour, then its label 55 pixels after
    // the line start, then a 20-pixel gap.
    double x = left + p.TextWidth(title) + 2 * CharWidth;
    for (const Curve& c : kCurves) {
        p.SetPenColor(c.Colour);
        const float y = float(CharHeight / 2 + 5);
        p.DrawLine(float(x), y, float(x + 49), y);
        x += 55;
        const std::string label = std::string(c.Name) + "曲线";
        p.TextOut(float(x), 5.0f, label);
        x += p.TextWidth(label) + 20;
    }

    p.SetPenWidth(1.0f);
    const int mid = top + (bottom - top) / 2;
    p.SetPenColor(kBlack);
    p.DrawLine(float(left), float(mid), float(right), float(mid));
    // u is a tenth of the plot height, so the tick for n lies (100 - n) / 10 units below the top.
    // The tick for 50 falls on the mid line.
    const double u = (bottom - top) * 0.1;
    const int stride = ScaleNumberStride(u, CharHeight);
    for (int n = 90; n >= 10; n -= 10) {
        const double y = top + (100 - n) * 0.1 * u;
        p.DrawLine(float(left - 3), float(y), float(left + 3), float(y));
        if (!ScaleNumberShown(n, stride)) continue;
        const std::string text = std::to_string(n);
        p.TextOut(float(left - 3 - p.TextWidth(text)), float(y - CharHeight / 2), text);
    }

    std::array<std::vector<PointF>, 4> points;
    x = left;
    const double s = (bottom - top) * 0.01;
    // The width is split into 35 steps with day 1 on the left edge, so a 31-day month ends at
    // 30/35 of the width.
    const double step = (right - left) / 35.0;
    for (int j = 1; j <= days; ++j) {
        const float fx = float(x);
        // Every fifth day gets longer red ticks and a "N日" label under the frame; the other days
        // get short black ticks.
        if (j % 5 == 0) {
            p.SetPenColor(kRed);
            p.DrawLine(fx, float(mid - 5), fx, float(mid + 5));
            p.DrawLine(fx, float(bottom - 5), fx, float(bottom + 5));
            const std::string text = std::to_string(j) + "日";
            p.TextOut(float(x - p.TextWidth(text) / 2), float(bottom + 8), text);
        } else {
            p.SetPenColor(kBlack);
            p.DrawLine(fx, float(mid - 2), fx, float(mid + 2));
            p.DrawLine(fx, float(bottom - 2), fx, float(bottom + 2));
        }
        for (size_t c = 0; c < 3; ++c) points[c].push_back(PointF{fx, float(bottom - rhythms[c][size_t(j - 1)] * s)});
        const PointF daily{fx, float(bottom - fortune[size_t(j - 1)] * s)};
        points[3].push_back(daily);
        x += step;
        p.SetPenColor(kRed);
        p.SetFillColor(kWhite);
        // The fortune dots are drawn inside the loop, and the curves after it, so the curves pass
        // over the dots.
        p.Ellipse(daily.X - 2, daily.Y - 2, daily.X + 2, daily.Y + 2);
    }
    for (size_t c = 0; c < 4; ++c) {
        p.SetPenColor(kCurves[c].Colour);
        // Each curve is drawn through its points with a tension of 1.
        p.DrawCurve(points[c].data(), int(points[c].size()), 1.0f);
    }
    return true;
}

}  // namespace qorvel
