/*
 * Each added sentence becomes one stored line: the line start, then the class mark when the mark
 * switch is on, then the sentence with its later lines indented. GetText joins the three class
 * lists back in a fixed order.
 */
#include "judgement/explain_filter.h"

namespace qorvel {

void MExplainFilter::Clear() {
    neutral_.clear();
    good_.clear();
    bad_.clear();
}

void MExplainFilter::add(bool classOn, std::string_view mark, std::vector<std::string>& list,
                         std::string_view sentence) {
    // A switched-off class stores nothing, so GetText never sees its sentences and that class's
    // list is left as it was.
    if (!classOn) return;
    std::string line;
    line.reserve(kLineStart.size() + mark.size() + sentence.size());
    line += kLineStart;
    if (settings_.bPreSymbol) line += mark;
    line += IndentFollowingLines(sentence, kContinuation);
    list.push_back(std::move(line));
}

void MExplainFilter::AddNeutral(std::string_view sentence) {
    add(settings_.bExplainNeutral != 0, kNeutralMark, neutral_, sentence);
}

void MExplainFilter::AddGood(std::string_view sentence) {
    add(settings_.bExplainGood != 0, kGoodMark, good_, sentence);
}

void MExplainFilter::AddBad(std::string_view sentence) { add(settings_.bExplainBad != 0, kBadMark, bad_, sentence); }

std::string MExplainFilter::IndentFollowingLines(std::string_view text, std::string_view indent) {
    static constexpr std::string_view kBreak = "\r\n";
    std::string out;
    out.reserve(text.size());
    size_t start = 0;
    // Each pass copies one line with its break and then decides whether the next line gets the
    // indent. For example, "A\r\nB\r\n" becomes "A\r\n", the indent, then "B\r\n", and nothing is
    // added after the final break.
    for (size_t at = text.find(kBreak); at != std::string_view::npos; at = text.find(kBreak, start)) {
        out.append(text.substr(start, at + kBreak.size() - start));
        start = at + kBreak.size();
        // An empty line, a break at the very end and a line that brings an
        // indent of its own (a blank first) take no indent.
        const std::string_view rest = text.substr(start);
        if (!rest.empty() && !rest.starts_with(kBreak) && !rest.starts_with(kLineStart) && !rest.starts_with(' '))
            out.append(indent);
    }
    out.append(text.substr(start));
    return out;
}

// Every line, the last included, ends with "\r\n"; when all three lists are empty the result is an
// empty string.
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
