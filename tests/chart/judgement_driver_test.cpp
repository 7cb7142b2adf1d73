// The judgement driver on whole casts: the reading after the header over
// small banks whose lines and sections name their own number or key.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "cast_fixture.h"
#include "chartdata/forces.h"
#include "judgement/closing_block.h"
#include "judgement/luck_section.h"
#include "platform/num_util.h"
#include "texts/string_ids.h"
#include "texts/string_table.h"

namespace qorvel {

namespace {

class JudgementDriverTest : public CastFixture {
protected:
    JudgementDriverTest() {
        std::string lines;
        for (int n = 1; n <= 840; ++n) lines += "第" + std::to_string(n) + "行\r\n";
        sanMing_ = TextResource(lines);
        qt01_ = Sections(0, 5);
        qt02_ = Sections(6, 9);
        engine->Banks = {&sanMing_, &qt01_, &qt02_};
    }

    static TextResource Sections(int first, int last) {
        std::string text;
        for (int s = first; s <= last; ++s)
            for (int m = 0; m < 12; ++m) {
                const std::string key = "[" + std::to_string(s) + std::to_string(m) + "]";
                text += key + "\r\n调候" + key + "\r\n[end]\r\n";
            }
        return TextResource(text);
    }

    // The lines of the pane after the header and the chart details.
    std::vector<std::string> Reading() const {
        std::vector<std::string> out;
        for (int i = ReadingStartLine(); i >= 0 && i < pane.LineCount(); ++i) out.push_back(pane.Line(i));
        return out;
    }

    bool HasLine(const std::string& text) const {
        for (int i = 0; i < pane.LineCount(); ++i)
            if (pane.Line(i) == text) return true;
        return false;
    }

    TextResource sanMing_, qt01_, qt02_;
};

TEST_F(JudgementDriverTest, ReadingMatchesTheGoldenFile) {
    Settings("endinfo=0\r\n");
    ASSERT_TRUE(Cast(Birth(2000, 1, 1, 12, 0)));  // 己卯 丙子 戊午 戊午
    // The dump of the lines after the header and the chart details, with their
    // formats. The file keeps each entry's line number; the numbers depend on
    // what stands before the reading, so only the rest of each entry is compared.
    const int start = ReadingStartLine();
    ASSERT_GT(start, DetailsStartLine());
    const std::vector<std::string> reading = DumpLines(start);

    const std::string path = std::string(QORVEL_TEST_DATA) + "/reading_male_2000.txt";
    if (const char* update = std::getenv("QORVEL_UPDATE_GOLDEN"); update && *update == '1') {
        std::ofstream out(path, std::ios::binary);
        for (const std::string& line : reading) out << line << '\n';
    }
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << "missing " << path;
    std::vector<std::string> want;
    for (std::string line; std::getline(file, line);) want.push_back(line);
    for (size_t i = 0; i < want.size() && i < reading.size(); ++i)
        EXPECT_EQ(WithoutLineNumber(reading[i]), WithoutLineNumber(want[i])) << "line " << i;
    EXPECT_EQ(reading.size(), want.size());
}

TEST_F(JudgementDriverTest, EverySwitchOffStillGivesLegendClosingAndBoard) {
    Settings("jp1=00000000\r\njp2=000000000\r\njp3=00000000000\r\nbPreSymbol=1\r\n");
    ASSERT_TRUE(Cast(Birth(2000, 1, 1, 12, 0)));
    const std::vector<std::string> reading = Reading();
    // Each addition ends in a line break, which leaves an empty line after it.
    ASSERT_EQ(reading.size(), 4u);
    EXPECT_EQ(reading[0] + "\r\n", std::string(judgement::kMarkLegend));
    EXPECT_EQ(reading[1], "");
    EXPECT_EQ(reading[2], LoadStr(text_id::ClosingRemark));
    EXPECT_EQ(reading[3], "");
    EXPECT_EQ(engine->ClickData.LuckCount, 10);
    EXPECT_EQ(engine->ClickData.YearCount, 100);
    EXPECT_EQ(pane.SelStart(), 0);
    EXPECT_EQ(pane.SelLength(), 0);
}

TEST_F(JudgementDriverTest, WithoutMarksNoPrefixAndNoLegend) {
    Settings("bPreSymbol=0\r\n");
    ASSERT_TRUE(Cast(Birth(2000, 1, 1, 12, 0)));  // a 戊午 day at a 戊午 hour: 戊 = 5, 午 = 7
    EXPECT_TRUE(HasLine("  第" + std::to_string(84 * 4 + 7 * 6 + 1) + "行"));
    EXPECT_TRUE(HasLine("  第" + std::to_string(84 * 4 + 7 * 6 + 1 + 4) + "行"));
    EXPECT_FALSE(HasLine(std::string(judgement::kMarkLegend.substr(0, judgement::kMarkLegend.size() - 2))));
    Settings("bPreSymbol=1\r\n");
    ASSERT_TRUE(Cast(Birth(2000, 1, 1, 12, 0)));
    EXPECT_TRUE(HasLine("  ●第" + std::to_string(84 * 4 + 7 * 6 + 1) + "行"));
}

TEST_F(JudgementDriverTest, BoardDataCountsTheLuckByTheYearPillarAndTheSex) {
    struct Case {
        TMlInfo birth;
        int yearPillar, step;
    };
    const Case cases[] = {
        {Birth(1984, 6, 1, 12, 0, true), 1, 1},    // male, 甲子 (odd): forward
        {Birth(1983, 6, 1, 12, 0, false), 0, 1},   // female, 癸亥 (0, even): forward
        {Birth(1983, 6, 1, 12, 0, true), 0, -1},   // male, 癸亥: backward
        {Birth(1984, 6, 1, 12, 0, false), 1, -1},  // female, 甲子: backward
    };
    for (const Case& c : cases) {
        Settings("");
        ASSERT_TRUE(Cast(c.birth));
        const TClickVorn_Data& b = engine->ClickData;
        ASSERT_EQ(engine->Results.Pillars[0], c.yearPillar);
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(b.PillarNumbers[i], engine->Results.Pillars[i]);
        for (int i = 1; i <= 10; ++i)
            EXPECT_EQ(b.LuckNumbers[static_cast<size_t>(i - 1)], FloorMod(engine->Results.Pillars[1] + i * c.step, 60))
                << c.birth.Date.Year << " " << i;
        const int first = engine->Results.PillarYear + engine->StartAgeYears - 1;
        EXPECT_EQ(b.YearNumbers[0], FloorMod(first + 6897, 60));
        EXPECT_EQ(b.YearNumbers[99], FloorMod(first + 99 + 6897, 60));
    }
}

TEST_F(JudgementDriverTest, APlainCastCarriesTheAnalysisAndTheFavourClasses) {
    Settings("");
    ASSERT_TRUE(Cast(Birth(2000, 1, 1, 12, 0)));
    const ChartResults& r = engine->Results;
    EXPECT_GT(r.GroupScores[0] + r.GroupScores[4], 0);  // the forces were scored
    EXPECT_EQ(r.Stems[2].FavourClass, 2);               // the day stem
    for (size_t p = 0; p < 4; ++p) {
        EXPECT_EQ(r.Stems[p].FavourClass, forces::FavourClassOf(r.Stems[p].Group, r)) << p;
        EXPECT_EQ(r.Branches[p].FavourClass, forces::FavourClassOf(r.Branches[p].Group, r)) << p;
    }
}

TEST_F(JudgementDriverTest, WithoutAPaneTheDriverComputesAndWritesNothing) {
    Settings("");
    CVornEx bare(nullptr, nullptr);
    bare.SetClock(clock);
    bare.FreshInput = 1;
    const TMlInfo birth = Birth(2000, 1, 1, 12, 0);
    ASSERT_TRUE(bare.CastChart(&birth));
    EXPECT_EQ(bare.ClickData.YearCount, 100);
    EXPECT_EQ(bare.Results.Stems[2].FavourClass, 2);
    EXPECT_EQ(bare.WorkText, judgement::ClosingBlockText(bare.Settings, ""));  // the driver leaves the closing block
}

// The driver's last step through the drawing hooks: when the facade is ready,
// attach to the diagram picture, hint 0, the diagrams, and the drawing ends;
// otherwise only the notice; nothing without a picture or without hooks.
namespace diagram_step {

std::vector<std::string> gCalls;
bool gReady = true;
alignas(8) char gFacade[8];

MImagePlus* Create() { return reinterpret_cast<MImagePlus*>(gFacade); }
void Destroy(MImagePlus*) {}
bool IsReady(const MImagePlus&) { return gReady; }
void Attach(MImagePlus&, DiagramCanvas&) { gCalls.push_back("attach"); }
void Detach(MImagePlus&) { gCalls.push_back("detach"); }
void Hint(MImagePlus&, int hint) { gCalls.push_back("hint " + std::to_string(hint)); }
void Notice(DiagramCanvas&) { gCalls.push_back("notice"); }
void Diagrams(CVornEx& engine) { gCalls.push_back("diagrams " + std::to_string(engine.Results.DayMasterTotal)); }

}  // namespace diagram_step

TEST_F(JudgementDriverTest, DiagramsAreTheLastStep) {
    using namespace diagram_step;
    const TMlInfo birth = Birth(2000, 1, 1, 12, 0);
    CVornEx reference(nullptr, nullptr);  // the scores the diagrams are drawn from
    reference.FreshInput = 1;
    ASSERT_TRUE(reference.CastChart(&birth));
    SetImagePlusHooks({Create, Destroy, IsReady, Attach, Detach, Hint, Notice, Diagrams});
    DiagramCanvas picture;
    struct Case {
        bool ready;
        DiagramCanvas* picture;
        std::vector<std::string> calls;
    };
    const std::string diagrams = "diagrams " + std::to_string(reference.Results.DayMasterTotal);
    const Case cases[] = {
        {true, &picture, {"attach", "hint 0", diagrams, "detach"}},
        {false, &picture, {"notice"}},
        {true, nullptr, {}},
    };
    for (const Case& c : cases) {
        gReady = c.ready;
        gCalls.clear();
        CVornEx drawing(nullptr, c.picture);
        drawing.FreshInput = 1;
        ASSERT_TRUE(drawing.CastChart(&birth));
        EXPECT_EQ(gCalls, c.calls);
    }
    SetImagePlusHooks({});
    gCalls.clear();
    CVornEx plain(nullptr, &picture);
    plain.FreshInput = 1;
    ASSERT_TRUE(plain.CastChart(&birth));
    EXPECT_EQ(plain.ImagePlus, nullptr);
    EXPECT_TRUE(gCalls.empty());
}

}  // namespace

}  // namespace qorvel

namespace qorvel {
namespace {

// The luck table is filled at every cast that reaches the driver, fresh or
// not, and follows the user's roles.
TEST_F(JudgementDriverTest, LuckTableFollowsEveryCast) {
    Settings("endinfo=0\r\n");
    ASSERT_TRUE(Cast(Birth(2000, 1, 1, 12, 0)));  // 己卯: a man's luck runs backward
    LuckYearTable expected;
    judgement::FillLuckTable(engine->Results, engine->StartAgeYears, -1, expected);
    EXPECT_EQ(engine->LuckTable, expected);
    EXPECT_NE(engine->LuckTable.CombinedScores[static_cast<size_t>(engine->StartAgeYears + 98)], 0);
    const LuckYearTable natal = engine->LuckTable;

    UsefulGodInput u;
    engine->GetUsefulGodInput(u);
    u.RoleGroups = {1, 2, 4, 0, 3};
    ASSERT_TRUE(engine->ApplyUsefulGods(u));
    judgement::FillLuckTable(engine->Results, engine->StartAgeYears, -1, expected);
    EXPECT_EQ(engine->LuckTable, expected);
    EXPECT_NE(engine->LuckTable, natal);
}

}  // namespace
}  // namespace qorvel
