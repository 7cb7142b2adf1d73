// The 变格 patterns of a chart (outside the ordinary strength classes) and their five role elements.
#include <algorithm>

#include "chartdata/chart_tables.h"
#include "chartdata/forces.h"
#include "chartdata/stem_branch.h"

namespace qorvel {

namespace forces {
namespace {

enum : int { kPeer = 0, kOutput = 1, kWealth = 2, kPower = 3, kResource = 4 };

// Role elements of a pattern of element e: e itself, the one that generates
// it, the one that controls it, the one it controls, the one it generates.
std::array<uint8_t, 5> ElementRow(int e) {
    return {static_cast<uint8_t>(e), static_cast<uint8_t>((e + 4) % 5), static_cast<uint8_t>((e + 3) % 5),
            static_cast<uint8_t>((e + 2) % 5), static_cast<uint8_t>((e + 1) % 5)};
}

std::array<uint8_t, 5> GroupRow(const std::array<int, 5>& groups, int dayElement) {
    std::array<uint8_t, 5> out{};
    for (size_t i = 0; i < 5; ++i) out[i] = static_cast<uint8_t>((dayElement + groups[i]) % 5);
    return out;
}

// Month branches (亥 = 0) that belong to each element's season, for the
// one-element and the transformation patterns.
bool MonthOfElement(int month, int e) {
    switch (e) {
        case Element::Wood: return month == 3 || month == 4;                                // 寅 卯
        case Element::Fire: return month == 6 || month == 7;                                // 巳 午
        case Element::Earth: return month == 2 || month == 5 || month == 8 || month == 11;  // 丑 辰 未 戌
        case Element::Metal: return month == 9 || month == 10;                              // 申 酉
        default: return month == 0 || month == 1;                                           // 亥 子
    }
}

// The element that controls e.
int ControllerOf(int e) { return (e + 3) % 5; }

// The one-element patterns 曲直 炎上 稼穑 从革 润下 by their element.
struct OneElementPattern {
    int number, element;
};
constexpr std::array<OneElementPattern, 5> kOneElement{
    {{0, Element::Wood}, {1, Element::Fire}, {2, Element::Earth}, {3, Element::Metal}, {4, Element::Water}}};

// The transformation patterns: stem pair by the sum and product of the stems
// counted 1..10 (癸 = 10), and the element it becomes.
struct Transformation {
    int number, sum, product, element;
};
constexpr std::array<Transformation, 5> kTransformations{{
    {12, 7, 6, Element::Earth},    // 甲己
    {13, 9, 14, Element::Metal},   // 乙庚
    {14, 11, 24, Element::Water},  // 丙辛
    {15, 13, 36, Element::Wood},   // 丁壬
    {16, 15, 50, Element::Fire},   // 戊癸
}};

int StemNumber(int p) {
    const int s = PillarStem(p);
    return s == 0 ? 10 : s;
}

}  // namespace

int FindSpecialPattern(const ChartResults& r, std::array<uint8_t, 5>& elements) {
    const int day = PillarStem(r.Pillars[PillarPos::Day]);
    const int month = PillarBranch(r.Pillars[PillarPos::Month]);
    const int D = StemElement(day);
    const int season = r.Stems[PillarPos::Day].Season;
    const int monthGroup = r.Branches[PillarPos::Month].Group;
    const auto& ec = r.ElementCounts;
    const auto& gc = r.GroupCounts;
    const auto& sg = r.StemGroupCounts;

    int A = -1, B = -1;  // three-harmony and three-meeting elements of the last pillar with one
    for (const BranchRecord& b : r.Branches) {
        if (b.Relations[BranchRelation::ThreeHarmony] >= 0) A = b.Relations[BranchRelation::ThreeHarmony];
        if (b.Relations[BranchRelation::Directional] >= 0) B = b.Relations[BranchRelation::Directional];
    }
    const auto GroupOf = [D](int e) { return e >= 0 ? qorvel::FloorMod(e - D, 5) : -1; };
    const int t = GroupOf(r.Branches[PillarPos::Month].Relations[BranchRelation::ThreeHarmony]);
    const int v = GroupOf(r.Branches[PillarPos::Month].Relations[BranchRelation::Directional]);

    for (const OneElementPattern& p : kOneElement)
        if (D == p.element && MonthOfElement(month, p.element) && (A == p.element || B == p.element) &&
            ec[static_cast<size_t>(ControllerOf(p.element))] == 0) {
            elements = ElementRow(p.element);
            return p.number;
        }

    // The follow patterns of a weak day master.
    if (season >= 2 && monthGroup == kWealth && (t == kWealth || v == kWealth || gc[kWealth] >= 4) &&
        sg[kOutput] + sg[kWealth] == 3) {
        elements = GroupRow({kWealth, kOutput, kPeer, kResource, kPower}, D);
        return 5;
    }
    if (season >= 2 && monthGroup == kPower && (t == kPower || v == kPower || gc[kPower] >= 4) &&
        sg[kPower] + sg[kWealth] == 3) {
        elements = GroupRow({kPower, kWealth, kPeer, kResource, kOutput}, D);
        return 6;
    }
    if (season >= 2 && monthGroup == kOutput && (t == kOutput || v == kOutput || gc[kOutput] >= 4) &&
        sg[kPeer] + sg[kOutput] == 3) {
        elements = GroupRow({kOutput, kPeer, kResource, kPower, kWealth}, D);
        return 7;
    }
    // The patterns of a strong day master.
    if ((monthGroup == kPeer || monthGroup == kResource) && season < 2 && gc[kPeer] >= 2 && gc[kResource] >= 2 &&
        gc[kPeer] + gc[kResource] >= 6 && gc[kPower] == 0) {
        elements = GroupRow({kResource, kPeer, kWealth, kPower, kOutput}, D);
        return 8;
    }
    if (season == 0 && gc[kPeer] >= 6 && gc[kPower] == 0) {
        elements = GroupRow({kPeer, kResource, kPower, kWealth, kOutput}, D);
        return 9;
    }

    // 半壁格: exactly two elements held four times each.
    if (std::count(ec.begin(), ec.end(), 4) == 2) {
        std::array<uint8_t, 5> out{};
        size_t n = 0;
        for (int e = 0; e < 5; ++e)
            if (ec[static_cast<size_t>(e)] == 4) out[n++] = static_cast<uint8_t>(e);
        for (int e = 0; e < 5; ++e)
            if (ec[static_cast<size_t>(e)] != 4) out[n++] = static_cast<uint8_t>(e);
        elements = out;
        return 10;
    }
    // 两神成象格: exactly two elements present, neighbours in the generating cycle.
    if (std::count_if(ec.begin(), ec.end(), [](uint8_t c) { return c > 0; }) == 2 &&
        (monthGroup == kPeer || monthGroup == kOutput || monthGroup == kResource)) {
        int lower = -1, higher = -1;
        for (int e = 0; e < 5; ++e)
            if (ec[static_cast<size_t>(e)] > 0) (lower < 0 ? lower : higher) = e;
        const int gap = qorvel::FloorMod(lower - higher, 5);
        if (gap == 1 || gap == 4) {
            elements = GroupRow({kPeer, kResource, kPower, kWealth, kOutput}, D);
            return 11;
        }
    }

    // The transformation patterns: month and day stems, or day and hour stems.
    const int sm = StemNumber(r.Pillars[PillarPos::Month]);
    const int sd = StemNumber(r.Pillars[PillarPos::Day]);
    const int sh = StemNumber(r.Pillars[PillarPos::Hour]);
    for (const Transformation& x : kTransformations) {
        const bool pair = (sm + sd == x.sum && sm * sd == x.product) || (sd + sh == x.sum && sd * sh == x.product);
        if (pair && MonthOfElement(month, x.element) && ec[static_cast<size_t>(ControllerOf(x.element))] == 0) {
            elements = ElementRow(x.element);
            return x.number;
        }
    }
    return -1;
}

}  // namespace forces

}  // namespace qorvel
