#pragma once
// Writes a .NET binary object stream record by record. The writer does not
// walk objects itself: the code that owns a save record calls it in the order
// the .NET serializer visits that record's objects, which is what makes our
// files byte for byte the ones the game has always written.
//
// A save is mostly small fixed-size values, thousands of them, so those and
// the short records around them are written inline: one check for room and
// one store each, into a buffer the writer grows itself and keeps.

#include "platform/nrbf/BitCast.h"
#include "platform/nrbf/ClassLayout.h"
#include "platform/nrbf/NrbfCodes.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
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
    void ClassWithId(std::int32_t id, std::int32_t metadataId) {
        std::uint8_t* at = Extend(9);
        at[0] = static_cast<std::uint8_t>(RecordType::ClassWithId);
        Store(at + 1, static_cast<std::uint32_t>(id));
        Store(at + 5, static_cast<std::uint32_t>(metadataId));
    }
    /// A single-dimension array of `length` class instances; the items follow.
    void BinaryArray(std::int32_t id, std::int32_t length, const ArrayLayout& layout);
    /// A string object.
    void String(std::int32_t id, std::string_view utf8);
    /// A string object under a fresh id, or a null for no string.
    void StringOrNull(const std::optional<std::string>& utf8);
    /// A member or item that names object `id`, written elsewhere in the stream.
    void Reference(std::int32_t id) {
        std::uint8_t* at = Extend(5);
        at[0] = static_cast<std::uint8_t>(RecordType::MemberReference);
        Store(at + 1, static_cast<std::uint32_t>(id));
    }
    /// One null member or item.
    void Null() { Byte(static_cast<std::uint8_t>(RecordType::ObjectNull)); }
    /// `count` null array items in the fewest records: 0A, 0D + count byte, or 0E + count.
    void Nulls(std::int32_t count);
    /// The end of the stream.
    void MessageEnd();

    /// An inline Boolean member value (one byte, 0 or 1).
    void Boolean(bool value) { Byte(value ? 1 : 0); }
    /// An inline Int32 member value.
    void Int32(std::int32_t value) { Store(Extend(4), static_cast<std::uint32_t>(value)); }
    /// An inline Int64 member value.
    void Int64(std::int64_t value) { Store(Extend(8), static_cast<std::uint64_t>(value)); }
    /// An inline UInt64 member value.
    void UInt64(std::uint64_t value) { Store(Extend(8), value); }
    /// An inline Single member value, bits as they are.
    void Single(float value) { Store(Extend(4), BitCast<std::uint32_t>(value)); }
    /// An inline Double member value, bits as they are.
    void Double(double value) { Store(Extend(8), BitCast<std::uint64_t>(value)); }

    /// The bytes written so far; valid until the next write.
    std::span<const std::uint8_t> Bytes() const { return {buffer_.data(), size_}; }
    /// Hands the bytes over and leaves the writer empty.
    std::vector<std::uint8_t> Take();
    /// Empties the writer for the next stream, keeping its buffers: a writer kept for saves
    /// that repeat stops allocating once it has written the largest of them.
    void Clear();
    /// Makes room for a stream of `bytes` bytes naming `libraries` libraries, so that a kept writer
    /// allocates nothing already on its first stream of that size.
    void Reserve(std::size_t bytes, std::size_t libraries = 1);

private:
    /// Room for `count` more bytes, counted as written; the caller fills them.
    std::uint8_t* Extend(std::size_t count) {
        if (buffer_.size() - size_ < count) Grow(count);
        std::uint8_t* at = buffer_.data() + size_;
        size_ += count;
        return at;
    }
    /// Makes the buffer hold at least `count` bytes past the written ones.
    void Grow(std::size_t count);
    /// `value` as little-endian bytes at `at` (the compiler makes one store of it).
    template<typename U>
    static void Store(std::uint8_t* at, U value) {
        for (std::size_t i = 0; i < sizeof(U); ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    void Byte(std::uint8_t value) { *Extend(1) = value; }
    void LengthPrefixed(std::string_view text);
    void ClassInfo(std::int32_t id, const ClassLayout& layout);
    void MemberTypeInfo(const ClassLayout& layout);
    std::int32_t LibraryId(std::string_view simpleName) const;

    struct LibraryEntry {
        std::string simpleName;
        std::int32_t id;
    };
    // Its size is the room there is; the first size_ bytes are the stream.
    std::vector<std::uint8_t> buffer_;
    std::size_t size_ = 0;
    std::vector<LibraryEntry> libraries_;
    std::int32_t lastId_ = 0;
};

} // namespace orbisk::nrbf
