/*
 * Writes the favourable-choices section: a heading into the pane, then advice lines that each pair
 * the useful element's entry with the favourable element's entry from a five-row table indexed by
 * element code. A closing line names the friends' birth branches: the two nobleman branches of the
 * day stem, the year branch's three-harmony partners and its six-combination partner. The whole
 * text replaces out.Text.
 */
#include "judgement/favourable_choices.h"

#include <string>
#include <string_view>

#include "chartdata/chart_tables.h"
#include "chartdata/stem_branch.h"
#include "judgement/section_frame.h"
#include "platform/num_util.h"

namespace qorvel::judgement {
namespace {

// What suits each element (水 木 火 土 金).
struct ElementChoices {
    std::string_view direction, season, colour, numbers, place, food, medicine;
};
constexpr std::array<ElementChoices, 5> kChoices{{
    {"北方", "冬季", "黑色", "1、6", "寒冷之地及江河湖泊海洋之地居住", "寒性食物及肉食动物的肾膀胱和各种鱼类",
     "寒性之药物"},
    {"东方", "春季", "绿色", "3、8", "温带区域，多树木花草之地居住", "温性食物，食肉食动物的肝胆", "温性之药物"},
    {"南方", "夏季", "红色", "2、7", "热带，大陆性区域及煤矿，电厂之地居住", "热性食物，食肉食动物的小肠，心肝",
     "热性之药物"},
    {"中央", "四季", "黄色", "5、0", "寒带适中之地及高山，平原之地居住", "中性食物记及肉食动物的肺胃等", "中性之药物"},
    {"西方", "秋季", "白色", "4、9", "凉性区域及多金属，矿产之地居住", "凉性食物及肉食动物的肺大肠", "凉性之药物"},
}};

// 天乙贵人 by day stem (癸 first): 壬癸 卯巳, 甲戊 丑未, 乙己 子申, 丙丁 亥酉, 庚辛 寅午.
constexpr std::array<std::array<int8_t, 2>, 10> kNobleman{{
    {4, 6},   // 癸
    {2, 8},   // 甲
    {1, 9},   // 乙
    {0, 10},  // 丙
    {0, 10},  // 丁
    {2, 8},   // 戊
    {1, 9},   // 己
    {3, 7},   // 庚
    {3, 7},   // 辛
    {4, 6},   // 壬
}};

// The three-harmony frames in their order: 申子辰, 亥卯未, 寅午戌, 巳酉丑.
constexpr std::array<std::array<int8_t, 3>, 4> kFrames{{{9, 1, 5}, {0, 4, 8}, {3, 7, 11}, {6, 10, 2}}};

// Six-combination partner by branch (亥 first): 子丑 寅亥 卯戌 辰酉 巳申 午未.
constexpr std::array<int8_t, 12> kSixPartner{3, 2, 1, 0, 11, 10, 9, 8, 7, 6, 5, 4};

// FloorMod wraps any element code into a row; e.g. -1 selects row 4 and 5 selects row 0.
const ElementChoices& Choices(int element) { return kChoices[static_cast<size_t>(FloorMod(element, 5))]; }

}  // namespace

std::array<int, 2> NoblemanBranches(int dayStem) {
    // The day stem is wrapped mod 10 before indexing, so 12 reads row 2.
    const auto& n = kNobleman[static_cast<size_t>(FloorMod(dayStem, 10))];
    return {n[0], n[1]};
}

// Returns the other two members of the branch's frame in frame order; e.g. branch 9 finds {9, 1,
// 5} at i = 0 and returns {1, 5}.
std::array<int, 2> FramePartners(int branch) {
    const int b = FloorMod(branch, 12);
    for (const auto& frame : kFrames)
        for (size_t i = 0; i < frame.size(); ++i)
            if (frame[i] == b) {
                std::array<int, 2> out{};
                size_t k = 0;
                for (size_t j = 0; j < frame.size(); ++j)
                    if (j != i) out[k++] = frame[j];
                return out;
            }
    // Each branch 0..11 appears in exactly one frame, so after wrapping this empty fallback is not
    // reached.
    return {};
}

// The partner table is symmetric (0 and 3, 4 and 11, ...), so a partner's partner is the branch
// itself.
int SixCombinationPartner(int branch) { return kSixPartner[static_cast<size_t>(FloorMod(branch, 12))]; }

void WriteFavourableChoices(const ChartContext& chart, SectionOutput& out) {
    WriteHeading(out.Pane, FormatHeading("%s：(指导后天补救、改造命运、趋吉避凶的事项)", SectionPos::FavourableChoices),
                 clGreen);
    const ChartResults& r = chart.Results;
    const ElementChoices& u = Choices(r.RoleElements[RolePos::Useful]);
    const ElementChoices& f = Choices(r.RoleElements[RolePos::Favourable]);
    // Every advice line starts with two spaces and the chart's line prefix.
    const std::string p = "  " + chart.Facts.LinePrefix;

    std::string text;
    text += p + "以出生地或居住地为中心，你的住屋、办公室、坐位、睡姿头部、就业、就学、求医等" + "朝向" +
            std::string(u.direction) + "、" + std::string(f.direction) + "为吉利" + "。\r\n";
    text += p + "创业时机、出门远行等办事时间选在" + std::string(u.season) + "、" + std::string(f.season) +
            "可事半功倍" + "。\r\n";
    text += p + "衣着、首饰、家具、装潢等宜采用" + std::string(u.colour) + "、" + std::string(f.colour) + "。\r\n";
    text += p + "门牌、车牌、电话号码、抽奖、楼层、房号等选择有数字" + std::string(u.numbers) + "或有" +
            std::string(f.numbers) + "比较幸运" + "。\r\n";
    text += p + "居住地宜选择：" + std::string(u.place) + "，或者" + std::string(f.place) + "。\r\n";
    text += p + "饮食方面宜吃：" + std::string(u.food) + "，或者" + std::string(f.food) + "。\r\n";
    text += p + "药物方面宜吃：" + std::string(u.medicine) + "，或者" + std::string(f.medicine) + "。\r\n";

    const std::array<int, 2> noble = NoblemanBranches(PillarStem(r.Pillars[PillarPos::Day]));
    const int yearBranch = PillarBranch(r.Pillars[PillarPos::Year]);
    const std::array<int, 2> frame = FramePartners(yearBranch);
    text += p + "朋友上选择" + std::string(BranchName(noble[0])) + "、" + std::string(BranchName(noble[1])) +
            "年生的人，因为他是你的天乙贵人，是能给你帮助的人，";
    // This continues the friends line without a prefix and ends with a blank line.
    text += "命主与" + std::string(BranchName(frame[0])) + "、" + std::string(BranchName(frame[1])) + "年生者三合，与" +
            std::string(BranchName(SixCombinationPartner(yearBranch))) +
            "年生者六合，和这三年生的人相处较融洽。\r\n\r\n";

    // The built text replaces, not appends to, out.Text.
    out.Text = std::move(text);
}

}  // namespace qorvel::judgement
