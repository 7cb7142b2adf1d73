/*
 * Connects the engine's drawing port to the drawing library: InstallDrawingHooks fills an
 * ImagePlusHooks with functions that create, query and attach the facade and that draw each
 * picture, then registers them. Each picture hook casts the engine's canvas to a PictureTarget and
 * returns without drawing (false or 0 where it returns a value) when the cast fails or the engine
 * has no facade. The board hooks size the picture first and only then attach the facade through an
 * Attachment held in a local until the hook returns, so a picture is never resized while it is
 * being drawn.
 */
#include "drawing/drawing_hooks.h"

#include <QGuiApplication>

#include "chart/vorn_ex.h"
#include "drawing/board_marks.h"
#include "drawing/chart_board.h"
#include "drawing/chart_diagrams.h"
#include "drawing/flow_chart.h"
#include "drawing/image_plus.h"
#include "drawing/luck_curves.h"
#include "drawing/minimal_board.h"
#include "drawing/picture_canvas.h"

namespace qorvel {

void DrawNotReadyNotice(PictureTarget& target) {
    // qobject_cast also yields null when there is no application instance or only a plain
    // QCoreApplication.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return;
    PictureCanvas canvas(target);
    canvas.Font.Color = clRed;
    canvas.Font.Size = 20;
    canvas.TextOut(10, 10, kNotReadyNotice);
}

namespace {

MImagePlus* Create() { return new MImagePlus(); }

void Destroy(MImagePlus* plus) { delete plus; }

bool IsReady(const MImagePlus& plus) { return plus.IsReady(); }

// A canvas that is not a PictureTarget is left unattached.
void Attach(MImagePlus& plus, DiagramCanvas& canvas) {
    // The engine's attachment (ImagePlusAttachment) ends the drawing through Detach.
    if (auto* target = dynamic_cast<PictureTarget*>(&canvas)) plus.AttachDC(*target).Release();
}

void Detach(MImagePlus& plus) { plus.DetachDC(); }

void SetHint(MImagePlus& plus, int hint) { plus.SetTextRenderingHint(hint); }

void Notice(DiagramCanvas& canvas) {
    if (auto* target = dynamic_cast<PictureTarget*>(&canvas)) DrawNotReadyNotice(*target);
}

// This hook draws on the engine's own DiagramImage, not on a canvas it is given; the engine's
// integer flags become bools by != 0.
void Diagrams(CVornEx& engine) {
    auto* target = dynamic_cast<PictureTarget*>(engine.DiagramImage);
    if (!engine.ImagePlus || !target) return;
    DrawChartDiagrams(
        *engine.ImagePlus, *target,
        ChartDiagramInput{engine.Results, engine.Input.IsMale != 0, engine.Settings.biange != 0, engine.FontSize});
}

// The engine's panel and board heights are updated only when the fit succeeds, so a failed fit
// leaves the previous values. The fit's error message is not collected.
bool FitBoard(CVornEx& engine, DiagramCanvas& canvas, int fontSize, const std::string& fontName) {
    auto* target = dynamic_cast<PictureTarget*>(&canvas);
    if (!engine.ImagePlus || !target) return false;
    int panel = 0;
    const bool fitted =
        FitBoardPicture(*engine.ImagePlus, *target, engine.BoardChartFacts(), fontSize, fontName, &panel, nullptr);
    if (fitted) {
        engine.PictureState.BoardPanelHeight = panel;
        engine.PictureState.BoardHeight = target->Height();
    }
    return fitted;
}

// When the fit fails, BoardImage and BoardStyle keep the previous picture's values. The
// selected-year text is fetched only while a selection is on.
void Board(CVornEx& engine, DiagramCanvas& canvas, int style) {
    auto* target = dynamic_cast<PictureTarget*>(&canvas);
    if (!engine.ImagePlus || !target) return;
    // Sized before the drawing opens: a picture is never resized under it.
    if (!FitBoard(engine, canvas, board::kBoardFontSize, engine.Settings.cPanelFont)) return;
    engine.PictureState.BoardImage = &canvas;
    engine.PictureState.BoardStyle = static_cast<int16_t>(style);
    const BoardFacts facts = engine.BoardChartFacts();
    const SelectionMarkInput selection{engine.ClickData, facts, *target,
                                       engine.ClickData.SelectionOn ? engine.SelectedYearInfoText() : std::string()};
    // The marks are built before the facade attaches and live until the hook returns, which lets
    // BoardDrawing hold a pointer to them for the whole drawing.
    const BoardMarks marks = SelectionMarksOf(selection);
    MImagePlus& plus = *engine.ImagePlus;
    const MImagePlus::Attachment drawing = plus.AttachDC(*target);
    DrawChartBoard(plus, *target, BoardDrawing{facts, engine.ClickData, style, &marks});
}

void MinimalBoard(CVornEx& engine, DiagramCanvas& canvas) {
    auto* target = dynamic_cast<PictureTarget*>(&canvas);
    if (!engine.ImagePlus || !target) return;
    if (!FitBoard(engine, canvas, board::kBoardFontSize, engine.Settings.cPanelFont)) return;
    engine.PictureState.BoardImage = &canvas;
    // The minimal board draws without selection marks and records the Minimal style.
    engine.PictureState.BoardStyle = static_cast<int16_t>(ChartBoardStyle::Minimal);
    const BoardFacts facts = engine.BoardChartFacts();
    MImagePlus& plus = *engine.ImagePlus;
    const MImagePlus::Attachment drawing = plus.AttachDC(*target);
    DrawMinimalBoard(plus, *target, facts);
}

int PreLuckRows(CVornEx& engine, DiagramCanvas& canvas, int y) {
    auto* target = dynamic_cast<PictureTarget*>(&canvas);
    // Without a ready facade this returns 0, the same value DrawPreLuckRows gives when the luck
    // starts before age 2.
    if (!engine.ImagePlus || !target || !engine.ImagePlus->IsReady()) return 0;
    MImagePlus& plus = *engine.ImagePlus;
    const MImagePlus::Attachment drawing = plus.AttachDC(*target);
    // The font is set after attaching because DrawPreLuckRows draws in the facade's current font.
    plus.SetFontName(engine.Settings.cPanelFont);
    plus.SetFontSize(board::kBoardFontSize);
    plus.SetBold(true);
    return DrawPreLuckRows(plus, *target, engine.BoardChartFacts(), y);
}

void LuckCurve(CVornEx& engine, DiagramCanvas& image, int fontSize) {
    auto* target = dynamic_cast<PictureTarget*>(&image);
    if (!engine.ImagePlus || !target) return;
    MImagePlus& plus = *engine.ImagePlus;
    // Unlike the board hooks, this one writes the not-ready notice itself.
    if (!plus.IsReady()) {
        DrawNotReadyNotice(*target);
        return;
    }
    // The picture takes the size its font needs before it is drawn.
    const LuckCurveFacts facts = engine.LuckCurveFactsOf();
    const LuckCurveSize size = LuckCurvePictureSize(facts, fontSize);
    // The target is resized only when its size differs, and any resize error is dropped.
    if (size.Width != target->Width() || size.Height != target->Height())
        target->Resize(size.Width, size.Height, nullptr);
    const MImagePlus::Attachment drawing = plus.AttachDC(*target);
    plus.SetTextRenderingHint(0);
    DrawLuckCurves(plus, *target, facts, fontSize);
}

std::string LuckHover(const CVornEx& engine, const DiagramCanvas& image, int x, int y) {
    const auto* target = dynamic_cast<const PictureTarget*>(&image);
    // A canvas that is not a PictureTarget yields a single space as the hover text.
    if (!target) return " ";
    return LuckCurveHover(*target, engine.LuckCurveFactsOf(), x, y);
}

void FlowChart(CVornEx& engine, DiagramCanvas& image, const FlowChartFacts& facts) {
    // The flow chart draws through the canvas alone and needs no facade. DrawFlowGrid writes each
    // row's rectangle into the engine's flow state.
    if (auto* target = dynamic_cast<PictureTarget*>(&image)) DrawFlowChart(*target, facts, engine.PictureState.Flow);
}

}  // namespace

// Every slot of the hooks is filled here before the set is handed to the engine.
void InstallDrawingHooks() {
    ImagePlusHooks hooks;
    hooks.create = Create;
    hooks.destroy = Destroy;
    hooks.isReady = IsReady;
    hooks.attach = Attach;
    hooks.detach = Detach;
    hooks.setTextRenderingHint = SetHint;
    hooks.writeNotReadyNotice = Notice;
    hooks.drawChartDiagrams = Diagrams;
    hooks.drawChartBoard = Board;
    hooks.drawMinimalBoard = MinimalBoard;
    hooks.fitBoardPicture = FitBoard;
    hooks.drawPreLuckRows = PreLuckRows;
    hooks.drawLuckCurve = LuckCurve;
    hooks.luckCurveHoverText = LuckHover;
    hooks.drawFlowChart = FlowChart;
    SetImagePlusHooks(hooks);
}

}  // namespace qorvel
