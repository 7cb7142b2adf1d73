// Which script files read as UTF-8: short GBK texts that happen to be valid
// UTF-8 stay GBK, and such a script runs.
#include <gtest/gtest.h>

#include "platform/encoding.h"
#include "scripting/script_file_text.h"
#include "scripting/script_fixture.h"

namespace qorvel {
namespace {

TEST(ScriptFileText, TellsUtf8FromGbk) {
    struct Case {
        const char* what;
        std::string bytes;
        bool utf8;
    };
    const Case cases[]{
        {"ascii", "x = 1", false},
        {"GBK that is valid UTF-8 by chance", Utf8ToGbk("x = 时支()"), false},
        {"GBK, not UTF-8", Utf8ToGbk("输出(年干())"), false},
        {"UTF-8 Chinese", "输出(年干())", true},
        {"UTF-8 with a mark", "\xEF\xBB\xBFx = 1", true},
        {"two-byte UTF-8 only: read as GBK", "x = '\xC3\xA9'", false},
        {"not UTF-8", "x = '\xE4\xB8'", false},
    };
    for (const Case& c : cases) EXPECT_EQ(ScriptFileIsUtf8(c.bytes), c.utf8) << c.what;
    EXPECT_EQ(ScriptFileUtf8(Utf8ToGbk("x = 时支()")), "x = 时支()");
    EXPECT_EQ(ScriptFileUtf8("\xEF\xBB\xBF输出(1)"), "输出(1)");
    EXPECT_EQ(ScriptFileGbk("\xEF\xBB\xBF输出(1)"), Utf8ToGbk("输出(1)"));
    EXPECT_EQ(ScriptFileGbk(Utf8ToGbk("x = 时支()")), Utf8ToGbk("x = 时支()"));
}

class ScriptFileRunTest : public ScriptFixture {};

// A GBK script made only of characters whose bytes pair up as UTF-8 runs as GBK.
TEST_F(ScriptFileRunTest, ShortGbkScriptRunsAsGbk) {
    CastInto(Birth(1984, 3, 15, 14, 20));
    bool ok = false;
    Run("x = 时支()", &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Run("输出(x)"), "未\r\n");
}

}  // namespace
}  // namespace qorvel
