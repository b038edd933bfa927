// Micro-benchmarks: the record reader over an in-memory file of 80-byte CR LF
// lines with the key-definition line at its end, with each record skipper
// and with the plain read_record loop; and a whole listing into memory.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "facts/file_facts.hpp"
#include "outputs/list_output.hpp"
#include "text/record_skip.hpp"
#include "test_support.hpp"
#include "text/text_stream.hpp"

namespace {

using namespace bindlist;

const std::string& big_file() {
    static const std::string file = [] {
        const std::string line = "/DIC=" + std::string(73, 'x') + "\r\n";
        std::string bytes;
        constexpr std::size_t kSize = std::size_t{64} << 20;
        bytes.reserve(kSize + 2000);
        while (bytes.size() < kSize) {
            bytes += line;
        }
        return bytes + "/KEY=" + std::string(1280, 'F') + "\r\n";
    }();
    return file;
}

// 64 MiB of lines of one byte and 127,000 CRs: records that only their LF
// ends, far longer than a read.
const std::string& cr_flood() {
    static const std::string file = [] {
        const std::string line = "a" + std::string(127000, '\r') + "\n";
        std::string bytes;
        constexpr std::size_t kSize = std::size_t{64} << 20;
        bytes.reserve(kSize + line.size());
        while (bytes.size() < kSize) {
            bytes += line;
        }
        return bytes;
    }();
    return file;
}

void find_with(benchmark::State& state, RecordSkipper skipper, const std::string& file) {
    if (skipper == nullptr) {
        state.SkipWithError("this processor or build lacks the instructions");
        return;
    }
    std::array<char, kMaxRecord> record{};
    for (auto _ : state) {
        test::MemorySource source(file, kReadChunk);
        TextReader reader(source, skipper);
        benchmark::DoNotOptimize(reader.find_record(record, "/KEY="));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}

// The skipper alone over the whole file in memory.
void skip_with(benchmark::State& state, RecordSkipper skipper) {
    if (skipper == nullptr) {
        state.SkipWithError("this processor or build lacks the instructions");
        return;
    }
    // One read's worth, as the reader hands it over: in the cache.
    const std::string_view chunk = std::string_view(big_file()).substr(0, kReadChunk);
    for (auto _ : state) {
        benchmark::DoNotOptimize(skipper(chunk, 0, "/KEY="));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * chunk.size()));
}

void BM_SkipPortable(benchmark::State& state) { skip_with(state, &skip_records_portable); }
void BM_SkipAvx2(benchmark::State& state) { skip_with(state, avx2_skipper()); }
void BM_SkipAvx512(benchmark::State& state) { skip_with(state, avx512_skipper()); }

void BM_FindRecordPortable(benchmark::State& state) { find_with(state, &skip_records_portable, big_file()); }
void BM_FindRecordNoSkipping(benchmark::State& state) { find_with(state, &skip_records_none, big_file()); }
void BM_FindRecordAvx2(benchmark::State& state) { find_with(state, avx2_skipper(), big_file()); }
void BM_FindRecordAvx512(benchmark::State& state) { find_with(state, avx512_skipper(), big_file()); }

void BM_CrFloodPortable(benchmark::State& state) { find_with(state, &skip_records_portable, cr_flood()); }
void BM_CrFloodNoSkipping(benchmark::State& state) { find_with(state, &skip_records_none, cr_flood()); }
void BM_CrFloodAvx2(benchmark::State& state) { find_with(state, avx2_skipper(), cr_flood()); }
void BM_CrFloodAvx512(benchmark::State& state) { find_with(state, avx512_skipper(), cr_flood()); }

// The plain loop: every record read byte by byte and tested.
void BM_ReadRecordLoop(benchmark::State& state) {
    const std::string& file = big_file();
    std::array<char, kMaxRecord> record{};
    for (auto _ : state) {
        test::MemorySource source(file, kReadChunk);
        TextReader reader(source);
        std::size_t size = 0;
        while ((size = reader.read_record(record)) != 0 &&
               !starts_with_ignoring_case({record.data(), size}, "/KEY=")) {
        }
        benchmark::DoNotOptimize(size);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}

// Read the sample's facts and list them into memory: all a DOS call does
// but the open.
void BM_WholeListing(benchmark::State& state) {
    const std::string file =
        test::read_file(std::string(BINDLIST_SOURCE_DIR) + "/examples/SAMPLE.UCF");
    for (auto _ : state) {
        test::MemoryInput input(file, test::kSampleStamp);
        const FileFacts facts = read_facts("EXAMPLES/SAMPLE.UCF", input);
        test::StringSink sink;
        TextWriter out(sink);
        print_listing(out, facts);
        out.flush();
        benchmark::DoNotOptimize(sink.text.data());
    }
}

BENCHMARK(BM_SkipPortable)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SkipAvx2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SkipAvx512)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindRecordPortable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindRecordNoSkipping)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindRecordAvx2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindRecordAvx512)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrFloodPortable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrFloodNoSkipping)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrFloodAvx2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrFloodAvx512)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRecordLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeListing)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
