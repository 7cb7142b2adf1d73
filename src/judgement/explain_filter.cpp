#include "judgement/explain_filter.h"

namespace qorvel {

void MExplainFilter::Clear() {
    neutral_.clear();
    good_.clear();
    bad_.clear();
}

void MExplainFilter::add(bool classOn, std::string_view mark, std::vector<std::string>& list,
                         std::string_view sentence) {
    if (!classOn) return;
    std::string line;
    line.reserve(kLineStart.size() + mark.size() + sentence.size());
    line += kLineStart;
    if (settings_.bPreSymbol) line += mark;
    line += sentence;
    list.push_back(std::move(line));
}

void MExplainFilter::AddNeutral(std::string_view sentence) {
    add(settings_.bExplainNeutral != 0, kNeutralMark, neutral_, sentence);
}

void MExplainFilter::AddGood(std::string_view sentence) {
    add(settings_.bExplainGood != 0, kGoodMark, good_, sentence);
}

void MExplainFilter::AddBad(std::string_view sentence) { add(settings_.bExplainBad != 0, kBadMark, bad_, sentence); }

std::string MExplainFilter::GetText() const {
    std::string text;
    for (const auto* list : {&neutral_, &good_, &bad_}) {
        for (const std::string& line : *list) {
            text += line;
            text += "\r\n";
        }
    }
    return text;
}

}  // namespace qorvel
