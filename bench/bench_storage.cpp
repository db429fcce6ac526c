// What a payout costs on disk: it rewrites two small saves in a row, and it
// can happen every frame, so the pair has to stay well under a millisecond.

#include "platform/storage/DataFolder.h"

#include "TempDir.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The two writes of one payout, through the same folder the game uses.
// Arg 0: write + rename only (the default); arg 1: syncEachWrite.
void BM_PayoutTwoWrites(benchmark::State& state) {
    const bool sync = state.range(0) != 0;
    const orbisk::testing::TempDir temp(sync ? "bench-storage-sync" : "bench-storage");
    const fs::path root = temp.Path();

    orbisk::DataFolder::Options options;
    options.syncEachWrite = sync;
    orbisk::DataFolder folder(root, options);
    // About the size of a serialized ulong Cref save.
    std::vector<std::uint8_t> money(150, 0x2a);
    std::vector<std::uint8_t> moneyReal(150, 0x2b);
    if (!folder.Write("/Cref/money.sav", money) || !folder.Write("/Cref/moneyReal.sav", moneyReal)) {
        state.SkipWithError("cannot write to the temporary data folder");
        return;
    }
    for (auto _ : state) {
        ++money[0];
        ++moneyReal[0];
        const bool ok =
            folder.Write("/Cref/money.sav", money) && folder.Write("/Cref/moneyReal.sav", moneyReal);
        if (!ok) {
            state.SkipWithError("a payout write failed");
            break;
        }
    }
    state.SetLabel(sync ? "synced" : "write+rename");
}
BENCHMARK(BM_PayoutTwoWrites)->ArgName("sync")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
