#pragma once
// A firing census over many runs of one rule list: how often each rule added
// a sentence, read from the traces of the runs. A rule that never fires over
// a wide sweep of charts is either rare by its nature or mistyped.
#include <map>
#include <span>
#include <string>
#include <vector>

#include "judgement/rule_list.h"

namespace qorvel::judgement {

class FiringCensus {
public:
    // The list's rules, in order; each starts at zero.
    explicit FiringCensus(std::span<const Rule> rules);

    // Counts one run's trace; a number that is not one of the rules is
    // counted apart (Strays) so that a slip shows.
    void Count(const std::vector<std::string>& trace);

    int Runs() const { return runs_; }
    int Fired(const std::string& number) const;
    // The rules that never fired, in list order.
    std::vector<std::string> NeverFired() const;
    const std::map<std::string, int>& Strays() const { return strays_; }

    // One line per rule, "number<TAB>count", after a line with the number of
    // runs.
    std::string Report() const;

private:
    std::vector<std::string> order_;
    std::map<std::string, int> counts_;
    std::map<std::string, int> strays_;
    int runs_ = 0;
};

}  // namespace qorvel::judgement
