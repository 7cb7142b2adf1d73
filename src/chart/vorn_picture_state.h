#pragma once
#include <cstdint>

#include "chart/drawing_port.h"
#include "pictures/luck_flow_model.h"

namespace qorvel {

// Picture state the chart engine keeps for the board and diagram pictures.
// The pictures add what they need; the engine itself sets only the board
// height (SetDisplayMetrics).
struct VornPictureState {
    int16_t BoardStyle = 0;               // style of the last board drawing
    DiagramCanvas* BoardImage = nullptr;  // picture of the last board drawing (not owned)
    int32_t BoardHeight = 0;              // height of the board image in pixels
    int32_t BoardPanelHeight = 0;         // height the board's panel gets from the last sizing
    LuckFlowModel Flow;                   // luck periods and the flow moment of the flow chart
};

}  // namespace qorvel
