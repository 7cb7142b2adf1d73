#pragma once
#include <vector>

namespace qorvel {

// The range of a window position and of a window size that the program uses;
// X11 keeps screen coordinates in 16 bits.
inline constexpr int kMinWindowPosition = -32768;
inline constexpr int kMaxWindowPosition = 32767;
inline constexpr int kMaxWindowExtent = 32767;  // width and height, at least 1

// A rectangle of screen pixels: its top-left corner and its size.
struct ScreenRect {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const ScreenRect&) const = default;
};

// The window manager's frame around a window's client area, in pixels per side.
struct FrameMargins {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// Where the main window goes: the top-left corner of its frame (what [window]
// left and top keep) and the size of its client area (width and height).
struct WindowGeometry {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const WindowGeometry&) const = default;
};

struct PlacementRequest {
    bool stored = false;   // a saved geometry exists; otherwise the first-start layout
    WindowGeometry saved;  // as saved at the last close
    int minWidth = 0;      // the smallest client area the window's layout allows
    int minHeight = 0;
    int preferredWidth = 0;  // the client area of a first start
    int preferredHeight = 0;
    FrameMargins frame;               // as far as known; zero before the window manager has framed the window
    std::vector<ScreenRect> screens;  // the available area of each screen, the primary one first
};

// The geometry the main window takes at start.
// - A saved geometry whose title bar can be grabbed on some screen comes back
//   exactly, unless its client area is larger than that screen: then it
//   shrinks to fit and the whole window is moved onto that screen.
// - A saved geometry whose title bar lies off every screen is moved onto the
//   screen it overlaps most (the primary one when it overlaps none), whole.
// - Without a saved geometry the window takes its preferred size, as far as the
//   primary screen holds it with a usual frame, centred on that screen.
// Any int input is safe: values outside the screen coordinate range are
// clamped first.
WindowGeometry PlaceMainWindow(const PlacementRequest& request);

// Where a window goes beside a part of another window that must stay in
// sight and usable (the curve window beside the main window's input panel).
struct BesideRequest {
    ScreenRect area;                      // the available area of the screen
    ScreenRect kept;                      // the part that stays in sight, in screen coordinates
    FrameMargins frame;                   // the window manager's frame around the window
    int leastWidth = 0, leastHeight = 0;  // the client area the window's contents need, whole
    int usableWidth = 0;                  // the narrowest client area still of use, its contents scrolling
};

struct BesidePlacement {
    WindowGeometry geometry;  // the top-left corner of the frame and the client area
    bool scrolls = false;     // smaller than its contents need: they scroll inside the window
    bool coversKept = false;  // no room beside the kept part: the window lies over it
                              // and must not stay on top of it
    bool operator==(const BesidePlacement&) const = default;
};

// The window takes the larger free part of the area left or right of the kept
// part, as wide as that part and as high as the area, frame included. Where
// that part is narrower (or the area lower) than the contents need, the window
// still keeps to it and its contents scroll, as long as the part holds the
// usable width; where it does not, the window takes its least width at that
// side of the area, over the kept part, and must not stay on top. Any int
// input is safe.
BesidePlacement PlaceBeside(const BesideRequest& request);

// True when a strip of the title bar wide enough to grab lies inside the
// screen area, whole in height. frameRect is the window with its frame.
bool TitleBarReachable(const ScreenRect& frameRect, int titleHeight, const ScreenRect& screen);

}  // namespace qorvel
