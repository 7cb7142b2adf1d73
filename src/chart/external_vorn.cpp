// The exchange with the chart-paper tool: the two files in its folder and its start.
#include "chart/external_vorn.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "chartdata/outside_tool_table.h"
#include "platform/encoding.h"
#include "platform/executable_check.h"
#include "platform/ini_file.h"
#include "platform/program_folder.h"

namespace qorvel {

namespace {

constexpr const char* kNotAttached = "没有外接“Pelmarin打印”这个外部工具！";
constexpr const char* kProgramMissing = "“Pelmarin打印”这个外部工具文件丢失，请重新挂接！";
constexpr const char* kCannotStart = "“Pelmarin打印”这个外部工具无法启动！";
constexpr const char* kWriteFailed = "无法写入外部工具的交换文件：";

// Only the program file HookOutsideTool copied in is started: a regular file
// (no symbolic link) that holds a program.
bool IsToolProgram(const std::string& path) {
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(path, ec);
    return !ec && std::filesystem::is_regular_file(status) && IsExecutableFile(path);
}

// Writes rows into one section; false at the first refused write.
bool WriteRows(IniFile& ini, std::string_view section, const ExchangeRows& rows) {
    for (const auto& [key, value] : rows)
        if (!ini.WriteString(section, key, value)) return false;
    return true;
}

}  // namespace

MExternalVorn::MExternalVorn() : ProgramFolder(qorvel::ProgramFolder()) {
    if (!ProgramFolder.empty() && ProgramFolder.back() != '/') ProgramFolder += '/';
}

void MExternalVorn::SetPalaceChart(const PalaceChartData& data) { PalaceCalc.SetChartData(data); }

std::string MExternalVorn::ToolFolder() const { return ProgramFolder + "external/" + ToolName + "/"; }

std::string MExternalVorn::ToolProgram() const { return ToolFolder() + ToolName; }

bool MExternalVorn::WriteToolInput() {
    IniFile ini(ToolFolder() + "data.ini");
    ini.BeginUpdate();
    const bool written = ini.WriteInteger("input", "age", CurrentAge) && ini.WriteString("input", "judge", JudgeText);
    const bool saved = ini.EndUpdate();
    if (written && saved) return true;
    ErrorText = kWriteFailed + ini.lastError();
    return false;
}

bool MExternalVorn::WriteToolInfo() {
    IniFile ini(ToolFolder() + "info.ini");
    ini.BeginUpdate();
    bool written = ini.WriteString("info", "nongLi", BuildLunarLine()) && WriteRows(ini, "siZhu", BuildPillarRows());
    ExchangeRows rows;
    if (written) {
        BuildLuckRows(rows);
        written = WriteRows(ini, "daYun", rows);
    }
    for (int age = 1; written && age <= 150; ++age) {
        BuildYearPalaceRows(age, rows);
        written = WriteRows(ini, "shenSha" + std::to_string(age), rows);
    }
    const bool saved = ini.EndUpdate();
    if (written && saved) return true;
    ErrorText = kWriteFailed + ini.lastError();
    return false;
}

bool MExternalVorn::RunExternalTool(const ToolStarter& start) {
    ToolRow = kChartPaperTool;
    const OutsideTool& tool = OutsideToolTable[static_cast<size_t>(ToolRow)];
    ToolName = std::string(tool.name);
    const IniFile attached(ProgramFolder + "dat/external.ini");
    if (!attached.ValueExists(tool.id, "active")) {
        ErrorText = kNotAttached;
        return false;
    }
    if (!IsToolProgram(ToolProgram())) {
        ErrorText = kProgramMissing;
        return false;
    }
    // The texts the user typed are checked before anything is written, so a
    // refused character leaves both files as they were.
    for (const std::string* text : {&MlInfo.Name, &MlInfo.Place, &JudgeText}) {
        std::string bad;
        if (!HasGbkForm(*text, &bad)) {
            ErrorText = GbkRefusalMessage(bad);
            return false;
        }
    }
    if (!WriteToolInput() || !WriteToolInfo()) return false;
    std::string reason;
    if (!start || !start(ToolProgram(), ToolFolder(), &reason)) {
        ErrorText = kCannotStart;
        return false;
    }
    return true;
}

}  // namespace qorvel
