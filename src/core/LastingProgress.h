#pragma once
// What the player keeps from every board they complete, in "/Progress.dat":
// how many boards were completed, the stars they earned, and a few lifetime
// figures (what the boards paid, the best line, the merges made and the time
// played), which the settings' statistics card shows. A level starts afresh (money, slots, cards, board);
// this record is what does not. It is one record in one file, replaced atomically, so a completion is
// recorded whole or not at all.

#include "cref/CrefSaveReference.h"
#include "platform/nrbf/ClassLayout.h"

#include <tl/expected.hpp>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace orbisk::nrbf {
struct Object;
class ObjectGraph;
class Writer;
} // namespace orbisk::nrbf

/// The lasting record.
struct LastingProgress {
    /// File of the record inside the data folder.
    static constexpr const char* kFileName = "/Progress.dat";
    /// More boards than anyone completes, and more stars than they can earn: a save beyond these
    /// was not written by the game.
    static constexpr std::int32_t kMaxLevels = 1'000'000;
    static constexpr std::int32_t kMaxStars = 100'000'000;
    /// A merge a second for a thousand years, and a thousand years of play.
    static constexpr std::int64_t kMaxMerges = 40'000'000'000;
    static constexpr double kMaxSecondsPlayed = 4e10;

    /// Boards completed: the next completion to reward is that of level index `levelsCompleted`.
    std::int32_t levelsCompleted = 0;
    /// Every star earned so far; each makes every later payout richer.
    std::int32_t stars = 0;
    /// The last completion's stars for its lines and for the money left on its board.
    std::int32_t lastLineStars = 0;
    std::int32_t lastMoneyStars = 0;
    /// What every completed board paid, together.
    double totalEarned = 0;
    /// The best single payment of a line on any completed board.
    double bestLine = 0;
    /// Merges made on every board, the current one included.
    std::int64_t merges = 0;
    /// Seconds of play in the game scene, on every board, the current one included.
    double secondsPlayed = 0;

    bool operator==(const LastingProgress&) const = default;
};

/// How "/Progress.dat" holds the record (see platform/nrbf/RecordCodec.h).
struct LastingProgressCodec {
    using Record = LastingProgress;
    static constexpr std::string_view kName = "LastingProgress";
    static constexpr std::string_view kLibrary = Tavel::Cref::kSaveLibraryName;

    static std::span<const orbisk::nrbf::ClassLayout> Roots();
    static void WriteMembers(orbisk::nrbf::Writer& out, const LastingProgress& record);
    static tl::expected<LastingProgress, std::string>
    ReadMembers(const orbisk::nrbf::ObjectGraph& graph, const orbisk::nrbf::Object& root, std::size_t);
};
