#include "platform/nrbf/NrbfWriter.h"

#include "platform/Assert.h"
#include "platform/nrbf/BitCast.h"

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
    libraries_.push_back({std::string(SimpleLibraryName(fullName)), id});
    return id;
}

void Writer::ClassWithMembersAndTypes(std::int32_t id, const ClassLayout& layout) {
    ORBISK_ASSERT(!layout.IsSystemClass(), "a system class written as a user class");
    Byte(static_cast<std::uint8_t>(RecordType::ClassWithMembersAndTypes));
    ClassInfo(id, layout);
    MemberTypeInfo(layout);
    Int32(LibraryId(layout.library));
}

void Writer::SystemClassWithMembersAndTypes(std::int32_t id, const ClassLayout& layout) {
    ORBISK_ASSERT(layout.IsSystemClass(), "a user class written as a system class");
    Byte(static_cast<std::uint8_t>(RecordType::SystemClassWithMembersAndTypes));
    ClassInfo(id, layout);
    MemberTypeInfo(layout);
}

void Writer::ClassWithId(std::int32_t id, std::int32_t metadataId) {
    Byte(static_cast<std::uint8_t>(RecordType::ClassWithId));
    Int32(id);
    Int32(metadataId);
}

void Writer::BinaryArray(std::int32_t id, std::int32_t length, const ArrayLayout& layout) {
    ORBISK_ASSERT(length >= 0, "array of negative length");
    Byte(static_cast<std::uint8_t>(RecordType::BinaryArray));
    Int32(id);
    Byte(static_cast<std::uint8_t>(BinaryArrayType::Single));
    Int32(1); // rank
    Int32(length);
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

void Writer::Reference(std::int32_t id) {
    Byte(static_cast<std::uint8_t>(RecordType::MemberReference));
    Int32(id);
}

void Writer::Null() { Byte(static_cast<std::uint8_t>(RecordType::ObjectNull)); }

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

void Writer::Boolean(bool value) { Byte(value ? 1 : 0); }
void Writer::Int32(std::int32_t value) { LittleEndian(static_cast<std::uint32_t>(value), 4); }
void Writer::Int64(std::int64_t value) { LittleEndian(static_cast<std::uint64_t>(value), 8); }
void Writer::UInt64(std::uint64_t value) { LittleEndian(value, 8); }
void Writer::Single(float value) { LittleEndian(BitCast<std::uint32_t>(value), 4); }
void Writer::Double(double value) { LittleEndian(BitCast<std::uint64_t>(value), 8); }

std::vector<std::uint8_t> Writer::Take() {
    std::vector<std::uint8_t> out = std::move(bytes_);
    Clear();
    return out;
}

void Writer::Clear() {
    bytes_.clear();
    libraries_.clear();
    lastId_ = 0;
}

void Writer::Byte(std::uint8_t value) { bytes_.push_back(value); }

void Writer::LittleEndian(std::uint64_t value, int byteCount) {
    for (int i = 0; i < byteCount; ++i) bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void Writer::LengthPrefixed(std::string_view text) {
    // 7 bits per byte, low bits first, high bit set on every byte but the last.
    auto length = static_cast<std::uint32_t>(text.size());
    while (length >= 0x80) {
        Byte(static_cast<std::uint8_t>(length | 0x80));
        length >>= 7;
    }
    Byte(static_cast<std::uint8_t>(length));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
}

void Writer::ClassInfo(std::int32_t id, const ClassLayout& layout) {
    Int32(id);
    LengthPrefixed(layout.name);
    Int32(static_cast<std::int32_t>(layout.members.size()));
    for (const MemberLayout& member : layout.members) LengthPrefixed(member.name);
}

void Writer::MemberTypeInfo(const ClassLayout& layout) {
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
