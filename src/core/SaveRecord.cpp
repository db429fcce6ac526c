/*
 * Reading builds one schema from five codecs, parses the stream once and lets the class at its
 * root pick the codec that makes the record. Writing goes the other way, from the alternative held
 * to its codec. Eight of the alternatives share the Cref codec, which has a variant of its own, so
 * FromCref and ToCref convert between the two variants. Names follow from the alternative held,
 * and EmptySaveRecord finds a kind by comparing those names.
 */
#include "core/SaveRecord.h"

#include "platform/nrbf/RecordCodec.h"

#include <type_traits>
#include <utility>

namespace {

using orbisk::nrbf::HoldsRecord;
using orbisk::nrbf::RecordFromGraph;
using Tavel::Cref::CrefRecordCodec;

// Joins several lambdas into one visitor. Overload resolution prefers a lambda that names the
// exact type over the generic `auto` one, which is what ToCref relies on.
template<typename... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template<typename... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// Every alternative of the Cref variant is also one of SaveRecord, so the held value moves across
// by its type.
SaveRecord FromCref(Tavel::Cref::CrefRecord&& record) {
    return std::visit([](auto&& r) -> SaveRecord { return std::forward<decltype(r)>(r); }, std::move(record));
}

// The four kinds outside the Cref variant need their own overloads, because std::visit must
// compile for every alternative and the generic lambda could not return them. The default record
// they give is never encoded: WriteSaveRecord deals with those four before it calls this.
Tavel::Cref::CrefRecord ToCref(const SaveRecord& record) {
    return std::visit(Overloaded{
                          [](const MainSaveLoad&) -> Tavel::Cref::CrefRecord { return {}; },
                          [](const SaveLoadSystem&) -> Tavel::Cref::CrefRecord { return {}; },
                          [](const LastingProgress&) -> Tavel::Cref::CrefRecord { return {}; },
                          [](const MoneyCommit&) -> Tavel::Cref::CrefRecord { return {}; },
                          [](const auto& r) -> Tavel::Cref::CrefRecord { return r; },
                      },
                      record);
}

template<std::size_t... Index>
std::optional<SaveRecord> EmptyRecordNamed(std::string_view name, std::index_sequence<Index...>) {
    std::optional<SaveRecord> found;
    // The index comes as a type, so its value can be a template argument. The fold tries every
    // alternative in order, and the test of `found` keeps the first match.
    const auto tryOne = [&](auto index) {
        SaveRecord candidate(std::in_place_index<decltype(index)::value>);
        if (!found && SaveRecordName(candidate) == name) found = std::move(candidate);
    };
    (tryOne(std::integral_constant<std::size_t, Index>{}), ...);
    return found;
}

} // namespace

tl::expected<SaveRecord, std::string> ReadSaveRecord(std::span<const std::uint8_t> bytes) {
    orbisk::nrbf::Schema schema;
    // All five codecs are registered before the parse, since the kind of record is known only once
    // the root has been read.
    orbisk::nrbf::AddRecordClasses<CrefRecordCodec>(schema);
    orbisk::nrbf::AddRecordClasses<MainSaveLoadCodec>(schema);
    orbisk::nrbf::AddRecordClasses<SaveLoadSystemCodec>(schema);
    orbisk::nrbf::AddRecordClasses<LastingProgressCodec>(schema);
    orbisk::nrbf::AddRecordClasses<MoneyCommitCodec>(schema);
    auto graph = orbisk::nrbf::ReadStream(bytes, schema);
    if (!graph) return tl::make_unexpected(std::move(graph.error()));

    // The schema only lets whitelisted classes through, so the root's class tells whose record it is.
    if (HoldsRecord<MainSaveLoadCodec>(*graph)) return RecordFromGraph<MainSaveLoadCodec>(*graph);
    if (HoldsRecord<SaveLoadSystemCodec>(*graph)) return RecordFromGraph<SaveLoadSystemCodec>(*graph);
    if (HoldsRecord<LastingProgressCodec>(*graph)) return RecordFromGraph<LastingProgressCodec>(*graph);
    if (HoldsRecord<MoneyCommitCodec>(*graph)) return RecordFromGraph<MoneyCommitCodec>(*graph);
    // This codec yields its own variant, so map converts a value and passes an error on unchanged.
    if (HoldsRecord<CrefRecordCodec>(*graph)) return RecordFromGraph<CrefRecordCodec>(*graph).map(FromCref);
    return tl::make_unexpected("the stream's root is a " + std::string(graph->Root()->layout->name) +
                               ", not a save record");
}

std::vector<std::uint8_t> WriteSaveRecord(const SaveRecord& record) {
    if (const auto* board = std::get_if<MainSaveLoad>(&record))
        return orbisk::nrbf::EncodeRecord<MainSaveLoadCodec>(*board);
    if (const auto* legacy = std::get_if<SaveLoadSystem>(&record))
        return orbisk::nrbf::EncodeRecord<SaveLoadSystemCodec>(*legacy);
    if (const auto* lasting = std::get_if<LastingProgress>(&record))
        return orbisk::nrbf::EncodeRecord<LastingProgressCodec>(*lasting);
    if (const auto* commit = std::get_if<MoneyCommit>(&record))
        return orbisk::nrbf::EncodeRecord<MoneyCommitCodec>(*commit);
    // Only the eight Cref kinds get this far. A new kind outside them needs its own branch above.
    return orbisk::nrbf::EncodeRecord<CrefRecordCodec>(ToCref(record));
}

std::string_view SaveRecordName(const SaveRecord& record) {
    return std::visit(
        [](const auto& r) -> std::string_view {
            using Record = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<Record, MainSaveLoad>) {
                return "MainSaveLoad";
            } else if constexpr (std::is_same_v<Record, SaveLoadSystem>) {
                return "SaveLoadSystem";
            } else if constexpr (std::is_same_v<Record, LastingProgress>) {
                return LastingProgressCodec::kName;
            } else if constexpr (std::is_same_v<Record, MoneyCommit>) {
                return MoneyCommitCodec::kName;
            } else {
                // An empty record of the same kind names it without copying this one's strings.
                return Tavel::Cref::CrefRecordName(Tavel::Cref::CrefRecord(std::in_place_type<Record>));
            }
        },
        record);
}

std::optional<SaveRecord> EmptySaveRecord(std::string_view name) {
    // The sequence runs over every index of the variant, 0 to 11 for its twelve kinds, so a new
    // alternative is searched without a change here.
    return EmptyRecordNamed(name, std::make_index_sequence<std::variant_size_v<SaveRecord>>{});
}
