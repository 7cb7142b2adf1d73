#pragma once
// The drawing library's side of the engine's drawing port.
#include "drawing/picture_target.h"

namespace qorvel {

// Installs the drawing hooks of the engine (chart/drawing_port.h): engines
// made afterwards own a facade and draw their pictures. The program entry and
// the picture tests call it once the application object exists.
void InstallDrawingHooks();

// The text that stands for a picture when the facade is not ready.
inline constexpr const char* kNotReadyNotice = "请先安装 GdiPlus.dll ";

// Writes the notice in red, size 20, at (10, 10) with the picture's canvas.
// Nothing is drawn while no QGuiApplication exists (text needs one).
void DrawNotReadyNotice(PictureTarget& target);

}  // namespace qorvel
