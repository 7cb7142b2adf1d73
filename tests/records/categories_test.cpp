/*
 * Checks the category list kept in the case_extra row. A new database gets the defaults,
 * SetCategories replaces the whole list and AddCategory appends a name that is not already there.
 * Every category read or write fails when that row is missing or cannot be updated.
 */
#include "records/categories.h"
#include "records_fixture.h"

namespace qorvel {

TEST_F(RecordsTest, CategoriesOfANewDatabaseAreTheDefaults) {
    MRecordBase base;
    ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
    // The stale entry shows that GetCategories replaces the list rather than appending to it.
    std::vector<std::string> list{"stale"};
    ASSERT_TRUE(base.GetCategories(list));
    EXPECT_EQ(list, DefaultCategories());
    ASSERT_EQ(list.size(), 15u);
    EXPECT_EQ(list.front(), "家人");
    EXPECT_EQ(list.back(), "临时保存");
}

TEST_F(RecordsTest, SetAndAddCategories) {
    MRecordBase base;
    ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);

    ASSERT_TRUE(base.SetCategories({}));
    // An empty list is stored as an empty className.
    EXPECT_EQ(value("select className from case_extra"), "");
    std::vector<std::string> list{"x"};
    ASSERT_TRUE(base.GetCategories(list));
    EXPECT_TRUE(list.empty());

    ASSERT_TRUE(base.SetCategories({"家人", "IT名人"}));
    EXPECT_FALSE(base.AddCategory("it名人"));  // Latin case does not count
    EXPECT_EQ(base.lastError, "数据库已经有这个类别！");
    ASSERT_TRUE(base.AddCategory("同学"));
    ASSERT_TRUE(base.GetCategories(list));
    EXPECT_EQ(list, (std::vector<std::string>{"家人", "IT名人", "同学"}));
}

TEST_F(RecordsTest, CategoryWritesFailWithoutTheExtraRow) {
    MRecordBase base;
    ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
    sql("delete from case_extra;");
    std::vector<std::string> list;
    EXPECT_FALSE(base.GetCategories(list));
    EXPECT_FALSE(base.SetCategories({"a"}));
    EXPECT_EQ(base.lastError, "无法更新案例类别！");

    // A list that cannot be read is never replaced by one new name.
    sql("insert into case_extra values (0, 1000, 0, '家人 朋友', 'birthData');"
        "create trigger no_read before update on case_extra begin select raise(abort, 'x'); end;");
    // The trigger aborts any update, so AddCategory fails and the stored text stays as it was.
    EXPECT_FALSE(base.AddCategory("同学"));
    EXPECT_EQ(value("select className from case_extra"), "家人 朋友");
    // The table is recreated without a className column, so there is no list left to add to.
    sql("drop trigger no_read; drop table case_extra; create table case_extra(x);");
    EXPECT_FALSE(base.AddCategory("同学"));
}

}  // namespace qorvel
