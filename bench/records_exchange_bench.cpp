// The whole-database commands on 100,000 cases: exporting every category into
// a new file, importing that file into an empty database, and compacting a
// database whose ids have gaps. Each writes its progress lines into a pane.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/memory_rich_text.h"
#include "platform/program_folder.h"
#include "records/record_base.h"

namespace qorvel {

namespace fs = std::filesystem;

namespace {

// Number of cases left in every filled database; Fill inserts more than this and deletes some to
// reach it.
constexpr int kCases = 100000;

// A fresh temporary program folder with a dat subfolder: QORVEL_HOME points at it and the program
// folder is reset so paths resolve inside it, and the destructor removes all of it.
struct BenchFolder {
    BenchFolder() {
        std::string tmpl = (fs::temp_directory_path() / "qorvel-exchange-XXXXXX").string();
        path = ::mkdtemp(tmpl.data());
        path += "/";
        fs::create_directories(path + "dat");
        ::setenv("QORVEL_HOME", path.c_str(), 1);
        qorvel::ResetProgramFolder();
    }
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string path;
};

// A database of kCases cases at `path`, ids 1..kCases + gaps of every 10th id.
void Fill(const std::string& path) {
    MRecordBase base;
    base.OpenDatabase(path, false);
    base.OpenDb();
    // Inserts kCases + kCases / 9 = 100,000 + 11,111 = 111,111 cases in one batch; deleting every
    // tenth id below removes 11,111 of them and leaves exactly kCases.
    for (int i = 0; i < kCases + kCases / 9; ++i) {
        TRecordData rec;
        rec.info.Name = "测试" + std::to_string(i % 1000);
        rec.info.Date = {int16_t(1900 + i % 120), int16_t(1 + i % 12), int16_t(1 + i % 28), int16_t(i % 24),
                         int16_t(i % 60)};
        rec.info.Place = "北京市海淀区";
        rec.className = i % 3 ? "家人" : "亲戚朋友";
        rec.remarkText = "输入自己的评语：";
        rec.remarkFile = "测试_" + std::to_string(i);
        base.InsertCaseInOpenDb(rec);
    }
    base.CloseDb();
    // The deletions run in a second batch, after the batch of inserts is closed.
    base.OpenDb();
    // With ids 1 to 111,111 this deletes ids 10, 20, … 111,110.
    for (int id = 10; id <= base.GetMaxId(); id += 10) base.DeleteCaseInOpenDb(id);
    base.CloseDb();
}

void BM_ExportAll(benchmark::State& state) {
    BenchFolder folder;
    MRecordBase base;
    Fill(folder.path + "dat/Vorn.db");
    base.OpenDatabase(folder.path + "dat/Vorn.db", false);
    int n = 0;
    for (auto _ : state) {
        MemoryRichText pane;
        // Each iteration exports into a new file (out0.db, out1.db, …) so no run writes over an
        // earlier export; the returned count is reported as the cases counter.
        const int count = base.ExportDatabase(folder.path + "out" + std::to_string(n++) + ".db", {}, true, &pane);
        state.counters["cases"] = count;
    }
}
// UseRealTime times wall-clock time rather than the main thread's CPU time.
BENCHMARK(BM_ExportAll)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_Import(benchmark::State& state) {
    BenchFolder folder;
    Fill(folder.path + "source.db");
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new, empty live database for each iteration, made while timing is paused, so each
        // import starts from the same state.
        const std::string live = folder.path + "dat/live" + std::to_string(n++) + ".db";
        MRecordBase base;
        base.OpenDatabase(live, false);
        MemoryRichText pane;
        state.ResumeTiming();
        const int count = base.ImportDatabase(folder.path + "source.db", &pane);
        state.counters["cases"] = count;
        state.PauseTiming();
        // Clears the Vorn_f folder under the program folder between runs, outside the timed part.
        fs::remove_all(folder.path + "Vorn_f");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_Compact(benchmark::State& state) {
    BenchFolder folder;
    const std::string path = folder.path + "dat/Vorn.db";
    for (auto _ : state) {
        // The database is deleted and filled again untimed before each compaction, so every run
        // starts with the same gaps in its ids.
        state.PauseTiming();
        fs::remove(path);
        Fill(path);
        MRecordBase base;
        base.OpenDatabase(path, false);
        MemoryRichText pane;
        state.ResumeTiming();
        const int count = base.CompactDatabase(&pane);
        state.counters["cases"] = count;
    }
}
BENCHMARK(BM_Compact)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

}  // namespace qorvel
