#pragma once
#include <string>

#include <QImage>
#include <QStringList>

#include "drawing/text_metrics.h"

class QWidget;

namespace qorvel {

// The font scaler: enlarges or shrinks a whole form by a number of font steps
// (iFontSizeVar of dat/pan.ini [set]). Every widget's font grows by the step,
// and shrinks by it down to kLeastTextPoints (a text already smaller keeps its
// own size); widgets that no layout places, and the form itself, grow in the
// proportion in which the glyph "国" grows. Layouts place the rest from the
// new fonts.
class MUiFont {
public:
    // Reads iFontSizeVar and bChangeMenuSize once, from dat/pan.ini of the
    // program folder.
    MUiFont();
    explicit MUiFont(const std::string& panIniPath);
    MUiFont(int step, bool ChangeMenuSize);

    int step() const { return step_; }
    // The size a text of `size` points takes at the step.
    int SteppedSize(int size) const;
    bool ChangeMenuSize() const { return menuSwitch_; }

    // Scales one form; widgets named in `skip` keep their own font and
    // geometry (their children are still scaled). False when nothing was done:
    // step 0, or a size outside 3..100.
    bool ApplyFormFont(QWidget* form, const QStringList* skip = nullptr);

    // The step proposed for the form's screen: the one at which "国" is as
    // wide, relative to a 1920-pixel screen, as at the form's font size.
    int RecommendedFontStep(QWidget* form);
    int RecommendedFontStep(int formFontSize, int screenWidth);

private:
    void LoadSettings(const std::string& panIniPath);
    bool MeasureGlyphRatio(int size, double& w, double& h);
    int GlyphWidth(int size);
    void ScaleControl(QWidget* c, double w, double h, int size);
    void ScaleBounds(QWidget* c, double w, double h);
    static void FitCaptionWidth(QWidget* c);
    static int FontSizeOf(const QWidget* c);
    static void SetFontSize(QWidget* c, int size);

    QImage bitmap_;
    QStringList skip_;
    int step_ = 0;
    bool menuSwitch_ = false;
};

// The scaler of the run; set by the program entry, used by every form.
extern MUiFont* gUiFont;

}  // namespace qorvel
