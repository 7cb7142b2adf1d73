/*
 * Runs a judgement section's rule tables against the chart facts and turns the rules that hold
 * into sentences. A RuleRun holds the facts, the collector and the section's bank; each pass
 * builds the sites it tests and hands every rule that holds to Apply. Apply takes the sentence
 * from the chooser, the composer or the bank (through a BankIndex when the run has one). Add sends
 * it to the collector by class and records the number in the trace. ChoiceLog keeps a per-thread
 * stack of listeners for choices, and CheckRuleBank compares a rule table with its bank's keys.
 */
#include "judgement/rule_list.h"

#include <set>

#include "texts/served_texts.h"

namespace qorvel::judgement {
namespace {

// The newest ChoiceLog on this thread: each constructor pushes itself and each destructor restores
// the one before, so logs must end in the reverse order they began.
thread_local ChoiceLog* currentChoiceLog = nullptr;

// "47.2" becomes "[47.2]".
std::string Key(std::string_view number) { return "[" + std::string(number) + "]"; }

// Section rules of the banks: key lines may carry trailing blanks; text lines
// are kept as they are, blank lines dropped.
const SectionRules kBankRules{SectionRules::Trim::Right, true, false};

// The section's lines are joined with no separator; a missing section and a section with no kept
// lines both give "".
std::string SectionText(const TextResource& bank, const std::string& key) {
    const auto lines = bank.Section(key, kBankRules);
    if (!lines) return {};
    std::string text;
    for (const std::string& line : *lines) text += line;
    return text;
}

}  // namespace

BankIndex::BankIndex(const TextResource& bank) : bank_(bank) {
    // Each "[key]" is stored without its brackets ("[5b]" under "5b"); if a key repeats, emplace
    // keeps the first section's text.
    for (const std::string& key : BankKeys(bank)) texts_.emplace(key.substr(1, key.size() - 2), SectionText(bank, key));
}

const std::string& BankIndex::Text(std::string_view key) const {
    static const std::string kNone;
    // The transparent std::less<> lets a string_view be looked up without building a string.
    const auto it = texts_.find(key);
    if (it == texts_.end()) return kNone;
    // The served text is noted only while the log is open and the bank has a name.
    if (ServedTextLog::Open() && !bank_.Name().empty())
        ServedTextLog::Note(bank_.Name() + ":[" + std::string(key) + "]", it->second);
    return it->second;
}

ChoiceLog::ChoiceLog() : previous_(currentChoiceLog) { currentChoiceLog = this; }

ChoiceLog::~ChoiceLog() { currentChoiceLog = previous_; }

RuleRun::RuleRun(const ChartFacts& facts, MExplainFilter& explain, const TextResource& bank)
    : facts_(facts), explain_(explain), bank_(bank) {}

RuleRun::RuleRun(const ChartFacts& facts, MExplainFilter& explain, const BankIndex& bank)
    : facts_(facts), explain_(explain), bank_(bank.Bank()), index_(&bank) {}

std::string RuleRun::BankText(std::string_view number) const {
    // With an index the cached text is used; otherwise the bank section is read again on each
    // call.
    if (index_ != nullptr) return index_->Text(number);
    return SectionText(bank_, Key(number));
}

void RuleRun::Add(std::string_view number, RuleClass cls, std::string_view sentence) {
    // An empty sentence leaves the trace unchanged; Apply relies on this to tell whether a choice
    // added anything.
    if (sentence.empty()) return;
    // A sentence a rule composes is the rule's, but for the texts it holds.
    if (ServedTextLog::Open() && !bank_.Name().empty())
        ServedTextLog::NoteComposed(bank_.Name() + ":[" + std::string(number) + "]", sentence);
    switch (cls) {
        case RuleClass::Neutral: explain_.AddNeutral(sentence); break;
        case RuleClass::Good: explain_.AddGood(sentence); break;
        case RuleClass::Bad: explain_.AddBad(sentence); break;
    }
    trace_.emplace_back(number);
}

std::string ChoiceKey(std::string_view number, int k) { return std::string(number) + "." + std::to_string(k); }

void RuleRun::Apply(const Rule& rule, const RuleSite& site) {
    if (rule.choose) {
        const int k = rule.choose(facts_, site);
        // A chooser result outside 1..choices means no sentence, and nothing is added or logged.
        if (k < 1 || k > rule.choices) return;
        const std::string key = ChoiceKey(rule.number, k);
        const size_t before = trace_.size();
        if (index_ != nullptr)
            Add(rule.number, rule.cls, index_->Text(key));
        else
            Add(rule.number, rule.cls, BankText(key));
        // The choice reaches the log only if Add grew the trace, that is, only when section
        // "[number.k]" had text.
        if (trace_.size() != before && currentChoiceLog != nullptr) currentChoiceLog->Note(rule.number, k, bank_);
        return;
    }
    // A rule with no composer and an index is looked up in the index directly, so the bank's lines
    // are not re-read.
    if (!rule.sentence && index_ != nullptr) {
        Add(rule.number, rule.cls, index_->Text(rule.number));
        return;
    }
    const std::string sentence = rule.sentence ? rule.sentence(facts_, site, *this) : BankText(rule.number);
    Add(rule.number, rule.cls, sentence);
}

void RuleRun::RunList(std::span<const Rule> rules) {
    const RuleSite site;
    for (const Rule& rule : rules)
        if (!rule.when || rule.when(facts_, site)) Apply(rule, site);
}

void RuleRun::RunAtSites(std::span<const Rule> rules, std::span<const RuleSite> sites) {
    // The flags live for the whole pass, so a once rule adds its sentence at the first site that
    // meets it. A rule without once can add it at every site.
    std::vector<bool> done(rules.size(), false);
    for (const RuleSite& site : sites)
        for (size_t i = 0; i < rules.size(); ++i) {
            if (done[i]) continue;
            const Rule& rule = rules[i];
            if (rule.when && !rule.when(facts_, site)) continue;
            Apply(rule, site);
            if (rule.once) done[i] = true;
        }
}

void RuleRun::RunPillarPass(std::span<const Rule> rules, std::span<const int> pillars) {
    std::vector<RuleSite> sites;
    for (int p : pillars) sites.push_back(RuleSite{p, -1, -1});
    RunAtSites(rules, sites);
}

void RuleRun::RunStemPairPass(std::span<const Rule> rules) {
    // The two pairs are tested in this order: (Y, M) first, then (M, H).
    static constexpr std::array<RuleSite, 2> kPairs{{{-1, Y, M}, {-1, M, H}}};
    RunAtSites(rules, kPairs);
}

void RuleRun::RunFirstMatch(const Rule& rule, std::span<const int> pillars) {
    for (int p : pillars) {
        const RuleSite site{p, -1, -1};
        // A rule without a condition takes the first pillar in the list.
        if (rule.when && !rule.when(facts_, site)) continue;
        Apply(rule, site);
        return;
    }
}

std::vector<std::string> BankKeys(const TextResource& bank) {
    std::vector<std::string> keys;
    for (const std::string& raw : bank.Lines()) {
        const std::string line = TrimRightBlanks(raw);
        // The length check drops "[]"; "[end]" is a marker rather than a section.
        if (line.size() > 2 && line.front() == '[' && line.back() == ']' && line != "[end]") keys.push_back(line);
    }
    return keys;
}

// First every key the rules need is checked for a missing or all-blank section, each key once.
// Then every bank key is checked for repeats and for having no rule.
std::vector<std::string> CheckRuleBank(std::span<const Rule> rules, const TextResource& bank,
                                       std::string_view bankName) {
    std::vector<std::string> faults;
    std::set<std::string> wanted;
    std::vector<std::string> keys;
    for (const Rule& rule : rules) {
        // A composed rule with choices > 0 joins the pieces "[number.k]".
        if (rule.choose || (rule.sentence && rule.choices > 0))
            for (int k = 1; k <= rule.choices; ++k) keys.push_back(Key(ChoiceKey(rule.number, k)));
        else if (!rule.sentence)
            keys.push_back(Key(rule.number));
    }
    for (const std::string& key : keys) {
        if (!wanted.insert(key).second) continue;
        const auto lines = bank.Section(key, kBankRules);
        bool blank = true;
        // A found section counts as empty when every line is blank after trimming, or when it has
        // no kept lines.
        if (lines)
            for (const std::string& line : *lines) blank = blank && TrimBlanks(line).empty();
        if (!lines)
            faults.push_back(std::string(bankName) + ": no section " + key);
        else if (blank)
            faults.push_back(std::string(bankName) + ": section " + key + " is empty");
    }
    std::set<std::string> seen;
    for (const std::string& key : BankKeys(bank)) {
        if (!seen.insert(key).second) faults.push_back(std::string(bankName) + ": section " + key + " twice");
        // A repeated key not owed to any rule gives both faults.
        if (!wanted.count(key)) faults.push_back(std::string(bankName) + ": section " + key + " has no rule");
    }
    return faults;
}

}  // namespace qorvel::judgement
