#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "chartdata/chart_settings.h"

namespace qorvel {

// Collects the sentences of one judgement section as neutral, favourable or
// unfavourable and gives them back as one text: all neutral lines first, then
// the favourable, then the unfavourable, each line followed by "\r\n".
// The user's display switches and the mark switch are applied when a sentence
// is added: a switched-off class drops its sentences. A sentence of several
// lines (a verse under its label) keeps its first line after the line start
// and the mark; each further line begins with kContinuation.
class MExplainFilter {
public:
    MExplainFilter() = default;

    // Copies the engine's settings; called at the start of every cast.
    void SetSettings(const ChartSettings& settings) { settings_ = settings; }
    const ChartSettings& Settings() const { return settings_; }

    // Empties the three lists; every section starts with it.
    void Clear();

    void AddNeutral(std::string_view sentence);
    void AddGood(std::string_view sentence);
    void AddBad(std::string_view sentence);

    // The collected lines in class order; the lists are left as they are.
    std::string GetText() const;

    const std::vector<std::string>& NeutralLines() const { return neutral_; }
    const std::vector<std::string>& GoodLines() const { return good_; }
    const std::vector<std::string>& BadLines() const { return bad_; }

    // Line start and class marks.
    static constexpr std::string_view kLineStart = "\u3000";  // ideographic space
    static constexpr std::string_view kNeutralMark = "●";
    static constexpr std::string_view kGoodMark = "★";
    static constexpr std::string_view kBadMark = "☆";

    // The start of a line that continues a collected text: two line starts,
    // so that the line stands under the text of a marked first line and one
    // step in from an unmarked one (the indent the marriage-age lines bring
    // themselves). Sections that write a verse themselves start its lines
    // with it too.
    static constexpr std::string_view kContinuation = "\u3000\u3000";

    // The text with `indent` put before every line after the first (lines
    // are separated by "\r\n"); an empty line, and a line that starts with a
    // blank of its own, stay as they are.
    static std::string IndentFollowingLines(std::string_view text, std::string_view indent);

private:
    void add(bool classOn, std::string_view mark, std::vector<std::string>& list, std::string_view sentence);

    ChartSettings settings_;
    std::vector<std::string> neutral_;
    std::vector<std::string> good_;
    std::vector<std::string> bad_;
};

}  // namespace qorvel
