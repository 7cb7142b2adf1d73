#pragma once
// Birth data read out of free text: a name, the sex, solar or lunar calendar,
// year, month, day, hour and minute, and the province and city of birth, in
// any order and with any separators; numbers in Arabic digits, Chinese
// digits, stem-branch years, Chinese month and day names or branch hours.
#include <string>
#include <string_view>

#include "chartdata/ml_info.h"

namespace qorvel {

class Clock;

// A part of the birth block that was not found.
inline constexpr int kNotFound = -30000;

class MFuzzyInput {
public:
    // clock: "now" for stem-branch years; addressPath: the place lists
    // (dat/address.ini).
    MFuzzyInput(const Clock& clock, std::string addressPath);

    // Reads the text (the caller appends a blank) and returns the summary,
    // empty when nothing at all was found. The birth block then holds what
    // was found: the year in display numbering (negative before the common
    // era), kNotFound in every date part, province and city not found.
    std::string ParseCaseText(std::string_view text);
    const TMlInfo& Result() const { return info_; }

    // The steps, in the order ParseCaseText runs them (public for tests).
    void DetectCalendar();
    void MatchBirthPlace();
    void TakeName();
    void DetectSex();
    std::string FormatCaseSummary() const;

    // The working text (UTF-8), as the steps have left it.
    std::string WorkingText() const;

private:
    struct Run {
        int value = kNotFound;
        size_t start = 0;
        size_t length = 0;
        std::u32string text;
    };
    enum class Part { Year, Month, Day, Hour, Minute };

    Run ReadNumberBefore(std::u32string_view markers, size_t& p) const;
    // 0-based position of the first separator from `from` in `direction`, or
    // npos when there is none.
    size_t FindSeparator(size_t from, int direction) const;
    Run FindPart(Part part, size_t& p);
    void FindDateParts();
    // Deletes a found part and puts one blank where it stood (none for the
    // calendar keyword), so that the words around it stay apart.
    void CutOut(size_t start, size_t length, bool blank = true);

    const Clock& clock_;
    std::string addressPath_;
    std::u32string text_;
    TMlInfo info_;
};

}  // namespace qorvel
