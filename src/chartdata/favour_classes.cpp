// Favour classes of the stems and branches of a rated chart.
#include "chartdata/forces.h"

namespace qorvel::forces {

int FavourClassOf(int group, const ChartResults& r) {
    if (group < 0) return 2;
    if (group == r.RoleGroups[RolePos::Useful] || group == r.RoleGroups[RolePos::Favourable]) return 0;
    if (group == r.RoleGroups[RolePos::Unfavourable] || group == r.RoleGroups[RolePos::Enemy]) return 1;
    return 2;
}

void SetFavourClasses(ChartResults& r) {
    for (StemRecord& s : r.Stems) s.FavourClass = static_cast<uint8_t>(FavourClassOf(s.Group, r));
    for (BranchRecord& b : r.Branches) b.FavourClass = static_cast<uint8_t>(FavourClassOf(b.Group, r));
}

}  // namespace qorvel::forces
