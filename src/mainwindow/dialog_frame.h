#pragma once
#include <memory>

#include <QString>

class QObject;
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

// A box or dialog about to open while a window that stays on top (周易小知识,
// the perpetual calendar, …) is shown, visible and not minimised, stays on top
// too, so the window manager puts it above that window rather than behind it.
// Call it right before the dialog is shown.
void KeepAboveOnTopWindows(QWidget* dialog);

// Does the same for every dialog of the program as it opens (the program's own
// windows built on QDialog as well as boxes) while the returned filter lives,
// and keeps it so: a shown dialog leaves the top again when the last such
// window closes, hides or is minimised (so it never stays above other
// programs), and comes back above when one shows again. A filter installed
// later on the application sees events first, so install this one after any
// filter that takes the show event itself (the screen fit).
std::unique_ptr<QObject> KeepDialogsAboveOnTopWindows();

}  // namespace qorvel
