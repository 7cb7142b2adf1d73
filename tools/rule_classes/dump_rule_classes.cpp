// Prints the class of every rule of every numbered rule list, one line each:
//   <list><TAB><rule number><TAB><N|F|U>
// N neutral, F favourable, U unfavourable. check_rule_classes.py compares the
// lines with the class columns of the rule tables.
#include <cstdio>
#include <span>
#include <string_view>

#include "judgement/ancestry_section.h"
#include "judgement/character_section.h"
#include "judgement/chart_context.h"
#include "judgement/extra_rules.h"
#include "judgement/family_section.h"
#include "judgement/health_section.h"
#include "judgement/luck_section.h"
#include "judgement/rule_list.h"
#include "topics/career_sayings.h"
#include "topics/career_wealth_section.h"
#include "topics/female_marriage_rules.h"
#include "topics/luck_year_judgements.h"
#include "topics/male_marriage_rules.h"
#include "topics/marriage_section.h"
#include "topics/occupation_rules.h"
#include "topics/office_fame_section.h"
#include "topics/quick_judgements.h"

namespace {

using qorvel::judgement::Rule;
using qorvel::judgement::RuleClass;

char Letter(RuleClass c) {
    switch (c) {
        case RuleClass::Neutral: return 'N';
        case RuleClass::Good: return 'F';
        case RuleClass::Bad: return 'U';
    }
    return '?';
}

void Dump(std::string_view list, std::span<const Rule> rules) {
    for (const Rule& rule : rules)
        std::printf("%.*s\t%.*s\t%c\n", static_cast<int>(list.size()), list.data(),
                    static_cast<int>(rule.number.size()), rule.number.data(), Letter(rule.cls));
}

}  // namespace

int main() {
    namespace j = qorvel::judgement;
    namespace t = qorvel::topics;
    Dump("ancestry", j::AncestryRules());
    Dump("character", j::CharacterRules());
    Dump("family", j::FamilyRules());
    Dump("health", j::HealthRules());
    Dump("character-extra", j::CharacterExtraRules());
    Dump("family-extra", j::FamilyExtraRules());
    {
        // The luck-pillar rules are decided per pillar and age; their classes
        // do not depend on the chart, so an empty one serves.
        const qorvel::ChartResults results{};
        const qorvel::TMlInfo input{};
        const qorvel::ChartSettings settings{};
        const qorvel::LuckYearTable luck{};
        const qorvel::EngineFacts facts{};
        const qorvel::ChartContext context{results, input, settings, luck, facts};
        Dump("luck-pillar", j::LuckPillarRuleTable(context, 1, 60));
    }
    Dump("marriage", t::MarriageRules());
    Dump("male-marriage", t::MaleMarriageRuleList());
    Dump("female-marriage", t::FemaleMarriageRuleList());
    Dump("luck-year", t::LuckYearRules());
    Dump("career-wealth", t::CareerWealthRules());
    Dump("occupation", t::OccupationRules());
    Dump("sayings-1", t::CareerSayingsFirst());
    Dump("sayings-2", t::CareerSayingsSecond());
    Dump("sayings-3", t::CareerSayingsThird());
    Dump("office-fame", t::OfficeFameRules());
    Dump("quick", t::QuickPillarRules());
    Dump("quick", t::QuickStrengthRules());
    return 0;
}
