// Case database throughput: one batch of 10,000 inserts, and reading 100,000
// cases the way the case tree does (one batch, ids from the highest down).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/encoding.h"
#include "platform/program_folder.h"
#include "records/case_reader.h"
#include "records/case_tree_rows.h"
#include "records/im_code.h"
#include "records/record_base.h"

namespace qorvel {

namespace fs = std::filesystem;

namespace {

// A program folder of its own for the run, removed at the end.
struct BenchFolder {
    BenchFolder() {
        std::string tmpl = (fs::temp_directory_path() / "qorvel-bench-XXXXXX").string();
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

TRecordData BenchCase(int i) {
    TRecordData rec;
    rec.info.Name = "测试" + std::to_string(i % 1000);
    rec.info.Date = {int16_t(1900 + i % 120), int16_t(1 + i % 12), int16_t(1 + i % 28), int16_t(i % 24),
                     int16_t(i % 60)};
    rec.info.IsMale = i % 2;
    rec.info.Province = int16_t(i % 34);
    rec.info.City = int16_t(i % 10);
    rec.info.Longitude = 116.4f;
    rec.info.Latitude = 39.9f;
    rec.info.Place = "北京市海淀区";
    rec.className = i % 3 ? "家人" : "亲戚朋友";
    rec.remarkText = "输入自己的评语：";
    rec.remarkFile = rec.info.Name + "_" + std::to_string(i);
    return rec;
}

void fill(MRecordBase& base, int count) {
    base.OpenDb();
    for (int i = 0; i < count; ++i) {
        TRecordData rec = BenchCase(i);
        base.InsertCaseInOpenDb(rec);
    }
    base.CloseDb();
}

void BM_InsertBatch10k(benchmark::State& state) {
    BenchFolder folder;
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string path = folder.path + "dat/insert" + std::to_string(run++) + ".db";
        MRecordBase base;
        if (base.OpenDatabase(path, false) != 0) state.SkipWithError(base.lastError.c_str());
        state.ResumeTiming();
        fill(base, 10000);
        state.PauseTiming();
        if (base.GetMaxId() != 10000) state.SkipWithError("not every case was stored");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_InsertBatch10k)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ReadTree100k(benchmark::State& state) {
    BenchFolder folder;
    MRecordBase base;
    if (base.OpenDatabase(folder.path + "dat/Vorn.db", false) != 0) state.SkipWithError(base.lastError.c_str());
    fill(base, 100000);
    for (auto _ : state) {
        int found = 0;
        base.OpenDb();
        TRecordData rec;
        for (int id = base.GetMaxId(); id >= 1; --id)
            if (base.ReadCaseInOpenDb(id, rec)) ++found;
        base.CloseDb();
        if (found != 100000) state.SkipWithError("not every case was read");
        benchmark::DoNotOptimize(rec);
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_ReadTree100k)->Unit(benchmark::kMillisecond)->Iterations(5);

// The pinyin initials of a three-character name (GBK), as the tree's surname key asks for them.
void BM_ToPinyinThreeCharacters(benchmark::State& state) {
    const std::string name = Utf8ToGbk("欧阳修");
    ImCode im;
    for (auto _ : state) benchmark::DoNotOptimize(im.ToPinyin(name, 0));
}
BENCHMARK(BM_ToPinyinThreeCharacters);

// The rows of the case tree for 100,000 cases (30 % lunar), read through a
// read-only batch and sorted by time, as the worker of "显示全部案例" makes them.
void BM_CaseTreeRows100k(benchmark::State& state) {
    BenchFolder folder;
    MRecordBase base;
    if (base.OpenDatabase(folder.path + "dat/Vorn.db", false) != 0) state.SkipWithError(base.lastError.c_str());
    base.OpenDb();
    for (int i = 0; i < 100000; ++i) {
        TRecordData rec = BenchCase(i);
        rec.info.IsLunar = i % 10 < 3;
        base.InsertCaseInOpenDb(rec);
    }
    base.CloseDb();
    for (auto _ : state) {
        MCaseReader reader;
        CaseTreeRows rows;
        if (!reader.Open(base.DbPath(), nullptr, MCaseReader::Fields::kListed) ||
            !ReadAllCaseTreeRows(reader, base.GetMaxId(), static_cast<int>(state.range(0)), SurnameOrderText(), rows))
            state.SkipWithError("the cases could not be read");
        benchmark::DoNotOptimize(rows);
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_CaseTreeRows100k)
    ->Arg(TreeSort::kTimeDescending)
    ->Arg(TreeSort::kNone)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

}  // namespace qorvel
