/*
 * Builds a .NET binary object stream by appending records, or parts of them, to a buffer whose
 * unused tail is room for more. The caller sets the order of the records and supplies the member
 * values after each class record. Objects and libraries draw their ids from one counter, and a
 * record that names a library finds its id by simple name, so Library has to run before such a
 * record. Clear and Take end a stream and start the numbering again at 1.
 */
#include "platform/nrbf/NrbfWriter.h"

#include "platform/Assert.h"

#include <algorithm>

namespace orbisk::nrbf {

std::int32_t Writer::NewId() { return ++lastId_; }

void Writer::Header(std::int32_t rootId) {
    Byte(static_cast<std::uint8_t>(RecordType::SerializedStreamHeader));
    Int32(rootId);
    Int32(-1); // HeaderId: the .NET writer always puts -1 here.
    Int32(1);  // MajorVersion
    Int32(0);  // MinorVersion
}

std::int32_t Writer::Library(std::string_view fullName) {
    const std::int32_t id = NewId();
    Byte(static_cast<std::uint8_t>(RecordType::BinaryLibrary));
    Int32(id);
    LengthPrefixed(fullName);
    // Layouts name a library by its simple name, so that form is stored with the id for LibraryId;
    // the full name goes only into the stream.
    libraries_.push_back({std::string(SimpleLibraryName(fullName)), id});
    return id;
}

void Writer::ClassWithMembersAndTypes(std::int32_t id, const ClassLayout& layout) {
    ORBISK_ASSERT(!layout.IsSystemClass(), "a system class written as a user class");
    Byte(static_cast<std::uint8_t>(RecordType::ClassWithMembersAndTypes));
    ClassInfo(id, layout);
    MemberTypeInfo(layout);
    // The library id closes the metadata, so the first member value has to be the next thing
    // written.
    Int32(LibraryId(layout.library));
}

void Writer::SystemClassWithMembersAndTypes(std::int32_t id, const ClassLayout& layout) {
    ORBISK_ASSERT(layout.IsSystemClass(), "a user class written as a system class");
    Byte(static_cast<std::uint8_t>(RecordType::SystemClassWithMembersAndTypes));
    ClassInfo(id, layout);
    MemberTypeInfo(layout);
}

void Writer::BinaryArray(std::int32_t id, std::int32_t length, const ArrayLayout& layout) {
    ORBISK_ASSERT(length >= 0, "array of negative length");
    Byte(static_cast<std::uint8_t>(RecordType::BinaryArray));
    Int32(id);
    Byte(static_cast<std::uint8_t>(BinaryArrayType::Single));
    Int32(1); // rank
    Int32(length);
    // The item type is a type code, a class name and a library id, as for a member of type Class.
    // The caller then writes items adding up to `length`, where a run from Nulls counts as many as
    // it covers.
    Byte(static_cast<std::uint8_t>(BinaryType::Class));
    LengthPrefixed(layout.elementClass);
    Int32(LibraryId(layout.library));
}

void Writer::String(std::int32_t id, std::string_view utf8) {
    Byte(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
    Int32(id);
    LengthPrefixed(utf8);
}

void Writer::StringOrNull(const std::optional<std::string>& utf8) {
    if (utf8) {
        String(NewId(), *utf8);
    } else {
        Null();
    }
}

// The count has to fit its field: 255 goes out as 0D FF, while 256 no longer fits one byte and
// becomes 0E 00 01 00 00.
void Writer::Nulls(std::int32_t count) {
    ORBISK_ASSERT(count >= 0, "negative count of nulls");
    if (count == 0) return;
    if (count == 1) {
        Null();
    } else if (count < 256) {
        Byte(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256));
        Byte(static_cast<std::uint8_t>(count));
    } else {
        Byte(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple));
        Int32(count);
    }
}

void Writer::MessageEnd() { Byte(static_cast<std::uint8_t>(RecordType::MessageEnd)); }

std::vector<std::uint8_t> Writer::Take() {
    // The buffer is longer than the stream by its unused room, so it is cut to the written bytes
    // first. Its storage leaves with the result, and the next stream allocates anew.
    buffer_.resize(size_);
    std::vector<std::uint8_t> out = std::move(buffer_);
    buffer_.clear();
    Clear();
    return out;
}

// buffer_ keeps its size, which Extend reads as the room available; the old bytes are simply
// overwritten. The libraries go together with the counter because their ids came from it.
void Writer::Clear() {
    size_ = 0;
    libraries_.clear();
    lastId_ = 0;
}

void Writer::Reserve(std::size_t bytes, std::size_t libraries) {
    // The buffer's size is its room (see Extend); what is written stays as it is.
    if (buffer_.size() < bytes) buffer_.resize(bytes);
    libraries_.reserve(libraries);
}

void Writer::Grow(std::size_t count) {
    // Doubling, so a stream written value by value grows the buffer a few times only.
    constexpr std::size_t kFirstSize = 256;
    // With 250 bytes written in a buffer of 256, a request for 9 gives max(259, 512, 256) = 512.
    // The first term covers a text too long for the doubled size. Growing can move the buffer, so
    // pointers from earlier Extend calls must not be used afterwards.
    buffer_.resize(std::max({size_ + count, buffer_.size() * 2, kFirstSize}));
}

void Writer::LengthPrefixed(std::string_view text) {
    // 7 bits per byte, low bits first, high bit set on every byte but the last.
    auto length = static_cast<std::uint32_t>(text.size());
    while (length >= 0x80) {
        // A length of 300 goes out as AC 02: its low seven bits, 2C, with the high bit set, then
        // 300 >> 7 = 2.
        Byte(static_cast<std::uint8_t>(length | 0x80));
        length >>= 7;
    }
    Byte(static_cast<std::uint8_t>(length));
    if (!text.empty()) std::copy(text.begin(), text.end(), Extend(text.size()));
}

void Writer::ClassInfo(std::int32_t id, const ClassLayout& layout) {
    Int32(id);
    LengthPrefixed(layout.name);
    Int32(static_cast<std::int32_t>(layout.members.size()));
    for (const MemberLayout& member : layout.members) LengthPrefixed(member.name);
}

void Writer::MemberTypeInfo(const ClassLayout& layout) {
    // The type codes of all members come first and their details after, hence two passes in the
    // same order. Members of types Primitive, String and Class give three codes, then the
    // primitive's code, then the class name and library id; the String adds nothing.
    for (const MemberLayout& member : layout.members) Byte(static_cast<std::uint8_t>(member.type));
    for (const MemberLayout& member : layout.members) {
        switch (member.type) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            Byte(static_cast<std::uint8_t>(member.primitive));
            break;
        case BinaryType::SystemClass:
            LengthPrefixed(member.typeName);
            break;
        case BinaryType::Class:
            LengthPrefixed(member.typeName);
            Int32(LibraryId(member.library));
            break;
        case BinaryType::String:
        case BinaryType::Object:
        case BinaryType::ObjectArray:
        case BinaryType::StringArray:
            break;
        }
    }
}

std::int32_t Writer::LibraryId(std::string_view simpleName) const {
    for (const LibraryEntry& library : libraries_) {
        if (library.simpleName == simpleName) return library.id;
    }
    ORBISK_ASSERT(false, "class written before the Library record of its library");
    return 0;
}

} // namespace orbisk::nrbf
