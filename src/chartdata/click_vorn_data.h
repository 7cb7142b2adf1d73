#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace qorvel {

// Clickable regions and selection state of the chart board. The engine owns
// one (CVornEx::ClickData); the board pictures fill the rectangles and read
// the pillar numbers that the judgement driver writes after Reset().
struct TClickVorn_Data {
    struct Rect {
        int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
        friend bool operator==(const Rect&, const Rect&) = default;
    };
    static constexpr int kLuckItems = 10;
    static constexpr int kYearItems = 100;
    static constexpr int kRelationTexts = 8;

    // Regions of the four pillars, the ten luck pillars and the hundred years.
    std::array<Rect, 4> PillarRects{};
    std::array<Rect, kLuckItems> LuckRects{};
    std::array<Rect, kYearItems> YearRects{};
    // Relation texts of the selected items.
    std::array<std::string, kRelationTexts> RelationTexts{};

    // Selection state.
    std::array<uint8_t, 4> PillarSelected{};
    std::array<uint8_t, kLuckItems> LuckSelected{};
    std::array<uint8_t, kYearItems> YearSelected{};
    int16_t SelectedLuck = -1;
    int16_t SelectedYear = -1;

    // Pillar numbers of the items, written by the judgement driver.
    std::array<int16_t, 4> NatalPillars{};  // year, month, day, hour
    int16_t LuckCount = 0;
    std::array<int16_t, kLuckItems> LuckPillars{};
    int16_t YearCount = 0;
    std::array<int16_t, kYearItems> YearPillars{};

    // Clears every selection flag, the relation texts and the selection state.
    void Reset() {
        PillarSelected.fill(0);
        LuckSelected.fill(0);
        YearSelected.fill(0);
        for (std::string& s : RelationTexts) s.clear();
        SelectedLuck = -1;
        SelectedYear = -1;
    }
};

}  // namespace qorvel
