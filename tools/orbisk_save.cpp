// orbisk-save: look into and edit the game's save files from a shell.
//
//   orbisk-save dump FILE    print the record in FILE as one line of JSON
//   orbisk-save write FILE   read that JSON from stdin and replace FILE with it
//
// Exit status: 0 done, 1 a file or JSON that cannot be used, 2 wrong usage.

#include "SaveRecordJson.h"
#include "platform/storage/AtomicFile.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

constexpr int kFailed = 1;
constexpr int kUsage = 2;
// Far above any save's JSON; a bigger stdin is a mistake, not a record.
constexpr std::size_t kMaxJsonBytes = std::size_t{64} * 1024 * 1024;

constexpr std::string_view kUsageText =
    "usage: orbisk-save dump FILE    print the save record in FILE as JSON\n"
    "       orbisk-save write FILE   replace FILE with the save record read as JSON from stdin\n";

int Fail(std::string_view file, std::string_view message) {
    std::fprintf(stderr, "orbisk-save: %.*s: %.*s\n", static_cast<int>(file.size()), file.data(),
                 static_cast<int>(message.size()), message.data());
    return kFailed;
}

int Dump(const char* file) {
    auto bytes = orbisk::ReadWholeFile(file);
    if (!bytes) return Fail(file, bytes.error());
    auto record = ReadSaveRecord(*bytes);
    if (!record) return Fail(file, record.error());
    const std::string line = SaveRecordToJsonText(*record) + "\n";
    if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size() || std::fflush(stdout) != 0) {
        return Fail("stdout", "cannot write");
    }
    return 0;
}

/// All of stdin, or nullopt when it is too large or unreadable.
tl::expected<std::string, std::string> ReadStdin() {
    std::string text;
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
        if (text.size() + got > kMaxJsonBytes)
            return tl::make_unexpected(std::string("input is larger than 64 MiB"));
        text.append(buffer, got);
    }
    if (std::ferror(stdin)) return tl::make_unexpected(std::string("cannot read"));
    return text;
}

int Write(const char* file) {
    auto text = ReadStdin();
    if (!text) return Fail("stdin", text.error());
    auto record = SaveRecordFromJsonText(*text);
    if (!record) return Fail("stdin", record.error());
    const std::vector<std::uint8_t> bytes = WriteSaveRecord(*record);
    // Never leave a save behind that the game would refuse to load.
    if (auto check = ReadSaveRecord(bytes); !check)
        return Fail("stdin", "the game could not load this record: " + check.error());
    if (auto written = orbisk::WriteFileAtomic(file, bytes); !written) return Fail(file, written.error());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::fputs(kUsageText.data(), stdout);
        return 0;
    }
    if (argc != 3) {
        std::fputs(kUsageText.data(), stderr);
        return kUsage;
    }
    const std::string_view command = argv[1];
    if (command == "dump") return Dump(argv[2]);
    if (command == "write") return Write(argv[2]);
    std::fprintf(stderr, "orbisk-save: unknown command '%s'\n%s", argv[1], kUsageText.data());
    return kUsage;
}
