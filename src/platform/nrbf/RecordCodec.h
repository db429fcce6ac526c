#pragma once
// A save record: one class instance at the root of a stream. Every save file
// of the game puts its record in the same frame (the header, the record of
// the code module its classes are filed under, the root's class record, the
// root's members, the end), and every reader whitelists the record's classes,
// reads the stream and checks what its root is. The functions here are that
// frame, written once; a record's codec only lists its classes and writes and
// reads its own members.

#include "platform/nrbf/NrbfReader.h"
#include "platform/nrbf/NrbfWriter.h"

#include <tl/expected.hpp>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orbisk::nrbf {

/// How one record is stored: a struct of static members.
///
/// - `using Record`: the record type;
/// - `kName`: what error messages call the record;
/// - `kLibrary`: full name of the code module its classes are filed under;
/// - `Roots()`: the classes its root may be (a record with kinds has several);
/// - `WriteMembers(Writer&, const Record&)`: the root's member values, in layout order;
/// - `ReadMembers(graph, root, rootIndex)`: the record from a root of class `Roots()[rootIndex]`;
///
/// and, when it needs them:
///
/// - `RootIndex(const Record&)`: which root class a record is written as (else the first);
/// - `AddMemberClasses(Schema&)`: the classes and arrays its members hold.
template<class C>
concept RecordCodec = requires(Writer& out, const typename C::Record& record, const ObjectGraph& graph,
                               const Object& root, std::size_t rootIndex) {
    { C::kName } -> std::convertible_to<std::string_view>;
    { C::kLibrary } -> std::convertible_to<std::string_view>;
    { C::Roots() } -> std::convertible_to<std::span<const ClassLayout>>;
    C::WriteMembers(out, record);
    { C::ReadMembers(graph, root, rootIndex) } -> std::same_as<tl::expected<typename C::Record, std::string>>;
};

/// Adds every class of codec C's record to a reader's whitelist.
template<RecordCodec C>
void AddRecordClasses(Schema& schema) {
    schema.Add(C::Roots());
    if constexpr (requires { C::AddMemberClasses(schema); }) C::AddMemberClasses(schema);
}

/// The index in C::Roots() of the stream's root class; C::Roots().size() when it is none of them.
template<RecordCodec C>
std::size_t RootIndexIn(const ObjectGraph& graph) {
    const std::span<const ClassLayout> roots = C::Roots();
    const Object* root = graph.Root();
    std::size_t index = 0;
    while (index < roots.size() && (root == nullptr || root->layout != &roots[index])) ++index;
    return index;
}

/// True when the stream's root is codec C's record (the reader had C's classes in its whitelist).
template<RecordCodec C>
bool HoldsRecord(const ObjectGraph& graph) {
    return RootIndexIn<C>(graph) < C::Roots().size();
}

/// Codec C's record at the root of an already-read stream, or an error saying what is wrong.
template<RecordCodec C>
tl::expected<typename C::Record, std::string> RecordFromGraph(const ObjectGraph& graph) {
    const std::size_t index = RootIndexIn<C>(graph);
    if (index == C::Roots().size()) {
        return tl::make_unexpected("the stream's root is not a " + std::string(C::kName) + " record");
    }
    return C::ReadMembers(graph, *graph.Root(), index);
}

/// The record in `bytes`, a stream that may hold nothing but codec C's classes.
template<RecordCodec C>
tl::expected<typename C::Record, std::string> DecodeRecord(std::span<const std::uint8_t> bytes) {
    Schema schema;
    AddRecordClasses<C>(schema);
    auto graph = ReadStream(bytes, schema);
    if (!graph) return tl::make_unexpected(std::move(graph.error()));
    return RecordFromGraph<C>(*graph);
}

/// Reads codec C's records one file after another, keeping its whitelist and the reader's
/// storage between them: once it has read a record of some size, the stream costs no allocation
/// (the record it builds is the caller's).
template<RecordCodec C>
class RecordReader {
public:
    RecordReader() { AddRecordClasses<C>(schema_); }

    /// The record in `bytes`, as DecodeRecord gives it.
    tl::expected<typename C::Record, std::string> Decode(std::span<const std::uint8_t> bytes) {
        auto graph = reader_.Read(bytes, schema_);
        if (!graph) return tl::make_unexpected(std::move(graph.error()));
        return RecordFromGraph<C>(**graph);
    }

private:
    Schema schema_;
    Reader reader_;
};

/// Writes a stream holding `record` into `out`, which is emptied first (its buffers are reused).
template<RecordCodec C>
void EncodeRecord(const typename C::Record& record, Writer& out) {
    std::size_t index = 0;
    if constexpr (requires { C::RootIndex(record); }) index = C::RootIndex(record);
    out.Clear();
    const std::int32_t root = out.NewId();
    out.Header(root);
    out.Library(C::kLibrary);
    out.ClassWithMembersAndTypes(root, C::Roots()[index]);
    C::WriteMembers(out, record);
    out.MessageEnd();
}

/// The bytes of a stream holding `record`.
template<RecordCodec C>
std::vector<std::uint8_t> EncodeRecord(const typename C::Record& record) {
    Writer out;
    EncodeRecord<C>(record, out);
    return out.Take();
}

} // namespace orbisk::nrbf
