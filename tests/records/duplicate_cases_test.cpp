// The duplicate finder's grouping, compared with the plain nested comparison
// on random rows, and its list lines.
#include <random>

#include "platform/encoding.h"
#include "records/duplicate_cases.h"
#include "records_fixture.h"

namespace qorvel {

namespace {

// The finder's comparison as a nested loop over the rows, as it was first written.
std::vector<std::vector<int>> NestedGroups(std::vector<TRepeatData>& rows, bool byName, bool byDate) {
    // Each row i that is not yet done collects every later, not-done row j that matches it, so a
    // row joins the group of the first earlier row it matches. Rows with no match form no group,
    // and the order of the groups follows their first row.
    std::vector<std::vector<int>> groups;
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        if (rows[i].done) continue;
        std::vector<int> group;
        for (size_t j = i + 1; j < rows.size(); ++j) {
            if (rows[j].done) continue;
            const TRepeatData &a = rows[i], &b = rows[j];
            if (byName && a.name != b.name) continue;
            if (byDate) {
                if (a.isLunar != b.isLunar) continue;
                // The leap flag is compared only when both rows are lunar. The date comparison
                // stops at the hour, so rows that differ only in minutes still match.
                if (a.isLunar && a.isLeap != b.isLeap) continue;
                if (a.date.Year != b.date.Year || a.date.Month != b.date.Month || a.date.Day != b.date.Day ||
                    a.date.Hour != b.date.Hour)
                    continue;
            }
            group.push_back(static_cast<int>(j));
        }
        if (group.empty()) continue;
        // Row i goes last, after its matches. Ties in comment width keep this order, because the
        // swap below happens only on a strictly smaller width.
        group.push_back(static_cast<int>(i));
        // An exchange sort by ascending GbkWidth of the comment. For rows ids 1, 2 and 4 with
        // comments of width 5, 0 and 12, the group starts as [2, 4, 1]. Swapping 4 and 1 gives [2,
        // 1, 4].
        for (size_t p = 0; p + 1 < group.size(); ++p)
            for (size_t q = p + 1; q < group.size(); ++q)
                if (GbkWidth(rows[group[q]].remarkText) < GbkWidth(rows[group[p]].remarkText))
                    std::swap(group[p], group[q]);
        // Marking every member done keeps a row out of any later group.
        for (int r : group) rows[r].done = true;
        groups.push_back(group);
    }
    return groups;
}

TRepeatData Row(int id, const char* name, TShortDate date, bool lunar, const std::string& remark) {
    TRepeatData row;
    row.id = id;
    row.name = name;
    row.date = date;
    row.isLunar = lunar;
    row.remarkText = remark;
    return row;
}

}  // namespace

TEST(DuplicateGroupsTest, SameGroupsAsTheNestedComparisonOnRandomRows) {
    std::mt19937 random(57);
    const char* names[] = {"甲", "乙", "丙", "张三"};
    const char* remarks[] = {"", "a", "评语", "ab", "长一些的评语", "xyz"};
    for (int round = 0; round < 200; ++round) {
        std::vector<TRepeatData> rows;
        // Up to 40 rows over two years, two months, one day and two hours keep matches frequent. A
        // single row gives no pair to compare.
        const int n = 1 + random() % 40;
        for (int i = 0; i < n; ++i) {
            TRepeatData row = Row(i + 1, names[random() % 4],
                                  {static_cast<int16_t>(1990 + random() % 2), static_cast<int16_t>(1 + random() % 2), 1,
                                   static_cast<int16_t>(random() % 2), static_cast<int16_t>(random() % 60)},
                                  random() % 2, remarks[random() % 6]);
            row.isLeap = random() % 2;
            // About a tenth of the rows start done, which checks that both versions skip them the
            // same way.
            row.done = random() % 10 == 0;
            rows.push_back(row);
        }
        // Bit 1 of flags selects matching by name and bit 2 by date. Flags 0 makes every not-done
        // row match.
        for (int flags = 0; flags < 4; ++flags) {
            SCOPED_TRACE(testing::Message() << "round " << round << " flags " << flags);
            std::vector<TRepeatData> a = rows, b = rows;
            ASSERT_EQ(FindDuplicateGroups(a, flags & 1, flags & 2), NestedGroups(b, flags & 1, flags & 2));
            // The done marks must agree as well as the groups, since callers may depend on which
            // rows were consumed.
            for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i].done, b[i].done);
        }
    }
}

TEST(DuplicateGroupsTest, ConditionsAndCommentOrder) {
    std::vector<TRepeatData> rows = {
        Row(1, "张三", {1990, 5, 6, 7, 8}, false, "一二三四五"),
        Row(2, "张三", {1990, 5, 6, 7, 40}, false, ""),
        Row(3, "李四", {1990, 5, 6, 7, 8}, true, ""),
        Row(4, "张三", {1990, 5, 6, 7, 59}, false, "一二三四五六七八九十一二"),
        Row(5, "李四", {1990, 5, 6, 7, 8}, false, ""),
    };
    auto ids = [&](const std::vector<std::vector<int>>& groups) {
        std::vector<std::vector<int>> out;
        for (const auto& g : groups) {
            out.emplace_back();
            for (int r : g) out.back().push_back(rows[r].id);
        }
        return out;
    };
    std::vector<TRepeatData> copy = rows;
    // Different minutes still match; comments of 5, 0 and 12 characters come 0, 5, 12; a lunar
    // and a solar 李四 do not match by date.
    EXPECT_EQ(ids(FindDuplicateGroups(rows, true, true)), (std::vector<std::vector<int>>{{2, 1, 4}}));
    rows = copy;
    // The 李四 rows both have empty comments. Row 5 was collected as a match before row 3 was
    // appended, so the tie leaves them as {5, 3}.
    EXPECT_EQ(ids(FindDuplicateGroups(rows, true, false)), (std::vector<std::vector<int>>{{2, 1, 4}, {5, 3}}));
    rows = copy;
    // A case is in one group only: by date alone all five solar and lunar rows split by kind.
    EXPECT_EQ(ids(FindDuplicateGroups(rows, false, true)), (std::vector<std::vector<int>>{{2, 5, 1, 4}}));
}

TEST(DuplicateGroupsTest, ListLines) {
    TRepeatData row = Row(1, "张三", {1990, 5, 6, 7, 8}, false, "一二三ab");
    EXPECT_EQ(DuplicateLineText(row), "张三 1990-05-06 07:08(公)(5字评语)");
    row.isLunar = 1;
    EXPECT_EQ(DuplicateLineText(row), "张三 1990-05-06 07:08(农)(5字评语)");
    row.isLeap = 1;
    row.remarkText.clear();
    EXPECT_EQ(DuplicateLineText(row), "张三 1990-05-06 07:08(农闰)(0字评语)");
}

class DuplicateStoreTest : public RecordsTest {};

TEST_F(DuplicateStoreTest, LoadsEveryCaseAndDeletesInOneBatch) {
    MRecordBase base;
    ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
    for (const char* name : {"甲", "乙", "丙"}) {
        TRecordData rec = SampleCase(name);
        ASSERT_NE(base.InsertCase(rec), -1);
    }
    // After this delete only ids 1 and 3 remain, so rows[1] is id 3.
    ASSERT_TRUE(base.DeleteCase(2));
    std::vector<TRepeatData> rows;
    std::string why;
    ASSERT_TRUE(LoadAllCases(base, rows, &why)) << why;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].id, 3);
    EXPECT_EQ(rows[1].name, "丙");
    EXPECT_EQ(rows[1].remarkText, SampleCase().remarkText);
    // Id 2 is already gone, so only two of the three listed ids count as deleted.
    EXPECT_EQ(DeleteCases(base, {1, 2, 3}, &why), 2);
    ASSERT_TRUE(LoadAllCases(base, rows, &why));
    EXPECT_TRUE(rows.empty());
}

}  // namespace qorvel
