// The script-function help 解释语言.rtf: the committed file is what the
// generator writes from its table, it holds one complete entry per function
// whose heading is the first place its name and "(" occur, and every example
// gives its stated result on the example chart.
#include <lua5.3/lua.hpp>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/random.h"
#include "platform/rtf_reader.h"
#include "script_help_document.h"
#include "scripting/script_fixture.h"
#include "scripting/script_function_table.h"

namespace qorvel {
namespace {

// Both paths are built from the resources folder passed in at build time.
const std::string kToolDir = std::string(QORVEL_RESOURCES) + "/../tools/script_help/";
const std::string kHelpFile = std::string(QORVEL_RESOURCES) + "/program/dat/解释语言.rtf";

// Reads the whole file as raw bytes. A missing file yields an empty string, which then fails the
// RTF read or the comparison.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Names in table order, converted from GBK to UTF-8 to match the RTF text.
std::vector<std::string> FunctionNames() {
    std::vector<std::string> names;
    for (const ScriptFunctionRow& row : ScriptFunctionTable()) names.push_back(GbkToUtf8(row.name));
    return names;
}

// One entry as read back from the document.
struct ReadEntry {
    std::string heading;
    // Field keys are the text before the first "：" of each body line.
    std::map<std::string, std::string> fields;  // "功能" … "示例" → text after "："
};

class ScriptHelpFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // The lines are joined with "\n" so that LineOffset can give each line's start within
        // text.
        ASSERT_TRUE(ReadRtf(ReadAll(kHelpFile), document, &error)) << error;
        for (size_t i = 0; i < document.lines.size(); ++i) {
            if (i) text += "\n";
            text += document.lines[i].text();
        }
        for (size_t i = 0; i < document.lines.size(); ++i) {
            const RichLine& line = document.lines[i];
            const CharFormat& f = line.runs.front().format;
            // A heading is a line whose first run is bold and blue. Every other line is skipped
            // here unless it belongs to a heading's body.
            if (!f.bold || !(f.color == clBlue)) continue;
            ReadEntry e{line.text(), {}};
            // The body runs from the line after the heading to the first empty line. A line
            // without "：" is skipped. The value starts 3 bytes after the colon, because "：" takes
            // three bytes in UTF-8.
            for (size_t k = i + 1; k < document.lines.size() && !document.lines[k].text().empty(); ++k) {
                const std::string body = document.lines[k].text();
                const size_t colon = body.find("：");
                if (colon != std::string::npos) e.fields[body.substr(0, colon)] = body.substr(colon + 3);
            }
            // The key is the heading up to its "(", or the whole heading if it has none. A later
            // heading with the same name replaces the earlier one.
            const std::string name = e.heading.substr(0, e.heading.find('('));
            entries[name] = e;
            headingOffsets[name] = LineOffset(i);
        }
    }

    size_t LineOffset(size_t index) const {
        size_t offset = 0;
        for (size_t i = 0; i < index; ++i) offset += document.lines[i].text().size() + 1;
        return offset;
    }

    RichDocument document;
    std::string text;
    std::map<std::string, ReadEntry> entries;
    std::map<std::string, size_t> headingOffsets;
};

TEST(ScriptHelpGenerator, CommittedFileIsWhatTheGeneratorWrites) {
    std::string rtf, error;
    ASSERT_TRUE(
        scripthelp::HelpRtf(ReadAll(kToolDir + "functions.tsv"), ReadAll(kToolDir + "opening.txt"), rtf, &error))
        << error;
    // The comparison is byte for byte, so any hand edit to the RTF or any change to the
    // generator's output fails here.
    EXPECT_TRUE(rtf == ReadAll(kHelpFile)) << "run generate_script_help after editing tools/script_help";
}

TEST(ScriptHelpGenerator, RefusesMalformedRows) {
    const std::string head = "名称\t标题\t功能\t参数\t返回\t示例\n";
    std::vector<scripthelp::HelpEntry> entries;
    // Each row is refused for a different reason. The first lacks the example column, the second
    // has an empty 参数 field, the third has a title that does not start with its name, and the
    // fourth has a title without "(".
    for (const std::string row : {"年干\t年干()\t取\t无\t名\n", "年干\t年干()\t取\t\t名\t年干() → 甲\n",
                                  "年干\t月干()\t取\t无\t名\t年干() → 甲\n", "年干\t年干\t取\t无\t名\t年干() → 甲\n"}) {
        std::string error;
        EXPECT_FALSE(scripthelp::ParseHelpTable(head + row, entries, &error)) << row;
        EXPECT_FALSE(error.empty());
    }
    // A title whose arguments differ from the example's call is accepted. The CR of the CR LF line
    // end is not kept in the example field.
    ASSERT_TRUE(scripthelp::ParseHelpTable(head + "年干\t年干(名)\t取\t无\t名\t年干() → 甲\r\n", entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].example, "年干() → 甲");
}

// A name that is the tail of an earlier name moves before it; so does a name an earlier example calls.
TEST(ScriptHelpGenerator, EntriesNamedEarlierMoveUp) {
    auto entry = [](std::string name, std::string example) {
        return scripthelp::HelpEntry{name, name + "(n)", "f", "a", "r", example};
    };
    // 四柱 is the tail of 算四柱, so it moves before it. 年干数 is called in 天干's example, so it moves
    // before 天干. Together these give 四柱, 算四柱, 年干数, 天干.
    const auto order =
        scripthelp::DocumentOrder({entry("算四柱", "算四柱(t) → 1"), entry("天干", "天干(年干数()) → 甲"),
                                   entry("四柱", "四柱(0) → 甲子"), entry("年干数", "年干数() → 1")});
    std::vector<std::string> names;
    for (const auto& e : order) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"四柱", "算四柱", "年干数", "天干"}));
}

TEST_F(ScriptHelpFileTest, EveryFunctionHasOneCompleteEntryAtItsFirstMention) {
    const std::vector<std::string> names = FunctionNames();
    std::set<std::string> headed;
    for (const auto& [name, e] : entries) headed.insert(name);
    // Headings and table names must match as sets, so an entry for a function that does not exist
    // fails as well as a missing entry.
    EXPECT_EQ(headed, std::set<std::string>(names.begin(), names.end())) << "headings and functions differ";
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(entries.count(name));
        // The first place name + "(" occurs in the whole text must be the start of the name's
        // heading line.
        EXPECT_EQ(text.find(name + "("), headingOffsets[name]) << "first mention is not the heading";
        for (const char* field : {"功能", "参数", "返回", "示例"})
            EXPECT_FALSE(entries[name].fields[field].empty()) << field;
    }
    // Any of these placeholder marks anywhere in the text fails the test.
    for (const char* placeholder : {"待补", "TODO", "FIXME", "占位", "此处填写", "待定", "→ ?", "？？"})
        EXPECT_EQ(text.find(placeholder), std::string::npos) << placeholder;
}

// The example chart and the answers the examples assume.
class ScriptHelpExamplesTest : public ScriptFixture {
protected:
    // The value a call gives, written as the help writes results: texts as
    // they are, numbers, true/false, tables as {a, b, …}; a call without a
    // value by what it wrote.
    std::string Evaluate(const std::string& call, std::string* error) {
        bool ok = false;
        // Assigning the call to a global lets the test read its value from the machine's state
        // after the run. A failed run hands back its output as the error.
        const std::string out = Run("help_example_value = " + call, &ok);
        if (!ok) {
            *error = out;
            return {};
        }
        lua_State* L = machine.State();
        lua_getglobal(L, "help_example_value");
        // A call that returns nothing leaves the global nil, and Render then describes what the
        // call wrote.
        const std::string value = Render(L, -1, out);
        lua_pop(L, 1);
        return value;
    }

    static std::string Number(lua_State* L, int index) {
        // Integers print exactly. Floats use %.10g, so 2.5 prints as 2.5 and 1/3 as 0.3333333333.
        if (lua_isinteger(L, index)) return std::to_string(lua_tointeger(L, index));
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.10g", lua_tonumber(L, index));
        return buf;
    }

    static std::string Render(lua_State* L, int index, const std::string& output) {
        switch (lua_type(L, index)) {
            case LUA_TBOOLEAN: return lua_toboolean(L, index) ? "true" : "false";
            case LUA_TNUMBER: return Number(L, index);
            case LUA_TSTRING: return GbkToUtf8(lua_tostring(L, index));
            case LUA_TTABLE: {
                std::string s = "{";
                // Only the array part 1..rawlen is shown, and each element goes through Number, so
                // the help's table results are read as lists of numbers.
                const lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, index));
                for (lua_Integer i = 1; i <= n; ++i) {
                    lua_rawgeti(L, index, i);
                    s += (i > 1 ? ", " : "") + Number(L, -1);
                    lua_pop(L, 1);
                }
                return s + "}";
            }
            case LUA_TNIL: return RenderOutput(output);
        }
        return "?";
    }

    static std::string RenderOutput(const std::string& output) {
        std::string body = output;
        size_t breaks = 0;
        // Trailing CR LF pairs are counted and removed. "甲\r\n" gives 输出“甲”并换行, and "\r\n\r\n"
        // gives 输出2个换行.
        while (body.size() >= 2 && body.ends_with("\r\n")) {
            body.resize(body.size() - 2);
            ++breaks;
        }
        if (body.empty()) return "输出" + std::to_string(breaks) + "个换行";
        return "输出“" + body + "”" +
               (breaks == 1  ? "并换行"
                : breaks > 1 ? "和" + std::to_string(breaks) + "个换行"
                             : "");
    }
};

TEST_F(ScriptHelpExamplesTest, EveryExampleGivesItsResultOnTheExampleChart) {
    // Every example in the help assumes this cast, a male born 1984-03-15 at 14:20.
    CastInto(Birth(1984, 3, 15, 14, 20, /*male=*/true));
    RichDocument document;
    ASSERT_TRUE(ReadRtf(ReadAll(kHelpFile), document));
    const std::string arrow = " → ";
    int examples = 0;
    for (const RichLine& line : document.lines) {
        const std::string t = line.text();
        if (!t.starts_with("示例：")) continue;
        ++examples;
        SCOPED_TRACE(t);
        const size_t at = t.find(arrow);
        ASSERT_NE(at, std::string::npos) << "an example reads call → result";
        // The call lies between the "示例：" prefix (9 bytes in UTF-8) and the arrow.
        const std::string call = t.substr(std::string("示例：").size(), at - std::string("示例：").size());
        std::string expected = t.substr(at + arrow.size());
        // A closing note in full-width brackets states the circumstances, not the result.
        if (expected.ends_with("）")) expected = expected.substr(0, expected.rfind("（"));
        // Each example gets a fresh queue, so an input function gets its one fixed answer. The
        // random source is reset to 1, 2, 3, so 随机数 examples give the same result on every run.
        host.inputs.clear();
        if (call.starts_with("输入数字("))
            host.inputs.push_back("2024");
        else if (call.starts_with("输入("))
            host.inputs.push_back("李四");
        machine.SetRandom(std::make_unique<FixedRandom>(std::deque<int>{1, 2, 3}));
        std::string error;
        const std::string actual = Evaluate(call, &error);
        EXPECT_TRUE(error.empty()) << error;
        EXPECT_EQ(actual, expected) << "HELP-RESULT " << call << " → " << actual;
    }
    // The document must hold exactly one example line per registered function.
    EXPECT_EQ(examples, static_cast<int>(ScriptFunctionTable().size()));
}

}  // namespace
}  // namespace qorvel
