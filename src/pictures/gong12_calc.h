#pragma once
// MGong12Calc: the twelve palaces of one age of a cast chart, counted from the
// life palace backwards through the branches, and the 45 annual spirit stars
// that fall into each palace. Read by the twelve-palace picture, the luck
// section's annual stars line and the outside-tool exchange.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "chartdata/chart_data_blocks.h"

namespace qorvel {

// One palace of an age: its stars (numbers 0..44) and its branch index.
struct PalaceStarRecord {
    static constexpr int kCapacity = 10;
    std::array<uint8_t, kCapacity> Lucky{};
    uint8_t LuckyCount = 0;
    std::array<uint8_t, kCapacity> Unlucky{};
    uint8_t UnluckyCount = 0;
    uint8_t Branch = 0;

    friend bool operator==(const PalaceStarRecord&, const PalaceStarRecord&) = default;
};

// The palaces and stars of one age; palace 0 is the life palace 命宫.
struct PalaceYearTable {
    std::array<PalaceStarRecord, 12> Palaces{};
    uint8_t LifeBranch = 0;
    uint8_t SmallLuckBranch = 0;  // 小限
    uint8_t AnnualBranch = 0;
    int16_t Age = 0;
    int16_t Year = 0;          // astronomical numbering
    int16_t AnnualPillar = 0;  // sexagenary number 0..59

    friend bool operator==(const PalaceYearTable&, const PalaceYearTable&) = default;
};

class MGong12Calc;

namespace palace_stars {

inline constexpr int kCount = 45;
inline constexpr int kFirstLucky = 28;  // stars 0..27 are unlucky, 28..44 lucky
inline constexpr int kFirstTextId = 8060;

// The short name of a star (two characters); empty outside 0..44.
std::string_view StarName(int star);
// The explanation text of a star (string-table entry 8060 + star); empty outside 0..44.
std::string StarText(int star);
// The branch index at which a star stands for the reference branch r.
int StarBranch(int star, int r);

}  // namespace palace_stars

// The luck section's annual stars line of an age: "流年神煞：", the lucky stars
// of the year's life palace separated by "、", then its unlucky stars in
// "（…）" when it has any. Empty when the age is outside 1..150.
std::string AnnualSpiritStarsLine(MGong12Calc& calc, int age);

class MGong12Calc {
public:
    MGong12Calc() = default;

    // Copies the chart's block; every later computation reads this copy.
    void SetChartData(const PalaceChartData& data) { data_ = data; }
    const PalaceChartData& ChartData() const { return data_; }

    // The table of an age 1..150 into out (the result kept too); false for
    // any other age, with out and the kept result unchanged.
    bool ComputeYear(int age, PalaceYearTable& out);

    // The last computed table.
    const PalaceYearTable& Result() const { return result_; }

    // The steps of ComputeYear, on the kept result.
    void SetupYear();
    void PutStar(int star, int branch, bool lucky);
    void PlacePalaceStars();

private:
    PalaceChartData data_;
    PalaceYearTable result_;
};

}  // namespace qorvel
