#include "drawing/flow_chart.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "drawing/text_metrics.h"
#include "platform/encoding.h"

namespace qorvel {

namespace {

constexpr Rgb kSilver{0xC0, 0xC0, 0xC0};

// Measures of the chart at size s: w and h of "国", L the line step.
struct Measures {
    int w = 0;
    int h = 0;
    int L = 0;
};

// x of a text of n characters centred in a column of the given width.
int CentredX(int x, int columnWidth, int n, int charWidth) { return x + (columnWidth - n * charWidth) / 2; }

// The characters of a text as the layout counts them: GBK width / 2.
int CharCount(std::string_view text) { return GbkWidth(text) / 2; }

void Text(PictureCanvas& c, int x, int y, std::string_view text, Rgb colour) {
    c.Font.Color = colour;
    c.TextOut(x, y, text);
}

// The detail rows of one half from y (its ten-god row): ten gods, the two
// pillar lines, 藏干 with their ten gods, 地势, 支亲, 自坐, 空亡, 纳音. The
// natal half writes the row labels, "日元" and the 乾造/坤造 mark. Returns the
// y after the 纳音 row.
int DrawColumns(PictureCanvas& c, const Measures& m, int s, const FlowColumnText* columns, int count, int x0,
                int colWidth, int y, bool natal, bool isMale) {
    const int w = m.w, h = m.h, L = m.L;
    const auto rowOf = [&](int rowY, auto field, bool oneChar) {
        for (int i = 0; i < count; ++i) {
            const std::string& t = field(columns[i]);
            const int n = oneChar ? 1 : CharCount(t);
            Text(c, CentredX(x0 + i * colWidth, colWidth, n, w), rowY, t, clBlack);
        }
    };
    const auto label = [&](int rowY, std::string_view t) {
        if (natal) Text(c, w, rowY, t, clBlack);
    };

    rowOf(
        y, [](const FlowColumnText& k) -> const std::string& { return k.TenGod; }, !natal);
    y += L;

    c.Font.Size = s + 6;
    c.Font.Bold = true;
    const int w2 = c.TextWidth("国");
    const int h2 = c.TextHeight("国");
    for (int i = 0; i < count; ++i) {
        const int x = CentredX(x0 + i * colWidth, colWidth, 1, w2);
        Text(c, x, y, columns[i].Stem, clRed);
        Text(c, x, y + h2 + h / 3, columns[i].Branch, clRed);
    }
    c.Font.Size = s;
    c.Font.Bold = false;
    if (natal) Text(c, w, y + ((h2 + h / 3) * 2 - h) / 2, isMale ? "乾造" : "坤造", clBlack);
    y += 2 * (h2 + h / 3);

    label(y, "藏干");
    for (int i = 0; i < count; ++i) {
        const int x = CentredX(x0 + i * colWidth, colWidth, columns[i].HiddenCount, w);
        Text(c, x, y, columns[i].HiddenStems, clBlack);
        Text(c, x, y + L, columns[i].HiddenGods, clBlack);
    }
    label(y + 2 * L, "地势");
    rowOf(
        y + 2 * L, [](const FlowColumnText& k) -> const std::string& { return k.Phase; }, false);
    y += 3 * L;

    label(y, "支亲");
    rowOf(
        y, [](const FlowColumnText& k) -> const std::string& { return k.BranchGod; }, false);
    y += L;
    label(y, "自坐");
    rowOf(
        y, [](const FlowColumnText& k) -> const std::string& { return k.OwnPhase; }, false);
    y += L;
    label(y, "空亡");
    rowOf(
        y, [](const FlowColumnText& k) -> const std::string& { return k.EmptyPair; }, false);
    y += L;
    label(y, "纳音");
    rowOf(
        y, [](const FlowColumnText& k) -> const std::string& { return k.Nayin; }, false);
    y += L;
    return y;
}

// The y of the period grid, as DrawFlowChart reaches it down the flow half:
// its header lines, the label line, the detail rows of DrawColumns (h2 the
// height of the pillars' "国"), then one line and one height of space.
int FlowGridTop(const Measures& m, int h2, const FlowChartFacts& facts) {
    const int h = m.h, L = m.L;
    const int header = h / 4 + h + h / 3 + static_cast<int>(facts.FlowHeader.size()) * L + L;
    const int rows = L + 2 * (h2 + h / 3) + 3 * L + 4 * L;
    return header + rows + L + h;
}

}  // namespace

void DrawFlowChart(PictureTarget& target, const FlowChartFacts& facts, LuckFlowModel& flow) {
    const int s = facts.FontSize;
    Measures m;
    int h2 = 0;  // "国" of the pillars
    int g = 0;   // "国" of the grid
    {
        PictureCanvas probe(target);
        probe.Font.Size = s;
        m.w = probe.TextWidth("国");
        m.h = probe.TextHeight("国");
        probe.Font.Size = s + 6;
        probe.Font.Bold = true;
        h2 = probe.TextHeight("国");
        probe.Font.Size = s + 1;
        probe.Font.Bold = false;
        g = probe.TextHeight("国");
    }
    m.L = m.h + m.h / 3;
    const int W = target.Width();
    // The picture is 43 heights of "国" high, or more when the font's line
    // height leaves the grid's last row and its bottom rule outside that.
    const int gridBottom = FlowGridTop(m, h2, facts) + LuckFlowModel::kRows * 3 * g;
    const int height = std::max(43 * m.h, gridBottom + 1);
    if (target.Height() != height) target.Resize(W, height, nullptr);

    PictureCanvas c(target);
    c.Font.Name = "宋体";
    c.Font.Size = s;
    c.Brush = {clWhite, PictureCanvas::BrushStyle::Solid};
    c.Pen = {clWhite, 1, PictureCanvas::PenStyle::Solid};
    c.FillRect(0, 0, W, height);
    c.Font.Color = clBlack;
    const int w = m.w, h = m.h, L = m.L;

    // Natal half: header, labels, rows.
    int y = h / 4;
    for (const std::string& line : facts.NatalHeader) {
        Text(c, w, y, line, clBlack);
        y += L;
    }
    const int H = (W / 2 - 3 * w) / 4;
    static constexpr std::array<std::string_view, 4> kNatalLabels{"年", "月", "日", "时"};
    for (int i = 0; i < 4; ++i) Text(c, 3 * w + i * H + (H - w) / 2, y, kNatalLabels[static_cast<size_t>(i)], clBlue);
    y += L;
    DrawColumns(c, m, s, facts.NatalColumns.data(), 4, 3 * w, H, y, true, facts.IsMale);

    // Flow half, one line lower with one header line fewer.
    const int x0 = W / 2 + w;
    y = h / 4 + h + h / 3;
    for (const std::string& line : facts.FlowHeader) {
        Text(c, x0, y, line, clBlack);
        y += L;
    }
    const int H6 = (W - x0) / 6;
    const std::array<std::string_view, 6> flowLabels{
        facts.SmallLuck ? "小运" : "大运", "流年", "流月", "流日", "流时", "流刻"};
    for (int i = 0; i < 6; ++i) Text(c, x0 + i * H6 + (H6 - 2 * w) / 2, y, flowLabels[static_cast<size_t>(i)], clBlue);
    y += L;
    y = DrawColumns(c, m, s, facts.FlowColumns.data(), 6, x0, H6, y, false, facts.IsMale);

    // The dotted divider down to the grid.
    y = y + L + h;
    c.Pen = {clBlack, 1, PictureCanvas::PenStyle::Dot};
    c.MoveTo(W / 2, 0);
    c.LineTo(W / 2, y);
    c.Pen.Style = PictureCanvas::PenStyle::Solid;

    DrawFlowGrid(c, y, s, flow);
}

void DrawFlowGrid(PictureCanvas& c, int top, int fontSize, LuckFlowModel& flow) {
    c.Font.Size = fontSize + 1;
    c.Font.Color = clBlack;
    c.Pen = {clBlack, 1, PictureCanvas::PenStyle::Solid};
    const int g = c.TextHeight("国");
    const int W = c.Width();
    const int perRow = std::max(1, static_cast<int>(flow.FlowCellsPerRow));
    const int cw = W / perRow;
    for (int r = 0; r < LuckFlowModel::kRows; ++r) {
        const FlowCellList& list = flow.FlowLists()[static_cast<size_t>(r)];
        FlowRowState& row = flow.FlowRows[static_cast<size_t>(r)];
        row.Rect = {0, top, W, top + 3 * g};
        c.Pen.Color = clBlack;
        c.MoveTo(0, top);
        c.LineTo(W, top);
        int k = row.FirstShown - (list.Paged ? 1 : 0);
        for (int i = 0; i < perRow; ++i, ++k) {
            const int x = i * cw;
            const bool last = i == perRow - 1;
            if (!last) {
                c.MoveTo(x + cw, top);
                c.LineTo(x + cw, top + 3 * g);
            }
            if (k == row.Selected) {
                c.Brush = {kSilver, PictureCanvas::BrushStyle::Solid};
                c.FillRect(x + 1, top + 1, x + cw + 1, top + 3 * g);
                c.Brush = {clWhite, PictureCanvas::BrushStyle::Clear};
            }
            const FlowRect cell{x, top, x + cw, top + 3 * g};
            if (list.Paged && (i == 0 || last))
                DrawFlowArrow(c, cell, last);
            else if (k >= 0 && k < list.Count)
                DrawFlowCell(c, cell, list.Cells[static_cast<size_t>(k)]);
        }
        top = row.Rect.Bottom;
    }
    const FlowRect& first = flow.FlowRows.front().Rect;
    const FlowRect& final = flow.FlowRows.back().Rect;
    c.Pen = {clBlack, 1, PictureCanvas::PenStyle::Solid};
    c.MoveTo(final.Left, final.Bottom);
    c.LineTo(final.Right, final.Bottom);
    c.MoveTo(first.Left, first.Top);
    c.LineTo(final.Left, final.Bottom);
    c.MoveTo(first.Right - 1, first.Top);
    c.LineTo(final.Right - 1, final.Bottom);
}

void DrawFlowCell(PictureCanvas& c, const FlowRect& cell, const FlowCell& data) {
    const FlowCellText t = FlowCellTexts(data);
    const int width = cell.Right - cell.Left;
    const int height = cell.Bottom - cell.Top;
    const int y = cell.Top + (height / 2 - c.TextHeight(t.Line1)) / 2;
    c.TextOut(cell.Left + (width - c.TextWidth(t.Line1)) / 2, y, t.Line1);
    const int size = c.Font.Size;
    if (t.Line2Smaller) c.Font.Size = size - 2;
    c.TextOut(cell.Left + (width - c.TextWidth(t.Line2)) / 2, y + height / 2, t.Line2);
    c.Font.Size = size;
}

void DrawFlowArrow(PictureCanvas& c, const FlowRect& cell, bool right) {
    const int cw = cell.Right - cell.Left;
    const int ch = cell.Bottom - cell.Top;
    const int cx = cell.Left + cw / 2;
    const int cy = cell.Top + ch / 2;
    const int a = cw / 6;
    const int b = ch / 6;
    c.Pen = {clBlue, 1, PictureCanvas::PenStyle::Solid};
    c.Brush = {clBlue, PictureCanvas::BrushStyle::Solid};
    if (right)
        c.Polygon({{cx - a, cy + b}, {cx - a, cy - b}, {cx + a, cy}});
    else
        c.Polygon({{cx - a, cy}, {cx + a, cy - b}, {cx + a, cy + b}});
    c.Pen.Color = clBlack;
    c.Brush = {clWhite, PictureCanvas::BrushStyle::Solid};
}

}  // namespace qorvel
