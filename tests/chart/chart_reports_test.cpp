// The reports about the chart cast last: the two element reports, the child
// barriers and the annual spirit stars of a flow moment, on whole casts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "cast_fixture.h"
#include "chartdata/chart_tables.h"

namespace qorvel {

namespace {

// Fixture helpers for the report tests: turning CR LF text into the LF form kept in golden files,
// building moments, and reading star lists back into star numbers.
class ChartReportsTest : public CastFixture {
protected:
    // Compares a CR LF text with a golden file kept with LF line ends.
    static void CompareWithGolden(const std::string& text, const std::string& name) {
        // True when the text has no LF at all or holds at least one CR LF; the loop below catches
        // any stray CR or LF.
        EXPECT_EQ(text.find('\n') == std::string::npos || text.find("\r\n") != std::string::npos, true);
        std::string lf;
        for (size_t i = 0; i < text.size(); ++i) {
            // A CR LF pair loses its CR here and keeps its LF on the next pass, so "a\r\nb"
            // becomes "a\nb".
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
            // ASSERT in a void helper returns only from this helper; the calling test goes on with
            // its next step.
            ASSERT_NE(text[i], '\r') << "a lone CR at " << i;
            if (text[i] == '\n') {
                ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "a lone LF at " << i;
            }
            lf += text[i];
        }
        const std::string path = std::string(QORVEL_TEST_DATA) + "/" + name;
        // With QORVEL_UPDATE_GOLDEN=1 the golden file is rewritten first, so the comparison below
        // then matches by construction.
        if (const char* update = std::getenv("QORVEL_UPDATE_GOLDEN"); update && *update == '1') {
            std::ofstream out(path, std::ios::binary);
            out << lf;
        }
        std::ifstream file(path, std::ios::binary);
        ASSERT_TRUE(file) << "missing " << path;
        std::stringstream want;
        want << file.rdbuf();
        EXPECT_EQ(lf, want.str());
    }

    // Fields in year, month, day, hour, minute order, as in Birth's Date.
    static TShortDate Moment(int y, int m, int d, int h, int mi) {
        return {static_cast<int16_t>(y), static_cast<int16_t>(m), static_cast<int16_t>(d), static_cast<int16_t>(h),
                static_cast<int16_t>(mi)};
    }

    // The star lists of a report: each "吉神：" or "凶煞：" line without its label.
    static std::vector<std::string> StarLists(const std::string& report, const std::string& label) {
        std::vector<std::string> lists;
        std::istringstream in(report);
        for (std::string line; std::getline(in, line);) {
            // getline splits on LF only, so each CR LF line keeps a trailing CR until it is
            // dropped here.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // rfind with position 0 is a prefix test: only lines that begin with the label count.
            if (line.rfind(label, 0) == 0) lists.push_back(line.substr(label.size()));
        }
        return lists;
    }

    // The star numbers of a list "name、name、…", marks "(x)" dropped.
    static std::vector<int> StarNumbers(const std::string& list) {
        std::vector<int> numbers;
        size_t at = 0;
        while (at < list.size()) {
            // With no further "、", end is npos and substr takes the rest; for "A、B、" the loop
            // reads A, then B, then stops with at at the end, so a trailing "、" adds no empty
            // name.
            const size_t end = list.find("、", at);
            std::string name = list.substr(at, end - at);
            if (const size_t mark = name.find('('); mark != std::string::npos) name.resize(mark);
            // A name that matches no star adds nothing, so the result can be shorter than the
            // list.
            for (int n = 0; n < SpiritStar::Count; ++n)
                if (SpiritStarName(n) == name) numbers.push_back(n);
            if (end == std::string::npos) break;
            at = end + std::string("、").size();
        }
        return numbers;
    }
};

TEST_F(ChartReportsTest, ElementReportsOfTwoCharts) {
    ASSERT_TRUE(Cast(Birth(2000, 1, 1, 12, 0)));
    std::string score, balance;
    engine->ElementScoreReport(score);
    engine->ElementBalanceReport(balance);
    CompareWithGolden(score + balance, "element_reports_male_2000.txt");
    EXPECT_GT(engine->Results.ReportValues.QuantityTotal, 0.0f);
    EXPECT_GT(engine->Results.ReportValues.BalanceTotal, 0.0f);

    ASSERT_TRUE(Cast(Birth(1988, 7, 9, 2, 30, false)));
    engine->ElementScoreReport(score);
    engine->ElementBalanceReport(balance);
    CompareWithGolden(score + balance, "element_reports_female_1988.txt");
}

TEST_F(ChartReportsTest, ChildBarriersOfACast) {
    ASSERT_TRUE(Cast(Birth(2000, 1, 1, 12, 0)));
    // The string starts out non-empty, so the golden file records whatever the report does with
    // earlier contents.
    std::string text = "left over";
    engine->ChildBarriersReport(text);
    CompareWithGolden(text, "child_barriers_male_2000.txt");
}

TEST_F(ChartReportsTest, AnnualReportRefusesAMissingDayAndAMomentBeforeTheBirth) {
    ASSERT_TRUE(Cast(Birth(2000, 1, 1, 12, 0)));
    struct Case {
        TShortDate moment;
        const char* error;
    };
    // Feb 30 does not exist, and 1582-10-10 lies in the days dropped at the Gregorian switch; the
    // last two moments are before the birth, one of them by a single minute.
    const Case cases[] = {
        {Moment(2010, 2, 30, 8, 3), "不存在这个流年日期！"},
        {Moment(1582, 10, 10, 8, 3), "不存在这个流年日期！"},
        {Moment(1999, 12, 31, 8, 3), "流年时间要在出生日期之后！"},
        {Moment(2000, 1, 1, 11, 59), "流年时间要在出生日期之后！"},
    };
    for (const Case& c : cases) {
        // Starting at 9 shows that the call itself writes 0 on refusal.
        uint8_t ok = 9;
        engine->ErrorText.clear();
        EXPECT_EQ(engine->AnnualSpiritStarReport(c.moment, false, ok), "");
        EXPECT_EQ(ok, 0);
        EXPECT_EQ(engine->ErrorText, c.error);
    }
    uint8_t ok = 0;
    // The engine's StandardDate from this cast is accepted and yields a report.
    EXPECT_NE(engine->AnnualSpiritStarReport(engine->StandardDate, false, ok), "");
    EXPECT_EQ(ok, 1);
}

TEST_F(ChartReportsTest, AnnualReportOfAFixedMomentWithAndWithoutMarks) {
    ASSERT_TRUE(Cast(Birth(2000, 1, 1, 12, 0)));
    uint8_t ok = 0;
    const std::string plain = engine->AnnualSpiritStarReport(Moment(2024, 3, 9, 14, 3), false, ok);
    ASSERT_EQ(ok, 1);
    const std::string marked = engine->AnnualSpiritStarReport(Moment(2024, 3, 9, 14, 3), true, ok);
    ASSERT_EQ(ok, 1);
    CompareWithGolden(plain + "\r\n" + marked, "annual_spirit_stars_male_2000.txt");
    // The report opens with the moment unpadded ("14:3", not "14:03") and its weekday.
    EXPECT_EQ(plain.rfind("2024-3-9 14:3，星期六，", 0), 0u) << plain;
    // The same stars in the same order, the marks only added.
    for (const char* label : {"吉神：", "凶煞："}) {
        const std::vector<std::string> a = StarLists(plain, label), b = StarLists(marked, label);
        ASSERT_EQ(a.size(), 5u);
        ASSERT_EQ(b.size(), 5u);
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(StarNumbers(a[i]), StarNumbers(b[i])) << label << i;
            EXPECT_EQ(a[i].find('('), std::string::npos);
            // Each recognized star in the marked list carries exactly one "(" mark.
            EXPECT_EQ(std::count(b[i].begin(), b[i].end(), '('), static_cast<long>(StarNumbers(b[i]).size()));
        }
    }
}

TEST_F(ChartReportsTest, AnnualReportBelowTheLuckStartShowsTheMinorLuckPillar) {
    ASSERT_TRUE(Cast(Birth(2000, 1, 1, 12, 0)));
    // The luck start must be past age five so that a 2003 moment falls before it.
    ASSERT_GT(engine->Results.StartAge, 5);
    uint8_t ok = 0;
    const std::string report = engine->AnnualSpiritStarReport(Moment(2003, 6, 15, 10, 3), false, ok);
    ASSERT_EQ(ok, 1);
    std::array<int16_t, 6> flow{};
    // A flow[0] of 100 or more marks a minor luck pillar; subtracting 100 gives its pillar number.
    const int age = engine->FlowPillarsOfMoment(Moment(2003, 6, 15, 10, 3), Moment(2003, 6, 15, 10, 3), flow);
    ASSERT_GE(flow[0], 100);
    const std::string minor = std::string(PillarName(flow[0] - 100));
    // After the age line and a blank line, the header names the minor luck pillar with "运" and
    // then the year pillar.
    EXPECT_NE(report.find("，" + std::to_string(age) + "岁\r\n\r\n" + minor + "运　" +
                          std::string(PillarName(flow[1])) + "年　"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("\r\n\r\n小运：" + minor + "\r\n吉神："), std::string::npos) << report;
    EXPECT_EQ(report.find("大运："), std::string::npos);

    // From the luck start age on, the luck pillar and "大运".
    const std::string later = engine->AnnualSpiritStarReport(Moment(2020, 6, 15, 10, 3), false, ok);
    EXPECT_NE(later.find("\r\n\r\n大运："), std::string::npos);
    EXPECT_EQ(later.find("小运"), std::string::npos);
}

TEST_F(ChartReportsTest, AnnualStarListsFollowTheStarNumbersAndEndWithTheHyphenLine) {
    ASSERT_TRUE(Cast(Birth(2000, 1, 1, 12, 0)));
    const std::string hyphens(36, '-');
    bool yangRenFirst = false, tianSheLast = false, emptyUnlucky = false;
    // Every day of two years at one hour: every list in star-number order.
    for (int day = 0; day < 730 && !(yangRenFirst && tianSheLast && emptyUnlucky); ++day) {
        // The day offset goes through the Julian day and back, so month ends and leap days come
        // from the calendar; 730 days span 2021 and 2022.
        const TShortDate moment = engine->Calendar.JDToDate(engine->Calendar.DateToJD(Moment(2021, 1, 1, 8, 3)) + day);
        uint8_t ok = 0;
        const std::string report = engine->AnnualSpiritStarReport(moment, true, ok);
        ASSERT_EQ(ok, 1);
        for (const char* label : {"吉神：", "凶煞："})
            for (const std::string& list : StarLists(report, label)) {
                const std::vector<int> numbers = StarNumbers(list);
                EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end())) << list;
                if (!numbers.empty()) {
                    // A non-empty list ends with "、" after its last star.
                    EXPECT_EQ(list.substr(list.size() - std::string("、").size()), "、");
                }
                if (!numbers.empty() && numbers.front() == SpiritStar::YangRen) yangRenFirst = true;
                if (!numbers.empty() && numbers.back() == SpiritStar::TianShe) tianSheLast = true;
            }
        // An empty unlucky list shows as the label followed directly by the line of 36 hyphens.
        if (report.find("凶煞：\r\n" + hyphens + "\r\n") != std::string::npos) emptyUnlucky = true;
        EXPECT_EQ(StarLists(report, "凶煞：").size(), 5u);
    }
    // These flags show the loop reached the cases it was meant to see; it stops early once all
    // three are set.
    EXPECT_TRUE(yangRenFirst);
    EXPECT_TRUE(tianSheLast);
    EXPECT_TRUE(emptyUnlucky);
}

}  // namespace

}  // namespace qorvel
