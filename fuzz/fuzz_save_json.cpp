// The JSON that orbisk-save writes into save files, whatever it holds.
//
// The input is the text `orbisk-save write` reads. It must become a record or
// an error (never a crash, a hang or a huge allocation). A record it becomes
// goes both ways out again, and each way must come back exactly: its save
// file bytes read back to the same record, and its JSON line (what
// `orbisk-save dump` prints) parses back to the same record, so a dump and a
// write round-trip.

#include "SaveRecordJson.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

[[noreturn]] void Broken(const char* what, const std::string& line) {
    std::fprintf(stderr, "%s: %s\n", what, line.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto record = SaveRecordFromJsonText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!record) return 0;
    const std::vector<std::uint8_t> bytes = WriteSaveRecord(*record);
    const std::string line = SaveRecordToJsonText(*record);
    if (line.find('\n') != std::string::npos) Broken("the JSON form is more than one line", line);

    auto read = ReadSaveRecord(bytes);
    if (!read) Broken(("the written file does not read back: " + read.error()).c_str(), line);
    // Compared as bytes, so NaN payloads and -0.0 count as well.
    if (WriteSaveRecord(*read) != bytes) Broken("the written file reads back as another record", line);

    auto parsed = SaveRecordFromJsonText(line);
    if (!parsed) Broken(("the JSON form does not parse back: " + parsed.error()).c_str(), line);
    if (WriteSaveRecord(*parsed) != bytes) Broken("the JSON form parses back as another record", line);
    return 0;
}
