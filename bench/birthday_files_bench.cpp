// Birthday text files and the duplicate finder: exporting 10,000 cases into
// one file per category, importing a file of 10,000 lines into an empty
// database (comment files included), the same 10,000 lines as one file and as
// a folder of 100 files of 100 lines into a store of 100,000 cases with their
// comment files (the folder should cost about what the file does), and the
// finder's search (every case read in one batch, then grouped) over 100,000
// cases.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/program_folder.h"
#include "records/birthday_files.h"
#include "records/duplicate_cases.h"
#include "records/record_base.h"

namespace qorvel {

namespace fs = std::filesystem;

namespace {

struct BenchFolder {
    BenchFolder() {
        std::string tmpl = (fs::temp_directory_path() / "qorvel-birthday-XXXXXX").string();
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

void Fill(MRecordBase& base, int n) {
    base.OpenDb();
    for (int i = 0; i < n; ++i) {
        TRecordData rec;
        rec.info.Name = "测试" + std::to_string(i % 8400);  // every 8,400th case repeats
        rec.info.Date = {int16_t(1900 + i % 120), int16_t(1 + i % 12), int16_t(1 + i % 28), int16_t(i % 24),
                         int16_t(i % 60)};
        rec.info.IsLunar = i % 4 == 0;
        rec.info.Province = int16_t(i % 35);
        rec.info.Place = "湖北省武汉市";
        rec.className = i % 3 ? "家人" : "亲戚朋友";
        rec.remarkText = std::string(i % 7, 'x') + "评语";
        rec.remarkFile = "测试_" + std::to_string(i);
        base.InsertCaseInOpenDb(rec);
    }
    base.CloseDb();
}

// 34 provinces of 100 cities each and "未知地", as the address file gives them.
std::vector<BirthdayPlaceList> Places() {
    std::vector<BirthdayPlaceList> places(35);
    for (int p = 0; p < 34; ++p) {
        places[p].province = "省份" + std::to_string(p);
        for (int c = 0; c < 100; ++c) {
            places[p].cities.push_back("城市" + std::to_string(c) + "区");
            places[p].longitudes.push_back(100.0f + c / 10.0f);
            places[p].latitudes.push_back(30.0f);
        }
    }
    places[16].province = "湖北省";
    places[16].cities[60] = "武汉市";
    places[34] = {"未知地", {"未知地"}, {120.0f}, {30.0f}};
    return places;
}

void BM_ExportBirthdayFiles(benchmark::State& state) {
    BenchFolder folder;
    MRecordBase base;
    base.OpenDatabase(folder.path + "dat/Vorn.db", false);
    Fill(base, 10000);
    int n = 0;
    for (auto _ : state) {
        const int count =
            ExportCategoryTextFiles(base, folder.path + "out" + std::to_string(n++) + "/", {}, true, nullptr);
        state.counters["cases"] = count;
    }
}
BENCHMARK(BM_ExportBirthdayFiles)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_ImportBirthdayFile(benchmark::State& state) {
    BenchFolder folder;
    const std::vector<BirthdayPlaceList> places = Places();
    {
        std::ofstream out(folder.path + "同学.txt", std::ios::binary);
        for (int i = 0; i < 10000; ++i)
            out << "测试" << i << (i % 2 ? " 男 " : " 女 ") << 1900 + i % 120 << "-" << 1 + i % 12 << "-" << 1 + i % 28
                << "-" << i % 24 << ":" << i % 60 << (i % 5 ? " 湖北省武汉市江岸区" : "") << "\r\n";
    }
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        MRecordBase base;
        base.OpenDatabase(folder.path + "dat/import" + std::to_string(n++) + ".db", false);
        state.ResumeTiming();
        const int count = ImportCategoryTextFile(base, folder.path + "同学.txt", places, nullptr);
        state.counters["cases"] = count;
        state.PauseTiming();
        base.DeleteDatabaseFiles();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportBirthdayFile)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Writes `files` birthday files of `lines` lines each into the folder.
std::vector<std::string> WriteBirthdayFiles(const std::string& folder, int files, int lines) {
    std::vector<std::string> paths;
    fs::create_directories(folder);
    for (int f = 0; f < files; ++f) {
        paths.push_back(folder + "类别" + std::to_string(f) + ".txt");
        std::ofstream out(paths.back(), std::ios::binary);
        for (int i = 0; i < lines; ++i) {
            const int n = f * lines + i;
            out << "导入" << n << (n % 2 ? " 男 " : " 女 ") << 1900 + n % 120 << "-" << 1 + n % 12 << "-" << 1 + n % 28
                << "-" << n % 24 << ":" << n % 60 << (n % 5 ? " 湖北省武汉市江岸区" : "") << "\r\n";
        }
    }
    return paths;
}

// 10,000 lines into a store of 100,000 cases that have their comment files,
// as `files` files.
void ImportIntoLargeStore(benchmark::State& state, int files) {
    BenchFolder folder;
    const std::vector<BirthdayPlaceList> places = Places();
    MRecordBase base;
    base.OpenDatabase(folder.path + "dat/Vorn.db", false);
    Fill(base, 100000);
    base.WriteMissingRemarkFiles();
    const std::vector<std::string> paths = WriteBirthdayFiles(folder.path + "in/", files, 10000 / files);
    for (auto _ : state) {
        const int count = ImportCategoryTextFiles(base, paths, places, nullptr);
        state.counters["cases"] = count;
    }
}

void BM_ImportBirthdayFileIntoLargeStore(benchmark::State& state) { ImportIntoLargeStore(state, 1); }
BENCHMARK(BM_ImportBirthdayFileIntoLargeStore)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_ImportBirthdayFolderIntoLargeStore(benchmark::State& state) { ImportIntoLargeStore(state, 100); }
BENCHMARK(BM_ImportBirthdayFolderIntoLargeStore)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_FindDuplicates(benchmark::State& state) {
    BenchFolder folder;
    MRecordBase base;
    base.OpenDatabase(folder.path + "dat/Vorn.db", false);
    Fill(base, 100000);
    for (auto _ : state) {
        std::vector<TRepeatData> rows;
        LoadAllCases(base, rows, nullptr);
        const auto groups = FindDuplicateGroups(rows, true, true);
        state.counters["cases"] = static_cast<double>(rows.size());
        state.counters["groups"] = static_cast<double>(groups.size());
    }
}
BENCHMARK(BM_FindDuplicates)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

}  // namespace qorvel
