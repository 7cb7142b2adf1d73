// The yearly pieces of the luck section that the engine serves: the 行年
// star of an age, its annual stars line and the change of the strength shares in a year.
#include "chart/vorn_ex.h"
#include "judgement/luck_year_star.h"
#include "pictures/gong12_calc.h"

namespace qorvel {

std::string CVornEx::AgeYearStarText(int age) const { return judgement::AgeYearStarText(Input.IsMale != 0, age); }

std::string CVornEx::AnnualSpiritStarsLine(MGong12Calc& calc, int age) const {
    return qorvel::AnnualSpiritStarsLine(calc, age);
}

int CVornEx::NatalElementShares(StrengthShares& shares) const { return forces::NatalElementShares(Results, shares); }

void CVornEx::YearElementShares(int age, StrengthShares& shares) const {
    forces::YearElementShares(Results, forces::YearPillars(Results, age), shares);
}

std::string CVornEx::YearStrengthChangeText(int age, const StrengthShares& natal, bool longForm) const {
    StrengthShares year;
    YearElementShares(age, year);
    return forces::StrengthChangeText(year, natal, longForm);
}

}  // namespace qorvel
