/*
 * Computes where the main window opens at start and where a window goes beside a part that must
 * stay in sight. Both work only on plain structs. Every input is first clamped into the 16-bit
 * coordinate range, frame margins are limited to 0..1000, and screens of zero size are dropped.
 * PlaceMainWindow keeps a saved geometry exactly when its title bar can be grabbed and it fits.
 * Otherwise it fits the geometry onto one screen with a frame at least kUsualFrame and clamps the
 * position. PlaceBeside takes the wider free side of the kept rectangle.
 */
#include "windowmodels/window_placement.h"

#include <algorithm>

namespace qorvel {

namespace {

// The title bar's height while the window manager has not told the frame.
constexpr int kTitleBarHeight = 24;
// The width of title bar that must lie on a screen for a user to grab it.
constexpr int kTitleGrip = 80;
// The frame assumed where the whole window must fit a screen and the real one
// is not known yet (the first start, a window brought back onto a screen).
constexpr FrameMargins kUsualFrame{4, 30, 4, 6};
// Bounds each margin so that the sums of margins and extents stay far inside int.
constexpr int kMaxMargin = 1000;

int ClampPosition(int v) { return std::clamp(v, kMinWindowPosition, kMaxWindowPosition); }
int ClampExtent(int v) { return std::clamp(v, 1, kMaxWindowExtent); }

FrameMargins Sane(const FrameMargins& f) {
    auto m = [](int v) { return std::clamp(v, 0, kMaxMargin); };
    return {m(f.left), m(f.top), m(f.right), m(f.bottom)};
}

FrameMargins AtLeastUsual(const FrameMargins& f) {
    return {std::max(f.left, kUsualFrame.left), std::max(f.top, kUsualFrame.top), std::max(f.right, kUsualFrame.right),
            std::max(f.bottom, kUsualFrame.bottom)};
}

// Length of the intersection of [a0, a1) and [b0, b1), or 0 when they are apart. For example,
// Overlap(0, 100, 80, 200) is 20.
long long Overlap(long long a0, long long a1, long long b0, long long b1) {
    return std::max(0LL, std::min(a1, b1) - std::max(a0, b0));
}

// A client extent as a screen of `room` pixels holds it, never below the layout's minimum.
int Fit(int size, int minimum, int room) { return std::max(minimum, std::min(size, room)); }

ScreenRect Outer(const WindowGeometry& g, const FrameMargins& f) {
    // The position already is the frame's top-left corner, so only the size grows by the margins.
    return {g.left, g.top, g.width + f.left + f.right, g.height + f.top + f.bottom};
}

void FitInto(WindowGeometry& g, int minW, int minH, const FrameMargins& f, const ScreenRect& s) {
    // When the room is negative or below the minimum, the minimum wins, so the window can still be
    // larger than the screen.
    g.width = Fit(g.width, minW, s.width - f.left - f.right);
    g.height = Fit(g.height, minH, s.height - f.top - f.bottom);
}

// The screen the window overlaps most; the first (primary) one when it overlaps none.
const ScreenRect* BestScreen(const ScreenRect& o, const std::vector<ScreenRect>& screens) {
    // Callers return early on an empty list, so front() always exists; it is the result when
    // nothing overlaps.
    const ScreenRect* best = &screens.front();
    long long bestArea = 0;
    for (const ScreenRect& s : screens) {
        const long long area =
            Overlap(o.left, static_cast<long long>(o.left) + o.width, s.left,
                    static_cast<long long>(s.left) + s.width) *
            Overlap(o.top, static_cast<long long>(o.top) + o.height, s.top, static_cast<long long>(s.top) + s.height);
        // The comparison is strict, so on a tie the earlier screen, the primary one first, is
        // kept.
        if (area > bestArea) {
            bestArea = area;
            best = &s;
        }
    }
    return best;
}

}  // namespace

bool TitleBarReachable(const ScreenRect& frameRect, int titleHeight, const ScreenRect& screen) {
    const long long top = frameRect.top;
    // The title strip must lie whole in height inside the screen, and is counted as at least 1
    // pixel high.
    if (top < screen.top || top + std::max(titleHeight, 1) > static_cast<long long>(screen.top) + screen.height)
        return false;
    // The needed overlap is the window width capped at 80 and at least 1. A window 50 wide needs
    // all 50 pixels on the screen; one 500 wide needs 80.
    const long long grip = std::max(1, std::min(frameRect.width, kTitleGrip));
    return Overlap(frameRect.left, static_cast<long long>(frameRect.left) + frameRect.width, screen.left,
                   static_cast<long long>(screen.left) + screen.width) >= grip;
}

WindowGeometry PlaceMainWindow(const PlacementRequest& r) {
    // known is used for the check that keeps a saved geometry exactly. usual, never smaller than
    // kUsualFrame, is used whenever the window is moved whole onto a screen.
    const FrameMargins known = Sane(r.frame);
    const FrameMargins usual = AtLeastUsual(known);
    const int minW = ClampExtent(r.minWidth);
    const int minH = ClampExtent(r.minHeight);
    std::vector<ScreenRect> screens;
    for (const ScreenRect& s : r.screens) {
        const ScreenRect c{ClampPosition(s.left), ClampPosition(s.top), std::clamp(s.width, 0, kMaxWindowExtent),
                           std::clamp(s.height, 0, kMaxWindowExtent)};
        // Screens of zero size are dropped, so the list can be empty even when screens were passed
        // in.
        if (c.width > 0 && c.height > 0) screens.push_back(c);
    }

    if (!r.stored) {
        // First start: the preferred size, but never below the layout's minimum.
        WindowGeometry g{0, 0, std::max(ClampExtent(r.preferredWidth), minW),
                         std::max(ClampExtent(r.preferredHeight), minH)};
        if (screens.empty()) return g;
        const ScreenRect& s = screens.front();
        FitInto(g, minW, minH, usual, s);
        const ScreenRect o = Outer(g, usual);
        // Centres the window. For example, a screen 1920 wide and an outer width of 1208 give left
        // = (1920 - 1208) / 2 = 356. An outer width larger than the screen gives 0, which puts the
        // window at the screen's left edge.
        g.left = s.left + std::max(0, (s.width - o.width) / 2);
        g.top = s.top + std::max(0, (s.height - o.height) / 2);
        return g;
    }

    WindowGeometry g{ClampPosition(r.saved.left), ClampPosition(r.saved.top),
                     std::max(ClampExtent(r.saved.width), minW), std::max(ClampExtent(r.saved.height), minH)};
    if (screens.empty()) return g;
    // When the window manager has not framed the window yet, the title height falls back to 24.
    const int titleHeight = known.top > 0 ? known.top : kTitleBarHeight;
    const ScreenRect* best = nullptr;
    // The first screen in list order on which the title bar can be grabbed decides; later screens
    // are not tried.
    for (const ScreenRect& s : screens) {
        if (TitleBarReachable(Outer(g, known), titleHeight, s)) {
            WindowGeometry fitted = g;
            FitInto(fitted, minW, minH, known, s);
            // The geometry comes back exactly only when fitting it changes nothing.
            if (fitted == g) return g;
            best = &s;  // too large for that screen: the whole window onto it
            break;
        }
    }
    if (!best) {
        // The title bar lies off every screen: the whole window onto the screen
        // it overlaps most.
        best = BestScreen(Outer(g, usual), screens);
    }
    const ScreenRect& s = *best;
    FitInto(g, minW, minH, usual, s);
    const ScreenRect placed = Outer(g, usual);
    // The upper bound is kept at least s.left, so std::clamp never gets a bound below its lower
    // bound, and a window wider than the screen lands on the screen's left edge.
    g.left = std::clamp(g.left, s.left, std::max(s.left, s.left + s.width - placed.width));
    g.top = std::clamp(g.top, s.top, std::max(s.top, s.top + s.height - placed.height));
    return g;
}

BesidePlacement PlaceBeside(const BesideRequest& r) {
    const ScreenRect area{ClampPosition(r.area.left), ClampPosition(r.area.top), ClampExtent(r.area.width),
                          ClampExtent(r.area.height)};
    const ScreenRect kept{ClampPosition(r.kept.left), ClampPosition(r.kept.top),
                          std::clamp(r.kept.width, 0, kMaxWindowExtent),
                          std::clamp(r.kept.height, 0, kMaxWindowExtent)};
    const FrameMargins f = Sane(r.frame);
    const int frameWidth = f.left + f.right, frameHeight = f.top + f.bottom;
    const int leastWidth = ClampExtent(r.leastWidth), leastHeight = ClampExtent(r.leastHeight);
    // The usable width is capped at the least width, so a side that holds the least width always
    // counts as roomy enough.
    const int usableWidth = std::min(ClampExtent(r.usableWidth), leastWidth);

    // The free parts, frame included.
    const long long areaRight = static_cast<long long>(area.left) + area.width;
    const long long keptRight = static_cast<long long>(kept.left) + kept.width;
    // Room on each side is clamped to 0..area width, so a kept part that reaches past the area
    // gives 0 there, not a negative value.
    const int leftRoom = static_cast<int>(std::clamp<long long>(kept.left - area.left, 0, area.width));
    const int rightRoom = static_cast<int>(std::clamp<long long>(areaRight - keptRight, 0, area.width));
    // On equal room the window goes to the right.
    const bool right = rightRoom >= leftRoom;
    // The frame is taken off the room, so room is a client width and can be negative.
    const int room = (right ? rightRoom : leftRoom) - frameWidth;
    const int areaWidth = std::max(1, area.width - frameWidth);

    BesidePlacement out;
    WindowGeometry& g = out.geometry;
    g.height = std::max(1, area.height - frameHeight);
    // For example, an area 1920 wide at 0, a kept part spanning 0..800 and a frame of 4 + 4 give
    // rightRoom 1120 and room 1112. The window is then 1112 wide and its frame starts at 1920 -
    // 1120 = 800.
    if (room >= usableWidth) {
        g.width = room;
    } else {
        // With too little room, the window takes its least width, but no more than the area holds,
        // and lies over the kept part.
        g.width = std::min(leastWidth, areaWidth);
        out.coversKept = true;
    }
    out.scrolls = g.width < leastWidth || g.height < leastHeight;
    const int outerWidth = g.width + frameWidth;
    // On the right the frame is flush with the area's right edge, but never left of the area.
    g.left = right ? static_cast<int>(std::max<long long>(area.left, areaRight - outerWidth)) : area.left;
    g.top = area.top;
    return out;
}

}  // namespace qorvel
