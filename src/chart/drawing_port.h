#pragma once
#include <memory>
#include <string>

namespace qorvel {

// What the engine knows of drawing. The drawing library implements these and
// the program installs them at start; the engine itself never sees Qt.

class CVornEx;
struct FlowChartFacts;
class MImagePlus;  // drawing facade of the pictures (owned by the engine)

// A picture the engine draws on (the main window owns them; the distribution
// diagrams' picture is the engine's DiagramImage). The drawing library derives
// its picture targets from it; to the engine it stays opaque.
class DiagramCanvas {
public:
    virtual ~DiagramCanvas() = default;
};

// The drawing entry points. The engine makes and frees its facade through
// create and destroy, and reaches every picture through the others. Without
// hooks (or when create returns null) the engine's facade stays null and its
// picture steps are skipped.
struct ImagePlusHooks {
    MImagePlus* (*create)() = nullptr;
    void (*destroy)(MImagePlus*) = nullptr;
    // True when the facade could start (a drawing is possible).
    bool (*isReady)(const MImagePlus&) = nullptr;
    // Opens a drawing of the facade on the canvas with every tool at its
    // default; detach ends it (the picture is then complete and shown).
    void (*attach)(MImagePlus&, DiagramCanvas&) = nullptr;
    void (*detach)(MImagePlus&) = nullptr;
    void (*setTextRenderingHint)(MImagePlus&, int hint) = nullptr;
    // Writes the red notice that stands for a picture when the facade is not ready.
    void (*writeNotReadyNotice)(DiagramCanvas&) = nullptr;
    // The engine's pictures, drawn from its cast chart.
    void (*drawChartDiagrams)(CVornEx&) = nullptr;
    // The chart board in style 0..5 on the picture, sized first; stores the
    // picture and the style in the engine.
    void (*drawChartBoard)(CVornEx&, DiagramCanvas&, int style) = nullptr;
    // The minimal board (style 6) on the picture, sized first; stores the
    // picture and style 6.
    void (*drawMinimalBoard)(CVornEx&, DiagramCanvas&) = nullptr;
    // Sizes the board picture for the font; false when the facade is not ready.
    bool (*fitBoardPicture)(CVornEx&, DiagramCanvas&, int fontSize, const std::string& fontName) = nullptr;
    // The rows before the first luck pillar from y; the y below them or 0.
    int (*drawPreLuckRows)(CVornEx&, DiagramCanvas&, int y) = nullptr;
    // The lifetime luck curves of the cast chart on a picture, with the
    // window's font size, and the hover text at (x, y) of such a picture.
    void (*drawLuckCurve)(CVornEx&, DiagramCanvas&, int fontSize) = nullptr;
    std::string (*luckCurveHoverText)(const CVornEx&, const DiagramCanvas&, int x, int y) = nullptr;
    // The flow chart with the texts the engine worked out; the grid's row
    // rectangles go into the engine's flow model.
    void (*drawFlowChart)(CVornEx&, DiagramCanvas&, const FlowChartFacts&) = nullptr;
};
void SetImagePlusHooks(ImagePlusHooks hooks);
const ImagePlusHooks& InstalledImagePlusHooks();

// Frees a facade through the hook that made it.
struct ImagePlusDeleter {
    void (*destroy)(MImagePlus*) = nullptr;
    void operator()(MImagePlus* plus) const {
        if (destroy) destroy(plus);
    }
};
using ImagePlusPtr = std::unique_ptr<MImagePlus, ImagePlusDeleter>;

// A facade made through the installed hooks; null without them.
ImagePlusPtr CreateImagePlus();

// The engine's calls on its facade; each does nothing without the hook.
bool ImagePlusIsReady(const MImagePlus& plus);
void SetTextRenderingHint(MImagePlus& plus, int hint);
void WriteNotReadyNotice(DiagramCanvas& canvas);

// One drawing of the facade on a canvas: attached when made, ended when it
// goes, so no drawing stays open on a picture that is then shown or resized.
class ImagePlusAttachment {
public:
    ImagePlusAttachment(MImagePlus& plus, DiagramCanvas& canvas);
    ~ImagePlusAttachment();
    ImagePlusAttachment(const ImagePlusAttachment&) = delete;
    ImagePlusAttachment& operator=(const ImagePlusAttachment&) = delete;

private:
    MImagePlus& plus_;
    void (*detach_)(MImagePlus&) = nullptr;  // the hook that ends this drawing
};

}  // namespace qorvel
