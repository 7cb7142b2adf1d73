#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace qorvel {

// Clickable items of the chart board and the state of the item last clicked.
// The engine owns one (CVornEx::ClickData). The 114 items are numbered by one
// index: 0..3 the year, month, day and hour pillars, 4..13 the ten luck
// pillars, 14..113 the hundred annual years (index 14 + k is the year of age
// luck start + k). The judgement driver writes the numbers after every cast,
// every board drawing in styles 0..5 the rectangles, a click the selection.
struct TClickVorn_Data {
    // Picture pixels, left, top, right, bottom.
    struct Rect {
        int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
        friend bool operator==(const Rect&, const Rect&) = default;
    };
    static constexpr int kPillarItems = 4;
    static constexpr int kLuckItems = 10;
    static constexpr int kYearItems = 100;
    static constexpr int kItemCount = kPillarItems + kLuckItems + kYearItems;
    static constexpr int kFirstLuckItem = kPillarItems;
    static constexpr int kFirstYearItem = kPillarItems + kLuckItems;
    static constexpr int kRelationKinds = 8;  // 六冲 六合 六害 三合 三会 三刑 半合 五合

    std::array<int16_t, kPillarItems> PillarNumbers{};  // sexagenary numbers, 0 = 癸亥
    std::array<Rect, kPillarItems> PillarRects{};
    std::array<uint8_t, kPillarItems> PillarSelected{};
    int16_t LuckCount = 0;  // informational: always 10 once filled
    std::array<int16_t, kLuckItems> LuckNumbers{};
    std::array<Rect, kLuckItems> LuckRects{};
    std::array<uint8_t, kLuckItems> LuckSelected{};
    int16_t YearCount = 0;  // informational: always 100 once filled
    std::array<int16_t, kYearItems> YearNumbers{};
    std::array<Rect, kYearItems> YearRects{};
    std::array<uint8_t, kYearItems> YearSelected{};
    Rect SelectedRect{};         // rectangle of the last clicked item
    int32_t SelectedIndex = -1;  // index 0..113 of the last clicked item, -1 none
    uint8_t SelectionOn = 0;     // the last clicked item is selected and marked
    // Indexes of the items related to the selected one, one list per kind.
    std::array<std::string, kRelationKinds> RelationLists{};

    // Before a new chart: no item selected, no relation to draw. The clicked
    // item of the previous chart is forgotten too, so that nothing answers
    // for it on the new chart; numbers and item rectangles stay.
    void Reset() {
        PillarSelected.fill(0);
        LuckSelected.fill(0);
        YearSelected.fill(0);
        for (std::string& s : RelationLists) s.clear();
        SelectionOn = 0;
        SelectedIndex = -1;
        SelectedRect = {};
    }

    // Sum of the byte lengths of the relation lists; 0: nothing to draw.
    int RelationTextLength() const {
        size_t n = 0;
        for (const std::string& s : RelationLists) n += s.size();
        return static_cast<int>(n);
    }
};

}  // namespace qorvel
