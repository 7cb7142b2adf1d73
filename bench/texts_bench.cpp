// Compiled-in texts: one string-table lookup by id, and text resources looked
// up by name (every compiled-in name, and a name that is missing).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "texts/string_ids.h"
#include "texts/string_table.h"
#include "texts/text_resource.h"

namespace qorvel {

namespace {

void BM_LoadStrOneId(benchmark::State& state) {
    qorvel::LoadStr(qorvel::text_id::TipElementBalance);  // the table is parsed on first use
    for (auto _ : state) benchmark::DoNotOptimize(qorvel::LoadStr(qorvel::text_id::TipElementBalance));
}
BENCHMARK(BM_LoadStrOneId);

void BM_TextResourceNamed(benchmark::State& state) {
    std::vector<std::string> names = qorvel::TextResource::Names();
    names.push_back("NO_SUCH_RESOURCE");
    for (auto _ : state)
        for (const auto& name : names) benchmark::DoNotOptimize(&qorvel::TextResource::Named(name));
    state.SetItemsProcessed(state.iterations() * int64_t(names.size()));
}
BENCHMARK(BM_TextResourceNamed);

}  // namespace

}  // namespace qorvel
