// The firing tables of every rule list: a fixed sweep of seeded random births
// of both sexes and the hand-worked births of the rule tests, each cast with
// the reading switched off and the follow classes (从格) not allowed, feeds
// every list; then the births whose day master follows (从旺 or 从弱) once the
// follow classes are allowed, cast again so, feed them too. For each rule the
// table keeps the charts it fires on, as a count and a digest of the chart
// numbers, in tests/chart/data/firing/<list>.txt. A rule whose result moves on
// any of those charts fails the list's test, which names the list and the rule.
//
// QORVEL_UPDATE_FIRING=1 rewrites the tables from the rules as they are. Read
// the diff, and check every rule that moved by hand against its table before
// committing the new file; build/firing/<list>.charts.txt lists the charts of
// each rule for that check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "chart/engine_context.h"
#include "chart/vorn_ex.h"
#include "common/temp_dir.h"
#include "judgement/ancestry_section.h"
#include "judgement/character_section.h"
#include "judgement/extra_rules.h"
#include "judgement/family_section.h"
#include "judgement/health_section.h"
#include "judgement/life_palace_meaning.h"
#include "judgement/luck_section.h"
#include "platform/clock.h"
#include "platform/encoding.h"
#include "platform/num_util.h"
#include "platform/program_folder.h"
#include "texts/text_resource.h"
#include "topics/career_sayings.h"
#include "topics/career_wealth_section.h"
#include "topics/female_marriage_rules.h"
#include "topics/luck_year_judgements.h"
#include "topics/male_marriage_rules.h"
#include "topics/marriage_section.h"
#include "topics/occupation_rules.h"
#include "topics/office_fame_section.h"
#include "topics/quick_judgements.h"

namespace qorvel {
namespace {

using judgement::Rule;

// The sweep: kRandomCharts seeded random births, even numbers male and odd
// female, then the hand-worked births below, numbered on after them; then,
// with 从格 allowed, the births whose day master follows, birth i numbered
// births + i.
constexpr int kRandomCharts = 4000;
constexpr uint32_t kSeed = 84;

struct Birth {
    int y, m, d, h, mi;
    bool male;
};

// The births the rule tests and golden files work by hand, and the births of
// the readings found to contradict themselves.
constexpr Birth kHandWorked[] = {
    {2000, 1, 1, 12, 0, true},   {2000, 1, 1, 12, 0, false},  {1988, 7, 15, 9, 30, false},
    {1988, 7, 15, 9, 30, true},  {1976, 9, 23, 16, 40, true}, {1975, 3, 18, 14, 20, true},
    {1990, 3, 18, 7, 40, true},  {1999, 5, 20, 10, 30, true}, {1996, 1, 23, 21, 30, true},
    {1944, 6, 10, 11, 48, true}, {1946, 8, 19, 13, 14, true}, {1952, 2, 23, 8, 4, true},
    {1969, 7, 12, 14, 38, true}, {1970, 1, 25, 9, 8, false},  {1972, 4, 11, 19, 31, false},
    {1988, 7, 9, 2, 30, false},  {1934, 5, 14, 17, 7, false}, {1985, 2, 20, 6, 0, false},
    {2003, 2, 14, 3, 5, false},  {2010, 9, 7, 3, 33, true},   {1968, 3, 7, 3, 45, true},
    {1965, 9, 17, 6, 48, true},  {1961, 8, 4, 19, 24, true},  {1959, 1, 17, 16, 34, false},
    {2039, 3, 16, 0, 24, false}, {2038, 4, 7, 22, 26, false}, {1978, 6, 11, 5, 30, false},
    {1907, 1, 10, 4, 53, false},
};

std::vector<Birth> SweepBirths() {
    std::vector<Birth> births;
    std::mt19937 random(kSeed);
    // Plain modulo of the engine's output: the same births with every standard library.
    const auto pick = [&random](int from, int to) {
        return from + static_cast<int>(random() % static_cast<uint32_t>(to - from + 1));
    };
    for (int i = 0; i < kRandomCharts; ++i) {
        Birth b{};
        b.y = pick(1900, 2049);
        b.m = pick(1, 12);
        b.d = pick(1, 28);
        b.h = pick(0, 23);
        b.mi = pick(0, 59);
        b.male = i % 2 == 0;
        births.push_back(b);
    }
    births.insert(births.end(), std::begin(kHandWorked), std::end(kHandWorked));
    return births;
}

// The strength classes of a day master that follows (ChartResults::StrengthClass).
constexpr uint8_t kClassFollowStrong = 0;  // 从旺
constexpr uint8_t kClassFollowWeak = 6;    // 从弱

// What one cast is run through; each run feeds one or more lists.
enum class Run {
    Character,  // the character section with its extras
    Ancestry,
    Family,  // the family section with its extras
    Health,
    LifePalace,
    LuckPillars,     // the rules of each of the ten luck pillars
    Quick,           // the quick judgements: pillar and strength rules
    Marriage,        // the marriage section: common rules and, for a man, the male list
    FemaleMarriage,  // a woman's list of the marriage section
    LuckYears,       // the luck-year rules of every age from 16 to 100
    CareerWealth,    // the career section: blocks, three lists of sayings, occupations
    OfficeFame,
};

// The traces of one run by channel: "" the run's own, else a part of it.
using Traces = std::map<std::string, std::vector<std::string>>;

struct ListSpec {
    const char* name;  // the table's file name and the test's message
    std::span<const Rule> (*rules)();
    Run run;
    std::string channel;         // which trace of the run
    std::string prefix;          // the run's prefix of the list's numbers ("m" for the male marriage list)
    bool owner;                  // the run's numbers that belong to no list of it go to this list's table
    int sexes;                   // 1 male, 2 female, 3 both
    const char* bank = nullptr;  // the bank of its run, where one run holds lists of several banks
};

const std::vector<ListSpec>& Lists() {
    static const std::vector<ListSpec> lists{
        {"character", judgement::CharacterRules, Run::Character, "", "", true, 3},
        {"character-extra", judgement::CharacterExtraRules, Run::Character, "", "", false, 3},
        {"ancestry", judgement::AncestryRules, Run::Ancestry, "", "", true, 3},
        {"family", judgement::FamilyRules, Run::Family, "", "", true, 3},
        {"family-extra", judgement::FamilyExtraRules, Run::Family, "", "", false, 3},
        {"health", judgement::HealthRules, Run::Health, "", "", true, 3},
        {"life-palace", judgement::LifePalaceRules, Run::LifePalace, "", "", true, 3},
        {"luck-pillar", nullptr, Run::LuckPillars, "", "", true, 3},
        {"quick-pillar", topics::QuickPillarRules, Run::Quick, "", "", true, 3},
        {"quick-strength", topics::QuickStrengthRules, Run::Quick, "", "", false, 3},
        {"marriage", topics::MarriageRules, Run::Marriage, "", "", true, 3, "HUNYIN"},
        {"male-marriage", topics::MaleMarriageRuleList, Run::Marriage, "", "m", false, 1, "HUNYIN_NAN"},
        {"female-marriage", topics::FemaleMarriageRuleList, Run::FemaleMarriage, "", "", true, 2},
        {"luck-year", topics::LuckYearRules, Run::LuckYears, "", "", true, 3},
        {"career-wealth", topics::CareerWealthRules, Run::CareerWealth, "blocks", "", true, 3, "CAREER"},
        {"career-sayings-1", topics::CareerSayingsFirst, Run::CareerWealth, "first", "", true, 3, "CAREER_SAYINGS_1"},
        {"career-sayings-2", topics::CareerSayingsSecond, Run::CareerWealth, "second", "", true, 3, "CAREER_SAYINGS_2"},
        {"career-sayings-3", topics::CareerSayingsThird, Run::CareerWealth, "third", "", true, 3, "CAREER_SAYINGS_3"},
        {"occupation", topics::OccupationRules, Run::CareerWealth, "occupations", "", true, 3, "OCCUPATION"},
        {"office-fame", topics::OfficeFameRules, Run::OfficeFame, "", "", true, 3},
    };
    return lists;
}

// The luck-pillar rules are made for each pillar; their numbers are fixed.
std::vector<std::string> LuckPillarNumbers() {
    std::vector<std::string> numbers;
    for (int k = 1; k <= 12; ++k) numbers.push_back(std::to_string(k));
    return numbers;
}

// The list's numbers in order; a number that stands twice (one rule in two
// blocks) is one row.
std::vector<std::string> NumbersOf(const ListSpec& list) {
    if (list.rules == nullptr) return LuckPillarNumbers();
    std::vector<std::string> numbers;
    std::set<std::string> seen;
    for (const Rule& rule : list.rules())
        if (seen.emplace(rule.number).second) numbers.emplace_back(rule.number);
    return numbers;
}

std::vector<std::string> NumbersOfName(const std::string& name) {
    for (const ListSpec& list : Lists())
        if (list.name == name) return NumbersOf(list);
    return {};
}

// What a rule did over the sweep: the charts it fired on, the times it fired,
// and a digest of (chart, unit, times, choices) over every unit it fired in,
// where a unit is the chart itself, an age of it or a luck pillar of it, and
// choices stands for the sentences a choice picked there.
struct Firing {
    int charts = 0;
    int times = 0;
    uint64_t digest = 14695981039346656037ull;  // FNV-1a
    int lastChart = -1;
    std::vector<int> chartNumbers;

    void Mix(uint64_t value) {
        for (int i = 0; i < 8; ++i) {
            digest ^= (value >> (8 * i)) & 0xff;
            digest *= 1099511628211ull;
        }
    }
    void Add(int chart, int unit, int count, uint64_t choices) {
        times += count;
        if (chart != lastChart) {
            ++charts;
            lastChart = chart;
            chartNumbers.push_back(chart);
        }
        Mix(static_cast<uint64_t>(chart));
        Mix(static_cast<uint64_t>(unit));
        Mix(static_cast<uint64_t>(count));
        if (choices != 0) Mix(choices);
    }
    std::string Row(const std::string& number) const {
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest));
        return number + "\t" + std::to_string(charts) + "\t" + std::to_string(times) + "\t" +
               (charts == 0 ? std::string("-") : std::string(hex));
    }
};

// One list over the sweep.
struct ListFiring {
    std::vector<std::string> order;  // the list's numbers, then others the run traced, as met
    std::set<std::string> members;
    std::set<std::string> choosers;  // the numbers of its choices
    std::map<std::string, Firing> rules;

    explicit ListFiring(const std::vector<std::string>& numbers)
        : order(numbers), members(numbers.begin(), numbers.end()) {
        for (const std::string& n : numbers) rules[n];
    }
    void AddUnit(int chart, int unit, const std::map<std::string, int>& counts,
                 const std::map<std::string, uint64_t>& choices) {
        for (const auto& [number, count] : counts) {
            if (!rules.count(number)) order.push_back(number);
            const auto chosen = choosers.count(number) ? choices.find(number) : choices.end();
            rules[number].Add(chart, unit, count, chosen == choices.end() ? 0 : chosen->second);
        }
    }
};

// Every list that a run of this process asks for, over the whole sweep; each
// chart is cast once for all of them.
class Sweep {
public:
    explicit Sweep(const std::set<std::string>& wanted) {
        for (const ListSpec& list : Lists())
            if (wanted.count(list.name)) {
                wanted_.push_back(&list);
                runs_.insert(list.run);
                ListFiring& firing = firing_.emplace(list.name, ListFiring(NumbersOf(list))).first->second;
                if (list.rules != nullptr)
                    for (const Rule& rule : list.rules())
                        if (rule.choose) firing.choosers.emplace(rule.number);
            }
        // The rest of every run's own lists, so that a number is owned by the right one.
        for (const ListSpec& list : Lists())
            if (runs_.count(list.run))
                for (const std::string& n : NumbersOf(list)) members_[list.run].insert(list.prefix + n);
        Cast();
    }

    const ListFiring& Of(const std::string& name) const { return firing_.at(name); }
    int Births() const { return births_; }
    int FollowCharts() const { return follow_; }

private:
    void Cast() {
        TempDir home;
        std::filesystem::create_directories(home.path() + "dat");
        ::setenv("QORVEL_HOME", home.path().c_str(), 1);
        ResetProgramFolder();
        const FixedClock clock{ClockTime{2026, 12, 12, 12, 0, 0}};
        const std::vector<Birth> births = SweepBirths();
        births_ = static_cast<int>(births.size());
        // Only a day master at the extreme level (0 or 6) may follow once 从格 is allowed.
        std::vector<int> extreme;
        for (const bool congGe : {false, true}) {
            {
                // The reading off: the cast stops after the chart, its details and the luck table.
                std::ofstream out(home.path() + "dat/pan.ini", std::ios::binary);
                out << Utf8ToGbk("[set]\r\njp1=00000000\r\njp2=000000000\r\njp3=00000000000\r\nendinfo=0\r\ncongGe=" +
                                 std::string(congGe ? "1" : "0") + "\r\n");
            }
            CVornEx engine(nullptr, nullptr);
            engine.SetClock(clock);
            std::vector<int> all(births.size());
            for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
            for (const int i : congGe ? extreme : all) {
                const Birth& b = births[static_cast<size_t>(i)];
                TMlInfo info;
                info.Name = "张三";
                info.Date = {static_cast<int16_t>(b.y), static_cast<int16_t>(b.m), static_cast<int16_t>(b.d),
                             static_cast<int16_t>(b.h), static_cast<int16_t>(b.mi)};
                info.IsMale = b.male ? 1 : 0;
                info.Longitude = 116.4f;
                info.Latitude = 39.9f;
                info.Place = "北京";
                ASSERT_TRUE(engine.CastNewChart(info)) << b.y << "-" << b.m << "-" << b.d;
                const ChartResults& r = engine.Results;
                if (!congGe) {
                    if (r.StrengthLevel == 0 || r.StrengthLevel == 6) extreme.push_back(i);
                } else if (r.StrengthClass != kClassFollowStrong && r.StrengthClass != kClassFollowWeak) {
                    continue;  // the same chart as without 从格
                } else {
                    ++follow_;
                }
                for (const Run run : runs_) Feed(engine, congGe ? births_ + i : i, b.male, run);
            }
        }
        ::unsetenv("QORVEL_HOME");
        ResetProgramFolder();
    }

    // Runs one run on the cast chart and gives each of its units to the lists.
    void Feed(CVornEx& engine, int chart, bool male, Run run) {
        if (run == Run::FemaleMarriage && male) return;
        const EngineContext context(engine);
        const ChartContext& c = context.Get();
        MExplainFilter explain;
        std::string text;
        SectionOutput out{text, explain};
        judgement::ChoiceLog choices;
        Traces traces;
        std::vector<std::string>& trace = traces[""];
        switch (run) {
            case Run::Character: judgement::WriteCharacterSection(c, out, &trace); break;
            case Run::Ancestry: judgement::WriteAncestrySection(c, out, &trace); break;
            case Run::Family: judgement::WriteFamilySection(c, engine.ChartHexagramTest(), out, &trace); break;
            case Run::Health: judgement::WriteHealthSection(c, engine.CriticalAges, out, &trace); break;
            case Run::LifePalace: judgement::WriteLifePalaceMeaning(c, out, &trace); break;
            case Run::Quick: topics::WriteQuickJudgements(c, out, &trace); break;
            case Run::Marriage: topics::WriteMarriageSection(c, out, &trace); break;
            case Run::FemaleMarriage: topics::RunFemaleMarriageRules(c, explain, &trace); break;
            case Run::OfficeFame: topics::RunOfficeFameRules(c, explain, &trace); break;
            case Run::CareerWealth: {
                topics::CareerWealthTrace all;
                topics::WriteCareerWealthSection(c, out, &all);
                traces = {{"blocks", all.blocks},
                          {"first", all.sayings.first},
                          {"second", all.sayings.second},
                          {"third", all.sayings.third},
                          {"occupations", all.occupations}};
                break;
            }
            case Run::LuckPillars: {
                const ChartResults& r = c.Results;
                const bool odd = r.Pillars[PillarPos::Year] % 2 != 0;
                const int dir = male == odd ? 1 : -1;
                for (int i = 0; i < 10; ++i) {
                    const int t = FloorMod(r.Pillars[PillarPos::Month] + dir * (i + 1), 60);
                    judgement::LuckPillarRules(c, explain, t, c.Facts.StartAgeYears + 10 * i, &trace);
                    Give(chart, i, male, run, traces, choices);
                }
                return;
            }
            case Run::LuckYears:
                for (int age = 16; age <= 100; ++age) {
                    explain.Clear();
                    topics::LuckYearJudgements(c, age, explain, text, &trace);
                    Give(chart, age, male, run, traces, choices);
                }
                return;
        }
        Give(chart, 0, male, run, traces, choices);
    }

    // Splits the traces of one unit among the wanted lists of the run, with
    // the choices the unit made; the log starts empty for the next unit.
    void Give(int chart, int unit, bool male, Run run, const Traces& traces, judgement::ChoiceLog& log) {
        const std::vector<judgement::ChoiceLog::Entry> made = log.Entries();
        log.Clear();
        const std::set<std::string>& ofRun = members_[run];
        for (const ListSpec* list : wanted_) {
            if (list->run != run || (list->sexes & (male ? 1 : 2)) == 0) continue;
            const auto found = traces.find(list->channel);
            if (found == traces.end()) continue;
            std::map<std::string, uint64_t> choices;
            for (const judgement::ChoiceLog::Entry& e : made)
                if (list->bank == nullptr || e.bank == &TextResource::Named(list->bank))
                    choices[e.number] = choices[e.number] * 31 + static_cast<uint64_t>(e.choice);
            std::map<std::string, int> counts;
            const ListFiring& firing = firing_.at(list->name);
            for (const std::string& entry : found->second) {
                if (entry.compare(0, list->prefix.size(), list->prefix) == 0 &&
                    firing.members.count(entry.substr(list->prefix.size())))
                    ++counts[entry.substr(list->prefix.size())];
                else if (list->owner && !ofRun.count(entry))
                    ++counts[entry];  // traced by the run, in no list of it
            }
            firing_.at(list->name).AddUnit(chart, unit, counts, choices);
        }
    }

    std::vector<const ListSpec*> wanted_;
    std::set<Run> runs_;
    std::map<Run, std::set<std::string>> members_;
    std::map<std::string, ListFiring> firing_;
    int births_ = 0;
    int follow_ = 0;  // the births cast again with 从格 allowed whose day master follows
};

std::string TestNameOf(const std::string& list) {
    std::string name;
    bool upper = true;
    for (const char ch : list) {
        if (ch == '-') {
            upper = true;
            continue;
        }
        name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
        upper = false;
    }
    return name;
}

class FiringTables : public ::testing::Test {
protected:
    // One sweep per process for the lists whose tests this process runs.
    static void SetUpTestSuite() {
        std::set<std::string> wanted;
        const ::testing::TestSuite* suite = ::testing::UnitTest::GetInstance()->current_test_suite();
        for (int i = 0; suite != nullptr && i < suite->total_test_count(); ++i)
            if (suite->GetTestInfo(i)->should_run())
                for (const ListSpec& list : Lists())
                    if (TestNameOf(list.name) == suite->GetTestInfo(i)->name()) wanted.insert(list.name);
        sweep_ = std::make_unique<Sweep>(wanted);
    }
    static void TearDownTestSuite() { sweep_.reset(); }

    // The list's firing against its table; a rewrite with QORVEL_UPDATE_FIRING=1.
    void Check(const std::string& name) {
        ASSERT_FALSE(HasFatalFailure());
        const ListFiring& firing = sweep_->Of(name);
        std::vector<std::string> rows;
        for (const std::string& number : firing.order) rows.push_back(firing.rules.at(number).Row(number));

        const std::string detail = std::string(QORVEL_BUILD_DIR) + "/firing/" + name + ".charts.txt";
        std::filesystem::create_directories(std::string(QORVEL_BUILD_DIR) + "/firing");
        {
            std::ofstream out(detail, std::ios::binary);
            for (const std::string& number : firing.order) {
                out << number << ":";
                for (const int chart : firing.rules.at(number).chartNumbers) out << ' ' << chart;
                out << '\n';
            }
        }

        const std::string path = std::string(QORVEL_TEST_DATA) + "/firing/" + name + ".txt";
        const size_t listed = NumbersOfName(name).size();
        size_t fire = 0;
        for (size_t i = 0; i < listed && i < firing.order.size(); ++i)
            fire += firing.rules.at(firing.order[i]).charts > 0;
        const std::string head = "# " + name + ": the charts each rule fires on over " +
                                 std::to_string(sweep_->Births()) + " births (" + std::to_string(kRandomCharts / 2) +
                                 " male and " + std::to_string(kRandomCharts / 2) +
                                 " female seeded random births, then the hand-worked births) cast without 从格,\n"
                                 "# then the " +
                                 std::to_string(sweep_->FollowCharts()) +
                                 " of them whose day master follows cast with 从格 allowed (birth i as chart " +
                                 std::to_string(sweep_->Births()) +
                                 " + i).\n"
                                 "# " +
                                 std::to_string(listed) + " rules, " + std::to_string(fire) +
                                 " of them fire; rows after them: other numbers the section's run traces.\n"
                                 "# Rewritten by QORVEL_UPDATE_FIRING=1; check every moved rule by hand.\n"
                                 "# rule\tcharts\ttimes\tdigest\n";
        if (const char* update = std::getenv("QORVEL_UPDATE_FIRING"); update && *update == '1') {
            std::filesystem::create_directories(std::string(QORVEL_TEST_DATA) + "/firing");
            std::ofstream out(path, std::ios::binary);
            out << head;
            for (const std::string& row : rows) out << row << '\n';
        }

        std::ifstream file(path, std::ios::binary);
        ASSERT_TRUE(file) << "missing " << path << " (QORVEL_UPDATE_FIRING=1 writes it)";
        std::map<std::string, std::string> want;
        std::vector<std::string> wantOrder;
        for (std::string line; std::getline(file, line);) {
            if (line.empty() || line[0] == '#') continue;
            const std::string number = line.substr(0, line.find('\t'));
            want[number] = line;
            wantOrder.push_back(number);
        }
        std::set<std::string> seen;
        for (size_t i = 0; i < rows.size(); ++i) {
            const std::string& number = firing.order[i];
            seen.insert(number);
            const auto w = want.find(number);
            if (w == want.end()) {
                ADD_FAILURE() << name << " list, rule " << number << ": not in the table; now " << Said(rows[i]);
            } else if (w->second != rows[i]) {
                ADD_FAILURE() << name << " list, rule " << number << ": its result moved: by the table it "
                              << Said(w->second) << "; now it " << Said(rows[i]) << " (charts in " << detail << ")";
            }
        }
        for (const std::string& number : wantOrder)
            if (!seen.count(number))
                ADD_FAILURE() << name << " list, rule " << number << ": in the table but no longer in the list";
    }

    static std::string Said(const std::string& row) {
        std::istringstream in(row);
        std::string number, charts, times, digest;
        std::getline(in, number, '\t');
        std::getline(in, charts, '\t');
        std::getline(in, times, '\t');
        std::getline(in, digest, '\t');
        return "fires on " + charts + " charts, " + times + " times, digest " + digest;
    }

    static std::unique_ptr<Sweep> sweep_;
};

std::unique_ptr<Sweep> FiringTables::sweep_;

TEST_F(FiringTables, Character) { Check("character"); }
TEST_F(FiringTables, CharacterExtra) { Check("character-extra"); }
TEST_F(FiringTables, Ancestry) { Check("ancestry"); }
TEST_F(FiringTables, Family) { Check("family"); }
TEST_F(FiringTables, FamilyExtra) { Check("family-extra"); }
TEST_F(FiringTables, Health) { Check("health"); }
TEST_F(FiringTables, LifePalace) { Check("life-palace"); }
TEST_F(FiringTables, LuckPillar) { Check("luck-pillar"); }
TEST_F(FiringTables, QuickPillar) { Check("quick-pillar"); }
TEST_F(FiringTables, QuickStrength) { Check("quick-strength"); }
TEST_F(FiringTables, Marriage) { Check("marriage"); }
TEST_F(FiringTables, MaleMarriage) { Check("male-marriage"); }
TEST_F(FiringTables, FemaleMarriage) { Check("female-marriage"); }
TEST_F(FiringTables, LuckYear) { Check("luck-year"); }
TEST_F(FiringTables, CareerWealth) { Check("career-wealth"); }
TEST_F(FiringTables, CareerSayings1) { Check("career-sayings-1"); }
TEST_F(FiringTables, CareerSayings2) { Check("career-sayings-2"); }
TEST_F(FiringTables, CareerSayings3) { Check("career-sayings-3"); }
TEST_F(FiringTables, Occupation) { Check("occupation"); }
TEST_F(FiringTables, OfficeFame) { Check("office-fame"); }

// Every list has its test: a list added to Lists() without one is never checked.
TEST(FiringTablesCover, EveryListHasItsTest) {
    const ::testing::UnitTest* unit = ::testing::UnitTest::GetInstance();
    std::set<std::string> tests;
    for (int s = 0; s < unit->total_test_suite_count(); ++s)
        if (std::string(unit->GetTestSuite(s)->name()) == "FiringTables")
            for (int i = 0; i < unit->GetTestSuite(s)->total_test_count(); ++i)
                tests.insert(unit->GetTestSuite(s)->GetTestInfo(i)->name());
    for (const ListSpec& list : Lists()) EXPECT_TRUE(tests.count(TestNameOf(list.name))) << list.name;
}

// The choice log tells the lists of one run apart by bank only: two lists
// on one run that share a bank (or name none) share no choice number.
TEST(FiringTablesCover, AChoiceIsTheChoiceOfOneList) {
    const auto choosers = [](const ListSpec& list) {
        std::set<std::string> numbers;
        if (list.rules != nullptr)
            for (const Rule& rule : list.rules())
                if (rule.choose) numbers.emplace(rule.number);
        return numbers;
    };
    for (const ListSpec& list : Lists())
        for (const ListSpec& other : Lists()) {
            if (&other == &list || other.run != list.run) continue;
            if (list.bank != nullptr && other.bank != nullptr && std::string(list.bank) != other.bank) continue;
            for (const std::string& number : choosers(list))
                EXPECT_EQ(choosers(other).count(number), 0u)
                    << "choice " << number << " of " << list.name << " is also one of " << other.name;
        }
}

}  // namespace
}  // namespace qorvel
