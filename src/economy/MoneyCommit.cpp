/*
 * Translates a MoneyCommit to and from an NRBF class record. One table describes the members;
 * WriteMembers emits the values in that order and ReadMembers fetches them by index. Reading goes
 * in stages: the member count, then each member's type and Id form, then the ranges and the rules
 * between members. The caller gets either a complete record or the text of the first problem met,
 * never a partly filled record.
 */
#include "economy/MoneyCommit.h"

#include "platform/nrbf/RecordCodec.h"

#include <array>
#include <cmath>

namespace {

using orbisk::nrbf::BinaryType;
using orbisk::nrbf::ClassLayout;
using orbisk::nrbf::MemberLayout;
using orbisk::nrbf::PrimitiveMember;
using orbisk::nrbf::PrimitiveType;

// The order here is the contract: WriteMembers writes in the same sequence and ReadMembers uses
// these positions as indices. Adding, removing or moving a member means changing all three
// together, or values land under the wrong names.
constexpr std::array<MemberLayout, 13> kMembers{{
    {"pending", BinaryType::Primitive, PrimitiveType::Boolean},
    {"moneyId", BinaryType::String},
    {"money", BinaryType::Primitive, PrimitiveType::Double},
    {"moneyRealId", BinaryType::String},
    {"earningsId", BinaryType::String},
    {"earnings", BinaryType::Primitive, PrimitiveType::Double},
    {"rankId", BinaryType::String},
    {"rank", BinaryType::Primitive, PrimitiveType::Int32},
    {"lastSeenId", BinaryType::String},
    {"lastSeen", BinaryType::Primitive, PrimitiveType::Int64},
    {"slot", BinaryType::Primitive, PrimitiveType::Int32},
    {"pieceSlot", BinaryType::Primitive, PrimitiveType::Int32},
    {"pieceLevel", BinaryType::Primitive, PrimitiveType::Int32},
}};
constexpr ClassLayout kLayout{"MoneyCommit", Tavel::Cref::kSaveLibrarySimpleName, kMembers};

std::string Outside(std::string_view what) {
    return "the pending change's " + std::string(what) + " is outside what the game writes";
}

// Variable Ids are plain names (they name files too).
bool PlainId(std::string_view id) {
    // The longest accepted Id has exactly kMaxIdLength characters. Explicit ASCII ranges below
    // keep the result independent of the locale; "a.b" and "a/b" both fail.
    if (id.empty() || id.size() > MoneyCommit::kMaxIdLength) return false;
    for (const char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

// Has three outcomes: an error for a bad member, an empty optional for a null string, or the Id
// itself. Null means absent, while an empty string is an error because PlainId refuses it.
tl::expected<std::optional<std::string>, std::string> IdMember(const orbisk::nrbf::ObjectGraph& graph,
                                                               const orbisk::nrbf::Object& root,
                                                               std::size_t index, std::string_view what) {
    auto text = graph.StringOrNull(root.values[index]);
    if (!text) return tl::make_unexpected(text.error());
    if (!*text) return std::optional<std::string>();
    if (!PlainId(**text)) return tl::make_unexpected(Outside(what));
    return std::optional<std::string>(std::string(**text));
}

// The finite test is needed for infinity, which would pass the comparison; NaN fails both.
bool Amount(double v) { return std::isfinite(v) && v >= 0; }

} // namespace

std::span<const ClassLayout> MoneyCommitCodec::Roots() { return {&kLayout, 1}; }

void MoneyCommitCodec::WriteMembers(orbisk::nrbf::Writer& out, const MoneyCommit& r) {
    // Nothing is range-checked on the way out, so a value that ReadMembers refuses would still be
    // written. Absent Ids go out as null, which IdMember reads back as absent.
    out.Boolean(r.pending);
    out.StringOrNull(r.moneyId);
    out.Double(r.money);
    out.StringOrNull(r.moneyRealId);
    out.StringOrNull(r.earningsId);
    out.Double(r.earnings);
    out.StringOrNull(r.rankId);
    out.Int32(r.rank);
    out.StringOrNull(r.lastSeenId);
    out.Int64(r.lastSeen);
    out.Int32(r.slot);
    out.Int32(r.pieceSlot);
    out.Int32(r.pieceLevel);
}

tl::expected<MoneyCommit, std::string> MoneyCommitCodec::ReadMembers(const orbisk::nrbf::ObjectGraph& graph,
                                                                     const orbisk::nrbf::Object& root,
                                                                     std::size_t) {
    // Must come first: the reads below index root.values up to 12.
    if (root.values.size() != kMembers.size()) return tl::make_unexpected(Outside("layout"));
    MoneyCommit r;
    auto pending = PrimitiveMember<bool>(root, 0);
    auto moneyId = IdMember(graph, root, 1, "money Id");
    auto money = PrimitiveMember<double>(root, 2);
    auto moneyRealId = IdMember(graph, root, 3, "whole money Id");
    auto earningsId = IdMember(graph, root, 4, "earnings Id");
    auto earnings = PrimitiveMember<double>(root, 5);
    auto rankId = IdMember(graph, root, 6, "rank Id");
    auto rank = PrimitiveMember<std::int32_t>(root, 7);
    auto lastSeenId = IdMember(graph, root, 8, "last-seen Id");
    auto lastSeen = PrimitiveMember<std::int64_t>(root, 9);
    auto slot = PrimitiveMember<std::int32_t>(root, 10);
    auto pieceSlot = PrimitiveMember<std::int32_t>(root, 11);
    auto pieceLevel = PrimitiveMember<std::int32_t>(root, 12);
    // Every result is tested before any is dereferenced below. With several bad members, the one
    // earliest in the layout is reported.
    if (!pending) return tl::make_unexpected(pending.error());
    // Tests only whether the read succeeded; an absent Id passes here and is judged with the
    // pending flag further down.
    if (!moneyId) return tl::make_unexpected(moneyId.error());
    if (!money) return tl::make_unexpected(money.error());
    if (!moneyRealId) return tl::make_unexpected(moneyRealId.error());
    if (!earningsId) return tl::make_unexpected(earningsId.error());
    if (!earnings) return tl::make_unexpected(earnings.error());
    if (!rankId) return tl::make_unexpected(rankId.error());
    if (!rank) return tl::make_unexpected(rank.error());
    if (!lastSeenId) return tl::make_unexpected(lastSeenId.error());
    if (!lastSeen) return tl::make_unexpected(lastSeen.error());
    if (!slot) return tl::make_unexpected(slot.error());
    if (!pieceSlot) return tl::make_unexpected(pieceSlot.error());
    if (!pieceLevel) return tl::make_unexpected(pieceLevel.error());
    // The values are checked, not trusted: a change the game would never write is refused whole.
    if (!Amount(*money)) return tl::make_unexpected(Outside("money"));
    if (!Amount(*earnings)) return tl::make_unexpected(Outside("earnings"));
    if (*rank < 0) return tl::make_unexpected(Outside("rank"));
    if (*lastSeen < 0) return tl::make_unexpected(Outside("last-seen time"));
    // -1 is the only negative slot accepted.
    if (*slot < -1) return tl::make_unexpected(Outside("slot"));
    // The level counts only when there is a piece slot: slot -1 with level -7 passes, slot 3 with
    // level -1 is refused.
    if (*pieceSlot < -1 || (*pieceSlot >= 0 && *pieceLevel < 0)) return tl::make_unexpected(Outside("piece"));
    // The inner optional is tested here: a pending change must name its money variable, while one
    // that is not pending may leave it out.
    if (*pending && !*moneyId) return tl::make_unexpected(Outside("money Id"));
    // Filled only after the last check, so the Ids are moved out of their results once nothing can
    // fail any more.
    r.pending = *pending;
    r.moneyId = std::move(*moneyId);
    r.money = *money;
    r.moneyRealId = std::move(*moneyRealId);
    r.earningsId = std::move(*earningsId);
    r.earnings = *earnings;
    r.rankId = std::move(*rankId);
    r.rank = *rank;
    r.lastSeenId = std::move(*lastSeenId);
    r.lastSeen = *lastSeen;
    r.slot = *slot;
    r.pieceSlot = *pieceSlot;
    r.pieceLevel = *pieceLevel;
    return r;
}

// Stops the build here if the codec's functions no longer fit what the record reader and writer
// require.
static_assert(orbisk::nrbf::RecordCodec<MoneyCommitCodec>);
