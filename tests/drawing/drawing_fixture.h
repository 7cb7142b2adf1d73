#pragma once
// Helpers of the drawing tests: pixels of a painted picture, the diagram
// picture of a chart recorded, and chart engines that cast in a program
// folder of their own and draw on a picture of the test's choice.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "chart/vorn_ex.h"
#include "common/temp_dir.h"
#include "drawing/chart_diagrams.h"
#include "drawing/image_plus.h"
#include "drawing/recording_backend.h"
#include "platform/clock.h"
#include "platform/program_folder.h"

namespace qorvel {

inline bool IsWhite(const QImage& image, int x, int y) { return image.pixel(x, y) == qRgb(255, 255, 255); }

// The smallest rectangle holding every pixel that passes the test; empty when none does.
inline QRect InkBox(const QImage& image, const std::function<bool(QRgb)>& ink) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (ink(image.pixel(x, y))) box |= QRect(x, y, 1, 1);
    return box;
}

inline bool Dark(QRgb c) { return qGray(c) < 160; }

// The diagram picture of a chart as the judgement driver draws it.
inline RecordingTarget RecordDiagrams(const ChartResults& r, bool isMale = true, bool biange = true, int fontSize = 12,
                                      int width = 800, int height = 600) {
    RecordingTarget target(width, height);
    MImagePlus plus;
    {
        const MImagePlus::Attachment drawing = plus.AttachDC(target);
        plus.SetTextRenderingHint(0);
        DrawChartDiagrams(plus, target, ChartDiagramInput{r, isMale, biange, fontSize});
    }
    return target;
}

// A program folder of its own for the engines of a test, with the clock fixed.
class EngineHome : public ::testing::Test {
protected:
    EngineHome() {
        std::filesystem::create_directories(home_.path() + "dat");
        ::setenv("QORVEL_HOME", home_.path().c_str(), 1);
        qorvel::ResetProgramFolder();
    }
    ~EngineHome() override {
        ::unsetenv("QORVEL_HOME");
        qorvel::ResetProgramFolder();
    }

    // An engine drawing on the picture, with the main window's font size 12.
    std::unique_ptr<CVornEx> Engine(DiagramCanvas* picture) {
        auto engine = std::make_unique<CVornEx>(nullptr, picture);
        engine->SetDisplayMetrics(0, 12);
        engine->SetClock(clock_);
        return engine;
    }

    static TMlInfo Birth(const char* name, int y, int m, int d, int h, int mi, bool male, const char* place, float lon,
                         float lat) {
        TMlInfo info;
        info.Name = name;
        info.Date = {static_cast<int16_t>(y), static_cast<int16_t>(m), static_cast<int16_t>(d), static_cast<int16_t>(h),
                     static_cast<int16_t>(mi)};
        info.IsMale = male ? 1 : 0;
        info.Place = place;
        info.Longitude = lon;
        info.Latitude = lat;
        return info;
    }

    static bool Cast(CVornEx& engine, const TMlInfo& info) {
        engine.FreshInput = 1;
        return engine.CastChart(&info);
    }

private:
    TempDir home_;
    FixedClock clock_{ClockTime{2026, 12, 12, 12, 0, 0}};
};

}  // namespace qorvel
