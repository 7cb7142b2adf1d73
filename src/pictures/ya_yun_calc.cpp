/*
 * Builds the palace-passing luck block of one age. ComputeYaYun picks the mode and fills the
 * pillar and the two ten gods of each used column. PlaceSpirits then counts the twelve spirits
 * from each base onto every used column's stem and branch, and Fill copies the table entry.
 */
#include "pictures/ya_yun_calc.h"

#include "platform/num_util.h"

namespace qorvel {

// When both stems share parity the count is straight; otherwise an even day stem skips two.
// Example: d=2, s=1 makes s 11, then 13, giving 1.
int TenGodIndex(int d, int s) {
    d = FloorMod(d, 10);
    s = FloorMod(s, 10);
    if (s < d) s += 10;
    if (d % 2 == 0 && (s - d) % 2 != 0) s += 2;
    return (s - d) % 10;
}

namespace {

void Fill(SpiritSlot& slot, int spirit) {
    const TwelveSpirit& t = TwelveSpirits[static_cast<size_t>(spirit)];
    slot.Spirit = static_cast<uint8_t>(spirit);
    slot.Value = t.Value;
    slot.Element = t.Element;
    slot.Class = static_cast<uint8_t>(t.Value < 0 ? 0 : (t.Value == 0 ? 1 : 2));
}

}  // namespace

void PlaceSpirits(int base, int pillar, SpiritSlot& stem, SpiritSlot& branch) {
    const int lodging = StemLodgingBranches[static_cast<size_t>(FloorMod(pillar, 10))];
    // Example: base 1 and pillar 1 give lodging 3, so spirit 2 falls on the stem and spirit 0 on
    // the branch.
    Fill(stem, FloorMod(lodging - base + 24, 12));
    Fill(branch, FloorMod(FloorMod(pillar, 12) - base + 24, 12));
}

YaYunBlock ComputeYaYun(const ChartResults& results, int age) {
    YaYunBlock block;
    block.Age = age;
    // Age 0 is mode 0. With StartAge 3, age 2 gives mode 1 and ages from 3 give mode 2.
    block.Mode = static_cast<uint8_t>(age == 0 ? 0 : (results.StartAge > age ? 1 : 2));

    // The columns of this mode: 0..6 alone for the natal chart, no luck column before the luck start.
    std::array<bool, yayun::ColumnCount> used{};
    for (int k = 0; k < yayun::ColumnCount; ++k)
        used[static_cast<size_t>(k)] = block.Mode == 0 ? k <= yayun::Body : !(block.Mode == 1 && k == yayun::Luck);

    const int dayStem = FloorMod(results.Pillars[2], 10);
    const int direction = results.Direction;
    for (int k = 0; k < yayun::ColumnCount; ++k) {
        if (!used[static_cast<size_t>(k)]) continue;
        int pillar = 0;
        switch (k) {
            case yayun::Fetal: pillar = results.FetalOrigin; break;
            case yayun::Life: pillar = results.LifePalace; break;
            case yayun::Body: pillar = results.BodyPalace; break;
            case yayun::SmallLuck: pillar = results.Pillars[3] + direction * age + 600; break;
            case yayun::Luck:
                // Each luck pillar covers ten ages. With StartAge 3, age 12 gives offset 9/10+1 =
                // 1, the first pillar from the month.
                pillar = results.Pillars[1] + direction * ((age - results.StartAge) / 10 + 1) + 600;
                break;
            // The 599 makes age 1 the year pillar itself, because 600 is a multiple of 60.
            case yayun::Annual: pillar = results.Pillars[0] + age + 599; break;
            default: pillar = results.Pillars[static_cast<size_t>(k)]; break;
        }
        YaYunColumn& c = block.Columns[static_cast<size_t>(k)];
        c.Pillar = FloorMod(pillar, 60);
        c.StemTenGod = static_cast<uint8_t>(TenGodIndex(dayStem, c.Pillar % 10));
        c.BranchTenGod =
            static_cast<uint8_t>(TenGodIndex(dayStem, BranchMainStems[static_cast<size_t>(c.Pillar % 12)]));
    }

    // Mode 0 fills only spirit slots 0 and 1, so the luck and annual slots stay zero.
    const int bases = block.Mode == 0 ? 1 : 3;
    for (int j = 0; j < bases; ++j) {
        int base = StemLodgingBranches[static_cast<size_t>(dayStem)];
        // In mode 1, LuckColumnOf returns the small-luck column here.
        if (j == 1) base = block.Columns[static_cast<size_t>(LuckColumnOf(block))].Pillar % 12;
        if (j == 2) base = block.Columns[yayun::Annual].Pillar % 12;
        for (int k = 0; k < yayun::ColumnCount; ++k) {
            if (!used[static_cast<size_t>(k)]) continue;
            YaYunColumn& c = block.Columns[static_cast<size_t>(k)];
            PlaceSpirits(base, c.Pillar, c.Spirits[static_cast<size_t>(2 * j)],
                         c.Spirits[static_cast<size_t>(2 * j + 1)]);
        }
    }
    return block;
}

}  // namespace qorvel
