// The RTF reader on large texts: 10 MB of plain text in one format and one
// paragraph, and 800 KB of Chinese written with the lead byte escaped and the
// trail byte plain (\'b0a ...), the form some writers give double-byte text.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/memory_rich_text.h"
#include "platform/rtf_reader.h"

namespace qorvel {

namespace {

constexpr const char* kHead = "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}\\f0\\fs18 ";

// Plain ASCII text of about `bytes` bytes in one paragraph (the source lines
// end in CR LF, which RTF ignores).
std::string PlainRtf(size_t bytes) {
    std::string rtf = kHead;
    const std::string words = "the quick brown fox jumps over the lazy dog 0123456789 \r\n";
    while (rtf.size() < bytes) rtf += words;
    return rtf + "}";
}

// GBK text of about `bytes` bytes with every lead byte escaped and every
// trail byte written as it stands ("\'b0a" is 啊).
std::string EscapedLeadRtf(size_t bytes) {
    std::string rtf = kHead;
    while (rtf.size() < bytes) rtf += "\\'b0a";
    return rtf + "}";
}

void ReadAll(benchmark::State& state, const std::string& rtf) {
    for (auto _ : state) {
        RichDocument doc;
        ReadRtf(rtf, doc);
        benchmark::DoNotOptimize(doc.lines.data());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(rtf.size()));
}

void BM_RtfReadPlain10MB(benchmark::State& state) { ReadAll(state, PlainRtf(10u << 20)); }
BENCHMARK(BM_RtfReadPlain10MB)->Unit(benchmark::kMillisecond);

void BM_RtfReadEscapedLead800KB(benchmark::State& state) { ReadAll(state, EscapedLeadRtf(800u << 10)); }
BENCHMARK(BM_RtfReadEscapedLead800KB)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace qorvel
