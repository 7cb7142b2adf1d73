#pragma once
// MCalLiuRi: the lower picture of the fortune-curve window, the curves of one
// calendar month, one point a day: the biorhythms 体力, 情绪 and 智力 (periods
// 23, 28 and 33 days from the birth date) and the daily fortune 流日 from the
// month and day pillars weighed against the chart's five roles.
#include <cstdint>
#include <vector>

#include "calendar/my_idate_ex.h"
#include "chartdata/chart_data_blocks.h"
#include "drawing/image_plus.h"
#include "drawing/picture_target.h"

namespace qorvel {

class MCalLiuRi {
public:
    MCalLiuRi() = default;
    MCalLiuRi(const MCalLiuRi&) = delete;
    MCalLiuRi& operator=(const MCalLiuRi&) = delete;

    // Stores the facade (not owned); true.
    bool SetImagePlus(MImagePlus* plus);
    // Stores the picture (not owned; null unbinds) and a copy of the chart's
    // block; the size is the picture's now.
    void BindImage(PictureTarget* image, const FortuneChartData* data);

    // Draws the month (year counted astronomically, month 1..12) with the
    // picture's fonts at fontSize - 2, at least kLeastTextPoints. False,
    // leaving the picture as it was, while unbound, when the month begins
    // before the birth date or more than 54790 days after it, or is October
    // 1582; false with the not-ready notice when the facade cannot draw.
    bool DrawDailyCurves(int year, int month, int fontSize);

    int DaysInMonth(int year, int month);
    int MonthPillarOfDay(int year, int month, int day);
    int RoleOfStem(int stem) const;
    void DailyCurve(int year, int month, std::vector<uint8_t>& out);

    const FortuneChartData& ChartData() const { return data_; }
    PictureTarget* Image() const { return image_; }
    // Days of the month last drawn.
    int DrawnDays() const { return daysInMonth_; }
    int CharWidth = 0, CharHeight = 0;  // the facade's "字", taken at each drawing

private:
    PictureTarget* image_ = nullptr;
    int width_ = 0, height_ = 0;
    FortuneChartData data_;
    int daysInMonth_ = 0;
    MYiDateEx calendar_;
    MImagePlus* plus_ = nullptr;
};

}  // namespace qorvel
