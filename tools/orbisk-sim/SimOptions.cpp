/*
 * Turns the command line into a checked SimOptions, or into a one-line message at the first
 * argument that fails. One pass reads each option and its value, passing lists through a splitter
 * and numbers through strict parsers that accept no leftover text. Defaults for the lists and the
 * rules between options wait until the pass is over, so the order of options on the command line
 * doesn't affect those rules. Player names come from the policy code, both for the usage text and
 * for checking.
 */
#include "SimOptions.h"

#include "Policy.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace orbisk::sim {

namespace {

// Sane bounds: a run of more than a game week, a step outside these or more jobs than this is a typo.
constexpr double kMaxHours = 24.0 * 7;
// These bounds hold for --dt and --idle-step alike. The usage text and the error messages spell
// most limits out by hand, so a changed constant needs its texts changed too.
constexpr float kMinDt = 1.0f / 240.0f;
constexpr float kMaxDt = 0.25f;
constexpr int kMaxJobs = 64;
constexpr double kMaxTaps = 10;
constexpr int kMaxLevel = 100;
// The cross-check's levels when none are named: the game's first two.
constexpr int kCrossCheckLevels[] = {1, 2};

// Empty parts are kept: "1,2" gives "1" and "2", while "1," gives "1" and "", and an empty text
// gives one empty part. The callers' own checks then reject the empty part, so a stray comma is an
// error instead of being skipped.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // With `<=`, a trailing comma still yields its last, empty part. When no comma is left, the
    // end of the text stands in for it, and `start` moves one past the size, which ends the loop.
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return parts;
}

tl::expected<double, std::string> ParseNumber(const std::string& option, const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text has to be used up: "1/60" stops at the slash and is refused, so a frame step
    // must be written as a decimal. from_chars also reads "inf" and "nan", which the finite check
    // turns away.
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
        return tl::unexpected(option + ": expected a number, not '" + text + "'");
    return value;
}

// Reads whole numbers directly, since going through a double would round seeds above 2^53. A minus
// sign, a fraction or a value beyond 64 bits is an error.
tl::expected<std::uint64_t, std::string> ParseSeed(const std::string& text) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty())
        return tl::unexpected("--seed: expected whole numbers, not '" + text + "'");
    return value;
}

} // namespace

std::string SimUsage() {
    std::string names;
    for (const std::string& n : PolicyNames()) names += (names.empty() ? "" : ", ") + n;
    return "usage: orbisk-sim [options]\n"
           "  --policy NAME[,NAME...]  players: " +
           names +
           " (default greedy)\n"
           "  --seed N[,N...]          seeds, each played by every player (default 1)\n"
           "  --taps N                 players who wait for money tap N times a second (0, 1, 3, 5, ...; at\n"
           "                           most 10) instead of their own way\n"
           "  --hours H                game hours from the level's start (default 1)\n"
           "  --level-set game|FILE    the game's levels, or one level file (default game)\n"
           "  --jobs N                 runs at once, one process each (default 1)\n"
           "  --out DIR                where <policy>-seed<N>.csv and .json go (default sim-out)\n"
           "  --dt SECONDS             frame step while something happens (default 1/60)\n"
           "  --idle-step SECONDS      longest step while nothing happens (default 0.25; at most --dt: "
           "none)\n"
           "  --sample SECONDS         game seconds between CSV rows (default 5)\n"
           "  --assets DIR             the game's asset folder\n"
           "  --data-dir DIR           start from the saves in DIR (one run only; DIR is played on)\n"
           "  --cross-check            play each policy and seed on the --levels until the board is "
           "complete,\n"
           "                           then the same moves through orbisk --headless, and compare them\n"
           "  --levels L[,L...]        the cross-check's levels of the game, from 1 (default 1,2)\n"
           "  --orbisk PATH            the game's binary for the cross-check (default: built beside this "
           "one)\n";
}

tl::expected<SimOptions, std::string> ParseSimOptions(std::span<const char* const> args) {
    SimOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string arg = args[i];
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            continue;
        }
        if (arg == "--cross-check") {
            o.crossCheck = true;
            continue;
        }
        // Options without a value must be handled above this line, because everything below takes
        // the next argument as its value, even one that starts with dashes.
        if (i + 1 >= args.size()) return tl::unexpected(arg + ": unknown option or missing value");
        const std::string value = args[++i];
        if (arg == "--policy") {
            for (const std::string& name : SplitList(value)) {
                // The player is built only to see whether the name is known, then dropped.
                // Repeated options add to the list, and duplicates stay.
                if (!MakePolicy(name)) return tl::unexpected("--policy: no player called '" + name + "'");
                o.policies.push_back(name);
            }
        } else if (arg == "--seed") {
            for (const std::string& text : SplitList(value)) {
                auto seed = ParseSeed(text);
                if (!seed) return tl::unexpected(seed.error());
                o.seeds.push_back(*seed);
            }
        } else if (arg == "--taps") {
            auto t = ParseNumber(arg, value);
            if (!t) return tl::unexpected(t.error());
            // Zero is a real setting, a player who never taps, and differs from leaving the option
            // out, which keeps the player's own way. Fractions work too: 0.5 is a tap every two
            // seconds.
            if (*t < 0 || *t > kMaxTaps)
                return tl::unexpected(std::string("--taps: expected 0 to 10 taps a second"));
            o.taps = *t;
        } else if (arg == "--levels") {
            for (const std::string& text : SplitList(value)) {
                auto l = ParseNumber(arg, text);
                if (!l) return tl::unexpected(l.error());
                // The range is tested before the cast to int, so the cast can't overflow. "2.0"
                // passes as 2, while "2.5" fails the floor comparison.
                if (*l < 1 || *l > kMaxLevel || *l != std::floor(*l))
                    return tl::unexpected("--levels: expected level numbers from 1, not '" + text + "'");
                o.levels.push_back(static_cast<int>(*l));
            }
        } else if (arg == "--orbisk") {
            o.orbisk = value;
        } else if (arg == "--hours") {
            auto h = ParseNumber(arg, value);
            if (!h) return tl::unexpected(h.error());
            if (*h <= 0 || *h > kMaxHours)
                return tl::unexpected(std::string("--hours: expected more than 0 and at most a week"));
            o.hours = *h;
        } else if (arg == "--level-set") {
            o.levelSet = value;
        } else if (arg == "--jobs") {
            auto j = ParseNumber(arg, value);
            if (!j) return tl::unexpected(j.error());
            if (*j < 1 || *j > kMaxJobs || *j != std::floor(*j))
                return tl::unexpected("--jobs: expected a whole number from 1 to " +
                                      std::to_string(kMaxJobs));
            o.jobs = static_cast<int>(*j);
        } else if (arg == "--out") {
            o.out = value;
        } else if (arg == "--dt" || arg == "--idle-step" || arg == "--sample") {
            auto v = ParseNumber(arg, value);
            if (!v) return tl::unexpected(v.error());
            if (arg == "--sample") {
                if (*v <= 0) return tl::unexpected(std::string("--sample: expected more than 0 seconds"));
                o.sampleSeconds = *v;
            } else {
                // Only the two frame steps have an upper bound; the sample interval just has to be
                // positive.
                if (*v < kMinDt || *v > kMaxDt)
                    return tl::unexpected(arg + ": expected 1/240 to 1/4 of a second");
                (arg == "--dt" ? o.dt : o.idleStep) = static_cast<float>(*v);
            }
        } else if (arg == "--assets") {
            o.assetDir = value;
        } else if (arg == "--data-dir") {
            o.dataDir = value;
        } else {
            return tl::unexpected(arg + ": unknown option");
        }
    }
    // Filled in only now, so that named players or seeds replace the default instead of joining
    // it.
    if (o.policies.empty()) o.policies.push_back("greedy");
    if (o.seeds.empty()) o.seeds.push_back(1);
    // Relies on both lists being filled above: an empty one would make the product 0 and refuse a
    // plain single run. Two policies with the default seed give 2 and are refused.
    if (o.dataDir && o.policies.size() * o.seeds.size() != 1)
        return tl::unexpected(std::string("--data-dir: only for a single run (one policy, one seed)"));
    if (!o.crossCheck && (!o.levels.empty() || o.orbisk))
        return tl::unexpected(std::string("--levels and --orbisk: only with --cross-check"));
    if (o.crossCheck && (o.dataDir || o.levelSet != "game"))
        return tl::unexpected(std::string("--cross-check: plays the game's levels from a fresh start"));
    if (o.crossCheck && o.levels.empty())
        o.levels.assign(std::begin(kCrossCheckLevels), std::end(kCrossCheckLevels));
    return o;
}

} // namespace orbisk::sim
