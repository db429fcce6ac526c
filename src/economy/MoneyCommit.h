#pragma once
// A change of the money that must reach the disk whole. A purchase takes the
// price and gives the goods (a slot, a card's rank); earnings while away pay
// money and move the paid-up-to time. Those live in several save files, and a
// kill can fall between any two of their writes. So before the first of them
// the change itself is written, in one file replaced in one step: what the
// money becomes and what else it changes. The next start finds a change still
// marked pending and finishes it (core/LevelSaves), so a restart shows all of
// it or, when the kill came before this record, none of it. Once every file of
// the change is written, at the end of its frame, the record is marked done.

#include "cref/CrefSaveReference.h"
#include "platform/nrbf/ClassLayout.h"

#include <tl/expected.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orbisk::nrbf {
struct Object;
class ObjectGraph;
class Writer;
} // namespace orbisk::nrbf

/// The change in "/Commit.dat". The values are named by the Ids of their shared variables; a
/// part the change does not touch has no Id (or, for the slot, -1).
struct MoneyCommit {
    /// File of the record inside the data folder.
    static constexpr const char* kFileName = "/Commit.dat";
    /// Longest variable Id the record holds; the game's are a few letters.
    static constexpr std::size_t kMaxIdLength = 64;

    /// True from the record's write until every file of the change is written.
    bool pending = false;
    /// The money after the change, and its whole copy's variable.
    std::optional<std::string> moneyId;
    double money = 0;
    std::optional<std::string> moneyRealId;
    /// What the level has paid so far, after the change.
    std::optional<std::string> earningsId;
    double earnings = 0;
    /// A card's rank after a card purchase.
    std::optional<std::string> rankId;
    std::int32_t rank = 0;
    /// The time the earnings while away are paid up to, after such a payment.
    std::optional<std::string> lastSeenId;
    std::int64_t lastSeen = 0;
    /// The id of the slot a slot purchase opens; -1 for none.
    std::int32_t slot = -1;
    /// The tray slot and level of the piece a piece purchase puts there; -1 for none.
    std::int32_t pieceSlot = -1;
    std::int32_t pieceLevel = -1;

    bool operator==(const MoneyCommit&) const = default;
};

/// How "/Commit.dat" holds the record (see platform/nrbf/RecordCodec.h).
struct MoneyCommitCodec {
    using Record = MoneyCommit;
    static constexpr std::string_view kName = "MoneyCommit";
    static constexpr std::string_view kLibrary = Tavel::Cref::kSaveLibraryName;

    static std::span<const orbisk::nrbf::ClassLayout> Roots();
    static void WriteMembers(orbisk::nrbf::Writer& out, const MoneyCommit& record);
    static tl::expected<MoneyCommit, std::string> ReadMembers(const orbisk::nrbf::ObjectGraph& graph,
                                                              const orbisk::nrbf::Object& root, std::size_t);
};
