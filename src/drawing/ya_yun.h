#pragma once
// MYaYun: the palace-passing luck picture (串宫压运) of the window "盲派串宫压运".
// For the natal chart or one chosen age it draws the pillars in columns with
// their ten gods and, under each, the spirits counted from the natal, luck and
// annual bases, coloured by class, and a legend of the twelve spirits. It
// works on its own copy of the chart, taken when the window opens.
#include <cstdint>
#include <string>

#include "chartdata/chart_results.h"
#include "drawing/picture_target.h"
#include "pictures/ya_yun_calc.h"

namespace qorvel {

class MYaYun {
public:
    // The window's picture and font size: the picture font is two points larger.
    void Bind(PictureTarget* image, int fontSize);
    // Sizes the picture: 60 × 35 times the size of "国".
    void PreparePicture();
    // Computes and draws `age` (0 the natal chart); true.
    bool ShowAge(int age);

    // The computation of an age, into the computed block.
    void ComputeAge();
    static void PlaceSpirits(int base, int pillar, SpiritSlot& stem, SpiritSlot& branch) {
        qorvel::PlaceSpirits(base, pillar, stem, branch);
    }
    static int TenGodIndex(int d, int s) { return qorvel::TenGodIndex(d, s); }
    void Draw();

    PictureTarget* Image = nullptr;  // not owned
    int32_t FontSize = 14;
    YaYunBlock Computed;  // Age, Mode and Columns of the age shown
    ChartResults Results;
    std::string BirthText;
    uint8_t Male = 0;

    // The header line of the age shown.
    std::string HeaderText() const;
};

}  // namespace qorvel
