/*
 * Draws the overlays for a selected item on the chart board. SelectionMarksOf wraps the drawing
 * routines in the two BoardMarks callbacks, which the board calls while it paints. The small-luck
 * callback writes one pillar beside a year cell. The relation callback draws, in this order, the
 * relation lines from the selected rectangle, the legend box at the top right and, when there is
 * year text, the year box just below the legend. The callbacks capture the input by reference, so
 * it must stay alive while the board is drawn.
 */
#include "drawing/board_marks.h"

#include "chartdata/chart_tables.h"
#include "pictures/board_selection.h"
#include "platform/num_util.h"

namespace qorvel {

namespace {

constexpr const char* kGuo = "国";
constexpr uint32_t kSmallLuckColour = 0xA3512D;

TColor Colour(uint32_t hex) { return ColorFromRgbHex(hex); }

// An old-paper background is drawn as white, so circles and boxes are filled white instead of with
// the chosen colour.
uint32_t BackColourOf(const BoardFacts& f) { return f.OldBk ? board::kWhite : f.BackColour; }

void Circle(MImagePlus& plus, const board::Point& p) {
    plus.Ellipse(float(p.X - 2), float(p.Y - 2), float(p.X + 2), float(p.Y + 2));
}

}  // namespace

BoardMarks SelectionMarksOf(const SelectionMarkInput& input) {
    BoardMarks marks;
    // The captured input is read only when the board calls the mark, at drawing time.
    marks.SmallLuckMark = [&input](MImagePlus& plus, int k, const TClickVorn_Data::Rect& rect) {
        DrawSmallLuckMark(plus, input.Facts, k, rect);
    };
    marks.RelationMarks = [&input](MImagePlus& plus, const board::Measures& m) {
        const uint32_t back = BackColourOf(input.Facts);
        DrawRelationLines(plus, input.Click, back);
        TClickVorn_Data::Rect box;
        DrawRelationLegend(plus, input.Click, m, input.Target.Width(), &box);
        // The legend's box from DrawRelationLegend places the year box 5 pixels below the legend
        // and equally wide.
        if (!input.YearText.empty())
            DrawSelectedYearInfo(plus, box.Left, box.Bottom + 5, box.Right, box.Bottom, board::kBoardFontSize,
                                 input.YearText, back);
    };
    return marks;
}

void DrawSmallLuckMark(MImagePlus& plus, const BoardFacts& f, int k, const TClickVorn_Data::Rect& rect) {
    plus.SetFontSize(board::kBoardFontSize);
    // The height of 国 at the board font is measured so that the 9 pt text can be set on the same
    // baseline as the board's text.
    const double h14 = plus.TextHeight(kGuo);
    plus.SetFontSize(9);
    plus.SetBold(true);
    const double w9 = plus.TextWidth(kGuo), h9 = plus.TextHeight(kGuo);
    const int column = k / 10;
    // Year k sits in column k / 10. Columns 0 to 8 put the mark just right of the cell; column 9
    // puts it two 9 pt characters to the left of the cell.
    const int x = column < 9 ? int(rect.Right + 0.1 * w9) : int(rect.Left - 2 * w9);
    // Lowers the small text by the difference in line height, so its bottom lines up with the
    // board text in the cell.
    const int y = int(rect.Top + h14 - h9);
    const int age = f.LuckStartAge + k;
    // The small-luck pillar for the age of year k is counted from Pillars[3] in the luck
    // direction.
    const int z = board::SmallLuckPillar(f.Pillars[3], f.LuckDirection, age);
    plus.SetTextColor(Colour(kSmallLuckColour));
    plus.TextOut(float(x), float(y),
                 std::string(kStemNames[static_cast<size_t>(FloorMod(z, 10))]) +
                     std::string(kBranchNames[static_cast<size_t>(FloorMod(z, 12))]));
    // The text colour and font size are put back for the board's later drawing.
    plus.SetTextColor(Colour(board::kBlack));
    plus.SetFontSize(board::kBoardFontSize);
}

void DrawRelationLines(MImagePlus& plus, const TClickVorn_Data& click, uint32_t backColour) {
    // Every figure starts and ends at the centre of the selected rectangle.
    const board::Point s = board::SelectionCentre(click.SelectedRect);
    plus.SetPenWidth(1.0f);
    plus.SetFillColor(Colour(backColour));
    plus.SetFilled(true);
    // The lists are drawn in kRelationDrawOrder, so a later list's lines lie over an earlier
    // one's. Each list gets its own pen colour.
    for (const int list : board::kRelationDrawOrder) {
        plus.SetPenColor(Colour(board::kRelationColours[static_cast<size_t>(list)]));
        const bool stem = list == board::kStemCombinationList;
        for (const std::vector<int>& item : board::RelationItems(click.RelationLists[static_cast<size_t>(list)])) {
            std::vector<board::Point> points;
            for (const int index : item) {
                TClickVorn_Data::Rect r;
                board::GetBoardItemRect(click, index, &r);
                // The stem-combination list asks RelationPoint for its stem-side point, and the
                // other lists for their branch-side point.
                points.push_back(board::RelationPoint(r, index, stem));
            }
            if (points.empty()) continue;
            board::Point from = s;
            for (const board::Point& p : points) {
                plus.DrawLine(float(from.X), float(from.Y), float(p.X), float(p.Y));
                from = p;
            }
            // A single point gets just one line out from the centre. Two or more points make a
            // closed loop back to the centre.
            if (points.size() > 1) plus.DrawLine(float(from.X), float(from.Y), float(s.X), float(s.Y));
            // The circles are drawn after the lines and filled with the background colour, so they
            // cover the line ends.
            Circle(plus, s);
            for (const board::Point& p : points) Circle(plus, p);
        }
    }
}

void DrawRelationLegend(MImagePlus& plus, const TClickVorn_Data& click, const board::Measures& m, int w,
                        TClickVorn_Data::Rect* box) {
    plus.SetFontSize(board::kBoardFontSize);
    plus.SetPenColor(Colour(board::kBlack));
    TClickVorn_Data::Rect r;
    // With relations present, the box sits 3 pixels in from the top right, is 20 character widths
    // wide and is 1.125 lines high. The legend names start centred for 19 widths and step 2.5
    // widths apart.
    if (click.RelationTextLength() > 0) {
        r.Right = int(w - 3.0);
        r.Top = 3;
        r.Left = int(r.Right - 20 * m.W);
        r.Bottom = int(3 + m.H + 0.125 * m.H);
        plus.SetFilled(false);
        plus.Rectangle(float(r.Left), float(r.Top), float(r.Right), float(r.Bottom));
        plus.SetFilled(true);
        double x = int((r.Right - r.Left - 19 * m.W) * 0.5 + r.Left);
        const int y = int(r.Top + (r.Bottom - r.Top - m.H) * 0.5 + 3);
        for (size_t i = 0; i < board::kLegendNames.size(); ++i) {
            plus.SetTextColor(Colour(board::kRelationColours[static_cast<size_t>(board::kLegendLists[i])]));
            plus.TextOut(float(x), float(y), board::kLegendNames[i]);
            x = int(x + 2.5 * m.W);
        }
    } else {
        // Without relations, the box is 1 pixel in, 1.2 lines high and holds only the centred
        // notice.
        r.Right = int(w - 1.0);
        r.Top = 1;
        r.Left = int(r.Right - 20 * m.W);
        r.Bottom = int(1 + m.H + 0.2 * m.H);
        plus.SetFilled(false);
        plus.Rectangle(float(r.Left), float(r.Top), float(r.Right), float(r.Bottom));
        plus.SetFilled(true);
        static constexpr const char* kNone = "没有冲合关系！";
        const double tw = plus.TextWidth(kNone), th = plus.TextHeight(kNone);
        plus.SetTextColor(Colour(board::kBlack));
        plus.TextOut(float(int((r.Right - r.Left - tw) * 0.5 + r.Left)),
                     float(int((r.Bottom - r.Top - th) * 0.5 + r.Top)), kNone);
    }
    plus.SetTextColor(Colour(board::kBlack));
    // Both branches report their box, so the caller can place the year box under either one.
    if (box) *box = r;
}

void DrawSelectedYearInfo(MImagePlus& plus, int /*left*/, int top, int right, int /*bottom*/, int fontSize,
                          const std::string& text, uint32_t backColour) {
    plus.SetFontSize(float(fontSize));
    plus.SetBold(false);
    const double hb = plus.TextHeight(kGuo);
    // The box always starts at x = 1 and is 1.1 lines of the given font high; the left and bottom
    // arguments are not read.
    const int boxLeft = 1, boxBottom = int(top + 1.1 * hb);
    plus.SetPenColor(Colour(board::kBlack));
    plus.SetFillColor(Colour(backColour));
    plus.SetFilled(true);
    plus.Rectangle(float(boxLeft), float(top), float(right), float(boxBottom));
    const double tw = plus.TextWidth(text);
    plus.SetTextColor(Colour(board::kBlack));
    // The text is centred horizontally between x = 1 and right - 1, and set 3 pixels below the box
    // top.
    plus.TextOut(float(int((right - 1 - tw) * 0.5 + 1)), float(top + 3), text);
}

}  // namespace qorvel
