// The diagram picture of a cast chart painted at the main window's picture
// size, one attach of the facade with its tools, and the same picture on the
// recording backend. Runs offscreen.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "chart/external_vorn.h"
#include "chart/vorn_ex.h"
#include "drawing/cal_liu_ri.h"
#include "drawing/chart_board.h"
#include "drawing/chart_diagrams.h"
#include "drawing/drawing_hooks.h"
#include "drawing/font_setup.h"
#include "drawing/gong12.h"
#include "drawing/he_luo.h"
#include "drawing/image_canvas.h"
#include "drawing/image_plus.h"
#include "drawing/luck_curves.h"
#include "drawing/minimal_board.h"
#include "drawing/recording_backend.h"
#include "drawing/ya_yun.h"
#include "pictures/board_selection.h"
#include "pictures/gong12_calc.h"
#include "platform/clock.h"
#include "platform/memory_rich_text.h"
#include "platform/program_folder.h"

namespace {

using namespace qorvel;

const std::filesystem::path kHome = std::filesystem::temp_directory_path() / "qorvel-bench-drawing";

// A chart cast once, in a program folder of its own.
CVornEx& CastEngine() {
    static const std::unique_ptr<CVornEx> engine = [] {
        const std::filesystem::path& home = kHome;
        std::filesystem::create_directories(home / "dat");
        ::setenv("QORVEL_HOME", (home.string() + "/").c_str(), 1);
        ResetProgramFolder();
        auto e = std::make_unique<CVornEx>(nullptr, nullptr);
        e->SetDisplayMetrics(0, 12);
        TMlInfo info;
        info.Name = "张三";
        info.Date = {2000, 1, 1, 12, 0};
        info.IsMale = 1;
        info.Longitude = 116.4f;
        info.Latitude = 39.9f;
        info.Place = "北京";
        e->FreshInput = 1;
        e->CastChart(&info);
        return e;
    }();
    return *engine;
}

void DrawPicture(MImagePlus& plus, PictureTarget& target, const CVornEx& e) {
    const MImagePlus::Attachment drawing = plus.AttachDC(target);
    plus.SetTextRenderingHint(0);
    DrawChartDiagrams(plus, target,
                      ChartDiagramInput{e.Results, e.Input.IsMale != 0, e.Settings.biange != 0, e.FontSize});
}

// The whole diagram picture, as the judgement driver draws it after a cast.
void BM_ChartDiagrams(benchmark::State& state) {
    const CVornEx& e = CastEngine();
    ImageCanvas picture(800, 600);
    MImagePlus plus;
    for (auto _ : state) DrawPicture(plus, picture, e);
    benchmark::DoNotOptimize(picture.Image.constBits());
}
BENCHMARK(BM_ChartDiagrams)->Unit(benchmark::kMillisecond);

// One attach: the painter begun on the picture and the default tools made;
// the drawing ends with it.
void BM_AttachWithTools(benchmark::State& state) {
    ImageCanvas picture(800, 600);
    MImagePlus plus;
    for (auto _ : state) {
        const MImagePlus::Attachment drawing = plus.AttachDC(picture);
        benchmark::DoNotOptimize(plus.Attached());
    }
}
BENCHMARK(BM_AttachWithTools)->Unit(benchmark::kMicrosecond);

// The same picture on the recording backend: the layout alone.
void BM_ChartDiagramsRecorded(benchmark::State& state) {
    const CVornEx& e = CastEngine();
    MImagePlus plus;
    for (auto _ : state) {
        RecordingTarget target(800, 600);
        DrawPicture(plus, target, e);
        benchmark::DoNotOptimize(target.Calls.data());
    }
}
BENCHMARK(BM_ChartDiagramsRecorded)->Unit(benchmark::kMicrosecond);

// The cast chart's board facts with the five row switches and the years
// before the luck on.
const BoardFacts& FullBoardFacts() {
    static const BoardFacts facts = [] {
        BoardFacts f = CastEngine().BoardChartFacts();
        f.ZhuMoreZhi = f.ZhuMoreDi = f.ZhuMoreKong = f.YunMoreZhi = f.YunMoreYin = f.YunBefore = true;
        if (f.LuckStartAge < 2) f.LuckStartAge = 5;
        return f;
    }();
    return facts;
}

// The whole board in style 1, all switches on, at the main window's board
// width, as a style change or a click redraws it.
void BM_ChartBoard(benchmark::State& state) {
    const BoardFacts& f = FullBoardFacts();
    ImageCanvas picture(760, 10);
    MImagePlus plus;
    TClickVorn_Data click;
    FitBoardPicture(plus, picture, f, 14, f.FontName, nullptr, nullptr);
    for (auto _ : state) {
        const MImagePlus::Attachment drawing = plus.AttachDC(picture);
        DrawChartBoard(plus, picture, BoardDrawing{f, click, 1, nullptr});
    }
    benchmark::DoNotOptimize(picture.Image.constBits());
}
BENCHMARK(BM_ChartBoard)->Unit(benchmark::kMillisecond);

// Sizing the board when its height is already right: one measuring drawing.
void BM_FitBoardPictureUnchanged(benchmark::State& state) {
    const BoardFacts& f = FullBoardFacts();
    ImageCanvas picture(760, 10);
    MImagePlus plus;
    FitBoardPicture(plus, picture, f, 14, f.FontName, nullptr, nullptr);
    for (auto _ : state) benchmark::DoNotOptimize(FitBoardPicture(plus, picture, f, 14, f.FontName, nullptr, nullptr));
}
BENCHMARK(BM_FitBoardPictureUnchanged)->Unit(benchmark::kMicrosecond);
// The fortune-curve window's luck curves on its 3000 × 400 picture (target: under 15 ms).
void BM_LuckCurves(benchmark::State& state) {
    const LuckCurveFacts facts = CastEngine().LuckCurveFactsOf();
    ImageCanvas picture(3000, 400);
    MImagePlus plus;
    for (auto _ : state) {
        const MImagePlus::Attachment drawing = plus.AttachDC(picture);
        plus.SetTextRenderingHint(0);
        DrawLuckCurves(plus, picture, facts, 11);
    }
    benchmark::DoNotOptimize(picture.Image.constBits());
}
BENCHMARK(BM_LuckCurves)->Unit(benchmark::kMillisecond);

// One month of daily curves on the 1172 × 227 picture, the scores included (target: under 5 ms).
void BM_DailyCurves(benchmark::State& state) {
    FortuneChartData data;
    CastEngine().GetFortuneChartData(data);
    ImageCanvas picture(1172, 227);
    MImagePlus plus;
    MCalLiuRi daily;
    daily.SetImagePlus(&plus);
    daily.BindImage(&picture, &data);
    int month = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(daily.DrawDailyCurves(2024, month % 12 + 1, 11));
        ++month;
    }
}
BENCHMARK(BM_DailyCurves)->Unit(benchmark::kMillisecond);

// One hover text over the luck curves (target: under 20 µs).
void BM_LuckCurveHover(benchmark::State& state) {
    const LuckCurveFacts facts = CastEngine().LuckCurveFactsOf();
    const RecordingTarget picture(3000, 400);
    int x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(LuckCurveHover(picture, facts, 24 + x % 2970, 200));
        x += 37;
    }
}
BENCHMARK(BM_LuckCurveHover)->Unit(benchmark::kMicrosecond);

// An engine with the drawing hooks, cast once, its board drawn in style 1 on
// a picture of the main window's board width.
struct HookedBoard {
    std::unique_ptr<CVornEx> Engine;
    std::unique_ptr<ImageCanvas> Picture;
};
HookedBoard& BoardWithHooks() {
    static HookedBoard board = [] {
        CastEngine();  // the program folder
        InstallDrawingHooks();
        HookedBoard b;
        b.Engine = std::make_unique<CVornEx>(nullptr, nullptr);
        b.Engine->SetDisplayMetrics(0, 12);
        TMlInfo info = CastEngine().Input;
        b.Engine->FreshInput = 1;
        b.Engine->CastChart(&info);
        b.Picture = std::make_unique<ImageCanvas>(760, 10);
        b.Engine->DrawChartBoard(b.Picture.get(), 1);
        return b;
    }();
    return board;
}

// The relations of a selected year (the pillars, its luck pillar and itself).
void BM_CollectItemRelations(benchmark::State& state) {
    TClickVorn_Data click = BoardWithHooks().Engine->ClickData;
    int k = 0;
    for (auto _ : state) {
        const int index = TClickVorn_Data::kFirstYearItem + k;
        board::CollectItemRelations(click, click.YearNumbers[static_cast<size_t>(k)], index);
        benchmark::DoNotOptimize(click.RelationLists);
        k = (k + 1) % TClickVorn_Data::kYearItems;
    }
}
BENCHMARK(BM_CollectItemRelations)->Unit(benchmark::kMicrosecond);

// A click on a year of the board with its redraw (selection, marks, year box).
void BM_ClickChartBoard(benchmark::State& state) {
    CVornEx& engine = *BoardWithHooks().Engine;
    TClickVorn_Data::Rect r;
    engine.GetBoardItemRect(TClickVorn_Data::kFirstYearItem + 37, r);
    const board::Point p = board::SelectionCentre(r);
    for (auto _ : state) engine.ClickChartBoard(p.X, p.Y);
}
BENCHMARK(BM_ClickChartBoard)->Unit(benchmark::kMillisecond);

// The minimal board at the main window's board width.
void BM_MinimalBoard(benchmark::State& state) {
    const BoardFacts& f = FullBoardFacts();
    ImageCanvas picture(760, 10);
    MImagePlus plus;
    FitBoardPicture(plus, picture, f, 14, f.FontName, nullptr, nullptr);
    for (auto _ : state) {
        const MImagePlus::Attachment drawing = plus.AttachDC(picture);
        DrawMinimalBoard(plus, picture, f);
    }
}
BENCHMARK(BM_MinimalBoard)->Unit(benchmark::kMillisecond);
// The twelve-palace picture of one age on the 800 × 550 picture (target: under 10 ms).
void BM_PalacePicture(benchmark::State& state) {
    PalaceChartData data;
    CastEngine().GetPalaceChartData(data);
    ImageCanvas picture(800, 550);
    MImagePlus plus;
    MGong12 gong;
    gong.BindImage(&picture);
    gong.SetImagePlus(&plus);
    gong.SetChartData(data);
    int age = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(gong.DrawPalacePicture(age % 150 + 1));
        ++age;
    }
}
BENCHMARK(BM_PalacePicture)->Unit(benchmark::kMillisecond);

// The one-palm picture, its setting read from the program folder (target: under 10 ms).
void BM_OnePalmPicture(benchmark::State& state) {
    PalaceChartData data;
    CastEngine().GetPalaceChartData(data);
    ImageCanvas picture(800, 550);
    MImagePlus plus;
    MGong12 gong;
    gong.BindImage(&picture);
    gong.SetImagePlus(&plus);
    gong.SetChartData(data);
    for (auto _ : state) benchmark::DoNotOptimize(gong.DrawOnePalmPicture());
}
BENCHMARK(BM_OnePalmPicture)->Unit(benchmark::kMillisecond);

// The whole flow chart 流年盘 of the cast at a fixed moment, through the hooks,
// on a picture of 1000 pixels' width (engine texts, layout and painting).
void BM_FlowChart(benchmark::State& state) {
    CVornEx& engine = *BoardWithHooks().Engine;
    engine.SetFlowMoment(TShortDate{2026, 12, 12, 12, 0});
    ImageCanvas picture(1000, 10);
    for (auto _ : state) benchmark::DoNotOptimize(engine.DrawFlowChart(&picture));
}
BENCHMARK(BM_FlowChart)->Unit(benchmark::kMillisecond);
// The palace-passing luck picture of an age inside a luck pillar: the
// computation and the drawing of one age, as the window's age box does it.
void BM_PalaceLuckShowAge(benchmark::State& state) {
    const CVornEx& e = CastEngine();
    ImageCanvas picture(10, 10);
    MYaYun yayun;
    yayun.BirthText = e.GetResultsAndDateText(yayun.Results, yayun.Male);
    yayun.Bind(&picture, 11);
    const int age = e.Results.StartAge + 12;
    for (auto _ : state) benchmark::DoNotOptimize(yayun.ShowAge(age));
}
BENCHMARK(BM_PalaceLuckShowAge)->Unit(benchmark::kMillisecond);

// A full cast as the main window asks for it, without the window: the
// reading into an in-memory pane, the diagrams onto the 800 × 600 picture,
// the luck periods, the flow moment of now with its days, and the palace
// table of the present age.
void BM_FullCast(benchmark::State& state) {
    CastEngine();  // the program folder
    InstallDrawingHooks();
    MemoryRichText pane;
    ImageCanvas diagrams(800, 600);
    const FixedClock clock(ClockTime{2026, 12, 12, 12, 0, 0});
    CVornEx engine(&pane, &diagrams);
    engine.SetDisplayMetrics(600, 12);
    engine.SetClock(clock);
    const TMlInfo info = CastEngine().Input;
    MGong12Calc palaces;
    PalaceYearTable table;
    for (auto _ : state) {
        engine.FreshInput = 1;
        if (!engine.CastChart(&info)) state.SkipWithError("the cast failed");
        benchmark::DoNotOptimize(engine.SetFlowMomentNow());
        PalaceChartData data;
        engine.GetPalaceChartData(data);
        palaces.SetChartData(data);
        const int age = engine.GetCurrentAge();
        benchmark::DoNotOptimize(palaces.ComputeYear(age < 1 || age > 150 ? 1 : age, table));
        benchmark::DoNotOptimize(pane.LineCount());
    }
}
BENCHMARK(BM_FullCast)->Unit(benchmark::kMillisecond);

// The hand-over of the cast chart to the outside-tool exchange object.
void BM_FillExternalData(benchmark::State& state) {
    const CVornEx& e = CastEngine();
    MExternalVorn external;
    for (auto _ : state) {
        e.FillExternalData(external);
        benchmark::DoNotOptimize(external.Results.Pillars[0]);
    }
}
BENCHMARK(BM_FillExternalData)->Unit(benchmark::kMicrosecond);

}  // namespace

// The He Tu and the Luo Shu on the window's 600 × 600 picture (target: each under 20 ms).
void BM_HeTu(benchmark::State& state) {
    QImage picture = NewHeLuoImage();
    for (auto _ : state) {
        DrawHeTu(picture);
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(BM_HeTu)->Unit(benchmark::kMillisecond);

void BM_LuoShu(benchmark::State& state) {
    QImage picture = NewHeLuoImage();
    for (auto _ : state) {
        DrawLuoShu(picture);
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(BM_LuoShu)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    InstallFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(kHome, ignored);
    return 0;
}
