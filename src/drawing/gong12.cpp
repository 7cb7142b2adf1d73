/*
 * Draws two pictures on a bound picture target through the MImagePlus facade: the twelve-palace
 * star table for one age and the one-palm table. Both use one layout, a 4 × 4 grid of
 * quarter-width by quarter-height cells. The twelve border cells each hold a branch, and the
 * centre 2 × 2 block holds the header; CellCorner and CellOfBranch map between branch, cell index
 * and position. BindImage must run first to set W, H and the quarters; SetChartData and
 * SetImagePlus supply the data and the facade. Each Draw call then attaches the facade, computes
 * its table and runs DrawGrid, the header and the cells in that order. ClickPicture reads the same
 * geometry and the last computed table, so it can find the star under a click or redraw the
 * picture with another palace's relation lines.
 */
#include "drawing/gong12.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "chart/vorn_ex.h"
#include "chartdata/chart_tables.h"
#include "drawing/drawing_hooks.h"
#include "drawing/old_paper.h"
#include "drawing/picture_canvas.h"
#include "platform/ini_file.h"
#include "platform/num_util.h"
#include "platform/program_folder.h"

namespace qorvel {

namespace {

constexpr const char* kGuo = "国";

constexpr TColor kBlack = ColorFromRgbHex(0x000000);
constexpr TColor kRed = ColorFromRgbHex(0xFF0000);
constexpr TColor kDarkRed = ColorFromRgbHex(0x800000);
constexpr TColor kDarkBlue = ColorFromRgbHex(0x000080);
constexpr TColor kBlue = ColorFromRgbHex(0x0000FF);
constexpr TColor kGreen = ColorFromRgbHex(0x008000);
constexpr TColor kWhite = ColorFromRgbHex(0xFFFFFF);

// Offsets of cell k's top-left corner from the picture centre, in quarters. k = 0 gives (W2 + Q,
// H2 − Qh), the right column's second cell. As k rises, the cells run up the right side, left
// along the top, down the left and right along the bottom: counter-clockwise on screen.
constexpr std::array<int, 12> kCol{1, 1, 0, -1, -2, -2, -2, -2, -1, 0, 1, 1};
constexpr std::array<int, 12> kRow{-1, -2, -2, -2, -2, -1, 0, 1, 1, 1, 1, 0};
// Where cell k touches the centre block, in units of Q and Qh from the centre. A side cell gives
// the middle of the shared edge (k = 0 gives (1, −0.5)); a corner cell gives the block's corner (k
// = 1 gives (1, −1)).
constexpr std::array<double, 12> kRimX{1, 1, 0.5, -0.5, -1, -1, -1, -1, -0.5, 0.5, 1, 1};
constexpr std::array<double, 12> kRimY{-0.5, -1, -1, -1, -1, -0.5, 0.5, 1, 1, 1, 1, 0.5};

// Palace names by position j counted from the life palace's cell; the two lists differ only at j =
// 2 and 3.
constexpr std::array<const char*, 12> kMalePalaces{"命宫", "财帛", "兄弟", "田宅", "子女", "奴仆",
                                                   "夫妻", "疾厄", "迁移", "官禄", "福德", "相貌"};
constexpr std::array<const char*, 12> kFemalePalaces{"命宫", "财帛", "妯娌", "父母", "子女", "奴仆",
                                                     "夫妻", "疾厄", "迁移", "官禄", "福德", "相貌"};
// By branch index, 亥 first.
constexpr std::array<const char*, 12> kAnimals{"猪", "鼠", "牛", "虎", "兔", "龙", "蛇", "马", "羊", "猴", "鸡", "狗"};
// By cell, 酉 first.
constexpr std::array<const char*, 12> kPalmStars{"刃", "孤", "驿", "福", "文", "奸",
                                                 "破", "权", "厄", "贵", "寿", "艺"};
// Indexed by cell, like kPalmStars; the labels below follow the order of palm_.
constexpr std::array<const char*, 12> kPalmPaths{"【畜牲道】", "【人道】【出家人】", "【鬼道】",   "【佛道】【男居士】",
                                                 "【仙女】",   "【修罗道】",         "【畜牲道】", "【人道】【商人】",
                                                 "【鬼道】",   "【佛道】【女居士】", "【仙男】",   "【修罗道】"};
constexpr std::array<const char*, 4> kPalmLabels{"年", "月", "日", "时"};

// Reads red from the lowest byte of the colour, green from the next byte and blue from the third.
Rgb RgbOfColour(TColor c) { return Rgb{uint8_t(c & 0xFF), uint8_t((c >> 8) & 0xFF), uint8_t((c >> 16) & 0xFF)}; }

std::string Pillar(int p) { return std::string(StemName(p)) + std::string(BranchName(p)); }

// Truncates toward zero: 0.6 × 24 = 14.4 gives 14, and −2.5 gives −2.
int Trunc(double v) { return static_cast<int>(v); }

// The length of the UTF-8 character that starts with byte c.
size_t CharLength(unsigned char c) {
    // Lead bytes from 0xF0 start four-byte characters, from 0xE0 three (most Chinese characters),
    // from 0xC0 two; ASCII and stray continuation bytes count as one.
    if (c >= 0xF0) return 4;
    if (c >= 0xE0) return 3;
    if (c >= 0xC0) return 2;
    return 1;
}

}  // namespace

bool MGong12::SetImagePlus(MImagePlus* plus) {
    plus_ = plus;
    return true;
}

// The quarters are integers: a width of 801 gives Q = 200 and W2 = 400, so the grid lines stop at
// 800.
void MGong12::BindImage(PictureTarget* image) {
    image_ = image;
    W = image ? image->Width() : 0;
    H = image ? image->Height() : 0;
    W2 = W / 2;
    H2 = H / 2;
    Q = W / 4;
    Qh = H / 4;
}

void MGong12::SetChartData(const PalaceChartData& data) {
    data_ = data;
    calc_.SetChartData(data);
}

MGong12::Point MGong12::CellCorner(int k) const {
    const auto i = static_cast<size_t>(FloorMod(k, 12));
    return Point{kCol[i] * Q + W2, kRow[i] * Qh + H2};
}

// The inverse of the cell order: branch 10 sits in cell 0, branch 9 in cell 1, and branch 11 in
// cell 11.
int MGong12::CellOfBranch(int branch) { return FloorMod(10 - branch, 12); }

bool MGong12::CanDraw() {
    if (image_ == nullptr || plus_ == nullptr) return false;
    if (!plus_->IsReady()) {
        DrawNotReadyNotice(*image_);
        return false;
    }
    return true;
}

// The attachment lives until return, across all the steps. The grid clears the picture first, so
// the step order decides what lies on top, and the life palace's relation lines come last.
bool MGong12::DrawPalacePicture(int age) {
    if (age < 1 || age > 150) return false;
    if (!CanDraw()) return false;
    const MImagePlus::Attachment drawing = plus_->AttachDC(*image_);
    mode_ = 0;
    calc_.ComputeYear(age, table_);
    drawn_ = true;
    DrawGrid();
    DrawPalaceHeader();
    DrawPalaceCells();
    DrawRelationLines(table_.LifeBranch);
    return true;
}

// The month rule is reread from the settings file on every drawing, before the palm palaces are
// computed from it.
bool MGong12::DrawOnePalmPicture() {
    if (!CanDraw()) return false;
    const MImagePlus::Attachment drawing = plus_->AttachDC(*image_);
    mode_ = 1;
    drawn_ = true;
    LoadOnePalmSetting();
    ComputeOnePalm();
    DrawGrid();
    DrawOnePalmHeader();
    DrawOnePalmCells();
    return true;
}

void MGong12::DrawGrid() {
    MImagePlus& p = *plus_;
    // With the old-paper background, the colour is forced to white and the paper picture is
    // stretched over the whole picture.
    if (data_.bOldBk != 0) data_.bkcolor = static_cast<int32_t>(kWhite);
    {
        // The canvas lives only in this block, so it is gone before the facade draws lines and
        // text on the same picture.
        PictureCanvas canvas(*image_);
        canvas.Brush.Color = RgbOfColour(static_cast<TColor>(data_.bkcolor));
        canvas.Pen.Color = clBlack;
        p.SetFillColor(kWhite);
        p.SetPenColor(kBlack);
        canvas.Rectangle(0, 0, W, H);
        if (data_.bOldBk != 0) canvas.StretchDraw(0, 0, W, H, OldPaperPicture());
    }
    p.SetFontName("宋体");
    p.SetBold(true);
    p.SetFontSize(14);
    const int w = Trunc(p.TextWidth(kGuo));
    // The column pitch is the character width plus a fifth: 20 pixels give 24.
    CharWidth = w + w / 5;
    LineHeight = Trunc(p.TextHeight(kGuo));
    // Lines at one and three quarters cross the whole picture. The half lines at 2Qh and 2Q cover
    // only the outer cells, so the centre 2 × 2 block stays undivided.
    for (int i : {1, 3}) {
        p.DrawLine(0, float(i * Qh), float(W), float(i * Qh));
        p.DrawLine(float(i * Q), 0, float(i * Q), float(H));
    }
    p.DrawLine(0, float(2 * Qh), float(Q), float(2 * Qh));
    p.DrawLine(float(3 * Q), float(2 * Qh), float(W), float(2 * Qh));
    p.DrawLine(float(2 * Q), 0, float(2 * Q), float(Qh));
    p.DrawLine(float(2 * Q), float(3 * Qh), float(2 * Q), float(H));
}

void MGong12::DrawPalaceHeader() {
    MImagePlus& p = *plus_;
    SetText(kBlack);
    const float x0 = float(W2 - Q + 2), y0 = float(H2 - Qh + 4 * LineHeight + 2);
    const std::string title = "★十二宫位神煞图★";
    p.TextOut(x0 + (2 * Q - p.TextWidth(title)) / 2, y0, title);
    const auto& pl = data_.Pillars;
    const float y1 = y0 + LineHeight + 10;
    p.TextOut(x0, y1,
              std::string(data_.IsMale != 0 ? "乾造：" : "坤造：") + Pillar(pl[0]) + " " + Pillar(pl[1]) + " " +
                  Pillar(pl[2]) + " " + Pillar(pl[3]));
    const float y2 = y1 + LineHeight + 6;
    // A year of 0 or below is shown one lower: 0 is shown as −1, and −5 as −6.
    const int year = table_.Year <= 0 ? table_.Year - 1 : table_.Year;
    p.TextOut(x0, y2,
              "流年：" + Pillar(table_.AnnualPillar) + "(" + std::to_string(year) + "年" + std::to_string(table_.Age) +
                  "岁)");
    p.TextOut(x0, y2 + LineHeight + 6, "小限：" + std::string(BranchName(table_.SmallLuckBranch)));
}

void MGong12::DrawPalaceCells() {
    MImagePlus& p = *plus_;
    const int r = Trunc(0.6 * CharWidth);
    const auto& names = data_.IsMale != 0 ? kMalePalaces : kFemalePalaces;
    // Palace j goes j cells on from the life palace's cell, so each later palace holds a branch
    // one lower. ClickPicture inverts this with (LifeBranch − b) mod 12.
    int k = CellOfBranch(table_.LifeBranch);
    for (size_t j = 0; j < 12; ++j, k = (k + 1) % 12) {
        const PalaceStarRecord& palace = table_.Palaces[j];
        const auto [X, Y] = CellCorner(k);
        const int yb = Y + Qh - LineHeight - 5;
        SetText(kBlack);
        p.TextOut(float(X + 5), float(yb), BranchName(palace.Branch));
        SetText(j == 0 ? kRed : kBlack);
        p.TextOut(float(X + (Q - 2 * CharWidth) / 2), float(yb), names[j]);
        // Draws a red circle or square of radius r (14 for a CharWidth of 24) around the label,
        // with the label centred inside; fill is switched off only while the outline is drawn.
        const auto mark = [&](int cx, const char* label, bool circle) {
            SetText(kRed);
            p.SetPenColor(kRed);
            const int cy = yb + LineHeight / 3;
            const TRect box{cx - r, cy - r, cx + r, cy + r};
            p.SetFilled(false);
            if (circle)
                p.Ellipse(box);
            else
                p.Rectangle(box);
            p.TextOut(box.Left + (2 * r - p.TextWidth(label)) / 2, box.Top + (2 * r - p.TextHeight(label)) / 2 + 2,
                      label);
            p.SetFilled(true);
        };
        // 流 marks the annual branch 2.5 columns from the left, and 限 marks the small-luck branch
        // 1.5 columns from the right; one palace can carry both.
        if (palace.Branch == table_.AnnualBranch) mark(Trunc(X + 2.5 * CharWidth), "流", true);
        if (palace.Branch == table_.SmallLuckBranch) mark(Trunc(X + Q - 1.5 * CharWidth), "限", false);
        // Each star is a vertical column one CharWidth wide. Lucky stars start at the cell top;
        // unlucky ones start two line heights plus 10 lower. ClickPicture hit-tests these same
        // bands.
        SetText(kDarkRed);
        for (int i = 0; i < palace.LuckyCount; ++i)
            DrawVerticalText(float(X + 5 + i * CharWidth), float(Y + 5),
                             std::string(palace_stars::StarName(palace.Lucky[static_cast<size_t>(i)])));
        SetText(kDarkBlue);
        for (int i = 0; i < palace.UnluckyCount; ++i)
            DrawVerticalText(float(X + 5 + i * CharWidth), float(Y + 2 * LineHeight + 10),
                             std::string(palace_stars::StarName(palace.Unlucky[static_cast<size_t>(i)])));
    }
}

void MGong12::DrawRelationLines(int branch) {
    MImagePlus& p = *plus_;
    const int k0 = CellOfBranch(branch);
    // rim(offset) is the point where the cell offset steps past the palace's cell meets the centre
    // block.
    const auto rim = [&](int offset) {
        const auto k = static_cast<size_t>((k0 + offset) % 12);
        return PointF{float(Trunc(W2 + Q * kRimX[k])), float(Trunc(H2 + Qh * kRimY[k]))};
    };
    // The dashed line joins the palace to the opposite cell, 6 steps on; the triangle joins it to
    // the cells 4 and 8 steps on. From cell 0 these are cells 6, 4 and 8.
    const PointF p0 = rim(0), p4 = rim(4), p6 = rim(6), p8 = rim(8);
    p.SetPenColor(kRed);
    const float dashes[] = {3, 3};
    p.SetPenDashArray(dashes, 2);
    p.DrawLine(p0.X, p0.Y, p6.X, p6.Y);
    p.SetFilled(false);
    const PointF triangle[] = {p0, p4, p8};
    p.Polygon(triangle, 3);
    p.SetPenDashStyle(0);
}

void MGong12::LoadOnePalmSetting() {
    const IniFile ini(ProgramFolder() + "dat/pan.ini", false);
    // 0, also used when the key is missing, takes the lunar month; any other value makes
    // ComputeOnePalm derive the month from the month pillar.
    monthRule_ = ini.ReadInteger("set", "iYiZhang", 0);
}

void MGong12::ComputeOnePalm() {
    // Counting runs forward for a male chart and backward for a female one, and each palace counts
    // on from the previous palace.
    const int s = data_.IsMale != 0 ? 1 : -1;
    const int year = FloorMod(data_.Pillars[0], 12);
    int m = 0;
    if (monthRule_ == 0) {
        m = data_.LunarDate.Month;
    } else {
        // The month pillar mod 12, minus 2, wrapped into 1..12: 3 gives 1, and 2 gives 12.
        m = FloorMod(data_.Pillars[1], 12) - 2;
        if (m < 1) m += 12;
    }
    // Example, male chart with year 4 and month 3: month = 6. Day 10 gives (9 + 6) mod 12 = 3.
    // Hour pillar 0, taken as 12, gives (11 + 3) mod 12 = 2. A female chart with the same inputs
    // gives 2, 5 and 6.
    const int month = FloorMod(s * (m - 1) + year, 12);
    const int day = FloorMod(s * (data_.LunarDate.Day - 1) + month, 12);
    int h = FloorMod(data_.Pillars[3], 12);
    if (h == 0) h = 12;
    const int hour = FloorMod(s * (h - 1) + day, 12);
    palm_ = {year, month, day, hour};
}

void MGong12::DrawOnePalmHeader() {
    MImagePlus& p = *plus_;
    SetText(kBlack);
    const float x0 = float(W2 - Q + 2), y0 = float(H2 - Qh + 4 * LineHeight + 2);
    const int h2 = LineHeight / 2;
    const std::string title = "★一掌经图★";
    p.TextOut(x0 + (2 * Q - p.TextWidth(title)) / 2, y0, title);
    const float y1 = y0 + LineHeight + h2;
    p.TextOut(x0, y1, "生日：" + data_.LunarText);
    const float y2 = y1 + LineHeight + h2;
    const auto& pl = data_.Pillars;
    p.TextOut(x0, y2,
              std::string(data_.IsMale != 0 ? "乾造：" : "坤造：") + Pillar(pl[0]) + "年　" + Pillar(pl[1]) + "月" +
                  "　" + Pillar(pl[2]) + "日　" + Pillar(pl[3]) + "时");
    p.TextOut(x0, y2 + LineHeight + h2, "年:父母宫　月:事业宫　日:夫妻宫　时:命宫");
}

void MGong12::DrawOnePalmCells() {
    MImagePlus& p = *plus_;
    // Each cell splits into three bands of Qh / 3: branch and animal, then the star at size 18,
    // then the path text.
    const int s3 = Qh / 3;
    const auto centred = [&](int X, int Y, int band, const std::string& text) {
        p.TextOut(float(Trunc(X + (Q - p.TextWidth(text)) / 2)),
                  float(Trunc(Y + band * s3 + (s3 - p.TextHeight(text)) / 2)), text);
    };
    for (int k = 0; k < 12; ++k) {
        const int b = FloorMod(10 - k, 12);
        const auto [X, Y] = CellCorner(k);
        const auto ks = static_cast<size_t>(k);
        SetText(kBlack);
        p.SetFontSize(14);
        centred(X, Y, 0, std::string(BranchName(b)) + "　" + kAnimals[static_cast<size_t>(b)]);
        SetText(kBlue);
        p.SetFontSize(18);
        centred(X, Y, 1, kPalmStars[ks]);
        p.SetFontSize(14);
        SetText(kBlack);
        centred(X, Y, 2, kPalmPaths[ks]);
        // n counts the palm palaces already placed in this cell. Up to four labels get separate x
        // positions in the middle band: one column in, 2.7 columns in, and two and four columns
        // from the right.
        int n = 0;
        for (size_t i = 0; i < palm_.size(); ++i) {
            if (palm_[i] != b) continue;
            ++n;
            int xl = X + CharWidth;
            if (n == 2) xl = Trunc(X + 2.7 * CharWidth);
            if (n == 3) xl = X + Q - 2 * CharWidth;
            if (n == 4) xl = X + Q - 4 * CharWidth;
            const int yt = Y + s3 + (s3 - LineHeight) / 2;
            const int cx = xl + CharWidth / 2, cy = yt + LineHeight / 2;
            const int rho = Trunc(0.65 * CharWidth);
            p.SetPenColor(kRed);
            SetText(kRed);
            p.SetFilled(false);
            p.Ellipse(float(cx - rho), float(cy - rho), float(cx + rho), float(cy + rho));
            p.TextOut(cx - p.TextWidth(kPalmLabels[i]) / 2, cy - p.TextHeight(kPalmLabels[i]) / 2 + 3, kPalmLabels[i]);
            p.SetFilled(true);
            // Only the first palace in a cell draws the 5-pixel green frame, so a cell is framed
            // once; the pen width goes back to 1 afterwards.
            if (n == 1) {
                p.SetPenWidth(5);
                p.SetPenColor(kGreen);
                p.DrawLine(float(X), float(Y), float(X + Q), float(Y));
                p.DrawLine(float(X + Q), float(Y), float(X + Q), float(Y + Qh));
                p.DrawLine(float(X + Q), float(Y + Qh), float(X), float(Y + Qh));
                p.DrawLine(float(X), float(Y + Qh), float(X), float(Y));
                p.SetPenWidth(1);
            }
        }
    }
}

void MGong12::DrawVerticalText(float x, float y, const std::string& text) {
    for (size_t i = 0, line = 0; i < text.size(); ++line) {
        // The length is cut to the bytes left, so a truncated last character never reads past the
        // end of the string.
        const size_t n = std::min(CharLength(static_cast<unsigned char>(text[i])), text.size() - i);
        plus_->TextOut(x, y + float(line) * float(LineHeight), std::string_view(text).substr(i, n));
        i += n;
    }
}

// The centre block answers 1 on either picture, before the one-palm and not-yet-drawn checks run.
int MGong12::ClickPicture(int x, int y, std::string* text) {
    if (image_ == nullptr || Q <= 0 || Qh <= 0) return -1;
    if (x >= W2 - Q && x < W2 + Q && y >= H2 - Qh && y < H2 + Qh) return 1;
    if (mode_ == 1) return -1;
    if (!drawn_ || CharWidth <= 0) return -1;
    // Only the twelve border cells name a branch: the strips right of and below
    // the 4 x 4 cells, and what the centre block leaves of the inner cells, are no hit.
    if (x < 0 || y < 0) return -1;
    const int c = x / Q, w = y / Qh;
    if (c > 3 || w > 3) return -1;
    if (c >= 1 && c <= 2 && w >= 1 && w <= 2) return -1;
    // Branch by grid position, inverting CellCorner: column 0 runs from 6 down to 3; the top row
    // holds 7 and 8; the bottom row holds 2 and 1; column 3 runs 9, 10, 11 and 0 downwards.
    int b = 0;
    switch (c) {
        case 0: b = 6 - w; break;
        case 1: b = w == 0 ? 7 : 2; break;
        case 2: b = w == 0 ? 8 : 1; break;
        default: b = (w + 9) % 12; break;
    }
    const auto [X, Y] = CellCorner(CellOfBranch(b));
    // Star column under x, counted from the text edge X + 5 in steps of CharWidth. These bands
    // must match the offsets used in DrawPalaceCells.
    const int i = (x - X - 5) / CharWidth;
    const bool luckyBand = y >= Y && y < Y + 2 * LineHeight + 5;
    const bool unluckyBand = y >= Y + 2 * LineHeight + 5 && y < Y + 4 * LineHeight + 5;
    // Palace j = (LifeBranch − b) mod 12: life branch 2 and clicked branch 11 give j = 3.
    const PalaceStarRecord& palace = table_.Palaces[static_cast<size_t>(FloorMod(table_.LifeBranch - b, 12))];
    if (i >= 0 && luckyBand && i < palace.LuckyCount) {
        if (text) *text = palace_stars::StarText(palace.Lucky[static_cast<size_t>(i)]);
        return 0;
    }
    if (i >= 0 && unluckyBand && i < palace.UnluckyCount) {
        if (text) *text = palace_stars::StarText(palace.Unlucky[static_cast<size_t>(i)]);
        return 0;
    }
    // A click off every star redraws the last computed table with the clicked branch's lines; the
    // age is not recomputed.
    if (plus_ == nullptr) return -1;
    if (!plus_->IsReady()) {
        DrawNotReadyNotice(*image_);
        return 0;
    }
    const MImagePlus::Attachment drawing = plus_->AttachDC(*image_);
    DrawGrid();
    DrawPalaceHeader();
    DrawPalaceCells();
    DrawRelationLines(b);
    return 2;
}

bool ShowPalacePictureAfterCast(MGong12& gong, CVornEx& engine, int age) {
    PalaceChartData data;
    engine.GetPalaceChartData(data);
    gong.SetChartData(data);
    gong.SetImagePlus(engine.ImagePlus.get());
    // The age is clamped here because DrawPalacePicture refuses ages outside 1..150.
    return gong.DrawPalacePicture(std::clamp(age, 1, 150));
}

}  // namespace qorvel
