#pragma once
// The picture of the page "图解八字": the header line of the chart and its six
// distribution diagrams.
#include "chartdata/chart_results.h"
#include "drawing/image_plus.h"
#include "drawing/picture_target.h"

namespace qorvel {

struct ChartDiagramInput {
    const ChartResults& Results;
    bool IsMale = true;
    bool Biange = true;  // the chart setting biange
    int FontSize = 12;   // the engine's font size; the picture's is one more
};

// Draws the whole picture on the target, to which the facade is attached.
void DrawChartDiagrams(MImagePlus& plus, PictureTarget& target, const ChartDiagramInput& input);

}  // namespace qorvel
