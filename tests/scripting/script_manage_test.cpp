/*
 * Tests MScriptManage's reading of script.ini. It checks which slots are listed, how names are
 * cleaned and cut, how a bad count or a missing [head] is treated as damage, and where a new
 * script goes. Each test writes a GBK script.ini into a fresh TempDir and calls Open before any
 * other call. Adding a script rewrites the file's head, which clears the damage state.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "common/temp_dir.h"
#include "platform/encoding.h"
#include "scripting/script_manage.h"

namespace qorvel {
namespace {

TEST(ScriptManage, ListsSlotsThatStayInsideTheScriptFolder) {
    TempDir dir;
    const std::string longName(70, 'a');
    std::ofstream(dir.path() + "script.ini", std::ios::binary) << Utf8ToGbk(
        "[head]\r\ncount=8\r\ndcount=1\r\n"
        "[t1]\r\nname=四柱与节气\r\nindex=1\r\ndel=0\r\n"
        "[t2]\r\nname=旧的\r\nindex=2\r\ndel=1\r\n"
        "[t3]\r\nname=../x\r\nindex=3\r\n"
        "[t4]\r\nindex=4\r\n"
        "[t5]\r\nname=a:b\r\nindex=5\r\n"
        "[t6]\r\nname=" +
        longName +
        "\r\nindex=6\r\n"
        "[t7]\r\nname=" +
        std::string(62, 'b') +
        "中\r\nindex=7\r\n"
        "[t8]\r\nname=..\r\nindex=8\r\n");
    MScriptManage manage;
    // Before Open, no file has been read and the count is 0.
    EXPECT_EQ(manage.GetCount(), 0);
    manage.Open(dir.path());
    ASSERT_EQ(manage.GetCount(), 8);
    struct Expect {
        int slot;
        bool listed;
        std::string name;
    };
    // Slot 2 is marked deleted. Slots 3, 5 and 8 have names that could leave the folder or are
    // unusable. Slot 4 has no name and gets 脚本. 70 a's are cut to 63 bytes. 62 b's plus a 2-byte
    // GBK character would make 64 bytes, so the whole character is dropped and 62 remain.
    const Expect cases[]{
        {1, true, "四柱与节气"},
        {2, false, ""},
        {3, false, ""},
        {4, true, "脚本"},
        {5, false, ""},
        {6, true, std::string(63, 'a')},
        {7, true, std::string(62, 'b')},
        {8, false, ""},
    };
    for (const Expect& e : cases) {
        ScriptItem item;
        EXPECT_EQ(manage.ReadScriptItem(e.slot, item), e.listed) << e.slot;
        if (e.listed) {
            EXPECT_EQ(item.name, e.name);
            EXPECT_EQ(item.index, e.slot);
        }
    }
}

TEST(ScriptManage, AnAbsurdCountIsDamageAndTheWalksStayWithinTheFile) {
    struct Case {
        const char* head;
        bool damaged;
        std::vector<int> slots;
        int added;  // the slot a new script takes
    };
    // The walks only reach t1 and t3, never t2147483647 or the zero-padded t03. A count that is
    // absurd, negative or below the highest slot counts as damage, and a new script then takes the
    // highest slot plus one, 4. A sound count of 5 gives 6. An absurd dcount alone is not damage.
    const Case cases[]{
        {"count=2147483647\r\ndcount=0", true, {1, 3}, 4},
        {"count=-5\r\ndcount=0", true, {1, 3}, 4},
        // A slot above count (t3 here) is damage too: it is listed and never written over.
        {"count=2\r\ndcount=0", true, {1, 3}, 4},
        {"count=5\r\ndcount=0", false, {1, 3}, 6},
        {"count=2147483647\r\ndcount=2147483647", true, {1, 3}, 4},
        {"count=3\r\ndcount=2147483647", false, {1, 3}, 4},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::ofstream(dir.path() + "script.ini", std::ios::binary)
            << Utf8ToGbk(std::string("[head]\r\n") + c.head +
                         "\r\n[t1]\r\nname=一\r\nindex=1\r\n[t3]\r\nname=三\r\nindex=3\r\n"
                         "[t2147483647]\r\nname=远\r\n[t03]\r\nname=零\r\n");
        MScriptManage manage;
        manage.Open(dir.path());
        EXPECT_EQ(manage.CountDamaged(), c.damaged) << c.head;
        EXPECT_EQ(manage.Slots(), c.slots) << c.head;
        ScriptItem item;
        item.name = "新";
        EXPECT_EQ(manage.AddScript(item), c.added) << c.head;
        // Adding a script rewrites the head, so the damage is gone.
        EXPECT_FALSE(manage.CountDamaged()) << c.head;
        EXPECT_TRUE(manage.DeleteScript(c.added));
        MScriptManage again;
        again.Open(dir.path());
        EXPECT_GE(again.Slots().size(), c.slots.size()) << c.head;
        EXPECT_NE(DamagedScriptListNotice(7).find("（7）"), std::string::npos);
    }
}

TEST(ScriptManage, AFileWithoutItsHeadListsItsSlotsAndAddsAfterThem) {
    TempDir dir;
    std::ofstream(dir.path() + "script.ini", std::ios::binary)
        << Utf8ToGbk("[t1]\r\nname=一\r\nindex=1\r\n[t2]\r\nname=二\r\nindex=2\r\ndel=1\r\n[t4]\r\nname=四\r\n");
    MScriptManage manage;
    manage.Open(dir.path());
    EXPECT_TRUE(manage.HeadMissing());
    EXPECT_NE(manage.DamageNotice().find("[head]"), std::string::npos) << manage.DamageNotice();
    // Without a head, the deleted slot 2 is still listed among the slots, and the new script goes
    // after the highest slot, at 5.
    EXPECT_EQ(manage.Slots(), (std::vector<int>{1, 2, 4}));
    ScriptItem item;
    item.name = "新";
    EXPECT_EQ(manage.AddScript(item), 5);
    ASSERT_TRUE(manage.ReadScriptItem(4, item));
    EXPECT_EQ(item.name, "四");
    // The head is written with the new slot: the file is sound again.
    EXPECT_FALSE(manage.HeadMissing());
    EXPECT_EQ(manage.DamageNotice(), "");
    EXPECT_EQ(manage.GetCount(), 5);

    // An empty or missing file is a list without scripts, not damage.
    TempDir empty;
    MScriptManage none;
    none.Open(empty.path());
    EXPECT_EQ(none.DamageNotice(), "");
    // With no script.ini at all, the first script takes slot 1.
    EXPECT_EQ(none.AddScript(item), 1);
}

}  // namespace
}  // namespace qorvel
