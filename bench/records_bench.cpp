// Case database throughput: one batch of 10,000 inserts; reading 100,000 cases
// the way the case tree does (one batch, ids from the highest down); opening a
// database of 100,000 cases (with its check of the file) and a locked one;
// converting an old case file of 8,000 identical records; writing the missing
// comment files of 10,000 and 100,000 cases; the category editor's listing of
// 100,000 cases and its renaming of a category of 10,000.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/encoding.h"
#include "platform/program_folder.h"
#include "records/case_reader.h"
#include "records/case_tree_rows.h"
#include "records/category_cases.h"
#include "records/im_code.h"
#include "records/old_case_file.h"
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

void Fill(MRecordBase& base, int count) {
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
        Fill(base, 10000);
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
    Fill(base, 100000);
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

// A search of the stored cases reads them: a read-only connection of its own,
// the birth columns only, the ids in order, for 1,000 cases.
void BM_ReadBirthsInOrder1000(benchmark::State& state) {
    BenchFolder folder;
    MRecordBase base;
    if (base.OpenDatabase(folder.path + "dat/Vorn.db", false) != 0) state.SkipWithError(base.lastError.c_str());
    Fill(base, 1000);
    for (auto _ : state) {
        MCaseReader reader;
        if (!reader.Open(folder.path + "dat/Vorn.db", nullptr, MCaseReader::Fields::kBirth))
            state.SkipWithError("the database did not open");
        TRecordData rec;
        int found = 0;
        for (int id = 1; id <= 1000; ++id)
            if (reader.ReadCaseInOrder(id, rec) == MCaseReader::Read::kRow) ++found;
        if (found != 1000) state.SkipWithError("not every case was read");
        benchmark::DoNotOptimize(rec);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ReadBirthsInOrder1000)->Unit(benchmark::kMicrosecond);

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

// Opening the user's database of 100,000 cases at start-up, the check of the
// file included.
void BM_OpenDatabase100k(benchmark::State& state) {
    BenchFolder folder;
    const std::string path = folder.path + "dat/Vorn.db";
    {
        MRecordBase base;
        if (base.OpenDatabase(path, false) != 0) state.SkipWithError(base.lastError.c_str());
        Fill(base, 100000);
    }
    state.counters["MB"] = double(fs::file_size(path)) / (1 << 20);
    for (auto _ : state) {
        MRecordBase base;
        if (base.OpenDatabase(path, true) != 0) state.SkipWithError(base.lastError.c_str());
    }
}
BENCHMARK(BM_OpenDatabase100k)->Unit(benchmark::kMillisecond)->Iterations(5);

// Opening a database that another program holds with "begin exclusive".
void BM_OpenLockedDatabase(benchmark::State& state) {
    BenchFolder folder;
    const std::string path = folder.path + "dat/Vorn.db";
    {
        MRecordBase base;
        if (base.OpenDatabase(path, false) != 0) state.SkipWithError(base.lastError.c_str());
    }
    sqlite3* holder = nullptr;
    sqlite3_open(path.c_str(), &holder);
    if (sqlite3_exec(holder, "begin exclusive", nullptr, nullptr, nullptr) != SQLITE_OK)
        state.SkipWithError("the lock could not be taken");
    for (auto _ : state) {
        MRecordBase base;
        if (base.OpenDatabase(path, true) != -1) state.SkipWithError("a locked database opened");
    }
    sqlite3_exec(holder, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
}
BENCHMARK(BM_OpenLockedDatabase)->Unit(benchmark::kMillisecond)->Iterations(3);

// One record of the old case file: a name, a category and a date, no comment
// file, everything else zero.
OldCaseRecord::Bytes OldRecord(const std::string& name, const std::string& category) {
    using R = OldCaseRecord;
    R::Bytes b{};
    const std::string gbkName = qorvel::Utf8ToGbk(name), gbkClass = qorvel::Utf8ToGbk(category);
    std::memcpy(b.data() + R::kName, gbkName.data(), std::min<size_t>(gbkName.size(), R::kNameSize - 1));
    std::memcpy(b.data() + R::kClass, gbkClass.data(), std::min<size_t>(gbkClass.size(), R::kClassSize - 1));
    const int16_t date[5] = {1980, 6, 7, 9, 15};
    for (int k = 0; k < 5; ++k) {
        b[R::kDate + 2 * k] = uint16_t(date[k]) & 0xFF;
        b[R::kDate + 2 * k + 1] = uint16_t(date[k]) >> 8;
    }
    b[R::kMale] = 1;
    return b;
}

// The old case file of n identical records converted at start-up: every
// record needs a comment-file name of its own from the same first candidate.
void BM_ConvertIdenticalOldRecords(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    BenchFolder folder;
    const OldCaseRecord::Bytes rec = OldRecord("张三", "家人");
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string home = folder.path + "run" + std::to_string(run++) + "/";
        fs::create_directories(home + "dat");
        ::setenv("QORVEL_HOME", home.c_str(), 1);
        qorvel::ResetProgramFolder();
        {
            std::ofstream out(home + "dat/Vorn.dat", std::ios::binary);
            for (int i = 0; i < n; ++i) out.write(reinterpret_cast<const char*>(rec.data()), rec.size());
        }
        MRecordBase base;
        state.ResumeTiming();
        int result = base.OpenDatabase(home + "dat/Vorn.db", true);
        state.PauseTiming();
        if (result != 1 || base.GetMaxId() != n) state.SkipWithError(base.lastError.c_str());
        std::error_code ec;
        fs::remove_all(home, ec);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ConvertIdenticalOldRecords)->Arg(1000)->Arg(8000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The comment files of n stored cases written from their comment texts.
void BM_WriteMissingRemarkFiles(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    BenchFolder folder;
    MRecordBase base;
    if (base.OpenDatabase(folder.path + "dat/Vorn.db", false) != 0) state.SkipWithError(base.lastError.c_str());
    Fill(base, n);
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ec;
        fs::remove_all(base.RemarkFolder(), ec);
        fs::create_directories(base.RemarkFolder(), ec);
        state.ResumeTiming();
        if (!base.WriteMissingRemarkFiles()) state.SkipWithError(base.lastError.c_str());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_WriteMissingRemarkFiles)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The searches over 10,000 cases that all have comment files: a keyword search
// (every comment file read) and a fuzzy search whose last keyword only the
// comments could hold.
struct SearchBench {
    SearchBench() {
        if (base.OpenDatabase(folder.path + "dat/Vorn.db", false) != 0) return;
        Fill(base, 10000);
        base.WriteMissingRemarkFiles();
    }
    BenchFolder folder;
    MRecordBase base;
};

void BM_SearchCasesKeyword10k(benchmark::State& state) {
    SearchBench bench;
    CaseSearchCriteria criteria;
    criteria.keywordOn = 1;
    criteria.keyword = "书法";
    std::vector<int> ids;
    for (auto _ : state)
        if (!bench.base.SearchCases(criteria, ids)) state.SkipWithError(bench.base.lastError.c_str());
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_SearchCasesKeyword10k)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FuzzySearchCases10k(benchmark::State& state) {
    SearchBench bench;
    const std::vector<std::string> keywords{"测试", "北京", "书法"};
    std::vector<int> ids;
    for (auto _ : state)
        if (!bench.base.FuzzySearchCases(keywords, ids)) state.SkipWithError(bench.base.lastError.c_str());
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FuzzySearchCases10k)->Unit(benchmark::kMillisecond)->Iterations(3);

// The category editor: every case of 100,000 under its category, as the editor
// lists them when it opens.
void BM_LoadCategoryCases100k(benchmark::State& state) {
    BenchFolder folder;
    MRecordBase base;
    if (base.OpenDatabase(folder.path + "dat/Vorn.db", false) != 0) state.SkipWithError(base.lastError.c_str());
    Fill(base, 100000);
    CategoryCaseMap cases;
    for (auto _ : state) {
        std::string error;
        if (!LoadCategoryCases(base, cases, nullptr, &error)) state.SkipWithError(error.c_str());
        if (cases["家人"].size() + cases["亲戚朋友"].size() != 100000) state.SkipWithError("cases missing");
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_LoadCategoryCases100k)->Unit(benchmark::kMillisecond)->Iterations(3);

// Renaming a category of 10,000 cases (one batch), back and forth.
void BM_RenameCategory10k(benchmark::State& state) {
    BenchFolder folder;
    MRecordBase base;
    if (base.OpenDatabase(folder.path + "dat/Vorn.db", false) != 0) state.SkipWithError(base.lastError.c_str());
    base.OpenDb();
    for (int i = 0; i < 10000; ++i) {
        TRecordData rec = BenchCase(i);
        rec.className = "家人";
        base.InsertCaseInOpenDb(rec);
    }
    base.CloseDb();
    std::vector<int> ids(10000);
    for (int i = 0; i < 10000; ++i) ids[i] = i + 1;
    int run = 0;
    for (auto _ : state) {
        std::vector<int> kept;
        std::string error;
        if (!RenameCategoryCases(base, ids, run++ % 2 ? "家人" : "亲人", kept, &error))
            state.SkipWithError(error.c_str());
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_RenameCategory10k)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace

}  // namespace qorvel
