/*
 * Builds the captions and reads the ten typed scores of the useful-god form. TenGodScoreLabel and
 * RoleGroupItems name each field from the day stem through the shared stem tables.
 * ReadTenGodScores checks every text with ScoreOf before accepting the set.
 */
#include "windowmodels/useful_god_form.h"

#include <charconv>
#include <string_view>

#include "chartdata/chart_tables.h"
#include "chartdata/stem_branch.h"
#include "platform/num_util.h"

namespace qorvel {

namespace {

constexpr std::array<std::string_view, 5> kRoleGroupNames{"比劫", "食伤", "财星", "官杀", "印枭"};
constexpr int kScoreMax = 999;
constexpr int kLeastScoreSum = 36;

// A score as typed: a whole number, or -1.
int ScoreOf(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    int v = -1;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // After trimming blanks, only a whole integer counts; a '+' sign, inner blanks, trailing text
    // or an out-of-range number give -1.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return -1;
    return v;
}

}  // namespace

std::string TenGodScoreLabel(int dayStem, int tenGod) {
    const int stem = StemOfTenGod(dayStem, tenGod);
    std::string label(kTenGodNames[static_cast<size_t>(qorvel::FloorMod(tenGod, 10))]);
    label += StemName(stem);
    label += kElementNames[static_cast<size_t>(StemElement(stem))];
    return label;
}

std::array<std::string, 5> RoleGroupItems(int dayStem) {
    const int element = StemElement(dayStem);
    std::array<std::string, 5> items;
    for (size_t i = 0; i < items.size(); ++i)
        items[i] = std::string(kRoleGroupNames[i]) + "-" +
                   std::string(kElementNames[static_cast<size_t>((element + static_cast<int>(i)) % 5)]);
    return items;
}

bool ReadTenGodScores(const std::array<std::string, 10>& texts, UsefulGodInput& record, int* badField,
                      std::string* error) {
    int sum = 0;
    for (size_t j = 0; j < texts.size(); ++j) {
        const int v = ScoreOf(texts[j]);
        if (v < 0 || v > kScoreMax) {
            if (badField) *badField = static_cast<int>(j);
            if (error) *error = "请输入0至999之间的数";
            return false;
        }
        // Fields before a bad one are already written into record when false is returned.
        record.TenGodScores[j] = static_cast<int16_t>(v);
        sum += v;
    }
    // For example, ten scores of 3 sum to 30 and are refused, with badField -1 because no single
    // field is at fault.
    if (sum < kLeastScoreSum) {
        if (badField) *badField = -1;
        if (error) *error = "十神之和不能小于36";
        return false;
    }
    return true;
}

}  // namespace qorvel
