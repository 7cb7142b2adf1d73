// A cast: the chart engine on an in-memory pane casts a birth block and settings taken from the input.
// Input: the first line is the birth block, fields separated by ',':
//   name,year,month,day,hour,minute,lunar,leap,male,longitude,latitude,place
// (numbers as C reads them, so "nan", "inf" and "1e30" reach the engine); the rest is dat/pan.ini.
// A cast must succeed or fail with a message, and casting the same input again must write the same text.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "chart/vorn_ex.h"
#include "fuzz_support.h"
#include "platform/clock.h"
#include "platform/encoding.h"
#include "platform/memory_rich_text.h"
#include "platform/program_folder.h"

namespace qorvel::fuzz {

namespace {

const std::string& Home() {
    static const std::string home = [] {
        const std::string folder = ScratchFolder() + "home/";
        std::error_code ec;
        std::filesystem::create_directories(folder + "dat", ec);
        ::setenv("QORVEL_HOME", folder.c_str(), 1);
        ResetProgramFolder();
        return folder;
    }();
    return home;
}

std::vector<std::string> Fields(std::string_view line) {
    std::vector<std::string> out;
    size_t from = 0;
    for (;;) {
        const size_t at = line.find(',', from);
        out.emplace_back(line.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) return out;
        from = at + 1;
    }
}

int16_t Int16Of(const std::vector<std::string>& f, size_t i) {
    return i < f.size() ? static_cast<int16_t>(std::strtol(f[i].c_str(), nullptr, 10)) : 0;
}

float FloatOf(const std::vector<std::string>& f, size_t i) {
    return i < f.size() ? std::strtof(f[i].c_str(), nullptr) : 0.0f;
}

// The birth block's texts are UTF-8; bytes that are not are read as GBK, as from an old case record.
std::string TextOf(const std::vector<std::string>& f, size_t i) {
    if (i >= f.size()) return "";
    return IsWellFormedUtf8(f[i]) ? f[i] : GbkToUtf8(f[i]);
}

TMlInfo BirthOf(std::string_view line) {
    const std::vector<std::string> f = Fields(line);
    TMlInfo info;
    info.Name = TextOf(f, 0);
    info.Date = {Int16Of(f, 1), Int16Of(f, 2), Int16Of(f, 3), Int16Of(f, 4), Int16Of(f, 5)};
    info.IsLunar = Int16Of(f, 6) != 0;
    info.IsLeap = Int16Of(f, 7) != 0;
    info.IsMale = Int16Of(f, 8) != 0;
    info.Longitude = FloatOf(f, 9);
    info.Latitude = FloatOf(f, 10);
    info.Place = TextOf(f, 11);
    return info;
}

}  // namespace

}  // namespace qorvel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qorvel;
    using namespace qorvel::fuzz;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t lineEnd = input.find('\n');
    const TMlInfo info = BirthOf(input.substr(0, lineEnd));
    const std::string_view settings = lineEnd == std::string_view::npos ? "" : input.substr(lineEnd + 1);
    {
        std::ofstream out(Home() + "dat/pan.ini", std::ios::binary | std::ios::trunc);
        out.write(settings.data(), static_cast<std::streamsize>(settings.size()));
    }

    static const FixedClock clock{ClockTime{2026, 12, 12, 12, 0, 0}};
    MemoryRichText pane;
    CVornEx engine(&pane, nullptr);
    engine.SetClock(clock);
    if (!engine.CastNewChart(info)) {
        Check(!engine.ErrorText.empty(), "a failed cast without a message");
        return 0;
    }
    const std::string first = pane.Text();
    Check(!first.empty(), "a cast wrote nothing");
    Check(IsWellFormedUtf8(first), "a cast wrote invalid UTF-8");

    MemoryRichText pane2;
    CVornEx engine2(&pane2, nullptr);
    engine2.SetClock(clock);
    Check(engine2.CastNewChart(info), "the same input cast again failed");
    Check(pane2.Text() == first, "the same input cast again wrote another text");
    return 0;
}
