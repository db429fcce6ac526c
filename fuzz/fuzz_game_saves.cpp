// Saves from a player's device, whatever they hold, into the running game.
//
// The input is a run of pieces split by kSeparator; piece 0 becomes
// "/TavelCore.dat", piece 1 "/MainSaveLoad.dat", piece 2 + i the save file of
// the game's i-th shared variable (events have none); an empty or missing
// piece leaves its file out. Each piece is decoded with the codec of the file
// it lands in: a piece that decodes is written as that record's bytes, any
// other is written as it came, as a damaged save. Then the real game starts
// headless on the folder, plays past the logo into the level and a few frames
// more, saves every variable and the board, and goes.
//
// Besides crashes, hangs and leaks, a run fails when the game breaks its
// promises about saves: a save of the right record is set aside only when the
// game says which value it refuses, a set aside file keeps the player's bytes,
// what the game saved reads back as the right record, nothing else is left in
// the folder, and no write fails.
//
// A game costs milliseconds, decoding microseconds, and most mutations of a
// save only damage it further. What the game does depends only on which files
// there are, which of them decode and to what records (a damaged file is set
// aside whatever its bytes), so an input that gives the same files as one
// already played is decoded and not played again, and a piece already decoded
// as its file is not decoded again.

#include "FuzzGame.h"

#include "core/SaveLoadSystem.h"
#include "cref/CrefBrain.h"
#include "cref/CrefSaveReference.h"
#include "platform/nrbf/RecordCodec.h"
#include "save/MainSaveLoad.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

namespace fs = std::filesystem;
using orbisk::fuzz::ScratchFolder;
using orbisk::nrbf::DecodeRecord;
using orbisk::nrbf::EncodeRecord;

constexpr std::string_view kSeparator = "#~#~";
// Frames in the level: its start (saves read, board restored) and the board's first refresh.
constexpr int kFramesInLevel = 4;
// Games (and pieces) remembered; the memory starts over beyond this (it only saves time).
constexpr std::size_t kMaxRemembered = std::size_t{1} << 20;
// How the data folder's reports end for a write that failed; what follows the last
// kSetAsideTail of a report about a damaged save it could not move aside; and what comes
// just before it when an owner refused the value of a well-formed save. The rest of a
// report may quote the damaged file, so only these parts, made by the game, are read.
constexpr std::string_view kWriteFailedEnd = "(play goes on; further failures of this file are not reported)";
constexpr std::string_view kSetAsideTail = "; the file ";
constexpr std::string_view kNotMovedAside = "could not be moved aside";
constexpr std::string_view kValueRefused = "; starting from its default";

enum class Codec { Core, Board, Cref };

/// One save file the game reads, and the record kind it must hold.
struct SaveFile {
    std::string name; // relative to the data folder
    Codec codec;
    std::string crefRecord; // Cref files: the record name of the variable's kind
};

ScratchFolder& Scratch() {
    static ScratchFolder folder("saves");
    return folder;
}

/// The save files of the game, in the order pieces fill them: learnt from one real start.
const std::vector<SaveFile>& SaveFiles() {
    static const std::vector<SaveFile> files = [] {
        std::vector<SaveFile> out{{"TavelCore.dat", Codec::Core, {}}, {"MainSaveLoad.dat", Codec::Board, {}}};
        Scratch().Clear();
        auto game = orbisk::fuzz::StartQuietGame(Scratch().Path());
        if (!game) std::abort();
        for (const Tavel::Cref::CrefBase* cref : game->Data().brain->allCrefs) {
            if (cref->KindName() == "EVENT") continue;
            out.push_back({"Cref/" + cref->Id + ".sav", Codec::Cref,
                           "Cref" + std::string(cref->KindName()) + "SaveReference"});
        }
        return out;
    }();
    return files;
}

std::vector<std::span<const std::uint8_t>> SplitPieces(std::span<const std::uint8_t> input) {
    std::vector<std::span<const std::uint8_t>> pieces;
    const auto* begin = input.data();
    const auto* end = begin + input.size();
    for (;;) {
        const auto* cut = std::search(begin, end, kSeparator.begin(), kSeparator.end());
        pieces.emplace_back(begin, static_cast<std::size_t>(cut - begin));
        if (cut == end) return pieces;
        begin = cut + kSeparator.size();
    }
}

/// The bytes to put for `piece`, and whether they hold the file's own record.
std::pair<std::vector<std::uint8_t>, bool> Placed(const SaveFile& file, std::span<const std::uint8_t> piece) {
    std::vector<std::uint8_t> raw(piece.begin(), piece.end());
    switch (file.codec) {
    case Codec::Core:
        if (auto record = DecodeRecord<SaveLoadSystemCodec>(piece))
            return {EncodeRecord<SaveLoadSystemCodec>(*record), true};
        return {raw, false};
    case Codec::Board:
        if (auto record = DecodeRecord<MainSaveLoadCodec>(piece))
            return {EncodeRecord<MainSaveLoadCodec>(*record), true};
        return {raw, false};
    case Codec::Cref:
        if (auto record = DecodeRecord<Tavel::Cref::CrefRecordCodec>(piece))
            return {EncodeRecord<Tavel::Cref::CrefRecordCodec>(*record),
                    Tavel::Cref::CrefRecordName(*record) == file.crefRecord};
        return {raw, false};
    }
    return {raw, false};
}

/// Counts the games played, and says how many when the fuzzer ends (the long-run notes quote it).
struct GameCount {
    std::size_t games = 0;
    ~GameCount() { std::fprintf(stderr, "games played: %zu\n", games); }
};
GameCount& Played() {
    static GameCount count;
    return count;
}

/// What the game can tell of `piece` as file `index`: the hash of its record's bytes, or nothing
/// when it is set aside. Most pieces of an input are those of the input it was mutated from,
/// so what each piece gave is remembered and a piece is decoded once.
std::optional<std::size_t> OutcomeOf(std::size_t index, std::span<const std::uint8_t> piece) {
    static std::unordered_map<std::size_t, std::optional<std::size_t>> known;
    std::string key(1, static_cast<char>(index));
    key.append(piece.begin(), piece.end());
    const std::size_t id = std::hash<std::string>{}(key);
    if (auto it = known.find(id); it != known.end()) return it->second;
    auto [bytes, own] = Placed(SaveFiles()[index], piece);
    std::optional<std::size_t> outcome;
    if (own)
        outcome = std::hash<std::string_view>{}({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    if (known.size() >= kMaxRemembered) known.clear();
    known.emplace(id, outcome);
    return outcome;
}

/// False if a run with the same files, decoding to the same records, was played before.
bool FirstOfItsKind(const std::vector<std::span<const std::uint8_t>>& pieces) {
    static std::unordered_set<std::size_t> played;
    std::string key;
    for (std::size_t i = 0; i < SaveFiles().size(); ++i) {
        if (i >= pieces.size() || pieces[i].empty()) {
            key += 'a'; // absent
            continue;
        }
        // Its own record; or damaged, or another kind's record: set aside whatever it holds.
        const std::optional<std::size_t> outcome = OutcomeOf(i, pieces[i]);
        key += outcome ? 'r' + std::to_string(*outcome) + ';' : std::string("d");
    }
    if (played.size() >= kMaxRemembered) played.clear();
    return played.insert(std::hash<std::string>{}(key)).second;
}

std::optional<std::vector<std::uint8_t>> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

bool HoldsOwnRecord(const SaveFile& file, std::span<const std::uint8_t> bytes) {
    switch (file.codec) {
    case Codec::Core:
        return DecodeRecord<SaveLoadSystemCodec>(bytes).has_value();
    case Codec::Board:
        return DecodeRecord<MainSaveLoadCodec>(bytes).has_value();
    case Codec::Cref: {
        auto record = DecodeRecord<Tavel::Cref::CrefRecordCodec>(bytes);
        return record && Tavel::Cref::CrefRecordName(*record) == file.crefRecord;
    }
    }
    return false;
}

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

/// What the data folder reported during a run.
struct Reports {
    bool failed = false;              // a write failed, or a damaged save stayed where it was
    std::vector<std::string> refused; // files whose well-formed record an owner refused

    void Take(std::string_view line) {
        if (EndsWith(line, kWriteFailedEnd)) {
            failed = true;
            return;
        }
        const std::size_t tail = line.rfind(kSetAsideTail);
        if (tail == std::string_view::npos) return;
        if (line.substr(tail + kSetAsideTail.size()).substr(0, kNotMovedAside.size()) == kNotMovedAside)
            failed = true;
        if (!EndsWith(line.substr(0, tail), kValueRefused)) return;
        // "orbisk: <folder>/<name>: <problem>; starting from its default; the file ..."
        const std::string start = "orbisk: " + Scratch().Path().string() + "/";
        for (const SaveFile& file : SaveFiles())
            if (line.substr(0, start.size() + file.name.size() + 1) == start + file.name + ":")
                refused.push_back(file.name);
    }
    bool Refused(const std::string& name) const {
        return std::find(refused.begin(), refused.end(), name) != refused.end();
    }
};

[[noreturn]] void Broken(const std::string& what) {
    std::fprintf(stderr, "broken save promise: %s\n", what.c_str());
    std::abort();
}

/// What the game promises about the folder after a run; `placed` holds what went in, by file.
void CheckFolder(const std::vector<std::optional<std::pair<std::vector<std::uint8_t>, bool>>>& placed,
                 const Reports& reports) {
    const fs::path root = Scratch().Path();
    const std::vector<SaveFile>& files = SaveFiles();
    std::size_t expected = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const SaveFile& file = files[i];
        auto saved = ReadAll(root / file.name);
        if (!saved) Broken(file.name + " is missing after a save");
        ++expected;
        if (!HoldsOwnRecord(file, *saved)) Broken(file.name + " does not read back after a save");
        auto aside = ReadAll(root / (file.name + ".corrupt"));
        if (!aside) continue;
        ++expected;
        if (!placed[i]) Broken(file.name + " was set aside though the run began without it");
        if (placed[i]->second && !reports.Refused(file.name))
            Broken(file.name + " was set aside though it held its own record, and no value was refused");
        if (*aside != placed[i]->first) Broken(file.name + ".corrupt differs from the player's file");
    }
    // The lasting record and a purchase's pending-change record are the game's own, written at
    // start and at purchases; their readers have fuzz seeds and tests of their own.
    std::size_t found = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory() || name == "Progress.dat" || name == "Commit.dat") continue;
        ++found;
    }
    if (found != expected)
        Broken(std::to_string(found) + " files in the folder, expected " + std::to_string(expected));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<SaveFile>& files = SaveFiles();
    ScratchFolder& scratch = Scratch();
    const auto pieces = SplitPieces({data, size});
    if (!FirstOfItsKind(pieces)) return 0;
    ++Played().games;
    std::vector<std::optional<std::pair<std::vector<std::uint8_t>, bool>>> placed(files.size());
    for (std::size_t i = 0; i < files.size() && i < pieces.size(); ++i)
        if (!pieces[i].empty()) placed[i] = Placed(files[i], pieces[i]);
    scratch.Clear();
    for (std::size_t i = 0; i < files.size(); ++i)
        if (placed[i]) scratch.Put(files[i].name, placed[i]->first);

    Reports reports;
    auto report = [&reports](const std::string& line) { reports.Take(line); };
    {
        auto game = orbisk::fuzz::StartQuietGame(scratch.Path(), {}, report);
        if (!game) std::abort(); // the game's own data always loads
        if (!orbisk::fuzz::PlayPastLogo(*game)) std::abort();
        orbisk::fuzz::PlayFrames(*game, kFramesInLevel, orbisk::fuzz::kLevelStep);
        for (Tavel::Cref::CrefBase* cref : game->Data().brain->allCrefs) cref->SaveValue();
        if (orbisk::DataFolder* folder = game->GetEngine().GetDataFolder()) {
            MainSaveLoad::Save(*folder);
            SaveLoadSystem::Save(*folder);
        }
    }
    if (reports.failed) Broken("a save could not be written or moved aside");
    CheckFolder(placed, reports);
    return 0;
}
