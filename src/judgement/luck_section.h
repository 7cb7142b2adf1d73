#pragma once
// The luck section: the hundred-year luck table, the years before the first
// luck pillar, the ten luck pillars and each of their years.
#include <string>
#include <vector>

#include "chartdata/luck_year_table.h"
#include "judgement/chart_context.h"
#include "judgement/rule_list.h"

namespace qorvel::judgement {

// Role 0..4 of a stem's element in RoleElements, the first that matches; 0
// when none does.
int RoleOfStem(const ChartResults& r, int stem);

// Scores the age's annual and minor-luck pillars and, when luckPillar is not
// -1, its half decade; then the combined score. Ages outside the table's 130
// entries and half decades outside its 20 write nothing.
void ScoreLuckYear(const ChartResults& r, int start, int age, int luckPillar, int annual, int minor,
                   LuckYearTable& table);

// Clears the table and scores the ages 1 .. start + 99 with the luck
// direction dir (+1 or -1).
void FillLuckTable(const ChartResults& r, int start, int dir, LuckYearTable& table);

// "【30岁流年：2011年辛卯 小运丁丑】流年正财主事，运行沐浴之地。天干辛金忌神，地支卯木用神。"
std::string YearHeaderLine(const ChartResults& r, int year, int age, int annual, int minor);

// The description of luck pillar t whose first year is age b: roles,
// relations with the chart, blade, void and arrow, then its rules.
std::string LuckPillarText(const ChartContext& c, MExplainFilter& explain, int t, int b);

// The rules of luck pillar t at age b, numbered 1 to 12, their conditions
// decided for that pillar and age (rules 11 and 12 on the facts of age b);
// sentences from the bank DAYUN.
std::vector<Rule> LuckPillarRuleTable(const ChartContext& c, int t, int b);

// The rules of luck pillar t at age b through the collector; the numbers of
// the rules that held go to trace when given.
std::string LuckPillarRules(const ChartContext& c, MExplainFilter& explain, int t, int b,
                            std::vector<std::string>* trace = nullptr);

// The judgement of the year of age a with luck pillar t (-1: none) and
// annual pillar n, read from the collector; c.Luck must hold the scores.
// Above age 15 the luck-year judgements join through c.Services (none
// without services).
std::string YearJudgementText(const ChartContext& c, MExplainFilter& explain, int a, int t, int n);

// The whole section: fills table (cleared first) whatever the switches say,
// then writes positions 17 .. 27 into the pane.
void WriteLuckSection(const ChartContext& c, SectionOutput& out, LuckYearTable& table);

}  // namespace qorvel::judgement
