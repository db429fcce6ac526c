// Arbitrary bytes into the save reader, as a damaged or forged save would
// arrive. The reader must end in a record or an error (never a crash, a hang
// or a huge allocation), and a record it accepts must come back unchanged
// when it is written and read again: what the game loads, it can save.

#include "core/SaveRecord.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto record = ReadSaveRecord(std::span<const std::uint8_t>(data, size));
    if (!record) return 0;
    const std::vector<std::uint8_t> written = WriteSaveRecord(*record);
    auto again = ReadSaveRecord(written);
    // Compared as written bytes, so NaN payloads and -0.0 count as well.
    if (!again || again->index() != record->index() || WriteSaveRecord(*again) != written) std::abort();
    return 0;
}
