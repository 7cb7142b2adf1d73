// The two-ends-pincers report: which texts a year pillar and an hour pillar
// read, and the banks 8600..9299 it reads them from.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "chartdata/chart_tables.h"
#include "chartdata/liu_yaomp.h"
#include "chartdata/stem_branch.h"
#include "judgement/two_ends_pincers.h"
#include "texts/string_table.h"

namespace qorvel::judgement {
namespace {

int Pillar(std::string_view name) {
    for (int p = 0; p < 60; ++p)
        if (kPillarNames[static_cast<size_t>(p)] == name) return p;
    ADD_FAILURE() << "no pillar " << name;
    return 0;
}

TEST(TwoEndsPincers, KeyPillarsReadTheirReadingAndVerdict) {
    struct Case {
        const char* year;
        const char* hour;
        int reading;
        int verdict;
    };
    const std::array<Case, 7> cases{{
        {"癸亥", "癸丑", 8600, 9200},  // year stem 癸 = 0, first yin branch
        {"癸酉", "癸亥", 8605, 9200},  // 亥 is the last of the yin branches
        {"甲子", "甲子", 8666, 9211},
        {"甲戌", "甲戌", 8671, 9211},  // 戌 the last of the yang branches
        {"乙丑", "癸卯", 8721, 9220},
        {"丙寅", "辛酉", 8832, 9238},
        {"壬戌", "壬戌", 9199, 9299},
    }};
    for (const Case& c : cases) {
        const TwoEndsPincersIds ids = TwoEndsPincersTextIds(Pillar(c.year), Pillar(c.hour));
        EXPECT_EQ(ids.reading, c.reading) << c.year << " " << c.hour;
        EXPECT_EQ(ids.verdict, c.verdict) << c.year << " " << c.hour;
    }
    // Pillar numbers out of 0..59 are reduced first (60 and -60 are 癸亥).
    EXPECT_EQ(TwoEndsPincersTextIds(60, 110).reading, 8600);
    EXPECT_EQ(TwoEndsPincersTextIds(-59, -60).reading, 8600 + 60 + 6 * 0 + 5);
}

TEST(TwoEndsPincers, EveryYearAndHourPillarReachesEachIdAndOnlyThem) {
    std::set<int> readings, verdicts;
    std::vector<int> readingHits(600, 0);
    for (int year = 0; year < 60; ++year)
        for (int hour = 0; hour < 60; ++hour) {
            const TwoEndsPincersIds ids = TwoEndsPincersTextIds(year, hour);
            ASSERT_GE(ids.reading, 8600);
            ASSERT_LE(ids.reading, 9199);
            ASSERT_GE(ids.verdict, 9200);
            ASSERT_LE(ids.verdict, 9299);
            readings.insert(ids.reading);
            verdicts.insert(ids.verdict);
            ++readingHits[static_cast<size_t>(ids.reading - 8600)];
        }
    EXPECT_EQ(readings.size(), 600u);
    EXPECT_EQ(verdicts.size(), 100u);
    // Each reading stands for one year stem and one hour pillar: six year pillars share a stem.
    for (int hits : readingHits) EXPECT_EQ(hits, 6);
}

TEST(TwoEndsPincers, TheReportIsTheReadingFollowedDirectlyByTheVerdict) {
    const std::string text = TwoEndsPincersText(Pillar("甲子"), Pillar("甲子"));
    EXPECT_EQ(text, LoadStr(8666) + LoadStr(9211));
    EXPECT_EQ(text.rfind("甲年甲子时：", 0), 0u);
    EXPECT_NE(text.find("\r\n判断：年时同为甲木"), std::string::npos);
}

// The hour pillar an id stands for, worked out from the id's own parts.
std::string HourPillarOfId(int id) {
    const int hourStem = (id - 8600) % 60 / 6;
    const int place = (id - 8600) % 6;
    // Yang stems 甲 丙 戊 庚 壬 have the odd numbers.
    static constexpr std::array<std::string_view, 6> kYang{"子", "寅", "辰", "午", "申", "戌"};
    static constexpr std::array<std::string_view, 6> kYin{"丑", "卯", "巳", "未", "酉", "亥"};
    const auto& branches = (hourStem % 2 == 1) ? kYang : kYin;
    return std::string(kStemNames[static_cast<size_t>(hourStem)]) + std::string(branches[static_cast<size_t>(place)]);
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

TEST(TwoEndsPincers, EveryReadingBlockNamesItsPillarsAndAHexagramOfTheSixtyFour) {
    std::set<std::string> hexagrams;
    for (int palace = 0; palace < 8; ++palace)
        for (int generation = 1; generation <= 8; ++generation)
            hexagrams.insert(hexagram::HexagramName(palace, generation));
    ASSERT_EQ(hexagrams.size(), 64u);
    // The palace name table writes 泽天夬 as 泽天抉; the readings use the usual
    // character, as the luck section's names do.
    ASSERT_EQ(hexagrams.erase("泽天抉"), 1u);
    hexagrams.insert("泽天夬");
    // Trigram and image of each stem (癸 first): the year stem's above, the hour stem's below.
    static constexpr std::array<std::string_view, 10> kTrigram{"坤", "乾", "坤", "艮", "兑",
                                                               "坎", "离", "震", "巽", "乾"};
    static constexpr std::array<std::string_view, 10> kImage{"地", "天", "地", "山", "泽",
                                                             "水", "火", "雷", "风", "天"};
    const std::string head = "时：上";
    for (int id = 8600; id <= 9199; ++id) {
        const std::string text = LoadStr(id);
        const std::string yearStem(kStemNames[static_cast<size_t>((id - 8600) / 60)]);
        const int hourStem = (id - 8600) % 60 / 6;
        const std::string hour = HourPillarOfId(id);
        ASSERT_GE(text.size(), 4u) << id;
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << id;
        const std::vector<std::string> lines = SplitLines(text.substr(0, text.size() - 2));
        ASSERT_EQ(lines.size(), 5u) << id;
        EXPECT_EQ(lines[0].rfind(yearStem + "年" + hour + head, 0), 0u) << id << " " << lines[0];
        EXPECT_EQ(lines[2], "时柱：" + hour + "，纳音" +
                                std::string(kNayinNames[static_cast<size_t>(NayinIndex(Pillar(hour)))]) + "。")
            << id;
        EXPECT_EQ(lines[1].rfind("星：", 0), 0u) << id;
        EXPECT_EQ(lines[3].rfind("诗曰：", 0), 0u) << id;
        EXPECT_EQ(lines[4].rfind("解曰：", 0), 0u) << id;
        for (const std::string& line : lines) {
            EXPECT_GT(line.size(), 9u) << id;
            EXPECT_EQ(line.substr(line.size() - 3), "。") << id;
            for (unsigned char c : line) EXPECT_GE(c, 0x80) << id << " " << line;
        }
        // The hexagram: "…，得<name>卦。" with its trigrams' images in front (a pure one reads X为Y).
        const size_t at = lines[0].find("，得");
        ASSERT_NE(at, std::string::npos) << id;
        const std::string name = lines[0].substr(at + 6, lines[0].size() - at - 6 - 6);
        EXPECT_TRUE(hexagrams.count(name)) << id << " " << name;
        const std::string upper(kImage[static_cast<size_t>((id - 8600) / 60)]);
        const std::string lower(kImage[static_cast<size_t>(hourStem)]);
        if (upper == lower)
            EXPECT_EQ(name, std::string(kTrigram[static_cast<size_t>(hourStem)]) + "为" + lower) << id;
        else
            EXPECT_EQ(name.rfind(upper + lower, 0), 0u) << id << " " << name;
    }
}

TEST(TwoEndsPincers, EveryVerdictOpensWithItsMark) {
    for (int id = 9200; id <= 9299; ++id) {
        const std::string text = LoadStr(id);
        EXPECT_EQ(text.rfind("判断：", 0), 0u) << id;
        EXPECT_GT(text.size(), 30u) << id;
        EXPECT_EQ(text.substr(text.size() - 3), "。") << id;
        for (unsigned char c : text) EXPECT_GE(c, 0x80) << id << " " << text;
    }
}

}  // namespace
}  // namespace qorvel::judgement
