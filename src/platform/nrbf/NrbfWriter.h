#pragma once
// Writes a .NET binary object stream record by record. The writer does not
// walk objects itself: the code that owns a save record calls it in the order
// the .NET serializer visits that record's objects, which is what makes our
// files byte for byte the ones the game has always written.

#include "platform/nrbf/ClassLayout.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orbisk::nrbf {

/// Appends MS-NRBF records to a byte buffer.
class Writer {
public:
    /// Hands out the next object id (1, 2, …); the .NET writer numbers objects as it first meets them.
    std::int32_t NewId();

    /// The stream header naming the root object.
    void Header(std::int32_t rootId);
    /// A BinaryLibrary record under a fresh id; class records find it by its simple name.
    std::int32_t Library(std::string_view fullName);
    /// A class record with member names and types; the member values follow.
    void ClassWithMembersAndTypes(std::int32_t id, const ClassLayout& layout);
    /// A system class record with member names and types; the member values follow.
    void SystemClassWithMembersAndTypes(std::int32_t id, const ClassLayout& layout);
    /// Another instance of the class whose metadata object `metadataId` carried.
    void ClassWithId(std::int32_t id, std::int32_t metadataId);
    /// A single-dimension array of `length` class instances; the items follow.
    void BinaryArray(std::int32_t id, std::int32_t length, const ArrayLayout& layout);
    /// A string object.
    void String(std::int32_t id, std::string_view utf8);
    /// A string object under a fresh id, or a null for no string.
    void StringOrNull(const std::optional<std::string>& utf8);
    /// A member or item that names object `id`, written elsewhere in the stream.
    void Reference(std::int32_t id);
    /// One null member or item.
    void Null();
    /// `count` null array items in the fewest records: 0A, 0D + count byte, or 0E + count.
    void Nulls(std::int32_t count);
    /// The end of the stream.
    void MessageEnd();

    /// An inline Boolean member value (one byte, 0 or 1).
    void Boolean(bool value);
    /// An inline Int32 member value.
    void Int32(std::int32_t value);
    /// An inline Int64 member value.
    void Int64(std::int64_t value);
    /// An inline UInt64 member value.
    void UInt64(std::uint64_t value);
    /// An inline Single member value, bits as they are.
    void Single(float value);
    /// An inline Double member value, bits as they are.
    void Double(double value);

    /// The bytes written so far.
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    /// Hands the bytes over and leaves the writer empty.
    std::vector<std::uint8_t> Take();
    /// Empties the writer for the next stream, keeping its buffers: a writer kept for saves
    /// that repeat stops allocating once it has written the largest of them.
    void Clear();

private:
    void Byte(std::uint8_t value);
    void LittleEndian(std::uint64_t value, int byteCount);
    void LengthPrefixed(std::string_view text);
    void ClassInfo(std::int32_t id, const ClassLayout& layout);
    void MemberTypeInfo(const ClassLayout& layout);
    std::int32_t LibraryId(std::string_view simpleName) const;

    struct LibraryEntry {
        std::string simpleName;
        std::int32_t id;
    };
    std::vector<std::uint8_t> bytes_;
    std::vector<LibraryEntry> libraries_;
    std::int32_t lastId_ = 0;
};

} // namespace orbisk::nrbf
