// What a script may reach inside the machine: the sandboxed libraries, text-only loading, the memory cap and
// a stop that pcall cannot catch.
#include "scripting/script_fixture.h"

namespace qorvel {
namespace {

class ScriptSandboxTest : public ScriptFixture {};

TEST_F(ScriptSandboxTest, OnlyThePureLibrariesAreThere) {
    // Every way out of the chart script's job is gone; the pure libraries stay.
    const char* gone[]{"io",        "package",    "require",     "debug",     "dofile",
                       "loadfile",  "os.execute", "os.remove",   "os.rename", "os.exit",
                       "os.getenv", "os.tmpname", "string.dump", "('').dump", "os.setlocale"};
    for (const char* name : gone) {
        bool ok = false;
        EXPECT_EQ(Run(std::string("连接输出(type(") + name + "))", &ok), "nil") << name;
        EXPECT_TRUE(ok) << name;
    }
    bool ok = false;
    EXPECT_EQ(Run("连接输出(type(os.time()) .. os.date('!%Y', 0) .. type(os.clock()) .. math.floor(2.5) .. "
                  "string.rep('a', 2) .. table.concat({1, 2}) .. utf8.char(72) .. type(coroutine.wrap) .. "
                  "type(_G.天干) .. type(_G.pcall) .. type(collectgarbage('count')))",
                  &ok),
              "number1970number2aa12Hfunctionfunctionfunctionnumber");
    EXPECT_TRUE(ok);
    // A removed function is Lua's ordinary error.
    const std::string out = Run("os.exit(1)", &ok);
    EXPECT_FALSE(ok);
    EXPECT_NE(out.find("错误信息："), std::string::npos) << out;
    EXPECT_NE(out.find("attempt to call a nil value (field 'exit')"), std::string::npos) << out;
}

TEST_F(ScriptSandboxTest, LoadTakesSourceTextOnly) {
    bool ok = false;
    EXPECT_EQ(Run("连接输出(load('return 1 + 1')() .. load('return x', 'c', 'b', {x = 5})())", &ok), "25");
    EXPECT_TRUE(ok);
    // A binary chunk (its signature byte first) is refused whatever mode is asked, as a text or from a reader.
    EXPECT_EQ(Run("local f, e = load('\\27Lua' .. string.rep('\\0', 40), 'c', 'b') 连接输出(tostring(f) .. e)"),
              "nilattempt to load a binary chunk (mode is 't')");
    EXPECT_EQ(Run("local p = {'\\27Lua', string.rep('\\0', 40)} local i = 0 "
                  "local f, e = load(function() i = i + 1 return p[i] end) 连接输出(tostring(f) .. e)"),
              "nilattempt to load a binary chunk (mode is 't')");
}

TEST_F(ScriptSandboxTest, MemoryPastTheCapEndsTheScriptWithAChineseMessage) {
    const std::string notice = "错误信息：脚本用去的内存超过了上限（256 MB），已停止运行。";
    bool ok = true;
    EXPECT_EQ(Run("local s = string.rep('x', 2 ^ 31 - 1)", &ok), notice);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Run("local t = {} while true do t[#t + 1] = string.rep('x', 1000000) .. #t end", &ok), notice);
    // A failed allocation that the script catches leaves it running.
    EXPECT_EQ(Run("连接输出(tostring(pcall(string.rep, 'x', 2 ^ 31 - 1)))", &ok), "false");
    EXPECT_TRUE(ok);
    // What a run writes counts too.
    machine.SetMemoryLimit(size_t{8} << 20);
    machine.ResetState();
    EXPECT_EQ(Run("local s = string.rep('x', 1000000) for i = 1, 20 do 连接输出(s) end", &ok), notice);
    EXPECT_EQ(Run("连接输出(string.rep('x', 10))", &ok), "xxxxxxxxxx");
}

TEST_F(ScriptSandboxTest, NoFinalizerCanBeLeftForALaterRun) {
    // A metatable with __gc is refused, even one whose __gc is false until the table has it.
    for (const char* source : {"setmetatable({}, {__gc = function() end})",
                               "local mt = {__gc = false} setmetatable({}, mt) mt.__gc = function() end"}) {
        bool ok = true;
        const std::string out = Run(source, &ok);
        EXPECT_FALSE(ok) << source;
        EXPECT_NE(out.find("t.lua:1: scripts may not use finalizers (a metatable with a '__gc' field)"),
                  std::string::npos)
            << out;
    }
    // A __gc put into the metatable afterwards makes no finalizer: the collector calls nothing.
    bool ok = false;
    EXPECT_EQ(Run("local mt = {} local t = setmetatable({}, mt) mt.__gc = function() 连接输出('终结') end "
                  "t = nil collectgarbage() collectgarbage() 连接输出('完')",
                  &ok),
              "完");
    EXPECT_TRUE(ok);
    // Otherwise setmetatable is Lua's own.
    const std::string out = Run("local t = setmetatable({}, {__metatable = 1}) setmetatable(t, {})", &ok);
    EXPECT_NE(out.find("t.lua:1: cannot change a protected metatable"), std::string::npos) << out;
    EXPECT_NE(Run("setmetatable({}, 1)").find("bad argument #2 to 'setmetatable' (nil or table expected)"),
              std::string::npos);
}

TEST_F(ScriptSandboxTest, AStopCaughtByPcallStopsTheScriptAgain) {
    const char* loops[]{
        "while true do pcall(function() while true do end end) end",
        "coroutine.wrap(function() while true do pcall(function() while true do end end) end end)()",
        "while true do coroutine.resume(coroutine.create(function() while true do end end)) end",
    };
    for (const char* loop : loops) {
        host.polls = 0;
        host.stopAfterPolls = 2;
        bool ok = true;
        Run(loop, &ok);
        EXPECT_FALSE(ok) << loop;
        EXPECT_TRUE(machine.Interrupted()) << loop;
    }
}

}  // namespace
}  // namespace qorvel
