#include "windowmodels/window_placement.h"

#include <climits>

#include <gtest/gtest.h>

namespace qorvel {

namespace {

constexpr ScreenRect kLaptop{0, 0, 1366, 768};
constexpr ScreenRect kRightMonitor{1366, 0, 1920, 1080};
constexpr FrameMargins kOpenbox{1, 20, 1, 5};

PlacementRequest Stored(WindowGeometry saved, std::vector<ScreenRect> screens = {kLaptop}, FrameMargins frame = {}) {
    PlacementRequest r;
    r.stored = true;
    r.saved = saved;
    r.minWidth = 640;
    r.minHeight = 160;
    r.preferredWidth = 1180;
    r.preferredHeight = 700;
    r.frame = frame;
    r.screens = std::move(screens);
    return r;
}

}  // namespace

// A saved geometry whose title bar can be grabbed comes back as it was saved,
// whatever the frame: the same corner start after start.
TEST(WindowPlacement, AReachableSavedGeometryComesBackExactly) {
    struct Case {
        const char* what;
        WindowGeometry saved;
        std::vector<ScreenRect> screens;
        FrameMargins frame;
    };
    const Case cases[] = {
        {"inside the screen", {60, 40, 1180, 600}, {kLaptop}, {}},
        {"frame known", {60, 40, 1180, 600}, {kLaptop}, kOpenbox},
        {"at the very corner", {0, 0, 900, 600}, {kLaptop}, kOpenbox},
        {"bottom part below the screen", {100, 500, 900, 600}, {kLaptop}, {}},
        {"mostly off to the right, title bar still grabbable", {1250, 100, 900, 600}, {kLaptop}, {}},
        {"mostly off to the left", {-800, 100, 900, 600}, {kLaptop}, {}},
        {"on the second monitor", {2000, 300, 1000, 700}, {kLaptop, kRightMonitor}, kOpenbox},
        {"across both monitors", {1000, 50, 1200, 700}, {kLaptop, kRightMonitor}, {}},
        {"the lowest place a title bar fits", {10, 768 - 24, 900, 600}, {kLaptop}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PlaceMainWindow(Stored(c.saved, c.screens, c.frame)), c.saved);
    }
}

// A title bar off every screen brings the whole window onto the screen it
// overlaps most; a client area larger than the screen shrinks to fit it.
TEST(WindowPlacement, ATitleBarOffEveryScreenIsBroughtBack) {
    struct Case {
        const char* what;
        WindowGeometry saved;
        std::vector<ScreenRect> screens;
        WindowGeometry placed;
    };
    const Case cases[] = {
        // Each restart of the old window crept 20 px up until the title bar left the screen.
        {"above the top", {7, -20, 1180, 600}, {kLaptop}, {7, 0, 1180, 600}},
        {"far up and left", {-3000, -200, 900, 600}, {kLaptop}, {0, 0, 900, 600}},
        {"below the bottom", {100, 760, 900, 600}, {kLaptop}, {100, 768 - 636, 900, 600}},
        {"only a sliver on the right", {1366 - 40, 100, 900, 600}, {kLaptop}, {1366 - 908, 100, 900, 600}},
        {"a monitor that is gone", {4000, 200, 1000, 700}, {kLaptop}, {1366 - 1008, 768 - 736, 1000, 700}},
        {"on the monitor it overlaps most",
         {3200, -50, 1000, 700},
         {kLaptop, kRightMonitor},
         {3286 - 1008, 0, 1000, 700}},
        {"larger than the screen", {-5, -5, 1900, 1000}, {kLaptop}, {0, 0, 1366 - 8, 768 - 36}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowGeometry g = PlaceMainWindow(Stored(c.saved, c.screens));
        EXPECT_EQ(g, c.placed);
        bool reachable = false;
        for (const ScreenRect& s : c.screens)
            reachable = reachable || TitleBarReachable({g.left, g.top, g.width, 30}, 24, s);
        EXPECT_TRUE(reachable);
    }
}

TEST(WindowPlacement, SizesKeepTheLayoutsMinimumAndFitTheScreen) {
    // Too small a stored size grows to what the layout needs.
    EXPECT_EQ(PlaceMainWindow(Stored({60, 40, 400, 100})), (WindowGeometry{60, 40, 640, 160}));
    // A size stored on a larger monitor shrinks to the screen and the whole
    // window moves onto it; the next start keeps that.
    const WindowGeometry shrunk = PlaceMainWindow(Stored({60, 40, 1920, 1040}, {kLaptop}, kOpenbox));
    EXPECT_EQ(shrunk, (WindowGeometry{0, 0, 1366 - 8, 768 - 36}));
    EXPECT_EQ(PlaceMainWindow(Stored(shrunk)), shrunk);
    EXPECT_EQ(PlaceMainWindow(Stored({300, 100, 1200, 800})), (WindowGeometry{1366 - 1208, 0, 1200, 768 - 36}));
    // A client that just fits with the real frame is kept as it is.
    EXPECT_EQ(PlaceMainWindow(Stored({0, 0, 1364, 743})), (WindowGeometry{0, 0, 1364, 743}));
    // A screen smaller than the minimum still gives the minimum.
    EXPECT_EQ(PlaceMainWindow(Stored({0, 0, 700, 500}, {{0, 0, 600, 400}})), (WindowGeometry{0, 0, 640, 364}));
}

TEST(WindowPlacement, TheFirstStartIsCentredWithTheWholePanel) {
    PlacementRequest r = Stored({});
    r.stored = false;
    // 1180×700 with a usual frame (4, 30, 4, 6) is 1188×736: centred on 1366×768.
    EXPECT_EQ(PlaceMainWindow(r), (WindowGeometry{89, 16, 1180, 700}));
    // A smaller screen: as large as it holds with the frame, from its corner.
    r.screens = {{0, 0, 1024, 600}};
    EXPECT_EQ(PlaceMainWindow(r), (WindowGeometry{0, 0, 1016, 564}));
    // A primary screen with a panel at the top and at the left.
    r.screens = {{60, 32, 1306, 736}, kRightMonitor};
    EXPECT_EQ(PlaceMainWindow(r), (WindowGeometry{60 + 59, 32, 1180, 700}));
    // No screen known (no display): the preferred size at the corner.
    r.screens.clear();
    EXPECT_EQ(PlaceMainWindow(r), (WindowGeometry{0, 0, 1180, 700}));
}

// A window beside a part of another that stays in sight (the curve window
// beside the input panel): it takes the larger free part, frame included, as
// high as the area; a part narrower than its contents gets the window all the
// same, its contents scrolling, while the part holds the usable width; only a
// part narrower than that has the window over the kept part.
TEST(WindowPlacement, BesideAPartThatStaysInSight) {
    constexpr FrameMargins kFrame{6, 34, 6, 6};
    const struct Case {
        const char* what;
        ScreenRect area, kept;
        int leastWidth, leastHeight;
        BesidePlacement placed;
    } cases[] = {
        {"1366×768", kLaptop, {1036, 30, 330, 700}, 700, 500, {{0, 0, 1024, 728}, false, false}},
        {"1920×1080", {0, 0, 1920, 1080}, {1590, 30, 330, 1000}, 700, 500, {{0, 0, 1578, 1040}, false, false}},
        // 1024×768 at +10: narrower than the contents; the frame reaches to the panel and no further.
        {"1024×768", {0, 0, 1024, 768}, {500, 30, 524, 700}, 560, 500, {{0, 0, 488, 728}, true, false}},
        {"the panel at the left", {0, 0, 1024, 768}, {0, 30, 330, 700}, 560, 500, {{330, 0, 682, 728}, false, false}},
        {"beside a task bar", {60, 32, 1306, 736}, {1036, 60, 330, 700}, 700, 500, {{60, 32, 964, 696}, false, false}},
        {"a low area", {0, 0, 1366, 600}, {1036, 30, 330, 560}, 700, 640, {{0, 0, 1024, 560}, true, false}},
        // Too narrow a part to be of use: the window keeps its least width, over the panel.
        {"no room worth having", {0, 0, 800, 600}, {200, 30, 600, 560}, 560, 500, {{0, 0, 560, 560}, false, true}},
        {"a panel as wide as the area", {0, 0, 800, 600}, {0, 0, 800, 600}, 900, 500, {{0, 0, 788, 560}, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BesideRequest r;
        r.area = c.area;
        r.kept = c.kept;
        r.frame = kFrame;
        r.leastWidth = c.leastWidth;
        r.leastHeight = c.leastHeight;
        r.usableWidth = 300;
        const BesidePlacement p = PlaceBeside(r);
        EXPECT_EQ(p.geometry, c.placed.geometry);
        EXPECT_EQ(p.scrolls, c.placed.scrolls);
        EXPECT_EQ(p.coversKept, c.placed.coversKept);
        // Whatever the case, the frame lies on the area; beside the part, clear of it.
        const long long outerRight = static_cast<long long>(p.geometry.left) + p.geometry.width + 12;
        EXPECT_GE(p.geometry.left, c.area.left);
        EXPECT_LE(outerRight, static_cast<long long>(c.area.left) + c.area.width);
        EXPECT_LE(p.geometry.top + p.geometry.height + 40, c.area.top + c.area.height);
        const bool clear = outerRight <= c.kept.left || p.geometry.left >= c.kept.left + c.kept.width;
        EXPECT_TRUE(clear || p.coversKept);
    }
    // Values that no window can have stay safe.
    BesideRequest wild;
    wild.area = {INT_MIN, INT_MAX, INT_MAX, INT_MIN};
    wild.kept = {INT_MAX, INT_MIN, INT_MAX, INT_MAX};
    wild.frame = {INT_MAX, INT_MIN, INT_MAX, 0};
    wild.leastWidth = INT_MAX;
    wild.leastHeight = INT_MIN;
    wild.usableWidth = INT_MIN;
    const BesidePlacement p = PlaceBeside(wild);
    EXPECT_GE(p.geometry.width, 1);
    EXPECT_GE(p.geometry.height, 1);
    EXPECT_LE(p.geometry.width, kMaxWindowExtent);
}

// Values that no window can have are clamped before any sum is taken.
TEST(WindowPlacement, ExtremeValuesStaySafe) {
    const PlacementRequest wild = Stored({INT_MAX, INT_MIN, INT_MAX, INT_MIN}, {kLaptop}, {INT_MAX, INT_MIN, 0, 0});
    const WindowGeometry g = PlaceMainWindow(wild);
    EXPECT_TRUE(TitleBarReachable({g.left, g.top, g.width, 30}, 24, kLaptop));
    EXPECT_LE(g.width, 1366);
    EXPECT_GE(g.height, 160);
    EXPECT_FALSE(TitleBarReachable({INT_MAX, INT_MAX, INT_MAX, INT_MAX}, INT_MAX, kLaptop));
    EXPECT_FALSE(TitleBarReachable({INT_MIN, 0, INT_MAX, 30}, 24, kLaptop));
    // A screen beyond the coordinate range is clamped to it and still holds the window.
    EXPECT_EQ(PlaceMainWindow(Stored({10, 10, 900, 600}, {{-100, -100, INT_MAX, INT_MAX}})),
              (WindowGeometry{10, 10, 900, 600}));
}

}  // namespace qorvel
