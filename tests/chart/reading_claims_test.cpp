// Whole readings of random births against the text-claims checker: no
// sentence of a reading states outright a strength of the day master that
// the verdict of its element balance denies (a day-hour line saying 身稍弱
// beside 日元太旺, a family sentence saying 身强 beside 以从弱看), advises what
// the verdict shuns, or promises one strength riches and poverty. Each
// reading is followed by the reports of the other-methods list that show
// texts of the banks (the birth-date verdict, the two ends, the sixty-pillar
// character, the child barriers and the one-pillar reading), read against
// the same verdict. Each reading is written with the texts it and its
// reports read from the banks ("#from") and the sentences its rules composed
// ("#composed"), so the checker knows a fixed wording by where it came from.
//
// QORVEL_READING_CASTS and QORVEL_READING_SEED widen the sweep by hand
// (20,000 casts take a few minutes, best in batches of 1,000); the readings
// stay in the build folder, or in QORVEL_READING_FILE.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "cast_fixture.h"
#include "chartdata/chart_tables.h"
#include "common/context_fixture.h"
#include "judgement/element_balance.h"
#include "texts/served_texts.h"

namespace qorvel {
namespace {

using ReadingClaims = CastFixture;

int FromEnvironment(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

// A served text on one line: each of its line ends written as a backslash and "n".
std::string Escaped(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (text[i] == '\n' || text[i] == '\r')
            out += "\\n";
        else
            out += text[i];
    }
    return out;
}

#if defined(QORVEL_PYTHON) && defined(QORVEL_CLAIMS_CHECKER)
// Runs the claims checker on a file of readings: its exit status, and what it printed into report.
int CheckReadings(const std::string& path, std::string& report) {
    const std::string command =
        std::string("\"") + QORVEL_PYTHON + "\" \"" + QORVEL_CLAIMS_CHECKER + "\" --readings \"" + path + "\" 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) report += buffer;
    return ::pclose(pipe);
}
#endif

// Writes the lines of a text, each line end (CR LF or LF) ending one, without the empty ones.
void WriteLines(const std::string& text, std::ostream& out) {
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) out << line << '\n';
        at = end + 1;
    }
}

// The reports of the other-methods list that show texts of the banks, one
// after another; the two score reports show figures and a measure of their
// own, no text of a bank.
void WriteBankReports(CVornEx& engine, std::ostream& out) {
    std::string text;
    const auto lines = [&out](const std::string& report) { WriteLines(report, out); };
    engine.BirthDateVerdictReport(text);
    lines(text);
    engine.TwoEndsPincersReport(text);
    lines(text);
    engine.JiaziCharacterReport(text);
    lines(text);
    engine.ChildBarriersReport(text);
    lines(text);
    engine.OnePillarReading(text);
    lines(text);
}

// Half the births are read with the follow classes (从旺, 从弱) allowed, half
// without: the verdict and the rules that read it differ between the two.
TEST_F(ReadingClaims, NoReadingStatesAStrengthItsVerdictDenies) {
#if !defined(QORVEL_PYTHON) || !defined(QORVEL_CLAIMS_CHECKER)
    GTEST_SKIP() << "no Python interpreter for the claims checker";
#else
    const int casts = FromEnvironment("QORVEL_READING_CASTS", 400);
    int withReports = 0;  // readings whose two-ends and one-pillar reports were served and written
    std::mt19937 random(static_cast<unsigned>(FromEnvironment("QORVEL_READING_SEED", 84)));
    std::uniform_int_distribution<int> year(1900, 2049), month(1, 12), day(1, 28), hour(0, 23), minute(0, 59);
    const char* file = std::getenv("QORVEL_READING_FILE");
    const std::string path = file && *file ? file : std::string(QORVEL_BUILD_DIR) + "/reading_claims.txt";
    {
        std::ofstream out(path, std::ios::binary);
        for (const int congGe : {0, 1}) {
            Settings("endinfo=0\r\ncongGe=" + std::to_string(congGe) + "\r\n");
            for (int i = congGe; i < casts; i += 2) {
                const bool male = i % 4 < 2;
                const int y = year(random), mo = month(random), d = day(random), h = hour(random), mi = minute(random);
                ServedTextLog served;
                ASSERT_TRUE(Cast(Birth(y, mo, d, h, mi, male)));
                std::ostringstream reports;
                WriteBankReports(*engine, reports);
                out << "#reading " << (male ? "male " : "female ") << y << '-' << mo << '-' << d << ' ' << h << ':'
                    << mi << (congGe ? " 从格" : "") << " day=" << StemName(PillarStem(engine->Results.Pillars[2]))
                    << " class=" << static_cast<int>(engine->Results.StrengthClass) << '\n';
                std::set<std::string> marks;  // a text served again and again is noted once
                bool twoEnds = false, onePillar = false;
                for (const ServedText& text : served.Texts()) {
                    if (text.source.rfind("string ", 0) == 0) {
                        const int id = std::atoi(text.source.c_str() + 7);
                        twoEnds = twoEnds || (id >= 8600 && id < 9300);
                    }
                    onePillar = onePillar || text.source.rfind("YIZHU:", 0) == 0;
                    const std::string mark =
                        std::string(text.composed ? "#composed " : "#from ") + text.source + '\t' + Escaped(text.text);
                    if (marks.insert(mark).second) out << mark << '\n';
                }
                for (int line = ReadingStartLine(); line >= 0 && line < pane.LineCount(); ++line)
                    out << pane.Line(line) << '\n';
                out << reports.str();
                if (twoEnds && onePillar) ++withReports;
            }
        }
    }
    EXPECT_EQ(withReports, casts) << "every reading is followed by its two-ends and one-pillar reports";
    std::string report;
    const int status = CheckReadings(path, report);
    EXPECT_EQ(status, 0) << report;
    const size_t totals = report.rfind("readings: ");
    if (status == 0 && totals != std::string::npos) std::printf("%s", report.c_str() + totals);
    EXPECT_NE(report.find("readings: " + std::to_string(casts) + ","), std::string::npos) << report;
#endif
}

// The pattern line names the special pattern that the season, the month and
// the counts of the stems chose, whatever the strength class: every pattern
// beside every class, with the pattern deciding the roles and without, is
// read by the checker as a label, not as a strength against the verdict.
TEST(ReadingClaimsPatterns, EverySpecialPatternBesideEveryStrengthClassPasses) {
#if !defined(QORVEL_PYTHON) || !defined(QORVEL_CLAIMS_CHECKER)
    GTEST_SKIP() << "no Python interpreter for the claims checker";
#else
    const std::string path = std::string(QORVEL_BUILD_DIR) + "/reading_claims_patterns.txt";
    ContextFixture chart(P("戊戌"), P("丙辰"), P("甲寅"), P("癸酉"));
    int readings = 0;
    {
        std::ofstream out(path, std::ios::binary);
        for (const uint8_t biange : {0, 1}) {
            for (size_t pattern = 0; pattern < kSpecialPatternNames.size(); ++pattern) {
                for (size_t strength = 0; strength < kStrengthClassNames.size(); ++strength) {
                    chart.Settings.biange = biange;
                    chart.Results.SpecialPattern = static_cast<int16_t>(pattern);
                    chart.Results.StrengthClass = static_cast<uint8_t>(strength);
                    out << "#reading " << kSpecialPatternNames[pattern] << " beside " << kStrengthClassNames[strength]
                        << (biange ? " 变格" : "") << " day=" << StemName(PillarStem(chart.Results.Pillars[2]))
                        << " class=" << strength << '\n';
                    const std::string body = judgement::ElementBalanceBody(chart.Context());
                    ASSERT_NE(body.find("入" + std::string(kSpecialPatternNames[pattern]) + "（变格）。"),
                              std::string::npos);
                    WriteLines(body, out);
                    ++readings;
                }
            }
        }
    }
    std::string report;
    EXPECT_EQ(CheckReadings(path, report), 0) << report;
    EXPECT_NE(report.find("readings: " + std::to_string(readings) + ","), std::string::npos) << report;
#endif
}

}  // namespace
}  // namespace qorvel
