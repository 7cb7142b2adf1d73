#pragma once
// Judgement rules as data. A rule has its number as the section's table gives
// it ("5", "5b"), its class (neutral, favourable, unfavourable), a condition
// over the chart facts and a sentence: the text of its number in the
// section's bank, or a small composer for sentences built from pieces.
//
// A plain list tests every rule once, in order; none stops the list. A
// pillar pass tests all its rules at Y, then all at M, D and H; a rule marked
// once adds its sentence at the first pillar that meets it and is not tested
// again in that pass, an unmarked rule adds it at every pillar that meets it.
// A stem-pair pass does the same over the pairs (Y, M) then (M, H). A pass
// that only counts is a pass whose rules add nothing (their conditions update
// the section's own counters): run it before the rules that read the counts.
//
// The topic lists add three forms. A choice is a rule whose chooser picks one
// of its sentences ("[47.1]" .. "[47.5]" in the bank) or none. A first match
// tests one rule over the pillars and adds its sentence at the first pillar
// that meets it. A block is a stretch of a list with counters and once-flags
// of its own, all zero when the block begins (BeginBlock).
#include <array>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "judgement/chart_facts.h"
#include "judgement/explain_filter.h"
#include "texts/text_resource.h"

namespace qorvel::judgement {

enum class RuleClass { Neutral, Good, Bad };

class RuleRun;

// Where a rule is tested: the pillar of a pillar pass, the pair of a
// stem-pair pass; both -1 in a plain list.
struct RuleSite {
    int pillar = -1;
    int first = -1, second = -1;  // a stem pair
};

struct Rule {
    using Condition = std::function<bool(const ChartFacts&, const RuleSite&)>;
    using Composer = std::function<std::string(const ChartFacts&, const RuleSite&, const RuleRun&)>;
    using Chooser = std::function<int(const ChartFacts&, const RuleSite&)>;

    // Every member has its default here, so a table may leave out the trailing
    // ones ({"5", RuleClass::Good, cond}) without a missing-initializer warning.
    std::string_view number{};
    RuleClass cls = RuleClass::Neutral;
    Condition when{};
    Composer sentence{};  // empty: the bank's text of the rule's number
    bool once = true;   // in a pass: only at the first pillar or pair that meets it
    // A choice among `choices` sentences: the chooser gives 1..choices for the
    // bank's "[number.k]", anything else for no sentence.
    Chooser choose{};
    int choices = 0;
};

// The bank key of sentence k of a choice: "47.2".
std::string ChoiceKey(std::string_view number, int k);

// The counters and once-flags of one block of a list; BeginBlock zeroes them.
struct BlockState {
    static constexpr size_t kSlots = 16;
    std::array<int, kSlots> counts{};
    std::array<bool, kSlots> flags{};

    int& Count(size_t i) { return counts.at(i); }
    bool& Flag(size_t i) { return flags.at(i); }
    // True the first time it is asked for slot i within the block.
    bool Once(size_t i) {
        if (flags.at(i)) return false;
        flags.at(i) = true;
        return true;
    }
};

// A bank's texts by rule number, looked up once: for a list that runs many
// times (every year of a life), keep one in a static and run on it.
class BankIndex {
public:
    explicit BankIndex(const TextResource& bank);
    const TextResource& Bank() const { return bank_; }
    // The text of section "[key]" as RuleRun::BankText gives it; empty when the
    // bank lacks it.
    const std::string& Text(std::string_view key) const;

private:
    const TextResource& bank_;
    std::map<std::string, std::string, std::less<>> texts_;
};

// One run of a section's rules: the facts, the collector, the section's bank
// and the trace of the rules that added a sentence.
class RuleRun {
public:
    RuleRun(const ChartFacts& facts, MExplainFilter& explain, const TextResource& bank);
    RuleRun(const ChartFacts& facts, MExplainFilter& explain, const BankIndex& bank);

    const ChartFacts& Facts() const { return facts_; }

    // The bank's text of a rule number: the lines of section "[number]"
    // joined; empty when the bank lacks it.
    std::string BankText(std::string_view number) const;

    // Sends a sentence to the collector in its class and notes the rule in the
    // trace; an empty sentence adds nothing.
    void Add(std::string_view number, RuleClass cls, std::string_view sentence);

    // The numbers of the rules that added a sentence, in order.
    const std::vector<std::string>& Trace() const { return trace_; }

    // A plain list, a pillar pass (over the given pillars, Y M D H by
    // default) and a stem-pair pass over (Y, M) then (M, H).
    void RunList(std::span<const Rule> rules);
    void RunPillarPass(std::span<const Rule> rules, std::span<const int> pillars = kPillars);
    void RunStemPairPass(std::span<const Rule> rules);
    // A first match: the rule at the first pillar that meets it, then no more.
    void RunFirstMatch(const Rule& rule, std::span<const int> pillars = kPillars);

    // Starts a block: its counters and once-flags are zero again.
    BlockState& BeginBlock() {
        block_ = BlockState{};
        return block_;
    }
    BlockState& Block() { return block_; }

private:
    void Apply(const Rule& rule, const RuleSite& site);
    // Every rule at each site in turn; a "once" rule is not tested again
    // after the site where it added its sentence.
    void RunAtSites(std::span<const Rule> rules, std::span<const RuleSite> sites);

    const ChartFacts& facts_;
    MExplainFilter& explain_;
    const TextResource& bank_;
    const BankIndex* index_ = nullptr;
    std::vector<std::string> trace_;
    BlockState block_;
};

// While a ChoiceLog lives, every choice that adds a sentence on its thread
// notes its number, the sentence chosen and its run's bank, in order: the trace holds the
// numbers only, and a firing table that follows the lists needs the choices
// too. Logs nest; the newest one hears.
class ChoiceLog {
public:
    ChoiceLog();
    ~ChoiceLog();
    ChoiceLog(const ChoiceLog&) = delete;
    ChoiceLog& operator=(const ChoiceLog&) = delete;

    struct Entry {
        std::string number;
        int choice = 0;
        const TextResource* bank = nullptr;  // the bank of the run that chose
    };
    const std::vector<Entry>& Entries() const { return entries_; }
    void Clear() { entries_.clear(); }

private:
    friend class RuleRun;
    void Note(std::string_view number, int choice, const TextResource& bank) {
        entries_.push_back({std::string(number), choice, &bank});
    }

    std::vector<Entry> entries_;
    ChoiceLog* previous_ = nullptr;
};

// Checks that a section's rules and its bank hold the same numbers: every
// rule whose sentence comes from the bank has a non-empty section "[number]"
// (a choice one per sentence, "[number.1]" ..), and every section of the bank
// belongs to such a rule. One readable line per
// fault; empty when they match.
std::vector<std::string> CheckRuleBank(std::span<const Rule> rules, const TextResource& bank,
                                       std::string_view bankName);

// The "[key]" lines of a bank, in order.
std::vector<std::string> BankKeys(const TextResource& bank);

}  // namespace qorvel::judgement
