#pragma once
// MGong12: the twelve-palace spirit-star picture of one age and the one-palm
// picture of a cast chart, drawn on one picture of the main window, and the
// answer to a click on it (a star's text, or the palace's relation lines).
#include <array>
#include <string>

#include "chartdata/chart_data_blocks.h"
#include "drawing/image_plus.h"
#include "drawing/picture_target.h"
#include "pictures/gong12_calc.h"

namespace qorvel {

class CVornEx;

class MGong12 {
public:
    MGong12() = default;
    MGong12(const MGong12&) = delete;
    MGong12& operator=(const MGong12&) = delete;

    // Stores the facade (not owned); true.
    bool SetImagePlus(MImagePlus* plus);
    // Stores the picture (not owned; null unbinds) and takes the geometry from
    // its size now; later size changes are seen at the next bind.
    void BindImage(PictureTarget* image);
    // Copies the chart's block, into the calculator too.
    void SetChartData(const PalaceChartData& data);

    // The palace picture of an age 1..150 with the relation lines of the life
    // palace. False, drawing nothing, for another age or while unbound; false
    // with the not-ready notice when the facade cannot draw.
    bool DrawPalacePicture(int age);
    // The one-palm picture; false as for the palace picture.
    bool DrawOnePalmPicture();

    // A click at (x, y) of the picture: 1 in the centre block; -1 on the
    // one-palm picture, outside the twelve cells or before any drawing; 0 on a
    // star, whose text goes into *text (also 0, without text, when the facade
    // cannot draw); 2 after the shown table was redrawn with the lines of the
    // clicked palace.
    int ClickPicture(int x, int y, std::string* text);

    // The steps of the drawings (on the open drawing of the facade).
    void DrawGrid();
    void DrawPalaceHeader();
    void DrawPalaceCells();
    void DrawRelationLines(int branch);
    void LoadOnePalmSetting();
    void ComputeOnePalm();
    void DrawOnePalmHeader();
    void DrawOnePalmCells();
    // The text downwards, one character a line, from (x, y).
    void DrawVerticalText(float x, float y, const std::string& text);

    // Cell k (0..11) holds branch (10 - k) mod 12; its top-left corner.
    struct Point {
        int X = 0, Y = 0;
    };
    Point CellCorner(int k) const;
    static int CellOfBranch(int branch);

    int W = 0, H = 0, W2 = 0, H2 = 0, Q = 0, Qh = 0;
    int CharWidth = 0, LineHeight = 0;  // of "国" in the picture font, set at every drawing

    const PalaceChartData& ChartData() const { return data_; }
    const PalaceYearTable& Table() const { return table_; }
    int Mode() const { return mode_; }  // 0 palace picture, 1 one-palm picture
    int OnePalmMonthRule() const { return monthRule_; }
    // Branches of the year, month, day and hour palaces of the one-palm picture.
    const std::array<int, 4>& OnePalmPalaces() const { return palm_; }
    PictureTarget* Image() const { return image_; }

private:
    bool CanDraw();
    void SetText(TColor colour) { plus_->SetTextColor(colour); }

    PictureTarget* image_ = nullptr;
    PalaceChartData data_;
    PalaceYearTable table_;
    int mode_ = 0;
    int monthRule_ = 0;
    std::array<int, 4> palm_{};
    bool drawn_ = false;
    MImagePlus* plus_ = nullptr;
    MGong12Calc calc_;
};

// The after-cast step of the palace picture: the engine's chart block into
// the picture, the engine's facade, and the palace picture of the age (an age
// below 1 draws age 1, one above 150 age 150). The result of the drawing.
bool ShowPalacePictureAfterCast(MGong12& gong, CVornEx& engine, int age);

}  // namespace qorvel
