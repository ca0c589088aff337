// Cutting a text read whole into its lines: every command does it for every file it reads.

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "synthetic_french.h"

using namespace vd;

namespace {

void BM_SplitLines(benchmark::State& state) {
    const std::vector<std::string> lines = bench::french_lines(static_cast<std::size_t>(state.range(0)), 60, 5);
    const std::string text = bench::french_text(lines);
    std::vector<std::string_view> cut;
    for (auto _ : state) {
        split_lines(text, cut);
        benchmark::DoNotOptimize(cut.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
    state.SetLabel("items are lines of about 60 words");
}
BENCHMARK(BM_SplitLines)->Arg(5000);

}  // namespace
