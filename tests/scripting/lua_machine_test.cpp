/*
 * Tests the Lua script machine through ScriptFixture, which writes each UTF-8 source as a GBK file
 * named t.lua, runs it and hands back the output without its header line. The tests feed the
 * functions out-of-range, cancelled and malformed arguments, and check the function table against
 * a committed name list. They also cover how the machine fails, how ResetState drops globals and
 * how a host's stop request ends endless loops and coroutines. CastInto must run before any script
 * that reads the chart, because the machine only sees the chart copied into it.
 */
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include <lua5.3/lua.hpp>

#include "platform/random.h"
#include "scripting/four_pillars_of_moment.h"
#include "scripting/lua_ten_god.h"
#include "scripting/script_fixture.h"
#include "scripting/script_function_names.h"
#include "scripting/script_function_table.h"

namespace qorvel {
namespace {

class ScriptFunctionsTest : public ScriptFixture {};

TEST_F(ScriptFunctionsTest, EdgeCasesOfTheFirstFunctions) {
    CastInto(Birth(1990, 7, 15, 10, 30, /*male=*/false));
    // The fourth case's expected text is built from this day, so that case follows whatever
    // calcDate the cast produced.
    const TShortDate calc = machine.Data().calcDate;
    const std::string day = std::to_string(calc.Day) + " ";
    struct Case {
        const char* source;
        std::string expected;
    };
    // The expected texts show that bad numbers give empty text or zero rather than a Lua error.
    // 换行(31) and 换行(-2) write nothing, 输出数字(2.5) writes 0, and 天干(-1) gives an empty string.
    const Case cases[]{
        {"换行(31) 换行(-2) 连接输出('|') 换行(32)", "|\r\n"},
        {"输出数字(2.5) 输出数字('12')", "0 12 "},
        {"连接输出(天干(11) .. 地支(0) .. 五行(7) .. 生肖(12) .. 六亲(12) .. 十二运星(13))", "甲亥火猪食神沐浴"},
        {"local t = 公历(-1) 输出数字(t[0]) 输出数字(#t) 输出数字(公历(7))", "-1 5 " + day},
        {"local t = 农历(-1) 输出数字(t[0]) 输出数字(#t)", "-1 6 "},
        {"连接输出(tostring(性别('男')) .. tostring(性别('女')) .. tostring(性别('')))", "falsetruefalse"},
        {"连接输出(table.concat(节气时间(2020, 3, 0), ','))", "2020,2,4,17,3"},
        {"连接输出(table.concat(节气时间(2020, 2, 0), ','))", "2021,1,5,11,23"},
        {"连接输出(table.concat(算四柱({2000, 1, 1, 12, 0}, 5), ','))", "16,13,55,55"},
        {"连接输出(table.concat(算四柱({2000, 1, 1, 23, 30}, 5), ','))", "16,13,56,1"},
        {"连接输出(table.concat(公转农({50, 3, 1}, 3), ','))", "0,0,0,0,0,0"},
        {"连接输出(tostring(儒略日({2000, 1, 1}, 3) == 儒略日({2000, 1, 1, 0, 0}, 5)))", "true"},
        {"连接输出('[' .. 天干(-1) .. 地支(-5) .. ']') 输出数字(公历(-3)) 输出数字(农历(-2))", "[]0 0 "},
        {"连接输出(tostring(文字比较('甲', '甲')) .. tostring(文字比较('甲', '甲 ')))", "truefalse"},
        {"连接输出(姓名())", "张三"},
        {"local t = 现时() 连接输出(table.concat(t, ','))", "2026,12,12,12,0"},
    };
    // Every case is its own run of t.lua, so a global or an output from one case cannot leak into
    // the next; the source is streamed with each failure to name the case.
    for (const Case& c : cases) {
        bool ok = false;
        EXPECT_EQ(Run(c.source, &ok), c.expected) << c.source;
        EXPECT_TRUE(ok) << c.source;
    }
}

TEST_F(ScriptFunctionsTest, BadTableArgumentsAreLuaErrors) {
    CastInto(Birth(1990, 7, 15, 10, 30));
    // Each call passes a value of the wrong type, and the test expects a Lua argument error ("bad
    // argument") behind the machine's 错误信息： prefix, with the run reported as failed.
    for (const char* source : {"算四柱(5, 5)", "儒略日({2000, 1, 1})", "公转农('x', 3)", "输出({})"}) {
        bool ok = true;
        const std::string out = Run(source, &ok);
        EXPECT_FALSE(ok) << source;
        EXPECT_NE(out.find("错误信息："), std::string::npos) << out;
        EXPECT_NE(out.find("bad argument"), std::string::npos) << out;
    }
}

TEST_F(ScriptFunctionsTest, InputBoxesAnswerAsTheUserDid) {
    CastInto(Birth(1990, 7, 15, 10, 30));
    // The queue is read in order, one entry per input box. The first answer is empty, the second
    // is a cancel, and the third is 150 + 40 ASCII bytes plus 8 characters, which is 206 GBK
    // bytes.
    host.inputs = {
        std::string(),     std::nullopt,      std::string(150, 'a') + std::string(40, 'b') + "中文中文中文中文",
        std::string("42"), std::string("4x"), std::nullopt};
    // The expected text traces the queue. The empty answer shows as " " and the cancel as nothing.
    // The 206-byte answer is cut to 200, "42" gives 42, "4x" gives 0, and the final cancel also
    // gives 0.
    EXPECT_EQ(Run("连接输出('[' .. 输入('名字') .. '][' .. 输入('x') .. ']') 连接输出(#输入('y')) "
                  "输出数字(输入数字('n')) 输出数字(输入数字('n')) 输出数字(输入数字('n'))"),
              "[ ][]20042 0 0 ");
    ASSERT_FALSE(host.prompts.empty());
    // The fixture host joins caption and prompt with "|", so this also pins the caption and the
    // spaces padded after the prompt.
    EXPECT_EQ(host.prompts[0], "Qorvel周易软件|名字             ");
    // A cut never splits a double-byte character: 190 ASCII bytes, then 5 whole characters.
    host.inputs = {std::string(191, 'a') + "中文中文中文"};
    EXPECT_EQ(Run("连接输出(#输入('y'))"), "199");
}

TEST_F(ScriptFunctionsTest, RandomNumbersReachTheWholeRange) {
    // Nine draws feed three calls. The expected values fit ((a<<16)|(b<<1)|c) mod 10000000 over
    // each group of three draws a, b, c. For example, 32767, 32767, 1 gives 0x7fffffff before the
    // modulus.
    machine.SetRandom(std::make_unique<FixedRandom>(std::deque<int>{0, 0, 0, 32767, 32767, 1, 5, 7, 0}));
    EXPECT_EQ(Run("输出数字(随机数()) 输出数字(随机数()) 输出数字(随机数())"),
              "0 " + std::to_string(0x7fffffffu % 10000000u) + " " +
                  std::to_string(((5u << 16) | (7u << 1)) % 10000000u) + " ");
}

TEST(ScriptFunctionHelpers, TenGodAndHourPillars) {
    // Day stem 甲 (1): 甲 比肩, 乙 劫财, 丙 食神, 庚 七杀, 癸 正印; day stem 癸 (0): 壬 劫财, 甲 伤官.
    EXPECT_EQ(LuaTenGodOf(1, 1), 0);
    EXPECT_EQ(LuaTenGodOf(1, 2), 1);
    EXPECT_EQ(LuaTenGodOf(11, 3), 2);
    EXPECT_EQ(LuaTenGodOf(1, 7), 6);
    EXPECT_EQ(LuaTenGodOf(1, 0), 9);
    // A first argument of 60 gives the same answers the comment above lists for day stem 0 (癸).
    EXPECT_EQ(LuaTenGodOf(60, 9), 1);
    EXPECT_EQ(LuaTenGodOf(60, 1), 3);
    // Hour 0 and 23 fall in 子, 22 in 亥.
    EXPECT_EQ(FourPillarsOfMoment({2000, 1, 1, 0, 10})[3], 49);  // 壬子 on a 戊 day
    EXPECT_EQ(FourPillarsOfMoment({2000, 1, 1, 22, 0})[3], 0);   // 癸亥
    // Year 100 lies outside what FourPillarsOfMoment handles here, and it answers with four zeros
    // instead of failing.
    EXPECT_EQ(FourPillarsOfMoment({100, 1, 1, 12, 0}), (std::array<int, 4>{0, 0, 0, 0}));
}

TEST(ScriptFunctionTable, HoldsTheNamesInOrderAndRegistersThemAsGbk) {
    // Blank lines in the file are skipped, so list line i (counting from 1) must match entry i-1
    // of ScriptFunctionNames.
    std::ifstream in(std::string(QORVEL_TEST_DATA) + "/function_names.txt");
    std::vector<std::string> expected;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) expected.push_back(line);
    const auto& names = ScriptFunctionNames();
    ASSERT_EQ(expected.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i], expected[i]) << "row " << i + 1;

    int previous = 0;
    // Table rows must strictly increase and are 1-based indexes into the name list. Each row's GBK
    // name, converted to UTF-8, must equal the name at that position.
    for (const ScriptFunctionRow& row : ScriptFunctionTable()) {
        EXPECT_GT(row.row, previous);
        previous = row.row;
        EXPECT_EQ(GbkToUtf8(row.name), names[static_cast<size_t>(row.row - 1)]);
    }
}

TEST_F(ScriptFunctionsTest, EveryRegisteredNameIsAFunctionOfAGbkScript) {
    // One assert per registered name makes the script fail at the first name that is not a Lua
    // function. The counter n proves that every line ran.
    std::string source = "local n = 0\n";
    for (const ScriptFunctionRow& row : ScriptFunctionTable())
        source += "assert(type(" + GbkToUtf8(row.name) + ") == 'function') n = n + 1\n";
    source += "输出数字(n)";
    bool ok = false;
    EXPECT_EQ(Run(source, &ok), std::to_string(ScriptFunctionTable().size()) + " ");
    EXPECT_TRUE(ok);
    EXPECT_EQ(ScriptFunctionTable().size(), 193u);
}

class LuaMachineTest : public ScriptFixture {
protected:
    // A folder apart from the fixture's script folder, used for files the fixture's WriteScript
    // does not make.
    TempDir scratch;
};

TEST_F(LuaMachineTest, HeaderGlobalsAndFreshStateAfterReset) {
    // Ready stays false until a first script has run.
    EXPECT_FALSE(machine.Ready());
    const std::string path = WriteScript("第一.lua", "kept = 7 输出('好')");
    ASSERT_TRUE(machine.RunScriptFile(path));
    EXPECT_TRUE(machine.Ready());
    EXPECT_EQ(GbkToUtf8(machine.GetOutput()), "***----------------------第一.lua------------------***\r\n好\r\n");
    EXPECT_EQ(Run("输出数字(kept)"), "7 ");

    bool ok = true;
    // The run fails at an undefined global after writing 前. The failure text must start with the
    // message, keep the write out, and cite the file as t.lua without any folder path.
    const std::string failed = Run("输出('前') 没有这个函数()", &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(failed.find("前"), std::string::npos);
    EXPECT_EQ(failed.rfind("错误信息：", 0), 0u) << failed;
    EXPECT_NE(failed.find("t.lua:1:"), std::string::npos) << failed;
    // What the script wrote before it failed is kept apart, and the message names the file only.
    EXPECT_EQ(GbkToUtf8(machine.Written()), "***----------------------t.lua------------------***\r\n前\r\n");
    EXPECT_EQ(failed.find("/"), std::string::npos) << failed;
    // ResetState throws away the Lua state, so kept, which survived earlier runs, reads as nil
    // afterwards.
    machine.ResetState();
    EXPECT_EQ(Run("输出(tostring(kept))"), "nil\r\n");
}

// A precompiled chunk of a script, as string.dump would give it, made outside any script machine.
std::string PrecompiledChunk(const std::string& source) {
    // A fresh state outside the machine compiles the source, and lua_dump passes the bytecode in
    // pieces to the writer lambda, which appends them to bytes. If compiling fails, the result
    // stays empty, which the caller asserts against.
    lua_State* L = luaL_newstate();
    std::string bytes;
    if (luaL_loadstring(L, source.c_str()) == LUA_OK)
        lua_dump(
            L,
            [](lua_State*, const void* p, size_t n, void* out) {
                static_cast<std::string*>(out)->append(static_cast<const char*>(p), n);
                return 0;
            },
            &bytes, 0);
    lua_close(L);
    return bytes;
}

TEST_F(LuaMachineTest, RefusesPrecompiledChunksAndNamesAMissingFile) {
    const std::string dumped = scratch.path() + "dumped.lua";
    const std::string chunk = PrecompiledChunk("x = 1");
    ASSERT_FALSE(chunk.empty());
    std::ofstream(dumped, std::ios::binary) << chunk;
    // The machine must reject bytecode with Lua's own "attempt to load a binary chunk" message, so
    // it loads script files as text only.
    EXPECT_FALSE(machine.RunScriptFile(dumped));
    EXPECT_NE(GbkToUtf8(machine.GetOutput()).find("attempt to load a binary chunk"), std::string::npos);

    EXPECT_FALSE(machine.RunScriptFile(dumped + ".none"));
    // For a missing file, the message names only the file, not the scratch folder path.
    EXPECT_NE(GbkToUtf8(machine.GetOutput()).find("cannot open dumped.lua.none: "), std::string::npos)
        << GbkToUtf8(machine.GetOutput());
}

TEST_F(LuaMachineTest, EndlessScriptStopsWhenTheHostAsks) {
    // TestScriptHost reports a stop once polls reaches 3. The endless loop can only end if the
    // machine polls the host while the script runs.
    host.stopAfterPolls = 3;
    ASSERT_TRUE(machine.RunScriptFile(WriteScript("a.lua", "g = 1")));
    EXPECT_FALSE(machine.RunScriptFile(WriteScript("loop.lua", "while true do end")));
    EXPECT_TRUE(machine.Interrupted());
    EXPECT_GE(host.polls, 3);
    host.stopAfterPolls = -1;
    // Endless coroutines stop too.
    for (const char* loop : {"coroutine.wrap(function() while true do end end)()",
                             "coroutine.resume(coroutine.create(function() while true do end end))"}) {
        // Polls are reset before each loop, since the counter keeps growing across runs and would
        // otherwise stop the next script at once.
        host.polls = 0;
        host.stopAfterPolls = 3;
        EXPECT_FALSE(machine.RunScriptFile(WriteScript("co.lua", loop)));
        EXPECT_TRUE(machine.Interrupted()) << loop;
    }
    host.stopAfterPolls = -1;
    // The state is kept after a stop.
    EXPECT_EQ(Run("输出数字(g)"), "1 ");
    EXPECT_FALSE(machine.Interrupted());
}

}  // namespace
}  // namespace qorvel

namespace qorvel {
namespace {

TEST_F(LuaMachineTest, ChineseNamesWorkWhereverLuaTakesAName) {
    // Chinese text appears as a local, a function name, a parameter, table keys, a long string and
    // a comment, and all of it must pass through the GBK file unchanged.
    EXPECT_EQ(Run("-- 注释里的 甲乙 不变\nlocal 名字 = '天干：' function 加一(数) return 数 + 1 end\n"
                  "local 表 = {键 = 加一(1)} 表.值 = 天干(表.键) 连接输出(名字 .. 表.值 .. [[长串 乙]] .. \"丙\")"),
              "天干：乙长串 乙丙");
    bool ok = true;
    const std::string out = Run("local x = 1\n未定义的函数()", &ok);
    EXPECT_FALSE(ok);
    // The error message must keep the Chinese global name and the line number 2 in the same form
    // Lua gives for ASCII names.
    EXPECT_NE(out.find("t.lua:2: attempt to call a nil value (global '未定义的函数')"), std::string::npos) << out;
}

}  // namespace
}  // namespace qorvel
