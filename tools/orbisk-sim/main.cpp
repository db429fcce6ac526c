// orbisk-sim: plays the real game headless with scripted players, faster than
// real time, and writes what happened for balancing (see SimOptions.h); or
// holds itself to the game's headless runner (--cross-check, CrossCheck.h).

#include "CrossCheck.h"
#include "Policy.h"
#include "RunPool.h"
#include "SimOptions.h"
#include "SimRun.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

using namespace orbisk::sim;

// Closes the stream before testing it, so a failed last flush (a full disk, say) gives false just
// as a failed open does. Binary mode keeps line ends as they are in `text`.
bool WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

// Fields not set here keep RunConfig's defaults: the run plays its full hours, records no input
// script and reports spans from 300 s on.
RunConfig ConfigFor(const SimOptions& o, const std::string& policy, std::uint64_t seed) {
    RunConfig c;
    c.policy = policy;
    c.seed = seed;
    c.tapsPerSecond = o.taps;
    c.hours = o.hours;
    // "game" is the word for the built-in levels and leaves `levelFile` empty; any other value is
    // taken as a level file.
    if (o.levelSet != "game") c.levelFile = o.levelSet;
    c.assetDir = o.assetDir;
    c.dataDir = o.dataDir;
    c.dt = o.dt;
    c.idleStep = o.idleStep;
    c.sampleSeconds = o.sampleSeconds;
    return c;
}

// Needs at least one policy and one seed, as it takes the front of both lists; main comes here
// only when there is exactly one of each.
int PlayOne(const SimOptions& o) {
    const RunConfig config = ConfigFor(o, o.policies.front(), o.seeds.front());
    auto out = PlayRun(config);
    if (!out) {
        std::fprintf(stderr, "orbisk-sim: %s: %s\n", RunName(config).c_str(), out.error().c_str());
        return 1;
    }
    const std::filesystem::path dir = o.out;
    const std::string name = RunName(config);
    // The JSON is tried only once the CSV is written, so a failure can leave the CSV alone in the
    // folder.
    if (!WriteText(dir / (name + ".csv"), out->csv) ||
        !WriteText(dir / (name + ".json"), out->summary.dump(2) + "\n")) {
        std::fprintf(stderr, "orbisk-sim: cannot write %s's files in %s\n", name.c_str(), o.out.c_str());
        return 1;
    }
    // These keys must match the ones Run::Summary writes: a const json's operator[] does not add a
    // missing key, and reading one is undefined.
    const auto& s = out->summary;
    std::printf("%-24s slots %3d  dead ends %zu  %.0f game s in %.1f s\n", name.c_str(),
                s["final"]["slots_bought"].get<int>(), s["dead_ends"].size(), s["game_seconds"].get<double>(),
                s["wall_seconds"].get<double>());
    // Dead ends are a finding of the run, not a failure, so they leave the exit status at 0.
    return 0;
}

// A number as text that reads back to the same value, so a child plays exactly what was asked.
std::string Exact(double v) {
    // 17 significant digits tell any two doubles apart: 0.1 becomes 0.10000000000000001. The
    // longest such text has 24 characters, so 32 bytes hold it with its terminator.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// Every policy and seed as a child process of its own.
int PlayAll(const SimOptions& o) {
    // Two policies and three seeds make six children, all seeds of the first policy first.
    std::vector<ChildRun> runs;
    for (const std::string& policy : o.policies)
        for (std::uint64_t seed : o.seeds) {
            ChildRun run;
            run.name = policy + "-seed" + std::to_string(seed);
            run.args = {"--policy",    policy,
                        "--seed",      std::to_string(seed),
                        "--hours",     Exact(o.hours),
                        "--level-set", o.levelSet,
                        "--out",       o.out,
                        "--dt",        Exact(o.dt),
                        "--idle-step", Exact(o.idleStep),
                        "--sample",    Exact(o.sampleSeconds)};
            // Options that were not given are left off the child's command line rather than passed
            // empty.
            if (o.assetDir) run.args.insert(run.args.end(), {"--assets", *o.assetDir});
            if (o.taps) run.args.insert(run.args.end(), {"--taps", Exact(*o.taps)});
            runs.push_back(std::move(run));
        }
    // Any non-zero result becomes 1, which keeps 2 for wrong usage.
    return RunChildren(runs, o.jobs) == 0 ? 0 : 1;
}

// Every policy and seed on every level asked for, one after another; a line each, and the whole in
// DIR/cross-check.json. Fails when any level differs or could not be played.
int CrossCheckAll(const SimOptions& o) {
    const std::string orbisk = o.orbisk ? *o.orbisk : DefaultGameBinary();
    nlohmann::json report = nlohmann::json::array();
    int failed = 0;
    for (const std::string& policy : o.policies)
        for (std::uint64_t seed : o.seeds)
            for (int level : o.levels) {
                const RunConfig config = ConfigFor(o, policy, seed);
                const std::string name = RunName(config) + " level " + std::to_string(level);
                auto check = CrossCheckLevel(config, level, orbisk, o.out);
                if (!check) {
                    std::fprintf(stderr, "orbisk-sim: cross-check %s: %s\n", name.c_str(),
                                 check.error().c_str());
                    // A level that could not be played counts as failed but gets no entry in the
                    // report, and the loop goes on to the next.
                    ++failed;
                    continue;
                }
                const LevelCheck& c = *check;
                failed += !c.Passed();
                std::string complete = "not complete in the run";
                // A negative time means no completion; one side having completed is enough to
                // print both times.
                if (c.simulatedComplete >= 0 || c.playedComplete >= 0) {
                    char text[96];
                    // The percentage is the played time against the simulated one: 200 s simulated
                    // and 201 s played give +0.50 %. A simulated time of zero or less is kept out
                    // of the divisor and prints +0.00 %.
                    std::snprintf(text, sizeof text, "complete at %.1f s / %.1f s (%+.2f %%)",
                                  c.simulatedComplete, c.playedComplete,
                                  c.simulatedComplete > 0
                                      ? 100.0 * (c.playedComplete - c.simulatedComplete) / c.simulatedComplete
                                      : 0.0);
                    complete = text;
                }
                // FirstDifference counts from zero, so index 0 reads as "no. 1".
                const std::string differs = c.SamePurchases() ? ""
                                                              : ", the first differing is no. " +
                                                                    std::to_string(c.FirstDifference() + 1);
                std::printf("%-34s %-7s purchases %zu / %zu%s, %s\n", name.c_str(),
                            c.Passed() ? "same" : "DIFFERS", c.simulated.size(), c.played.size(),
                            differs.c_str(), complete.c_str());
                nlohmann::json entry = c.Json();
                entry["run"] = RunName(config);
                report.push_back(entry);
            }
    // Written even when levels failed, so the report still holds those that were compared.
    if (!WriteText(std::filesystem::path(o.out) / "cross-check.json", report.dump(2) + "\n")) {
        std::fprintf(stderr, "orbisk-sim: cannot write cross-check.json in %s\n", o.out.c_str());
        return 1;
    }
    return failed == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    auto options =
        ParseSimOptions(std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1)));
    if (!options) {
        std::fprintf(stderr, "orbisk-sim: %s\n%s", options.error().c_str(), SimUsage().c_str());
        return 2;
    }
    // Help is answered before the output folder is made, so asking for it leaves nothing on disk.
    if (options->help) {
        std::printf("%s", SimUsage().c_str());
        return 0;
    }
    std::error_code ec;
    // A folder that already exists is no error, so runs can share one.
    std::filesystem::create_directories(options->out, ec);
    if (ec) {
        std::fprintf(stderr, "orbisk-sim: cannot make %s: %s\n", options->out.c_str(), ec.message().c_str());
        return 1;
    }
    // Tested first, so a cross-check of a single policy and seed does not end up in PlayOne.
    if (options->crossCheck) return CrossCheckAll(*options);
    // The product is 1 only when both lists have exactly one entry; two policies with one seed
    // give 2 and go to PlayAll.
    const bool single = options->policies.size() * options->seeds.size() == 1;
    return single ? PlayOne(*options) : PlayAll(*options);
}
