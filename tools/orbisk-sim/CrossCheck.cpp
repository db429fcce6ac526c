/*
 * Plays one level twice, first in process through PlayRun and then in a child process running the
 * game's binary, and reduces both plays to a LevelCheck. CrossCheckLevel drives the sequence: the
 * recorded script must be on disk before the child starts, and the child's state dump is read only
 * after it has exited. A play that cannot be run or read comes back as an error string, while a
 * disagreement between the two stays in the LevelCheck for its methods to judge.
 */
#include "CrossCheck.h"

#include "app/CommandLine.h"
#include "app/Game.h"
#include "platform/data/JsonField.h"

#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

// POSIX leaves this declaration to the program; RunProgram passes it on so the child inherits the
// environment.
extern char** environ;

namespace orbisk::sim {

namespace {

namespace fs = std::filesystem;

// This program, as the system knows it, and where the game's binary is built from it.
constexpr const char* kSelf = "/proc/self/exe";
// Joined to the simulator's own folder, so the working directory does not matter.
constexpr const char* kGameFromSim = "../../orbisk";

// "%.17g": a number the headless run reads back to the same value.
std::string Exact(double v) {
    char buf[32];
    // Seventeen significant digits identify any finite double, and the longest such text is 24
    // characters, so the buffer suffices. Six fixed decimals would turn a step of 1/60 into
    // 0.016667 and let the two plays drift apart.
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// The simulator's purchases from its summary's milestones, in the order made.
std::vector<std::string> SimulatedPurchases(const nlohmann::json& milestones) {
    // Slots and cards arrive as separate lists, so each name carries its time until the two are
    // merged.
    std::vector<std::pair<double, std::string>> all;
    for (const nlohmann::json& s : milestones["slots"])
        all.emplace_back(s["t"].get<double>(), "slot " + std::to_string(s["slot"].get<int>()));
    for (const nlohmann::json& c : milestones["cards"])
        all.emplace_back(c["t"].get<double>(),
                         c["card"].get<std::string>() + " " + std::to_string(c["rank"].get<int>()));
    // Only the time is compared and the sort is stable, so at equal times slots stay ahead of
    // cards and each list keeps its own order. Comparing whole pairs would break ties by name and
    // put "add 1" before "slot 6".
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> names;
    names.reserve(all.size());
    for (auto& [t, name] : all) names.push_back(std::move(name));
    return names;
}

// The game's purchases from its play log, in the order made.
std::vector<std::string> PlayedPurchases(const nlohmann::json& play) {
    std::vector<std::string> names;
    for (const nlohmann::json& p : play["purchases"]) {
        const std::string what = p["what"].get<std::string>();
        // The spelling must match SimulatedPurchases exactly, because LevelCheck compares the
        // strings: "slot 6" takes the slot number, "speed 1" the rank.
        names.push_back(what + " " +
                        std::to_string(what == "slot" ? p["slot"].get<int>() : p["rank"].get<int>()));
    }
    return names;
}

bool WriteText(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
    // Closing flushes the buffer, so a write that fails only at that point still shows in the
    // stream state tested next.
    out.close();
    return static_cast<bool>(out);
}

// Runs `program` with `args` and waits for it; the error says how it ended.
tl::expected<void, std::string> RunProgram(const std::string& program, const std::vector<std::string>& args) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    raw.reserve(argv.size() + 1);
    // These pointers lead into the strings of `argv`, which must stay alive and unchanged until
    // the spawn; the list has to end in a null pointer.
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    pid_t pid = 0;
    // The error is the return value, not errno, and `program` is taken as a path without a search
    // of PATH.
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, raw.data(), environ) != 0)
        return tl::unexpected("cannot start " + program);
    int status = 0;
    if (::waitpid(pid, &status, 0) < 0) return tl::unexpected("lost " + program);
    // Death by a signal counts as failure too. The number reported is the raw wait status, so on
    // Linux an exit code of 1 reads as 256.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return tl::unexpected(program + " failed (status " + std::to_string(status) + ")");
    return {};
}

// A fresh data folder for the headless run; empty when none can be made.
fs::path FreshFolder(const std::string& name) {
    std::error_code ec;
    fs::path base = "/dev/shm";
    if (!fs::is_directory(base, ec)) base = fs::temp_directory_path(ec);
    std::string pattern = (base / ("orbisk-cross-check-" + name + ".XXXXXX")).string();
    // mkdtemp creates the folder and overwrites the six X's in place, so `pattern` then holds the
    // real, unique name.
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

} // namespace

bool LevelCheck::CompleteInTime() const {
    // Neither board complete within the same frames is agreement too (a player who never gets there).
    if (simulatedComplete < 0 || playedComplete < 0) return simulatedComplete < 0 && playedComplete < 0;
    // The tolerance scales with the simulator's time: for 600 seconds it is 12, so 590 passes and
    // 613 does not.
    return std::fabs(playedComplete - simulatedComplete) <= kCrossCheckTimeShare * simulatedComplete;
}

int LevelCheck::FirstDifference() const {
    const std::size_t n = std::min(simulated.size(), played.size());
    for (std::size_t i = 0; i < n; ++i)
        if (simulated[i] != played[i]) return static_cast<int>(i);
    // When one list is the start of the other, the difference lies where the shorter ends: 5
    // purchases against 7 give index 5.
    return simulated.size() == played.size() ? -1 : static_cast<int>(n);
}

nlohmann::json LevelCheck::Json() const {
    // A negative time means "not complete" and becomes null, so no reader takes it for a time.
    const auto seconds = [](double t) { return t < 0 ? nlohmann::json(nullptr) : nlohmann::json(t); };
    return {{"level", level},
            {"purchases", {{"simulated", simulated.size()}, {"played", played.size()}}},
            {"same_purchases", SamePurchases()},
            {"first_difference", FirstDifference()},
            {"complete", {{"simulated", seconds(simulatedComplete)}, {"played", seconds(playedComplete)}}},
            {"complete_in_time", CompleteInTime()},
            {"passed", Passed()}};
}

tl::expected<std::vector<fs::path>, std::string> GameLevelFiles(const fs::path& assets) {
    auto doc = LoadJsonFile(assets / "game.json");
    if (!doc) return tl::unexpected(doc.error().Message());
    const JsonField levels = JsonField::Root(**doc)["levels"];
    auto count = levels.ArraySize();
    if (!count) return tl::unexpected(count.error().Message());
    std::vector<fs::path> files;
    for (std::size_t i = 0; i < *count; ++i) {
        // One unreadable entry fails the whole call; skipping it would shift every later level
        // number.
        auto name = levels[i].String();
        if (!name) return tl::unexpected(name.error().Message());
        files.push_back(assets / *name);
    }
    return files;
}

std::string DefaultGameBinary() {
    std::error_code ec;
    const fs::path self = fs::read_symlink(kSelf, ec);
    if (ec) return "orbisk";
    // Resolves the ".." parts without requiring the binary to exist; a missing one surfaces when
    // RunProgram tries it.
    return fs::weakly_canonical(self.parent_path() / kGameFromSim, ec).string();
}

tl::expected<LevelCheck, std::string> CrossCheckLevel(const RunConfig& base, int level,
                                                      const std::string& orbisk, const fs::path& out) {
    CommandLine assetsOnly;
    assetsOnly.assetDir = base.assetDir;
    const fs::path assets = Game::AssetDirOf(assetsOnly);
    auto files = GameLevelFiles(assets);
    if (!files) return tl::unexpected(files.error());
    if (level < 1 || level > static_cast<int>(files->size()))
        return tl::unexpected("the game has no level " + std::to_string(level));
    RunConfig config = base;
    // Levels count from 1 and the list from 0, so level 3 is entry 2; the range check above keeps
    // the index valid.
    config.levelFile = (*files)[static_cast<std::size_t>(level - 1)].string();
    config.untilComplete = true;
    config.recordScript = true;
    auto run = PlayRun(config);
    if (!run) return tl::unexpected(run.error());

    const std::string name = RunName(config) + "-level" + std::to_string(level);
    const fs::path script = out / (name + ".script.json");
    const fs::path dump = out / (name + ".headless.json");
    if (!WriteText(script, run->script.dump(1) + "\n") ||
        !WriteText(out / (name + ".json"), run->summary.dump(2) + "\n"))
        return tl::unexpected("cannot write " + name + "'s files in " + out.string());
    // An empty data folder gives the child no earlier save to load, matching the simulator's fresh
    // start.
    const fs::path data = FreshFolder(name);
    if (data.empty()) return tl::unexpected(std::string("cannot make a data folder for the headless run"));
    // Seed, step, start time and frame count repeat what the simulator used; a mismatch in one
    // could look like a difference in play.
    std::vector<std::string> args{"--headless",
                                  "--data-dir",
                                  data.string(),
                                  "--level",
                                  *config.levelFile,
                                  "--seed",
                                  std::to_string(config.seed),
                                  "--dt",
                                  Exact(config.dt),
                                  "--now",
                                  Exact(kRunStartTime),
                                  "--frames",
                                  std::to_string(run->gameFrames),
                                  "--script",
                                  script.string(),
                                  "--dump-state",
                                  dump.string()};
    if (base.assetDir) args.insert(args.end(), {"--assets", *base.assetDir});
    auto played = RunProgram(orbisk, args);
    std::error_code ec;
    // Removed before the result is checked, so a failed run leaves no folder behind; with `ec`, a
    // failed removal does not throw.
    fs::remove_all(data, ec);
    if (!played) return tl::unexpected(played.error());

    std::ifstream in(dump, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, bad JSON yields a discarded value. A dump that was never written reads
    // as empty text and ends in the same error below.
    const nlohmann::json state = nlohmann::json::parse(text.str(), nullptr, false);
    if (state.is_discarded() || !state.contains("play"))
        return tl::unexpected("no play log in " + dump.string());

    LevelCheck check;
    check.level = level;
    const nlohmann::json& milestones = run->summary["milestones"];
    check.simulated = SimulatedPurchases(milestones);
    check.played = PlayedPurchases(state["play"]);
    if (!milestones["board_complete"].empty())
        check.simulatedComplete = milestones["board_complete"][0]["t"].get<double>();
    // The level's start is subtracted to put both times on one scale: 612.5 with a start of 2.5
    // gives 610. With no entry, the time stays at -1.
    if (!state["play"]["complete"].empty())
        check.playedComplete =
            state["play"]["complete"][0]["t"].get<double>() - run->summary["level_start"].get<double>();
    return check;
}

} // namespace orbisk::sim
