/*
 * Turns a ScriptChartData into bytes for the script runner and back, leaving out the output text.
 * ForEachBirthField and ForEachSettingsField list the fields once, and the Put or Take adapter
 * decides whether each field is written or read, so both ends share one field order. The order on
 * the wire is: birth, results, luck table, calculation date, lunar date, settings, the star count,
 * then the star texts.
 */
#include "scripting/script_chart_wire.h"

#include "scripting/script_wire.h"

namespace qorvel {

namespace {

// Applies op to every field of a settings block, in one fixed order: the text
// fields with Text, the rest with Raw.
template <class Settings, class Op>
void ForEachSettingsField(Settings& s, Op&& op) {
    // Put and Take both walk this sequence, so adding or moving a field changes the encoding and
    // the decoding together.
    op.Text(s.SectionFlags);
    op.Raw(s.endinfo), op.Raw(s.zishi), op.Raw(s.biange), op.Raw(s.mgong), op.Raw(s.zhong), op.Raw(s.pai);
    op.Raw(s.selgua), op.Raw(s.idate), op.Raw(s.save), op.Raw(s.leftpos), op.Raw(s.iYunLi), op.Raw(s.congGe);
    op.Raw(s.yangren), op.Raw(s.iCaiName), op.Raw(s.iCangGan), op.Raw(s.i12GongShenSha), op.Raw(s.bOldBk);
    op.Raw(s.bkcolor), op.Raw(s.bDaylight);
    op.Text(s.cPanelFont);
    op.Raw(s.bZhuMoreZhi), op.Raw(s.bZhuMoreDi), op.Raw(s.bZhuMoreKong), op.Raw(s.bYunMoreZhi);
    op.Raw(s.bYunMoreYin), op.Raw(s.bYunBefore), op.Raw(s.bPreSymbol), op.Raw(s.bExplainNeutral);
    op.Raw(s.bExplainGood), op.Raw(s.bExplainBad);
}

template <class Birth, class Op>
void ForEachBirthField(Birth& b, Op&& op) {
    op.Text(b.Name);
    op.Raw(b.Date), op.Raw(b.IsLunar), op.Raw(b.IsLeap), op.Raw(b.IsMale), op.Raw(b.Province), op.Raw(b.City);
    op.Raw(b.Longitude), op.Raw(b.Latitude);
    op.Text(b.Place);
}

struct Put {
    WireWriter& w;
    void Text(const std::string& s) { w.Text(s); }
    template <class T>
    void Raw(const T& v) {
        w.Raw(v);
    }
};

struct Take {
    WireReader& r;
    void Text(std::string& s) { s = r.Text(); }
    template <class T>
    void Raw(T& v) {
        v = r.Raw<T>();
    }
};

}  // namespace

std::string EncodeScriptChart(const ScriptChartData& data) {
    WireWriter w;
    ForEachBirthField(data.birthInfo, Put{w});
    w.Raw(data.results).Raw(data.luckTable).Raw(data.calcDate).Raw(data.lunarDate);
    ForEachSettingsField(data.settings, Put{w});
    w.U32(static_cast<uint32_t>(data.starTexts.size()));
    for (const std::string& text : data.starTexts) w.Text(text);
    return w.Bytes();
}

bool DecodeScriptChart(std::string_view bytes, ScriptChartData& data) {
    WireReader r(bytes);
    // Reading into a fresh copy leaves data untouched if any check below fails.
    ScriptChartData d;
    ForEachBirthField(d.birthInfo, Take{r});
    d.results = r.Raw<ChartResults>();
    d.luckTable = r.Raw<LuckYearTable>();
    d.calcDate = r.Raw<TShortDate>();
    d.lunarDate = r.Raw<TShortDate>();
    ForEachSettingsField(d.settings, Take{r});
    const uint32_t stars = r.U32();
    // starTexts always holds exactly five entries, so any other count, or a failed read so far,
    // means the bytes are not a chart.
    if (!r.Ok() || stars != ScriptChartData::kStarTextCount) return false;
    for (std::string& text : d.starTexts) text = r.Text();
    // Leftover bytes after the last text also reject the input.
    if (!r.AtEnd()) return false;
    // Output is not on the wire, so the caller's output is kept before data is replaced.
    d.output = std::move(data.output);
    data = std::move(d);
    return true;
}

}  // namespace qorvel
