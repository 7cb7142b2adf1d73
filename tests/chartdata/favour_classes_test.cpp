#include <gtest/gtest.h>

#include "chartdata/forces.h"

namespace qorvel {

namespace {

TEST(FavourClasses, ByTheRoleOfTheGroup) {
    ChartResults r{};
    r.RoleGroups = {3, 4, 1, 2, 0};  // useful 官杀, favourable 印, unfavourable 食伤, enemy 财, idle 比劫
    struct Case {
        int group, cls;
    };
    for (const Case c : {Case{3, 0}, Case{4, 0}, Case{1, 1}, Case{2, 1}, Case{0, 2}, Case{-1, 2}})
        EXPECT_EQ(forces::FavourClassOf(c.group, r), c.cls) << c.group;
    r.Stems[0].Group = 3;
    r.Stems[2].Group = -1;  // the day stem
    r.Branches[1].Group = 2;
    forces::SetFavourClasses(r);
    EXPECT_EQ(r.Stems[0].FavourClass, 0);
    EXPECT_EQ(r.Stems[2].FavourClass, 2);
    EXPECT_EQ(r.Branches[1].FavourClass, 1);
}

}  // namespace

}  // namespace qorvel
