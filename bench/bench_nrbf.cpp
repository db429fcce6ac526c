// Writing and reading the board save with 1000 slots: far more than a board
// holds, so the figures bound what a save costs on the frame it happens in.
// The read + write pair, with the writer and reader kept as the game keeps
// them, is what bench/nrbf_reference.sh compares with the .NET serializer.

#include "platform/nrbf/RecordCodec.h"
#include "save/MainSaveLoad.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "AllocationCounter.h"

namespace {

MainSaveLoad Board(int slots) {
    MainSaveLoad record;
    for (int i = 0; i < slots; ++i) {
        record.SavedPlacementReferences.Add(
            MainSaveLoad::PlacementReferences(i % 3 != 0, i % 12, i % 5 != 0, i));
    }
    return record;
}

void BM_WriteBoard1000(benchmark::State& state) {
    const MainSaveLoad record = Board(1000);
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto encoded = orbisk::nrbf::EncodeRecord<MainSaveLoadCodec>(record);
        bytes = encoded.size();
        benchmark::DoNotOptimize(encoded.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteBoard1000);

void BM_ReadBoard1000(benchmark::State& state) {
    const auto encoded = orbisk::nrbf::EncodeRecord<MainSaveLoadCodec>(Board(1000));
    const long before = gAllocations.load();
    for (auto _ : state) {
        auto decoded = orbisk::nrbf::DecodeRecord<MainSaveLoadCodec>(encoded);
        if (!decoded) {
            state.SkipWithError(decoded.error().c_str());
            break;
        }
        benchmark::DoNotOptimize(decoded->SavedPlacementReferences.Count());
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(gAllocations.load() - before) /
                                                  static_cast<double>(state.iterations()));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(encoded.size()));
}
BENCHMARK(BM_ReadBoard1000);

void BM_ReadWriteBoard1000(benchmark::State& state) {
    const auto encoded = orbisk::nrbf::EncodeRecord<MainSaveLoadCodec>(Board(1000));
    orbisk::nrbf::RecordReader<MainSaveLoadCodec> reader;
    orbisk::nrbf::Writer writer;
    const long before = gAllocations.load();
    for (auto _ : state) {
        auto decoded = reader.Decode(encoded);
        if (!decoded) {
            state.SkipWithError(decoded.error().c_str());
            break;
        }
        orbisk::nrbf::EncodeRecord<MainSaveLoadCodec>(*decoded, writer);
        benchmark::DoNotOptimize(writer.Bytes().data());
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(gAllocations.load() - before) /
                                                  static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ReadWriteBoard1000)->Unit(benchmark::kMicrosecond);

} // namespace
