#pragma once
#include <QString>

class QWidget;

namespace qorvel {

// The width a window needs for the window manager to show its whole caption:
// the caption as the platform shows it (the program's name appended), in a bold
// title font, and room for the frame's icon and buttons.
int CaptionWidth(const QWidget* window, const QString& caption);

// Frames a dialog or message box as a small fixed window: a title bar with the
// close button only, at least as wide as its caption, and (unless it is a
// message box, which sizes itself) kept at the size its layout asks for, so
// the window manager draws no resize handle. Call it once the caption and the
// layout are set.
void FrameDialog(QWidget* dialog);

}  // namespace qorvel
