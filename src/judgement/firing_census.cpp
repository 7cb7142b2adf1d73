/*
 * Counts how often each rule number shows up in the traces of many runs. The constructor fixes the
 * known numbers and their list order, Count tallies one trace, and the readers and Report give the
 * totals.
 */
#include "judgement/firing_census.h"

namespace qorvel::judgement {

FiringCensus::FiringCensus(std::span<const Rule> rules) {
    for (const Rule& rule : rules) {
        const std::string number(rule.number);
        // emplace fails on a repeated number, so a duplicate rule keeps one counter and one place
        // in order_.
        if (counts_.emplace(number, 0).second) order_.push_back(number);
    }
}

void FiringCensus::Count(const std::vector<std::string>& trace) {
    ++runs_;
    for (const std::string& number : trace) {
        const auto it = counts_.find(number);
        if (it != counts_.end())
            ++it->second;
        else
            ++strays_[number];
    }
}

int FiringCensus::Fired(const std::string& number) const {
    const auto it = counts_.find(number);
    // Unknown numbers, strays included, read as 0.
    return it == counts_.end() ? 0 : it->second;
}

std::vector<std::string> FiringCensus::NeverFired() const {
    std::vector<std::string> out;
    for (const std::string& number : order_)
        if (counts_.at(number) == 0) out.push_back(number);
    return out;
}

std::string FiringCensus::Report() const {
    std::string out = "runs\t" + std::to_string(runs_) + "\n";
    for (const std::string& number : order_) out += number + "\t" + std::to_string(counts_.at(number)) + "\n";
    for (const auto& [number, n] : strays_) out += "stray " + number + "\t" + std::to_string(n) + "\n";
    return out;
}

}  // namespace qorvel::judgement
