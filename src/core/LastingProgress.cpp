/*
 * Writes the lasting record's fields to its save form and reads them back, refusing values outside
 * the game's limits. One member table names the fields and fixes their order; the writer emits
 * them in that order and the reader fetches them by position, so the three must change together.
 * Reading first makes sure every field could be fetched with its type, then checks the ranges, and
 * the first failure returns a message instead of a record.
 */
#include "core/LastingProgress.h"

#include "platform/nrbf/RecordCodec.h"

#include <array>
#include <cmath>

namespace {

using orbisk::nrbf::BinaryType;
using orbisk::nrbf::ClassLayout;
using orbisk::nrbf::MemberLayout;
using orbisk::nrbf::PrimitiveMember;
using orbisk::nrbf::PrimitiveType;

// Position ties this table to the code below: lastLineStars is the third entry, the third value
// written and index 2 when read. Two Int32 writes swapped in WriteMembers alone would still match
// the declared types, so the values would come back exchanged.
constexpr std::array<MemberLayout, 8> kMembers{{
    {"levelsCompleted", BinaryType::Primitive, PrimitiveType::Int32},
    {"stars", BinaryType::Primitive, PrimitiveType::Int32},
    {"lastLineStars", BinaryType::Primitive, PrimitiveType::Int32},
    {"lastMoneyStars", BinaryType::Primitive, PrimitiveType::Int32},
    {"totalEarned", BinaryType::Primitive, PrimitiveType::Double},
    {"bestLine", BinaryType::Primitive, PrimitiveType::Double},
    {"merges", BinaryType::Primitive, PrimitiveType::Int64},
    {"secondsPlayed", BinaryType::Primitive, PrimitiveType::Double},
}};
constexpr ClassLayout kLayout{"LastingProgress", Tavel::Cref::kSaveLibrarySimpleName, kMembers};

// An inclusive limit: LastingLayer::Complete takes level indices up to 999999 and stores the index
// plus one, so 1000000 must still read back.
constexpr std::int32_t kMaxLevels = LastingProgress::kMaxLevels;
constexpr std::int32_t kMaxStars = LastingProgress::kMaxStars;
constexpr std::int64_t kMaxMerges = LastingProgress::kMaxMerges;
constexpr double kMaxSecondsPlayed = LastingProgress::kMaxSecondsPlayed;

std::string Outside(std::string_view what) {
    return "the lasting record's " + std::string(what) + " is outside what the game writes";
}

} // namespace

// The span points at a constant with static storage, so it stays valid after the call.
std::span<const ClassLayout> LastingProgressCodec::Roots() { return {&kLayout, 1}; }

void LastingProgressCodec::WriteMembers(orbisk::nrbf::Writer& out, const LastingProgress& record) {
    out.Int32(record.levelsCompleted);
    out.Int32(record.stars);
    out.Int32(record.lastLineStars);
    out.Int32(record.lastMoneyStars);
    out.Double(record.totalEarned);
    out.Double(record.bestLine);
    out.Int64(record.merges);
    out.Double(record.secondsPlayed);
}

tl::expected<LastingProgress, std::string> LastingProgressCodec::ReadMembers(const orbisk::nrbf::ObjectGraph&,
                                                                             const orbisk::nrbf::Object& root,
                                                                             std::size_t) {
    LastingProgress r;
    auto levels = PrimitiveMember<std::int32_t>(root, 0);
    auto stars = PrimitiveMember<std::int32_t>(root, 1);
    auto lineStars = PrimitiveMember<std::int32_t>(root, 2);
    auto moneyStars = PrimitiveMember<std::int32_t>(root, 3);
    auto earned = PrimitiveMember<double>(root, 4);
    auto best = PrimitiveMember<double>(root, 5);
    auto merges = PrimitiveMember<std::int64_t>(root, 6);
    auto played = PrimitiveMember<double>(root, 7);
    // Each result is tested before its value is used below; dereferencing a failed one would be
    // undefined.
    if (!levels) return tl::make_unexpected(levels.error());
    if (!stars) return tl::make_unexpected(stars.error());
    if (!lineStars) return tl::make_unexpected(lineStars.error());
    if (!moneyStars) return tl::make_unexpected(moneyStars.error());
    if (!earned) return tl::make_unexpected(earned.error());
    if (!best) return tl::make_unexpected(best.error());
    if (!merges) return tl::make_unexpected(merges.error());
    if (!played) return tl::make_unexpected(played.error());
    // The values are checked, not trusted: a hand-edited or damaged file is refused whole.
    if (*levels < 0 || *levels > kMaxLevels) return tl::make_unexpected(Outside("levelsCompleted"));
    if (*stars < 0 || *stars > kMaxStars) return tl::make_unexpected(Outside("stars"));
    // Complete adds both parts of an award to the total, so neither may exceed it: 6 line stars
    // against a total of 5 are refused.
    if (*lineStars < 0 || *moneyStars < 0 || *lineStars > *stars || *moneyStars > *stars)
        return tl::make_unexpected(Outside("last award"));
    // NaN compares false with zero and positive infinity is not below it, so the sign test alone
    // would let both through.
    if (!std::isfinite(*earned) || *earned < 0) return tl::make_unexpected(Outside("totalEarned"));
    if (!std::isfinite(*best) || *best < 0) return tl::make_unexpected(Outside("bestLine"));
    if (*merges < 0 || *merges > kMaxMerges) return tl::make_unexpected(Outside("merges"));
    // Written as the accepted range negated, so NaN, which fails both comparisons, is refused too.
    if (!(*played >= 0 && *played <= kMaxSecondsPlayed)) return tl::make_unexpected(Outside("secondsPlayed"));
    r.levelsCompleted = *levels;
    r.stars = *stars;
    r.lastLineStars = *lineStars;
    r.lastMoneyStars = *moneyStars;
    r.totalEarned = *earned;
    r.bestLine = *best;
    r.merges = *merges;
    r.secondsPlayed = *played;
    return r;
}

static_assert(orbisk::nrbf::RecordCodec<LastingProgressCodec>);
