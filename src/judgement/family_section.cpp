/*
 * Assembles the family section's rules and runs them for one chart. The rule tables are gathered
 * once into a static block list, and a flat static rule list (opening rules, then every block's
 * rules) serves the public listing and the bank keys. WriteFamilySection runs the opening rules
 * built with the real hexagram test, then each block by its pass kind, then the extra rules, all
 * on one RuleRun, so sentences and trace follow that order. The three opening sentences are
 * composed from in-code tables; the other rules' sentences come from the bank.
 */
#include "judgement/family_section.h"

#include <array>

#include "judgement/explain_filter.h"
#include "judgement/extra_rules.h"
#include "judgement/family_terms.h"
#include "judgement/section_frame.h"
#include "texts/text_completeness.h"

namespace qorvel::judgement {
namespace {

using namespace family;

// The section's rule tables in running order. A later series joins by adding
// its function here; a closing step after the last table goes at the end of
// WriteFamilySection.
constexpr std::array kFamilyTables{&AddParentRules, &AddSiblingRules, &AddChildRules, &AddHouseholdRules,
                                   &AddClosingRules};

// The tables are appended once, on first call, in kFamilyTables order, so block order and rule
// order follow that array.
const std::vector<Block>& Blocks() {
    static const std::vector<Block> blocks = [] {
        std::vector<Block> all;
        for (auto add : kFamilyTables) add(all);
        return all;
    }();
    return blocks;
}

// Rules 1 to 3, always added in this order; rule 1 reads the hexagram test.
std::vector<Rule> OpeningRules(int hexagramTest) {
    return {
        {"1", N, nullptr,
         [hexagramTest](const Facts& f, const Site&, const RuleRun&) {
             // Rule 1 passes the chart grade as the strength level that may flip the sex a second
             // time.
             return FirstChildSentence(f.Male(), hexagramTest, f.Grade());
         }},
        {"2", N, nullptr,
         [](const Facts& f, const Site&, const RuleRun&) {
             return ChildrenCountSentence(f.Male(), f.Stem(D), f.Branch(H));
         }},
        {"3", N, nullptr,
         [](const Facts& f, const Site&, const RuleRun&) { return SiblingRankSentence(f.Male(), f.Branch(H)); }},
    };
}

const std::vector<Rule>& AllRules() {
    static const std::vector<Rule> rules = [] {
        // The listing copy builds rule 1 with hexagram test 0; WriteFamilySection builds its own
        // opening rules with the real value.
        std::vector<Rule> all = OpeningRules(0);
        for (const Block& block : Blocks()) all.insert(all.end(), block.rules.begin(), block.rules.end());
        return all;
    }();
    return rules;
}

// Rules with a chooser give one key per choice 1..choices; rules with neither chooser nor sentence
// composer give "[number]"; composed rules such as 1 to 3 and 141 give none.
std::vector<std::string> BankSectionKeys() {
    std::vector<std::string> keys;
    for (const Rule& rule : AllRules()) {
        if (rule.choose) {
            for (int k = 1; k <= rule.choices; ++k) keys.push_back("[" + ChoiceKey(rule.number, k) + "]");
        } else if (!rule.sentence) {
            keys.push_back("[" + std::string(rule.number) + "]");
        }
    }
    return keys;
}

}  // namespace

// The key list is derived from AllRules, so a rule added to any table brings its key here with no
// edit.
QORVEL_TEXT_USES(kFamilyTexts, ResourceSections(std::string(kFamilyBank), BankSectionKeys()));

std::span<const Rule> FamilyRules() { return AllRules(); }

std::string FirstChildSentence(bool male, int hexagramTest, int strengthLevel) {
    bool boy = male;
    if (hexagramTest == 1) boy = !boy;
    // Each condition flips once; e.g. a man with test 1 and level 4 flips twice and stays 男孩.
    if (strengthLevel > 3) boy = !boy;
    return boy ? "头胎生男孩。" : "头胎生女孩。";
}

std::string ChildrenCountSentence(bool male, int dayStem, int hourBranch) {
    static constexpr std::array<std::string_view, 12> kCounts{
        "生四子", "生二子", "生三子",     "生三子", "生五子", "生二子",
        "生一子", "无子",   "有子也夭亡", "有养子", "少子",   "三子存一",
    };
    // The offset is 6 for a man and 2 for a woman, wrapped to 0..9; e.g. day stem 5 for a man
    // gives 11 mod 10 = 1.
    const int star = FloorMod(dayStem + (male ? 6 : 2), 10);
    // The phase indexes the twelve counts, so it must lie in 0..11.
    const int phase = GrowthPhaseOf(star, hourBranch);
    return "观子星落宫，应" + std::string(kCounts[static_cast<size_t>(phase)]) +
           "，此以古法论断，现在应考虑计划生育的影响。";
}

std::string SiblingRankSentence(bool male, int hourBranch) {
    // By the hour branch mod 3: 0 寅申巳亥, 1 子午卯酉, 2 辰戌丑未.
    static constexpr std::array<std::string_view, 3> kMan{"三、六、九", "一、四、七", "二、五、八"};
    static constexpr std::array<std::string_view, 3> kWoman{"一、四、七", "二、五、八", "三、六、九"};
    // FloorMod first makes negative branches safe for the modulus; e.g. -1 becomes 11, group 2.
    const size_t group = static_cast<size_t>(FloorMod(hourBranch, 12) % 3);
    return "兄弟姐妹中排行" + std::string(male ? kMan[group] : kWoman[group]) +
           "，现代避孕技术先进，应当计入流产的胎儿。";
}

void WriteFamilySection(const ChartContext& chart, int hexagramTest, SectionOutput& out,
                        std::vector<std::string>* trace) {
    // The collector is emptied first so sentences from an earlier chart do not carry over into
    // this section.
    out.Explain.Clear();
    WriteHeading(out.Pane, FormatHeading("%s：(测父母、兄弟姐妹、子女、家庭关系等)", SectionPos::Family), clGreen);
    const ChartFacts facts(chart);
    RuleRun run(facts, out.Explain, TextResource::Named(kFamilyBank));
    run.RunList(OpeningRules(hexagramTest));
    for (const Block& block : Blocks()) {
        // Each Pass value needs a case here; a block whose pass has no case would run none of its
        // rules.
        switch (block.pass) {
            case Pass::List: run.RunList(block.rules); break;
            case Pass::Pillars: run.RunPillarPass(block.rules); break;
            case Pass::StemPairs: run.RunStemPairPass(block.rules); break;
        }
    }
    // After rule 384 the family extra rules close the section on the same run.
    RunExtraRules(run, FamilyExtraRules());
    // The trace is copied only when a target is given, after the extra rules, so it also lists
    // their numbers.
    if (trace != nullptr) *trace = run.Trace();
}

}  // namespace qorvel::judgement
