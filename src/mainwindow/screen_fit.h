#pragma once
#include <functional>

#include <QMargins>
#include <QScrollArea>
#include <QSize>

class QWidget;

namespace qorvel {

// The frame a window manager draws around a client area, taken until the
// real one is known (the window is shown and framed): the title bar and the
// borders.
QMargins AssumedFrame();

// What a window may take of the screen it opens on: the available area less
// the window manager's frame around the client area.
QSize ScreenRoom(const QWidget* window);

// Keeps a top-level window within the available screen area: a window whose
// size (or, for a dialog of fixed size, whose layout's size) the screen holds
// stays as it is; a larger one is cut to the room, becomes resizable down to
// it, and its scroll areas take the rest. Call it once the window is built and
// sized.
void FitToScreen(QWidget* window);

// Fits a top-level window to the screen once its fonts are set (the font
// scaler calls it for every window it scales, and at step 0): a window whose
// layout can shrink to the room is cut to it as FitToScreen does; one that
// cannot (its controls need more room at a large font step) gets its contents
// in a scroll area, so every control stays whole and within reach. The window
// is then moved so that its frame lies on the screen. The main window is only
// cut to the room.
void FitWindowToScreen(QWidget* window);

// While it lives, every top-level window (not menus or tips) is fitted by
// FitWindowToScreen each time it is shown: after its own show handler (which
// sets its fonts, sizes and places it) and before it appears.
class ScreenFitGuard {
public:
    ScreenFitGuard();
    ~ScreenFitGuard();
    ScreenFitGuard(const ScreenFitGuard&) = delete;
    ScreenFitGuard& operator=(const ScreenFitGuard&) = delete;

private:
    class Filter;
    Filter* filter_;
};

// Calls `refit` each time the widget's layout, font or style changes, that
// is whenever the least room its controls need may have changed (a skin's
// sheet, a font step). The watch lives as long as the widget.
void WatchLeastSize(QWidget* widget, std::function<void()> refit);

// Centres a top-level window, frame included, on the available area of its
// screen.
void CentreOnScreen(QWidget* window);

// Puts a top-level window, frame included, into the larger part of the
// available area left or right of `keep` (a part of another window that must
// stay in sight and usable), as wide as that part and as high as the area
// (PlaceBeside of windowmodels/window_placement.h). A part narrower than the
// window's controls need, but at least `usableWidth` wide, still holds the
// window: its controls then scroll inside it. A narrower part leaves the
// window over `keep` at its least size, no longer staying on top. Without a
// visible `keep` the window is centred. Call it once the window is built and
// sized, before it is shown.
void PlaceBeside(QWidget* window, const QWidget* keep, int usableWidth);

// Places the window as PlaceBeside does, and again whenever `keep` moves on
// the screen (a splitter beside it dragged, its window moved, resized,
// maximized or restored) while the window lives: the window keeps beside
// `keep` and never stays on top of it. A window the user has moved or resized
// elsewhere stays there until `keep` comes under it.
void KeepBeside(QWidget* window, QWidget* keep, int usableWidth);

// A scroll area that asks for the whole size of its contents, so a window
// keeps its layout's size while the screen holds it and scrolls its contents
// when FitToScreen cuts it.
class ContentScrollArea : public QScrollArea {
public:
    explicit ContentScrollArea(QWidget* contents, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

}  // namespace qorvel
