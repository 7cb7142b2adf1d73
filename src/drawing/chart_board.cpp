/*
 * Paints the whole chart board onto a picture, top to bottom. BoardPainter keeps a y cursor and a
 * current text colour, and each row method draws its row and moves the cursor down. The order of
 * the calls in Draw is therefore the order of the rows. While painting, the painter writes the
 * pillar, luck and year rectangles into the selection data, so later clicks can find the item
 * under them. It also calls the optional mark callbacks for a selected year and for the relation
 * overlay. FitBoardPicture sizes the picture beforehand from the row count, and DrawPreLuckRows
 * adds the rows for the years before the luck starts.
 */
#include "drawing/chart_board.h"

#include <algorithm>
#include <array>
#include <string>

#include "chartdata/chart_tables.h"
#include "chartdata/stem_branch.h"
#include "drawing/drawing_hooks.h"
#include "drawing/old_paper.h"
#include "drawing/picture_canvas.h"
#include "platform/num_util.h"

namespace qorvel {

namespace {

using board::Measures;

constexpr const char* kGuo = "国";

// Splits 0xRRGGBB into its three bytes for the canvas colours.
Rgb RgbOf(uint32_t hex) { return Rgb{uint8_t(hex >> 16), uint8_t(hex >> 8), uint8_t(hex)}; }
TColor Colour(uint32_t hex) { return ColorFromRgbHex(hex); }

std::string Name(std::string_view s) { return std::string(s); }
std::string StemText(int p) { return Name(kStemNames[static_cast<size_t>(FloorMod(p, 10))]); }
std::string BranchText(int p) { return Name(kBranchNames[static_cast<size_t>(FloorMod(p, 12))]); }
std::string NayinName(int p) { return Name(kNayinNames[static_cast<size_t>(NayinIndex(p))]); }
std::string PhaseName(int s, int b) { return Name(kGrowthPhaseNames[static_cast<size_t>(GrowthPhaseOf(s, b))]); }

class BoardPainter {
public:
    BoardPainter(MImagePlus& plus, PictureTarget& target, const BoardDrawing& board)
        : p_(plus),
          target_(target),
          f_(board.Facts),
          click_(board.Click),
          style_(board.Style),
          marks_(board.Marks),
          colours_(board::BoardItemColours(board.Facts, board.Style)),
          day_(board.Facts.Pillars[2]) {}

    void Draw() {
        PictureCanvas canvas(target_);
        canvas.Font.Name = f_.FontName;
        canvas.Font.Size = board::kBoardFontSize;
        p_.SetFontName(f_.FontName);
        p_.SetFontSize(board::kBoardFontSize);
        p_.SetBold(true);
        // The measures rest on the bold 国 at the board size and at 20 pt; the board font is
        // restored before any row is drawn.
        const double w14 = p_.TextWidth(kGuo), h14 = p_.TextHeight(kGuo);
        p_.SetFontSize(20);
        const double w20 = p_.TextWidth(kGuo), h20 = p_.TextHeight(kGuo);
        p_.SetFontSize(board::kBoardFontSize);
        m_ = board::MeasuresOf(w14, h14, w20, h20, target_.Width());

        Background(canvas);
        Header();
        TenGodRow();
        Pillars();
        HiddenStemRows();
        ExtraPillarRows();
        NayinRow();
        Line(board::SolarTermLine(f_));
        Line(board::LuckStartLine(f_));
        LuckPillars();
        ExtraLuckRows();
        Ages();
        AnnualGrid();
        YearsRow();
        // DrawPreLuckRows returns 0 when it draws nothing, and then the cursor moves one line as
        // usual.
        if (f_.YunBefore) {
            const int r = DrawPreLuckRows(p_, target_, f_, y_);
            y_ = r > 0 ? r : Down(m_.L);
        } else {
            y_ = Down(m_.L);
        }
        Text(3, y_, board::PalaceLine(f_), t_);
        y_ = Down(m_.H + 2 * m_.G);
        StarLines();
        // The relation overlay is drawn last, so it lies over every row.
        if (click_.SelectionOn && marks_ && marks_->RelationMarks) marks_->RelationMarks(p_, m_);
    }

private:
    // Truncates to whole pixels at every step, so rounding does not add up across rows.
    int Down(double step) const { return int(y_ + step); }

    void Text(double x, double y, const std::string& text, uint32_t colour) {
        p_.SetTextColor(Colour(colour));
        p_.TextOut(float(x), float(y), text);
    }
    // Centred in a column of width cw at x, by the measured width.
    void Centred(double x, double cw, double y, const std::string& text, uint32_t colour) {
        Text(x + (cw - p_.TextWidth(text)) / 2, y, text, colour);
    }
    // Centred in a column by characters: GBK bytes / 2 times W.
    void CentredByCharacters(double x, double cw, double y, const std::string& text, uint32_t colour) {
        Text(x + (cw - board::CharacterWidth(text, m_.W)) / 2, y, text, colour);
    }
    void Line(const std::string& text) {
        Text(3, y_, text, t_);
        y_ = Down(m_.L);
    }
    uint32_t StemColour(int p) const { return colours_.Stems[static_cast<size_t>(FloorMod(p, 10))]; }
    uint32_t BranchColour(int p) const { return colours_.Branches[static_cast<size_t>(FloorMod(p, 12))]; }
    std::string TenGod(int stem) const { return f_.TenGodShortNames[static_cast<size_t>(TenGodOf(day_, stem))]; }

    void Background(PictureCanvas& canvas) {
        const uint32_t b = f_.OldBk ? board::kWhite : f_.BackColour;
        back_ = b;
        p_.SetFillColor(Colour(b));
        p_.SetPenColor(Colour(b));
        canvas.Brush.Color = RgbOf(b);
        canvas.Pen.Color = RgbOf(b);
        canvas.Rectangle(0, 0, target_.Width(), target_.Height());
        // The old-paper picture is stretched over the background only in style 0 with an old
        // background. Other styles with an old background stay plain white.
        if (style_ == 0 && f_.OldBk) canvas.StretchDraw(0, 0, target_.Width(), target_.Height(), OldPaperPicture());
        t_ = board::kBlack;
    }

    void Header() {
        y_ = int(1.5 * m_.H);
        Line(board::DateLine(f_));
        // The lunar line shares its height with the legend box at the top left; the cursor moves
        // only after both are drawn.
        Text(3, y_, board::LunarLine(f_), t_);
        if (const board::Legend* legend = board::LegendOf(style_)) {
            const int left = 1, top = 1;
            const int right = int(1 + legend->K * m_.W);
            const int bottom = int(1 + m_.H + 0.25 * m_.H);
            p_.SetPenColor(Colour(board::kBlack));
            p_.SetFillColor(Colour(back_));
            p_.Rectangle(float(left), float(top), float(right), float(bottom));
            // Starts the legend centred for M character widths inside a box K widths wide, and
            // steps Step widths per name.
            int x = int((right - left - legend->M * m_.W) * 0.5 + left);
            const int y = int(top + (bottom - top - m_.H) * 0.5);
            for (int i = 0; i < legend->Count; ++i) {
                Text(x, y, Name(legend->Names[static_cast<size_t>(i)]), legend->Colours[static_cast<size_t>(i)]);
                x = int(x + legend->Step * m_.W);
            }
            p_.SetTextColor(Colour(t_));
        }
        y_ = Down(m_.L);
        Text(3, y_, board::NameLine(f_), t_);
        y_ = Down(m_.L);
        y_ = Down(m_.G);
    }

    void TenGodRow() {
        if (style_ == 0) t_ = board::kBlue;
        double x = int(m_.W);
        for (int p = 0; p < 4; ++p) {
            // The day pillar (index 2) shows 日元 instead of a ten god of itself.
            Centred(x, m_.C, y_, p == 2 ? std::string("日元") : TenGod(f_.Pillars[static_cast<size_t>(p)]), t_);
            x = int(x + m_.C);
        }
        y_ = Down(m_.L);
    }

    void Pillars() {
        p_.SetFontSize(20);
        int x = int(m_.W);
        for (size_t p = 0; p < 4; ++p) {
            const int pillar = f_.Pillars[p];
            const double left = x + (m_.C - m_.W20) / 2;
            Text(left, y_, StemText(pillar), StemColour(pillar));
            // The branch sits one 20 pt line plus a gap below its stem; the recorded rectangle is
            // the one PillarRect gives for this column and cursor.
            Text(left, y_ + m_.H20 + m_.G, BranchText(pillar), BranchColour(pillar));
            click_.PillarRects[p] = board::PillarRect(m_, x, y_);
            x = int(x + m_.C);
        }
        p_.SetFontSize(board::kBoardFontSize);
        const std::string sex = f_.IsMale ? "乾造" : "坤造";
        const double tw = p_.TextWidth(sex), th = p_.TextHeight(sex);
        // The sex label and the void pair are centred on the two-line stem and branch block. The
        // label goes left of the first column and the pair right of the fourth.
        const int ty = int(((m_.H20 + m_.G) * 2 - th) / 2 + y_);
        Text(int((m_.C - m_.W20) / 2 + m_.W - m_.W20 / 2 - tw), ty, sex, board::kBlack);
        const std::array<int, 2> v = VoidBranchesOf(day_);
        Text(int(m_.W20 + ((m_.C - m_.W20) / 2 + m_.W + 3 * m_.C) + m_.W20 * 0.25), ty,
             "(" + BranchText(v[0]) + "-" + BranchText(v[1]) + ")", board::kBlack);
        y_ = Down((m_.H20 + m_.G) * 2);
    }

    void HiddenStemRows() {
        int x = int(m_.W);
        for (size_t p = 0; p < 4; ++p) {
            const int b = FloorMod(f_.Pillars[p], 12);
            const board::HiddenStems h = board::HiddenStemsOf(f_, b);
            const double left = x + (m_.C - h.Count * m_.W) / 2;
            Text(left, y_, h.Stems, t_);
            Text(left, y_ + m_.L, h.TenGods, t_);
            // The third row gives the day stem's growth phase at each natal branch; only the first
            // and third rows are labelled.
            CentredByCharacters(x, m_.C, y_ + 2 * m_.L, PhaseName(day_ % 10, b), t_);
            x = int(x + m_.C);
        }
        Text(3, y_, "藏干", board::kBlack);
        Text(3, y_ + 2 * m_.L, "地势", board::kBlack);
        y_ = Down(3 * m_.L);
    }

    template <typename TextOf>
    void PillarRow(const char* label, TextOf textOf) {
        int x = int(m_.W);
        for (size_t p = 0; p < 4; ++p) {
            CentredByCharacters(x, m_.C, y_, textOf(f_.Pillars[p]), t_);
            x = int(x + m_.C);
        }
        Text(3, y_, label, board::kBlack);
        y_ = Down(m_.L);
    }

    void ExtraPillarRows() {
        // Each extra row is drawn only when its option is set, and each moves the cursor one line.
        if (f_.ZhuMoreZhi) PillarRow("支亲", [&](int p) { return TenGod(MainQiStem(FloorMod(p, 12))); });
        if (f_.ZhuMoreDi) PillarRow("自坐", [&](int p) { return PhaseName(FloorMod(p, 10), FloorMod(p, 12)); });
        if (f_.ZhuMoreKong) PillarRow("空亡", [&](int p) { return board::VoidPairText(p); });
    }

    void NayinRow() {
        if (style_ == 0) t_ = board::kGreen;
        int x = int(m_.W);
        for (size_t p = 0; p < 4; ++p) {
            CentredByCharacters(x, m_.C, y_, NayinName(f_.Pillars[p]), t_);
            x = int(x + m_.C);
        }
        y_ = Down(m_.L);
        if (style_ == 0) t_ = board::kBlack;
    }

    void LuckPillars() {
        if (style_ == 0) t_ = board::kBlue;
        int x = 0;
        // The luck columns start at x = 0 with width C2. Each column has four lines: ten god,
        // stem, branch and growth phase.
        for (int i = 1; i <= TClickVorn_Data::kLuckItems; ++i) {
            const int z = board::LuckPillar(f_, i);
            const double left = x + (m_.C2 - m_.W) / 2;
            Text(left, y_, TenGod(z), t_);
            Text(left, y_ + m_.L, StemText(z), StemColour(z));
            Text(left, y_ + 2 * m_.L, BranchText(z), BranchColour(z));
            click_.LuckRects[static_cast<size_t>(i - 1)] = board::LuckRect(m_, x, y_);
            CentredByCharacters(x, m_.C2, y_ + 3 * m_.L, PhaseName(day_ % 10, FloorMod(z, 12)), t_);
            x += m_.C2;
        }
        y_ = Down(4 * m_.L);
    }

    void ExtraLuckRows() {
        if (f_.YunMoreZhi) {
            int x = 0;
            for (int i = 1; i <= TClickVorn_Data::kLuckItems; ++i) {
                const int z = board::LuckPillar(f_, i);
                Text(x + (m_.C2 - m_.W) / 2, y_, TenGod(MainQiStem(FloorMod(z, 12))), t_);
                x += m_.C2;
            }
            y_ = Down(m_.L);
        }
        if (f_.YunMoreYin) {
            if (style_ == 0) t_ = board::kGreen;
            // Nayin names are drawn at 12 pt and centred by measured width, then the board size is
            // restored.
            p_.SetFontSize(12);
            int x = 0;
            for (int i = 1; i <= TClickVorn_Data::kLuckItems; ++i) {
                Centred(x, m_.C2, y_, NayinName(board::LuckPillar(f_, i)), t_);
                x += m_.C2;
            }
            y_ = Down(m_.L);
            p_.SetFontSize(board::kBoardFontSize);
        }
    }

    void Ages() {
        if (style_ == 0) t_ = board::kBlack;
        int x = 0;
        for (int i = 1; i <= TClickVorn_Data::kLuckItems; ++i) {
            const int age = f_.LuckStartAge + 10 * (i - 1);
            const int year = f_.BirthPillarYear + age - 1;
            Centred(x, m_.C2, y_, std::to_string(age), t_);
            // There is no year 0, so a year below 1 is shown one lower. For example, LuckStartAge
            // 3 with BirthPillarYear 1990 gives age 3 over 1992, and the next column gives 13 over
            // 2002.
            Centred(x, m_.C2, y_ + m_.L + m_.G, std::to_string(year < 1 ? year - 1 : year), t_);
            x += m_.C2;
        }
        y_ = Down(2 * m_.L + m_.G);
    }

    void AnnualGrid() {
        const int z0 = board::FirstGridPillar(f_);
        if (style_ == 0) t_ = board::kBlack;
        int x = 1;  // the first row starts one pixel to the right
        for (int r = 0; r < 10; ++r) {
            p_.SetFontSize(10);
            Text(x + 2, y_, std::to_string(r), t_);
            p_.SetFontSize(board::kBoardFontSize);
            for (int l = 0; l < 10; ++l) {
                // Cell (r, l) holds year k = 10l + r, so each column reads one decade downward;
                // for example, k = 23 is in column 2, row 3.
                const int k = 10 * l + r;
                // The grid pillar advances one step per year from the first grid pillar, wrapping
                // at 60.
                const int z = FloorMod(z0 + r + 10 * l, 60);
                const int age = f_.LuckStartAge + k;
                const double left = x + (m_.C2 - 2 * m_.W) / 2;
                Text(left, y_, StemText(z), style_ == 0 ? board::kBlack : StemColour(z));
                Text(x + m_.W + (m_.C2 - 2 * m_.W) / 2, y_, BranchText(z),
                     style_ == 0 ? board::kBlack : BranchColour(z));
                const TClickVorn_Data::Rect rect = board::YearRect(m_, x, y_);
                click_.YearRects[static_cast<size_t>(k)] = rect;
                // The cell of the current age is underlined with the current-age pen, and the pen
                // is then reset to black at width 1.
                if (age == f_.CurrentAge) {
                    p_.SetPenColor(Colour(board::kCurrentAgeColour));
                    p_.SetPenWidth(board::kCurrentAgePen);
                    p_.DrawLine(float(rect.Left), float(rect.Bottom), float(rect.Right), float(rect.Bottom));
                    p_.SetPenColor(Colour(board::kBlack));
                    p_.SetPenWidth(1.0f);
                }
                // The small-luck mark is drawn only for the selected year cell and only when a
                // callback was given.
                if (click_.SelectionOn && click_.SelectedIndex == TClickVorn_Data::kFirstYearItem + k && marks_ &&
                    marks_->SmallLuckMark)
                    marks_->SmallLuckMark(p_, k, rect);
                x += m_.C2;
            }
            y_ = Down(m_.L);
            x = 0;
        }
    }

    void YearsRow() {
        for (int l = 0; l < 10; ++l) {
            // Each column's year is the year of its last row, which has age LuckStartAge + 10l +
            // 9.
            const int year = f_.BirthPillarYear + f_.LuckStartAge - 1 + 9 + 10 * l;
            Centred(l * m_.C2, m_.C2, y_, std::to_string(DisplayYear(year)), t_);
        }
        y_ = Down(m_.L);
    }

    void StarLines() {
        t_ = style_ == 0 ? (f_.OldBk ? board::kBlue : board::kStarBrown) : board::kBlack;
        for (int i = 0; i < 4; ++i) {
            Text(3, y_, board::StarLine(f_, i), t_);
            y_ = Down(m_.L);
        }
        // Five star lines are drawn. The last one does not move the cursor, since nothing is drawn
        // below it.
        Text(3, y_, board::StarLine(f_, 4), t_);
    }

    MImagePlus& p_;
    PictureTarget& target_;
    const BoardFacts& f_;
    TClickVorn_Data& click_;
    int style_;
    // Null when no marks are wanted; every use checks it first.
    const BoardMarks* marks_;
    board::ItemColours colours_;
    int day_;
    Measures m_;
    uint32_t back_ = board::kWhite;
    uint32_t t_ = board::kBlack;
    int y_ = 0;
};

}  // namespace

bool FitBoardPicture(MImagePlus& plus, PictureTarget& target, const BoardFacts& facts, int fontSize,
                     const std::string& fontName, int* panelHeight, std::string* error) {
    if (!plus.IsReady()) {
        DrawNotReadyNotice(target);
        if (error) *error = "drawing facade not ready";
        return false;
    }
    double h = 0;
    {
        const MImagePlus::Attachment measuring = plus.AttachDC(target);
        plus.SetFontName(fontName);
        plus.SetFontSize(float(fontSize));
        plus.SetBold(true);
        h = plus.TextHeight(kGuo);
    }
    // The picture height is the row count times the height of the bold 国 at the given font. The
    // panel gets three more of those rows.
    const int height = int(board::BoardRowCount(facts) * h);
    if (panelHeight) *panelHeight = int(height + 3 * h);
    // The picture is resized only when its height differs; a failed resize returns false, with the
    // reason in error.
    if (target.Height() == height) return true;
    return target.Resize(target.Width(), height, error);
}

void DrawChartBoard(MImagePlus& plus, PictureTarget& target, const BoardDrawing& board) {
    BoardPainter(plus, target, board).Draw();
}

int DrawPreLuckRows(MImagePlus& plus, PictureTarget& target, const BoardFacts& f, int y) {
    // With the luck starting at age 0 or 1, there are no earlier years to show.
    if (f.LuckStartAge < 2) return 0;
    const double guo = plus.TextHeight(kGuo);
    const int rh = int(guo * 1.1);
    y += rh / 2;
    plus.SetTextColor(ColorFromRgbHex(board::kGrey));
    static constexpr std::array<const char*, 4> kLabels{"小运　", "流年　", "岁数　", "年份　"};
    for (int i = 0; i < 4; ++i) plus.TextOut(3.0f, float(y + i * rh), kLabels[static_cast<size_t>(i)]);
    // Columns are sized for at least ten years. For example, LuckStartAge 4 draws three columns,
    // each a tenth of the free width. Every width is capped at three 国 widths.
    const int n = f.LuckStartAge > 10 ? f.LuckStartAge - 1 : 10;
    const double labelWidth = plus.TextWidth(kLabels[0]);
    const int cw = std::min(int((target.Width() - 3 - labelWidth) / n), int(3 * plus.TextWidth(kGuo)));
    int x = int(labelWidth + 3);
    int p = f.Pillars[3];
    int q = f.Pillars[0];
    auto centred = [&](int row, const std::string& text) {
        plus.TextOut(float(x + (cw - plus.TextWidth(text)) / 2), float(y + row * rh), text);
    };
    for (int s = 1; s <= f.LuckStartAge - 1; ++s) {
        // The small luck is stepped before it is drawn, so age 1 shows Pillars[3] moved once in
        // the luck direction.
        p = FloorMod(f.LuckDirection + p + 60, 60);
        centred(0, StemText(p) + BranchText(p));
        centred(1, StemText(q) + BranchText(q));
        centred(2, std::to_string(s));
        centred(3, std::to_string(DisplayYear(f.BirthPillarYear + s - 1)));
        x += cw;
        // The year pillar starts from Pillars[0] at age 1 and advances one step a year.
        q = FloorMod(q + 1, 60);
    }
    // Returns the cursor below the four rows plus half a row of space.
    return y + 4 * rh + rh / 2;
}

}  // namespace qorvel
