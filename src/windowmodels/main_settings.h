#pragma once
#include <array>
#include <string>

#include "chartdata/shared_labels.h"
#include "windowmodels/place_book.h"
#include "windowmodels/window_placement.h"

namespace qorvel {

class IniFile;

// Window states as the settings file stores them.
namespace WindowState {
enum : int { kNormal = 0, kMinimised = 1, kMaximised = 2 };
}

// The largest point size of the chart pane's font that the file may set.
inline constexpr int kMaxChartFontSize = 200;

// Everything dat/bzinit.ini keeps for the main window, with the defaults a
// missing file or key gives.
struct MainSettings {
    // [address]: the last place of the input panel.
    int province = kUnknownProvince;  // iProv
    int city = 0;                     // iCity
    std::string placeName{kUnknownPlace};
    float longitude = kDefaultLongitude;               // fLong
    float latitude = kDefaultLatitude;                 // fLat (written as "flat")
    std::array<int, 5> addrExtra{-1, -1, -1, -1, -1};  // index0 .. index4

    // [window]. A value out of its range reads as the default: a position
    // outside kMinWindowPosition..kMaxWindowPosition, a size outside
    // 1..kMaxWindowExtent, a state other than 0..2.
    int left = 10, top = 10;        // the frame's top-left corner
    int width = 400, height = 400;  // client size
    bool geometryStored = false;    // left, top, width and height were all read from the file
    int state = WindowState::kNormal;
    int treeWidth = 180;    // treewid; read as at least 30
    int remarkHeight = 80;  // pinghei; read as at least 20
    std::string treeFontName{"宋体"};
    int treeFontSize = 0;   // tFontSize; 0 when never stored
    int treeFontColor = 0;  // a colour as 0x00BBGGRR
    bool inputVisible = true;
    bool remarkVisible = true;
    bool skinned = false;  // skined
    std::string skinName{"Mx1"};

    // [minggao]: the chart text panes.
    std::string chartFontName{"宋体"};
    int chartFontSize = 12;         // a size outside 1..kMaxChartFontSize reads as 12
    int chartBackColor = 12635344;  // 0xC0CCD0, as 0x00BBGGRR

    // [tree]
    int treeShowStyle = 0;
    int treeSort = 0;

    // [music]
    std::string musicFile;          // playFile, a file name in dat/
    bool musicOn = false;           // use
    bool musicMenuChecked = false;  // back; written at close only
};

// Reads every key the main window restores at start.
MainSettings LoadMainSettings(const IniFile& ini);

// The save step of the close. The position and client size are written only
// when the window is in its normal state, so a maximised window keeps the
// last normal geometry. A text that GBK cannot hold is not written and the
// file keeps its stored value (for the place name: the whole [address] group,
// the last place that could be stored); the rest is written. False, with a
// Chinese message in error, when a text was left out or the file could not be
// written.
bool SaveMainSettings(IniFile& ini, const MainSettings& s, std::string* error = nullptr);

// The entry of the tree's order menu that [tree] sort checks (0 means the fifth).
int TreeSortMenuEntry(int treeSort);

// A colour as stored (0x00BBGGRR) to 0xRRGGBB and back.
int StoredColorToRgb(int stored);
int RgbToStoredColor(int rgb);

// The script editor's font, [edit] of the same file.
struct EditorFontSettings {
    std::string name{"宋体"};
    int size = 10;
    int color = 0;
    bool bold = false;  // style 1
};
EditorFontSettings LoadEditorFont(const IniFile& ini);
// Writes the four keys at once; a font name that GBK cannot hold writes
// nothing and gives false with a message in error.
bool SaveEditorFont(IniFile& ini, const EditorFontSettings& f, std::string* error = nullptr);

}  // namespace qorvel
