#pragma once
// The life-palace meaning section (命宫寓意): the reading of the palace branch,
// that of the planetary house it belongs to, and up to three sentences on the
// stars the palace branch carries (华盖 with 空亡 and 孤辰 or 寡宿; 羊刃; 驿马).
// The section composes its own text, which the display switches do not filter.
#include <span>
#include <string>
#include <vector>

#include "judgement/chart_context.h"
#include "judgement/rule_list.h"

namespace qorvel::judgement {

// The stars on the palace branch.
struct PalaceFlags {
    int branch = 0;        // the palace branch, 0 = 亥 .. 11 = 戌
    bool isVoid = false;   // one of the day pillar's two void branches
    bool lonely = false;   // 孤辰 of the year branch
    bool widowed = false;  // 寡宿 of the year branch
    bool blade = false;    // 羊刃 of the day stem, by the yangren setting
    int canopy = 0;        // 华盖 of the year branch and of the day branch: 0..2
    int horse = 0;         // 驿马 of the year branch and of the day branch: 0..2
};
PalaceFlags LifePalaceFlags(const ChartContext& chart);

// The blade branch of a day stem: yangren 0 the peak of every stem, any other
// value the tomb branch for the yin stems.
int BladeBranch(int dayStem, int yangren);

// The 华盖 and 驿马 branches of a reference branch (its three-harmony frame).
int CanopyBranch(int branch);
int HorseBranch(int branch);

// String-table ids of the palace-branch reading (亥 first) and of the
// planetary house of a palace branch.
int PalaceBranchTextId(int branch);
int PalaceHouseTextId(int branch);

// The three rules on the stars of the palace branch, in their order.
std::span<const Rule> LifePalaceRules();

// Writes the heading "命宫寓意：" into the pane (blue, bold) and leaves out.Text
// holding the body: the branch reading, the house reading and the sentences
// of the rules that hold, each line after two blanks and the line prefix. The
// numbers of those rules go to trace when given.
void WriteLifePalaceMeaning(const ChartContext& chart, SectionOutput& out, std::vector<std::string>* trace = nullptr);

}  // namespace qorvel::judgement
