#include "texts/served_texts.h"

#include <gtest/gtest.h>

#include "texts/string_table.h"
#include "texts/text_resource.h"

namespace qorvel {

namespace {

using Served = std::vector<std::pair<std::string, std::string>>;

Served Of(const ServedTextLog& log) {
    Served out;
    for (const ServedText& t : log.Texts()) out.emplace_back(t.source, t.text);
    return out;
}

// A bank line, a bank section (its lines joined) and a short text by id are
// noted with where they came from, while a log is open and only then.
TEST(ServedTextsTest, BankLinesSectionsAndStringsAreNotedWithTheirSource) {
    const TextResource bank("[7]\n甲。\n乙。\n[end]\n丙。\n", "BANK");
    const std::string hourLine = TextResource::Named("SANMING").Line(1);
    const std::string dayPillar = LoadStr(9400);
    bank.Line(5);  // nothing is open: nothing noted
    ServedTextLog log;
    EXPECT_TRUE(ServedTextLog::Open());
    bank.Line(5);
    bank.Section("[7]");
    bank.Section("[8]");                                // missing: nothing served
    TextResource("[7]\n丁。\n[end]\n").Section("[7]");  // a resource of no bank
    TextResource::Named("SANMING").Line(1);
    LoadStr(9400);
    EXPECT_EQ(
        Of(log),
        (Served{{"BANK:5", "丙。"}, {"BANK:[7]", "甲。\n乙。"}, {"SANMING:1", hourLine}, {"string 9400", dayPillar}}));
}

// A log opened inside another hears what is served until it closes; then the
// outer one hears again.
TEST(ServedTextsTest, AnInnerLogTakesOverUntilItCloses) {
    const TextResource bank("一。\n二。\n", "BANK");
    ServedTextLog outer;
    bank.Line(1);
    {
        ServedTextLog inner;
        bank.Line(2);
        ServedTextLog::NoteComposed("BANK:[9]", "此造：二。");
        ASSERT_EQ(inner.Texts().size(), 2u);
        EXPECT_FALSE(inner.Texts()[0].composed);
        EXPECT_TRUE(inner.Texts()[1].composed);
    }
    bank.Line(1);
    EXPECT_EQ(Of(outer), (Served{{"BANK:1", "一。"}, {"BANK:1", "一。"}}));
}

}  // namespace

}  // namespace qorvel
