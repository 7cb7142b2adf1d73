/*
 * Paints the minimal board on one picture from top to bottom. MinimalPainter::Draw first measures
 * the bold "国" at the board size and at 20 through the facade, which gives the layout measures m_.
 * It then fills the background with the canvas and runs the rows in a fixed order. Each row writes
 * its text through the facade at y_ and leaves y_ below what it drew, so the next row starts
 * there. The rows before the first luck pillar come last, and only when YunBefore is set.
 */
#include "drawing/minimal_board.h"

#include <string>

#include "chartdata/chart_tables.h"
#include "chartdata/stem_branch.h"
#include "drawing/chart_board.h"
#include "drawing/picture_canvas.h"
#include "platform/num_util.h"

namespace qorvel {

namespace {

// The wide sample character whose measured size sets the character cells of the layout.
constexpr const char* kGuo = "国";
constexpr int kPillarFontSize = board::kBoardFontSize + 10;
constexpr int kLuckFontSize = board::kBoardFontSize + 5;

// A pillar number is taken modulo 10 for its stem and modulo 12 for its branch, so pillar 13 gives
// stem 3 and branch 1.
std::string StemText(int p) { return std::string(kStemNames[static_cast<size_t>(FloorMod(p, 10))]); }
std::string BranchText(int p) { return std::string(kBranchNames[static_cast<size_t>(FloorMod(p, 12))]); }

class MinimalPainter {
public:
    // day_ is the third pillar, the one TenGodRow labels 日元, and every ten-god lookup is made
    // against it.
    MinimalPainter(MImagePlus& plus, PictureTarget& target, const BoardFacts& facts)
        : p_(plus), target_(target), f_(facts), day_(facts.Pillars[2]) {}

    void Draw() {
        PictureCanvas canvas(target_);
        canvas.Font.Name = f_.FontName;
        canvas.Font.Size = board::kBoardFontSize;
        p_.SetFontName(f_.FontName);
        p_.SetFontSize(board::kBoardFontSize);
        p_.SetBold(true);
        // Both measurements are bold, because SetBold(true) comes before them. MeasuresOf derives
        // every spacing below from the two glyph sizes and the picture width.
        const double w14 = p_.TextWidth(kGuo), h14 = p_.TextHeight(kGuo);
        p_.SetFontSize(20);
        const double w20 = p_.TextWidth(kGuo), h20 = p_.TextHeight(kGuo);
        m_ = board::MeasuresOf(w14, h14, w20, h20, target_.Width());

        // BackColour is read as 0xRRGGBB, so 0x112233 gives r 0x11, g 0x22 and b 0x33. The pen
        // takes the same colour so the rectangle's outline does not show.
        const uint32_t back = f_.OldBk ? board::kWhite : f_.BackColour;
        canvas.Brush.Color = Rgb{uint8_t(back >> 16), uint8_t(back >> 8), uint8_t(back)};
        canvas.Pen.Color = canvas.Brush.Color;
        canvas.Rectangle(0, 0, target_.Width(), target_.Height());
        p_.SetTextColor(ColorFromRgbHex(board::kBlack));
        // Returns to the board size, not bold, after the measuring left the font at 20 bold.
        Font(board::kBoardFontSize, false);

        // The first row starts one and a half character heights down.
        y_ = int(1.5 * m_.H);
        TenGodRow();
        Pillars();
        MainStemRow();
        LuckPillars();
        Ages();
        AnnualGrid();
        YearsRow();
        // DrawPreLuckRows returns the next y. A result below 1 falls back to one line step below
        // the years row.
        if (f_.YunBefore) {
            Font(board::kBoardFontSize, false);
            const int r = DrawPreLuckRows(p_, target_, f_, y_);
            y_ = r >= 1 ? r : Down(m_.L);
        } else {
            y_ = Down(m_.L);
        }
    }

private:
    // The sum is truncated, so y_ 10 with a step of 7.5 gives 17.
    int Down(double step) const { return int(y_ + step); }
    void Font(int size, bool bold) {
        p_.SetFontSize(float(size));
        p_.SetBold(bold);
    }
    void Text(double x, double y, const std::string& text) {
        p_.SetTextColor(ColorFromRgbHex(board::kBlack));
        p_.TextOut(float(x), float(y), text);
    }
    // Centres the text in a cell of width cw that starts at x, measured at the current font.
    void Centred(double x, double cw, double y, const std::string& text) {
        Text(x + (cw - p_.TextWidth(text)) / 2, y, text);
    }
    std::string TenGod(int stem) const { return f_.TenGodShortNames[static_cast<size_t>(TenGodOf(day_, stem))]; }

    // Four columns C wide, starting W from the left edge. x is truncated after each step so that
    // every column starts on a whole pixel.
    void TenGodRow() {
        double x = int(m_.W);
        for (int p = 0; p < 4; ++p) {
            Centred(x, m_.C, y_, p == 2 ? std::string("日元") : TenGod(f_.Pillars[static_cast<size_t>(p)]));
            x = int(x + m_.C);
        }
        y_ = Down(m_.L);
    }

    // Draws stem and branch in large bold type, with the branch one glyph height plus a gap below
    // the stem. The sex label goes left of the first column, and the day pillar's void branches go
    // right of the fourth column.
    void Pillars() {
        Font(kPillarFontSize, true);
        const double w24 = p_.TextWidth(kGuo), h24 = p_.TextHeight(kGuo);
        int x = int(m_.W);
        for (size_t p = 0; p < 4; ++p) {
            const int pillar = f_.Pillars[p];
            Text(x + (m_.C - w24) / 2, y_, StemText(pillar));
            Text(x + (m_.C - w24) / 2, y_ + h24 + m_.G, BranchText(pillar));
            x = int(x + m_.C);
        }
        Font(board::kBoardFontSize, false);
        const std::string sex = f_.IsMale ? "乾造" : "坤造";
        const double tw = p_.TextWidth(sex), th = p_.TextHeight(sex);
        // Centres the label's height th on the two-line block, where each line is h24 + G tall.
        const int ty = int(((h24 + m_.G) * 2 - th) / 2 + y_);
        Text(int((m_.C - w24) / 2 + m_.W - w24 / 2 - tw), ty, sex);
        const std::array<int, 2> v = VoidBranchesOf(day_);
        Text(int(w24 + ((m_.C - w24) / 2 + m_.W + 3 * m_.C) + w24 * 0.25), ty,
             "(" + BranchText(v[0]) + "-" + BranchText(v[1]) + ")");
        y_ = Down(2 * (h24 + m_.G));
    }

    // Writes the ten god of each branch's main-qi stem, offset by (C − W) / 2 as if it were one
    // character wide, then steps down two lines.
    void MainStemRow() {
        int x = int(m_.W);
        for (size_t p = 0; p < 4; ++p) {
            Text(x + (m_.C - m_.W) / 2, y_, TenGod(MainQiStem(FloorMod(f_.Pillars[p], 12))));
            x = int(x + m_.C);
        }
        y_ = Down(2 * m_.L);
    }

    // Draws kLuckItems columns, each C2 wide from x = 0. Each column has the ten god on top, the
    // stem and branch at the luck font, and the main-qi ten god at the bottom. h19 keeps the last
    // column's glyph height for the row's advance; with no items it stays 0.
    void LuckPillars() {
        int x = 0;
        double h19 = 0;
        for (int i = 1; i <= TClickVorn_Data::kLuckItems; ++i) {
            const int z = board::LuckPillar(f_, i);
            const std::string t = TenGod(z);
            Font(board::kBoardFontSize, false);
            Text(x + (m_.C2 - m_.W) / 2, y_, t);
            Font(kLuckFontSize, true);
            const double w19 = p_.TextWidth(t);
            h19 = p_.TextHeight(t);
            Text(x + (m_.C2 - w19) / 2, y_ + m_.L, StemText(z));
            Text(x + (m_.C2 - w19) / 2, y_ + m_.H + 2 * m_.G + h19, BranchText(z));
            Font(board::kBoardFontSize, false);
            const std::string main = TenGod(MainQiStem(FloorMod(z, 12)));
            Text(x + (m_.C2 - board::CharacterWidth(main, m_.W)) / 2, y_ + m_.H + m_.G + 2 * (h19 + m_.G), main);
            x += m_.C2;
        }
        y_ = Down(2 * m_.L + 2 * (h19 + m_.G));
    }

    // The age grows by ten for each column, and the year is BirthPillarYear + age − 1: birth year
    // 1990 with age 3 gives 1992. A year below 1 is printed one less, so 0 shows as -1.
    void Ages() {
        int x = 0;
        for (int i = 1; i <= TClickVorn_Data::kLuckItems; ++i) {
            const int age = f_.LuckStartAge + 10 * (i - 1);
            const int year = f_.BirthPillarYear + age - 1;
            Centred(x, m_.C2, y_, std::to_string(age));
            Centred(x, m_.C2, y_ + m_.L + m_.G, std::to_string(year < 1 ? year - 1 : year));
            x += m_.C2;
        }
        y_ = Down(3 * m_.L + m_.G + m_.G / 2);
    }

    // A grid of ten rows by ten columns. Cell (r, l) holds pillar (z0 + r + 10l) mod 60, so each
    // column runs ten consecutive pillars and the next column starts ten further on. Each row's
    // index is printed small at the left.
    void AnnualGrid() {
        const int z0 = board::FirstGridPillar(f_);
        int x = 1;  // the first row starts one pixel to the right
        for (int r = 0; r < 10; ++r) {
            Font(10, false);
            Text(x + 2, y_, std::to_string(r));
            Font(board::kBoardFontSize, false);
            for (int l = 0; l < 10; ++l) {
                const int z = FloorMod(z0 + r + 10 * l, 60);
                Text(x + (m_.C2 - 2 * m_.W) / 2, y_, StemText(z));
                Text(x + m_.W + (m_.C2 - 2 * m_.W) / 2, y_, BranchText(z));
                x += m_.C2;
            }
            y_ = Down(m_.L);
            // Only the first row starts at x = 1; later rows start at 0.
            x = 0;
        }
    }

    // Shows the year of each column's tenth year: birth year 1990 and start age 3 give 1990 + 3 −
    // 1 + 9 = 2001, then 2011, and so on.
    void YearsRow() {
        for (int l = 0; l < 10; ++l) {
            const int year = f_.BirthPillarYear + f_.LuckStartAge - 1 + 9 + 10 * l;
            Centred(l * m_.C2, m_.C2, y_, std::to_string(DisplayYear(year)));
        }
        y_ = Down(m_.L);
    }

    MImagePlus& p_;
    PictureTarget& target_;
    const BoardFacts& f_;
    int day_;
    board::Measures m_;
    // The top of the next row. Each row method advances it past its own height.
    int y_ = 0;
};

}  // namespace

// The painter is a temporary, so its measures and y_ last for this one drawing.
void DrawMinimalBoard(MImagePlus& plus, PictureTarget& target, const BoardFacts& facts) {
    MinimalPainter(plus, target, facts).Draw();
}

}  // namespace qorvel
