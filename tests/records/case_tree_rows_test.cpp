// The rows of the case tree: captions, surname keys, the orders and the
// reading of a build through the database and through a worker's read-only
// batch.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "calendar/my_idate_ex.h"
#include "platform/encoding.h"
#include "records/case_reader.h"
#include "records/case_tree_rows.h"
#include "records_fixture.h"

namespace qorvel {

namespace {

// Sets only the name, the date and the lunar and leap flags; every other field of the TMlInfo
// keeps its default.
TMlInfo Birth(const char* name, TShortDate date, bool lunar = false, bool leap = false) {
    TMlInfo info;
    info.Name = name;
    info.Date = date;
    info.IsLunar = lunar;
    info.IsLeap = leap;
    return info;
}

// The order as the tree's original insertion makes it: rows go one by one,
// in read order, into the list by binary search; on an equal key the walk
// over the run of equal keys decides.
void InsertLiterally(std::vector<TCusTreeItem>& list, const TCusTreeItem& row, int sort) {
    // Sorts 1 and 2 key on the birth moment and sorts 3 and 4 on the surname key, widened to
    // double so that both kinds compare in one way.
    auto key = [sort](const TCusTreeItem& r) { return sort <= 2 ? r.birthJd : double(r.surnameKey); };
    // Sorts 1 and 4 put larger keys first, while sorts 2 and 3 put smaller keys first.
    const bool largerFirst = sort == 1 || sort == 4;
    int low = 0, high = static_cast<int>(list.size()) - 1;
    while (low <= high) {
        const int mid = low + (high - low) / 2;
        const double k = key(row), m = key(list[mid]);
        // A hit can land anywhere in a run of equal keys, so the search rewinds to the run's
        // start. Time sorts then step past rows whose surname key is no larger, so surnames go
        // ascending. Surname sorts step past rows whose moment is no earlier, so later moments
        // come first. A row equal on both keys lands after the earlier ones, which keeps read
        // order.
        if (k == m) {
            int p = mid;
            while (p > 0 && key(list[p - 1]) == k) --p;
            while (p < static_cast<int>(list.size()) && key(list[p]) == k &&
                   (sort <= 2 ? list[p].surnameKey <= row.surnameKey : list[p].birthJd >= row.birthJd))
                ++p;
            list.insert(list.begin() + p, row);
            return;
        }
        // Without a hit, low ends at the insertion point: for keys {1, 3} ascending and a new key
        // 2, mid 0 gives low 1, then mid 1 gives high 0, and the row is inserted at 1.
        if (largerFirst ? k > m : k < m)
            high = mid - 1;
        else
            low = mid + 1;
    }
    list.insert(list.begin() + low, row);
}

// Reduces rows to their ids so that a whole order is checked in one comparison.
std::vector<int> Ids(const std::vector<TCusTreeItem>& rows) {
    std::vector<int> ids;
    for (const auto& r : rows) ids.push_back(r.id);
    return ids;
}

}  // namespace

TEST(CaseTreeRows, Captions) {
    struct Case {
        TMlInfo info;
        const char* caption;
    };
    // The expected captions pad the name to ten columns, counting a Chinese character as two (张三
    // is 4 columns plus 6 spaces). A name already ten wide (欧阳小明明) still gets two spaces. Years up
    // to 0 show one lower with a minus and three digits; later years use four digits.
    const Case cases[] = {
        {Birth("张三", {1990, 4, 5, 8, 30}, true, true), "张三      农闰1990-04-05 08:30"},
        {Birth("张三", {1990, 4, 5, 8, 30}, false, true), "张三      公1990-04-05 08:30"},  // leap only for lunar
        {Birth("张三丰", {2001, 12, 31, 23, 5}), "张三丰    公2001-12-31 23:05"},
        {Birth("欧阳小明", {1985, 1, 2, 0, 0}), "欧阳小明  公1985-01-02 00:00"},
        {Birth("欧阳小明明", {1985, 1, 2, 0, 0}), "欧阳小明明  公1985-01-02 00:00"},
        {Birth("Tom", {1985, 1, 2, 0, 0}), "Tom       公1985-01-02 00:00"},
        {Birth("甲", {0, 3, 4, 5, 6}), "甲        公-001-03-04 05:06"},
        {Birth("甲", {-100, 3, 4, 5, 6}), "甲        公-101-03-04 05:06"},
        {Birth("甲", {45, 3, 4, 5, 6}), "甲        公0045-03-04 05:06"},
    };
    for (const Case& c : cases) EXPECT_EQ(CaseCaption(c.info), c.caption);
}

TEST(CaseTreeRows, SurnameOrderAndKeys) {
    const std::u32string order = Utf8ToU32(SurnameOrderText());
    // Some characters appear twice in the order, such as 尹 and 辛, which makes the choice of place
    // observable.
    ASSERT_EQ(order.size(), 434u);
    EXPECT_EQ(order[99], U'尹');
    EXPECT_EQ(order[235], U'尹');
    EXPECT_EQ(order[253], U'辛');
    EXPECT_EQ(order[371], U'辛');
    EXPECT_EQ(order[433], U'帅');

    struct Case {
        const char* name;
        int32_t key;
    };
    // Each key reads as the code of the first character's capital letter times 1000, plus that
    // character's one-based place in the order: 尹 sits at index 99, so 89 (Y) × 1000 + 100 =
    // 89100.
    const Case cases[] = {
        {"陈明", 67010},   {"曹操", 67026},   {"李白", 76004},
        {"张三", 90024},   {"王五", 87008},   {"尹", 89100},   // the first of its two places counts
        {"辛弃疾", 88254}, {"欧阳修", 79000},                  // not in the order: rank 0
        {"abc", 97000},    {"Abc", 65000},    {"1号", 49000},  // ASCII keeps its case and has no rank
        {"", 0},           {"、", 32000},                      // no reading: the blank
    };
    for (const Case& c : cases) EXPECT_EQ(SurnameKey(c.name, order), c.key) << c.name;
}

TEST(CaseTreeRows, SortsMatchTheOriginalInsertion) {
    // A fixed seed makes a failing round repeat with the same rows.
    std::mt19937 rng(20240309);
    for (int sort = 1; sort <= 4; ++sort)
        for (int round = 0; round < 200; ++round) {
            // Few distinct keys, so that runs of equal keys and fully equal rows are common.
            std::vector<TCusTreeItem> rows(rng() % 40);
            for (size_t i = 0; i < rows.size(); ++i) {
                rows[i].id = static_cast<int>(i) + 1;
                // With four moments and three surname keys over at most 39 rows, rows that tie on
                // both keys differ only by id, so the check also covers read order.
                rows[i].birthJd = 2450000.5 + rng() % 4;
                rows[i].surnameKey = 67000 + static_cast<int>(rng() % 3) * 10;
            }
            std::vector<TCusTreeItem> literal;
            // Feeds rows in read order, just as the tree received them, so SortCaseRows must match
            // both the placement and the tie handling.
            for (const auto& r : rows) InsertLiterally(literal, r, sort);
            SortCaseRows(rows, sort);
            ASSERT_EQ(Ids(rows), Ids(literal)) << "sort " << sort << " round " << round;
        }
}

TEST(CaseTreeRows, SurnameOrderPutsRanksAndMomentsRight) {
    const std::u32string order = Utf8ToU32(SurnameOrderText());
    CaseTreeRowMaker maker(TreeSort::kSurnameAscending, SurnameOrderText());
    std::vector<TCusTreeItem> rows;
    int id = 0;
    for (auto [name, year] : std::vector<std::pair<const char*, int>>{
             {"李四", 1980}, {"abc", 1990}, {"曹操", 1970}, {"陈一", 1960}, {"陈二", 1999}, {"岑参", 1950}}) {
        TRecordData rec;
        rec.id = ++id;
        rec.info = Birth(name, {static_cast<int16_t>(year), 1, 1, 0, 0});
        TCusTreeItem row;
        ASSERT_TRUE(maker.Make(rec, row));
        rows.push_back(row);
    }
    // The two 陈 rows tie on the key, so the later one (id 5, 1999) goes first. 李 (L) follows all
    // the C names, and "abc" with 'a' (97) comes after every capital letter from 65 to 90.
    SortCaseRows(rows, TreeSort::kSurnameAscending);
    // 陈 (C, 10) before 曹 (C, 26) before 岑 (C, 67); the later 陈 first; "abc" after every capital.
    EXPECT_EQ(Ids(rows), (std::vector<int>{5, 4, 3, 6, 1, 2}));
    SortCaseRows(rows, TreeSort::kTimeAscending);
    // Ascending years: 1950 (6), 1960 (4), 1970 (3), 1980 (1), 1990 (2), 1999 (5).
    EXPECT_EQ(Ids(rows), (std::vector<int>{6, 4, 3, 1, 2, 5}));
}

TEST(CaseTreeRows, LunarMomentsAndUnconvertibleDates) {
    TRecordData lunar;
    lunar.info = Birth("甲", {1990, 5, 1, 8, 30}, true, true);  // 1990 has a leap fifth month
    TRecordData solar;
    solar.info = Birth("甲", {1990, 6, 23, 8, 30});  // its first day
    TRecordData wrong;
    wrong.info = Birth("甲", {1990, 4, 1, 8, 30}, true, true);  // no leap fourth month in 1990

    CaseTreeRowMaker sorted(TreeSort::kTimeDescending, SurnameOrderText());
    TCusTreeItem a, b, c;
    ASSERT_TRUE(sorted.Make(lunar, a));
    ASSERT_TRUE(sorted.Make(solar, b));
    // A lunar date is converted to its solar day before its Julian day is taken, so the two rows
    // compare as equal moments.
    EXPECT_DOUBLE_EQ(a.birthJd, b.birthJd);
    EXPECT_GT(a.birthJd, 2448000.0);
    EXPECT_FALSE(sorted.Make(wrong, c));  // left out when a sort is chosen

    CaseTreeRowMaker unsorted(TreeSort::kNone, SurnameOrderText());
    ASSERT_TRUE(unsorted.Make(wrong, c));  // shown without a sort, with no keys
    // Without a sort a row needs no keys, so they stay zero, while the caption still shows the
    // stored lunar date.
    EXPECT_EQ(c.birthJd, 0);
    EXPECT_EQ(c.surnameKey, 0);
    EXPECT_EQ(c.caption, "甲        农闰1990-04-01 08:30");
}

TEST(CaseTreeRows, LunarMonthLookUpAgreesWithTheCalendar) {
    // Random lunar dates, many of them without a solar date (day 30 of a short
    // month, a leap flag on a month that is not leap), over years that include
    // the calendar reform and ancient rules.
    std::mt19937 rng(1904);
    CaseTreeRowMaker maker(TreeSort::kTimeAscending, SurnameOrderText());
    MYiDateEx calendar;
    int converted = 0, refused = 0;
    // A third of the years fall between -1000 and 1999 and the rest between 1550 and 2049. Days
    // run to 30 and one date in eight is flagged leap, so many conversions fail.
    for (int i = 0; i < 3000; ++i) {
        TRecordData rec;
        rec.info.Name = "甲";
        rec.info.IsLunar = 1;
        rec.info.IsLeap = rng() % 8 == 0;
        const int16_t year =
            static_cast<int16_t>(i % 3 == 0 ? -1000 + static_cast<int>(rng() % 3000) : 1550 + rng() % 500);
        rec.info.Date = {year, static_cast<int16_t>(1 + rng() % 12), static_cast<int16_t>(1 + rng() % 30),
                         static_cast<int16_t>(rng() % 24), static_cast<int16_t>(rng() % 60)};
        TCusTreeItem row;
        const bool made = maker.Make(rec, row);
        TShortDate solar;
        std::string message;
        // The calendar's own conversion is the oracle: Make must succeed exactly when this call
        // does.
        const bool expected = calendar.LunarToSolar(rec.info.Date, solar, rec.info.IsLeap, message);
        ASSERT_EQ(made, expected) << year << "-" << rec.info.Date.Month << "-" << rec.info.Date.Day;
        if (!made) {
            ++refused;
            continue;
        }
        ++converted;
        // Copies the hour and minute onto the converted date before taking the expected Julian
        // day, since the row's moment includes the time of day.
        solar.Hour = rec.info.Date.Hour;
        solar.Minute = rec.info.Date.Minute;
        ASSERT_EQ(row.birthJd, calendar.DateToJD(solar)) << year << "-" << rec.info.Date.Month;
    }
    // These lower bounds make sure both the converting branch and the refusing branch were
    // exercised.
    EXPECT_GT(converted, 2000);
    EXPECT_GT(refused, 200);
}

class CaseTreeReadTest : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0) << base.lastError;
    }

    // Each test relies on the cases getting ids 1, 2, … in the order they are stored.
    int Store(const char* name, TShortDate date, const char* category, bool male = true, bool lunar = false,
              bool leap = false) {
        TRecordData rec;
        rec.info = Birth(name, date, lunar, leap);
        rec.info.IsMale = male;
        rec.className = category;
        return base.InsertCase(rec);
    }

    MRecordBase base;
};

TEST_F(CaseTreeReadTest, BothReadingsSkipMissingIdsAndCountCategories) {
    // Stores years 1981–1989, with odd ids male; only ids 5 and 9 survive the deletions that
    // follow.
    for (int i = 1; i <= 9; ++i) Store("张三", {static_cast<int16_t>(1980 + i), 1, 1, 0, 0}, "家人", i % 2);
    for (int id : {1, 2, 3, 4, 6, 7, 8}) ASSERT_TRUE(base.DeleteCase(id));
    ASSERT_TRUE(base.UpdateCase(9, [&] {
        TRecordData r;
        base.ReadCase(9, r);
        r.className = "同学";  // not in the category list
        return r;
    }()));
    // Id 3 was deleted, so it is skipped and the rows keep the order of the ids that were found.
    const std::vector<int> ids{5, 3, 9};

    CaseTreeRows viaBase;
    std::string error;
    ASSERT_TRUE(ReadCaseTreeRows(base, ids, TreeSort::kNone, SurnameOrderText(), viaBase, &error)) << error;
    EXPECT_EQ(Ids(viaBase.rows), (std::vector<int>{5, 9}));
    // The categories hold only names from the database's list that the read rows use, so 同学 stays
    // on its row without appearing here.
    EXPECT_EQ(viaBase.categories, (std::vector<std::string>{"家人"}));
    EXPECT_EQ(viaBase.rows[1].category, "同学");
    // Reading through the database leaves no batch open behind it.
    EXPECT_FALSE(base.InBatch());

    MCaseReader reader;
    ASSERT_TRUE(reader.Open(dbPath(), &error)) << error;
    CaseTreeRows viaReader;
    ASSERT_TRUE(ReadCaseTreeRows(reader, ids, TreeSort::kNone, SurnameOrderText(), viaReader, &error)) << error;
    EXPECT_EQ(viaReader.rows, viaBase.rows);
    EXPECT_EQ(viaReader.categories, viaBase.categories);

    // Every id from the highest down, id by id with whole rows and in one pass
    // with the listed fields only: the same rows in the same order.
    for (int sort = TreeSort::kNone; sort <= TreeSort::kSurnameDescending; ++sort) {
        CaseTreeRows byId, inOnePass;
        ASSERT_TRUE(ReadCaseTreeRows(reader, {9, 8, 7, 6, 5, 4, 3, 2, 1}, sort, SurnameOrderText(), byId, &error));
        MCaseReader listed;
        ASSERT_TRUE(listed.Open(dbPath(), &error, MCaseReader::Fields::kListed)) << error;
        // Given 9 as the highest id, one pass must give what reading every id from 9 down gives.
        ASSERT_TRUE(ReadAllCaseTreeRows(listed, 9, sort, SurnameOrderText(), inOnePass, &error)) << error;
        const std::vector<int> expected =
            sort == TreeSort::kTimeAscending ? std::vector<int>{5, 9} : std::vector<int>{9, 5};
        EXPECT_EQ(Ids(byId.rows), expected);
        EXPECT_EQ(inOnePass.rows, byId.rows) << sort;
        EXPECT_EQ(inOnePass.categories, byId.categories);
    }
    TRecordData listedCase;
    MCaseReader listed;
    ASSERT_TRUE(listed.Open(dbPath(), &error, MCaseReader::Fields::kListed));
    // A reader limited to listed fields still fills the name, the date and the category.
    ASSERT_EQ(listed.ReadCase(5, listedCase), MCaseReader::Read::kRow);
    EXPECT_EQ(listedCase.info.Name, "张三");
    EXPECT_EQ(listedCase.info.Date.Year, 1985);
    EXPECT_EQ(listedCase.className, "家人");
}

// The rising walk of a search: ids in order, gaps, a step back and a far
// jump each give the case of that id, with the birth fields a whole read gives.
TEST_F(CaseTreeReadTest, ReadsInRisingOrderGiveTheCasesOfTheirIds) {
    // Years 1901–2100 with months cycling; every fifth case is lunar, and the leap flag stays
    // false.
    for (int i = 1; i <= 200; ++i)
        Store(i % 2 ? "张三" : "李四", {static_cast<int16_t>(1900 + i), static_cast<int16_t>(1 + i % 12), 3, 4, 5},
              i % 3 ? "家人" : "同学", i % 2, i % 5 == 0);
    for (int id : {2, 3, 50, 120, 200}) ASSERT_TRUE(base.DeleteCase(id));
    std::string error;
    MCaseReader whole, birth;
    ASSERT_TRUE(whole.Open(dbPath(), &error)) << error;
    ASSERT_TRUE(birth.Open(dbPath(), &error, MCaseReader::Fields::kBirth)) << error;
    // Includes deleted ids, a step back to 4, ids past the last case (201, 300) and a return to 1.
    // The whole reader's answer for each is the expectation.
    const int asked[] = {1, 2, 3, 4, 5, 6, 49, 50, 51, 52, 4, 5, 199, 200, 201, 7, 119, 120, 121, 1, 150, 300};
    for (int id : asked) {
        TRecordData expected, got;
        const MCaseReader::Read want = whole.ReadCase(id, expected);
        ASSERT_EQ(birth.ReadCaseInOrder(id, got, &error), want) << id;
        if (want != MCaseReader::Read::kRow) continue;
        EXPECT_EQ(got.id, expected.id);
        EXPECT_EQ(got.info.Name, expected.info.Name) << id;
        EXPECT_EQ(got.info.Date, expected.info.Date) << id;
        EXPECT_EQ(got.info.IsLunar, expected.info.IsLunar) << id;
        EXPECT_EQ(got.info.IsLeap, expected.info.IsLeap) << id;
        EXPECT_EQ(got.info.IsMale, expected.info.IsMale) << id;
        EXPECT_EQ(got.info.Longitude, expected.info.Longitude) << id;
        EXPECT_EQ(got.info.Latitude, expected.info.Latitude) << id;
        EXPECT_EQ(got.className, expected.className) << id;
    }
    int lowest = 0, highest = 0;
    ASSERT_TRUE(birth.BirthYearRange(lowest, highest, &error)) << error;
    // Case 200 (year 2100) was deleted, so the range ends at case 199's 2099.
    EXPECT_EQ(lowest, 1901);
    EXPECT_EQ(highest, 2099);
}

TEST_F(CaseTreeReadTest, CategoryLookUpIgnoresLatinCaseAndKeepsTheListOrder) {
    Store("甲", {1990, 1, 1, 0, 0}, "临时保存");
    Store("乙", {1990, 1, 1, 0, 0}, "it名人");
    Store("丙", {1990, 1, 1, 0, 0}, "家人");
    CaseTreeRows out;
    ASSERT_TRUE(ReadCaseTreeRows(base, {1, 2, 3}, TreeSort::kNone, SurnameOrderText(), out));
    // Matching ignores Latin case, so "it名人" is reported as the list's "IT名人". The result follows
    // the list's order, not the order in which the cases were stored.
    EXPECT_EQ(out.categories, (std::vector<std::string>{"家人", "IT名人", "临时保存"}));
}

TEST_F(CaseTreeReadTest, UnreadableDatabaseGivesItsMessageAndNoRows) {
    Store("甲", {1990, 1, 1, 0, 0}, "家人");
    { std::ofstream(dbPath(), std::ios::trunc) << "not a database, just text that is long enough to be read"; }
    CaseTreeRows out;
    std::string error;
    EXPECT_FALSE(ReadCaseTreeRows(base, {1}, TreeSort::kNone, SurnameOrderText(), out, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(out.rows.empty());

    MCaseReader reader;
    error.clear();
    EXPECT_FALSE(reader.Open(dbPath(), &error));
    EXPECT_EQ(error, "无法创建或者打开数据库！");
}

TEST_F(CaseTreeReadTest, ReaderNeverCreatesAFileAndStopsOnRequest) {
    MCaseReader reader;
    std::string error;
    const std::string missing = home.path() + "dat/none.db";
    EXPECT_FALSE(reader.Open(missing, &error));
    // Opening a missing path fails and creates nothing.
    EXPECT_FALSE(std::filesystem::exists(missing));

    ASSERT_EQ(base.OpenDb(), SQLITE_OK);
    for (int i = 0; i < 600; ++i) {
        TRecordData rec;
        rec.info = Birth("甲", {1990, 1, 1, 0, 0});
        ASSERT_GT(base.InsertCaseInOpenDb(rec), 0);
    }
    ASSERT_TRUE(base.CloseDb());
    ASSERT_TRUE(reader.Open(dbPath(), &error)) << error;
    std::vector<int> ids;
    for (int id = 600; id >= 1; --id) ids.push_back(id);
    // With stop already set, the read returns false and clears the error, which shows that the
    // stop is not reported as a failure.
    std::atomic<bool> stop{true};
    CaseTreeRows out;
    error = "unchanged";
    EXPECT_FALSE(ReadCaseTreeRows(reader, ids, TreeSort::kTimeDescending, SurnameOrderText(), out, &error, &stop));
    EXPECT_TRUE(error.empty());
    EXPECT_TRUE(out.rows.empty());
    stop = false;
    ASSERT_TRUE(ReadCaseTreeRows(reader, ids, TreeSort::kTimeDescending, SurnameOrderText(), out, &error, &stop));
    EXPECT_EQ(out.rows.size(), 600u);
    // Equal moments and keys keep the read order.
    EXPECT_EQ(out.rows.front().id, 600);
    EXPECT_EQ(out.rows.back().id, 1);
}

}  // namespace qorvel
