#include "platform/nrbf/NrbfReader.h"

#include "platform/nrbf/ByteReader.h"
#include "platform/nrbf/Utf8.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orbisk::nrbf {
namespace {

using Status = tl::expected<void, std::string>;

/// A name from the stream, made safe and short enough for an error message.
std::string Quote(std::string_view text) {
    constexpr std::size_t kMaxShown = 80;
    std::string out = "'";
    for (std::size_t i = 0; i < text.size() && i < kMaxShown; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        out.push_back(c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?');
    }
    if (text.size() > kMaxShown) out += "...";
    out += "'";
    return out;
}

std::string Hex(std::uint8_t byte) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "0x%02X", byte);
    return buffer;
}

/// What the next record read will be used for.
enum class Slot : std::uint8_t {
    TopLevel,     ///< Between objects: a class, string or array record.
    StringMember, ///< A member declared String.
    ObjectMember, ///< A member declared as a class: a class or array record.
    AnyMember,    ///< A member declared Object: a class, array or string record.
    ArrayItem,    ///< An item of a class-instance array.
};

std::string_view SlotName(Slot slot) {
    switch (slot) {
    case Slot::TopLevel:
        return "between objects";
    case Slot::StringMember:
        return "in a string member";
    case Slot::ObjectMember:
        return "in a class member";
    case Slot::AnyMember:
        return "in an object member";
    case Slot::ArrayItem:
        return "in an array item";
    }
    return "here";
}

Slot SlotFor(const MemberLayout& member) {
    switch (member.type) {
    case BinaryType::String:
        return Slot::StringMember;
    case BinaryType::Object:
        return Slot::AnyMember;
    default:
        return Slot::ObjectMember;
    }
}

/// Which records may stand in which place; everything else is refused.
bool Accepts(Slot slot, RecordType type) {
    switch (type) {
    case RecordType::ClassWithId:
    case RecordType::ClassWithMembersAndTypes:
    case RecordType::SystemClassWithMembersAndTypes:
        return slot != Slot::StringMember;
    case RecordType::BinaryObjectString:
        return slot == Slot::TopLevel || slot == Slot::StringMember || slot == Slot::AnyMember;
    case RecordType::BinaryArray:
        return slot == Slot::TopLevel || slot == Slot::ObjectMember || slot == Slot::AnyMember;
    case RecordType::MemberReference:
    case RecordType::ObjectNull:
        return slot != Slot::TopLevel;
    case RecordType::ObjectNullMultiple256:
    case RecordType::ObjectNullMultiple:
        return slot == Slot::ArrayItem;
    default:
        return false;
    }
}

} // namespace

/// One pass over one stream. A friend of ObjectGraph so it can fill objects in place.
class StreamParser {
public:
    StreamParser(std::span<const std::uint8_t> bytes, const Schema& schema, const ReadLimits& limits)
        : in_(bytes), schema_(schema), limits_(limits) {}

    tl::expected<ObjectGraph, std::string> Run();

private:
    /// An object whose members or items are still being read.
    struct Frame {
        std::size_t object; ///< Index into graph_.objects_.
        std::size_t next;   ///< Next member or item.
        std::size_t count;  ///< Members or items in all.
        bool array;
    };

    Status ReadHeader();
    Status ReadInlinePrimitives();
    Status ReadRecord(std::size_t offset, RecordType type);
    Status ReadLibrary(std::size_t offset);
    Status ReadClass(std::size_t offset, RecordType type);
    Status ReadClassWithId(std::size_t offset);
    Status ReadArray(std::size_t offset);
    Status ReadString(std::size_t offset);
    Status ReadReference(std::size_t offset);
    Status ReadNullRun(std::size_t offset, RecordType type);
    Status Finish();
    Status CheckReferences() const;
    Status CheckForCycles() const;

    Status CheckMembers(std::size_t offset, const ClassLayout& layout);
    Status CheckLibrary(std::size_t offset, std::int32_t libraryId, std::string_view expected,
                        std::string_view what);
    tl::expected<std::int32_t, std::string> ReadObjectId();
    tl::expected<Value, std::string> ReadPrimitive(PrimitiveType type);
    Status AddObject(std::size_t offset, Object object, std::size_t valueCount);
    void Deliver(Value value);
    Slot CurrentSlot() const;
    std::string Where() const;

    ByteReader in_;
    const Schema& schema_;
    const ReadLimits& limits_;
    ObjectGraph graph_;
    std::vector<Frame> stack_;
    std::unordered_map<std::int32_t, std::string> libraries_;
    std::unordered_map<std::int32_t, const ClassLayout*> metadata_;
    std::vector<ObjectRef> references_;
    std::size_t records_ = 0;
    std::size_t values_ = 0;
};

tl::expected<ObjectGraph, std::string> StreamParser::Run() {
    if (auto header = ReadHeader(); !header) return tl::make_unexpected(header.error());
    while (true) {
        if (auto filled = ReadInlinePrimitives(); !filled) return tl::make_unexpected(filled.error());
        const std::size_t offset = in_.Offset();
        if (in_.Remaining() == 0) {
            return tl::make_unexpected(
                ErrorAt(offset, "the stream ends " + Where() + " without a MessageEnd record"));
        }
        if (++records_ > limits_.maxRecords) {
            return tl::make_unexpected(
                ErrorAt(offset, "more than " + std::to_string(limits_.maxRecords) + " records"));
        }
        const auto type = static_cast<RecordType>(*in_.U8());
        if (type == RecordType::MessageEnd) {
            if (!stack_.empty()) {
                return tl::make_unexpected(ErrorAt(offset, "MessageEnd " + Where()));
            }
            break;
        }
        if (auto read = ReadRecord(offset, type); !read) return tl::make_unexpected(read.error());
    }
    if (auto finished = Finish(); !finished) return tl::make_unexpected(finished.error());
    return std::move(graph_);
}

Status StreamParser::ReadHeader() {
    if (in_.Remaining() == 0) return tl::make_unexpected(ErrorAt(0, "the stream is empty"));
    const std::uint8_t first = *in_.U8();
    if (first != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
        return tl::make_unexpected(
            ErrorAt(0, "not a save stream: it starts with " + Hex(first) + ", not a stream header"));
    }
    auto rootId = in_.I32();
    if (!rootId) return tl::make_unexpected(rootId.error());
    auto headerId = in_.I32();
    if (!headerId) return tl::make_unexpected(headerId.error());
    const std::size_t versionOffset = in_.Offset();
    auto major = in_.I32();
    if (!major) return tl::make_unexpected(major.error());
    auto minor = in_.I32();
    if (!minor) return tl::make_unexpected(minor.error());
    if (*major != 1 || *minor != 0) {
        return tl::make_unexpected(ErrorAt(versionOffset, "stream format version " + std::to_string(*major) +
                                                              "." + std::to_string(*minor) + " is not 1.0"));
    }
    graph_.rootId_ = *rootId;
    (void)headerId; // The .NET reader ignores it too.
    return {};
}

Status StreamParser::ReadInlinePrimitives() {
    while (!stack_.empty()) {
        Frame& frame = stack_.back();
        if (frame.next == frame.count) {
            stack_.pop_back();
            continue;
        }
        if (frame.array) return {};
        Object& object = graph_.objects_[frame.object];
        const MemberLayout& member = object.layout->members[frame.next];
        if (member.type != BinaryType::Primitive) return {};
        auto value = ReadPrimitive(member.primitive);
        if (!value) return tl::make_unexpected(value.error());
        object.values.push_back(*value);
        ++frame.next;
    }
    return {};
}

Status StreamParser::ReadRecord(std::size_t offset, RecordType type) {
    // Library records come right before the first class that needs them, wherever that is.
    if (type == RecordType::BinaryLibrary) return ReadLibrary(offset);
    const Slot slot = CurrentSlot();
    if (!Accepts(slot, type)) {
        return tl::make_unexpected(ErrorAt(offset, "record type " + Hex(static_cast<std::uint8_t>(type)) +
                                                       " is not accepted " + std::string(SlotName(slot))));
    }
    switch (type) {
    case RecordType::ClassWithMembersAndTypes:
    case RecordType::SystemClassWithMembersAndTypes:
        return ReadClass(offset, type);
    case RecordType::ClassWithId:
        return ReadClassWithId(offset);
    case RecordType::BinaryArray:
        return ReadArray(offset);
    case RecordType::BinaryObjectString:
        return ReadString(offset);
    case RecordType::MemberReference:
        return ReadReference(offset);
    case RecordType::ObjectNull:
        Deliver(std::monostate{});
        return {};
    default:
        return ReadNullRun(offset, type);
    }
}

Status StreamParser::ReadLibrary(std::size_t offset) {
    auto id = ReadObjectId();
    if (!id) return tl::make_unexpected(id.error());
    auto name = in_.LengthPrefixedString();
    if (!name) return tl::make_unexpected(name.error());
    if (!libraries_.try_emplace(*id, std::string(*name)).second) {
        return tl::make_unexpected(
            ErrorAt(offset, "library id " + std::to_string(*id) + " is declared twice"));
    }
    return {};
}

Status StreamParser::ReadClass(std::size_t offset, RecordType type) {
    const bool systemClass = type == RecordType::SystemClassWithMembersAndTypes;
    auto id = ReadObjectId();
    if (!id) return tl::make_unexpected(id.error());
    const std::size_t nameOffset = in_.Offset();
    auto name = in_.LengthPrefixedString();
    if (!name) return tl::make_unexpected(name.error());
    const ClassLayout* layout = schema_.FindClass(*name, systemClass);
    if (layout == nullptr) {
        return tl::make_unexpected(ErrorAt(nameOffset, std::string(systemClass ? "system class " : "class ") +
                                                           Quote(*name) +
                                                           " is not a class this reader accepts"));
    }
    if (auto members = CheckMembers(nameOffset, *layout); !members) return members;
    if (!systemClass) {
        const std::size_t libraryOffset = in_.Offset();
        auto libraryId = in_.I32();
        if (!libraryId) return tl::make_unexpected(libraryId.error());
        auto library =
            CheckLibrary(libraryOffset, *libraryId, layout->library, "class " + Quote(layout->name));
        if (!library) return library;
    }
    metadata_[*id] = layout;
    Object object;
    object.kind = ObjectKind::Class;
    object.id = *id;
    object.layout = layout;
    return AddObject(offset, std::move(object), layout->members.size());
}

Status StreamParser::CheckMembers(std::size_t offset, const ClassLayout& layout) {
    const std::string what = "class " + Quote(layout.name);
    auto count = in_.I32();
    if (!count) return tl::make_unexpected(count.error());
    if (*count < 0 || static_cast<std::size_t>(*count) != layout.members.size()) {
        return tl::make_unexpected(ErrorAt(offset, what + " has " + std::to_string(*count) +
                                                       " members, expected " +
                                                       std::to_string(layout.members.size())));
    }
    for (const MemberLayout& member : layout.members) {
        const std::size_t at = in_.Offset();
        auto name = in_.LengthPrefixedString();
        if (!name) return tl::make_unexpected(name.error());
        if (*name != member.name) {
            return tl::make_unexpected(ErrorAt(at, what + " has member " + Quote(*name) + " where " +
                                                       Quote(member.name) + " is expected"));
        }
    }
    for (const MemberLayout& member : layout.members) {
        const std::size_t at = in_.Offset();
        auto binaryType = in_.U8();
        if (!binaryType) return tl::make_unexpected(binaryType.error());
        if (*binaryType != static_cast<std::uint8_t>(member.type)) {
            return tl::make_unexpected(ErrorAt(at, what + ": member " + Quote(member.name) + " has type " +
                                                       Hex(*binaryType) + ", expected " +
                                                       Hex(static_cast<std::uint8_t>(member.type))));
        }
    }
    for (const MemberLayout& member : layout.members) {
        const std::size_t at = in_.Offset();
        const std::string memberWhat = what + ": member " + Quote(member.name);
        switch (member.type) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: {
            auto primitive = in_.U8();
            if (!primitive) return tl::make_unexpected(primitive.error());
            if (*primitive != static_cast<std::uint8_t>(member.primitive)) {
                return tl::make_unexpected(ErrorAt(at, memberWhat + " has primitive type " + Hex(*primitive) +
                                                           ", expected " +
                                                           Hex(static_cast<std::uint8_t>(member.primitive))));
            }
            break;
        }
        case BinaryType::SystemClass:
        case BinaryType::Class: {
            auto typeName = in_.LengthPrefixedString();
            if (!typeName) return tl::make_unexpected(typeName.error());
            if (!SameTypeName(*typeName, member.typeName)) {
                return tl::make_unexpected(ErrorAt(at, memberWhat + " is of type " + Quote(*typeName) +
                                                           ", expected " + Quote(member.typeName)));
            }
            if (member.type == BinaryType::Class) {
                const std::size_t libraryOffset = in_.Offset();
                auto libraryId = in_.I32();
                if (!libraryId) return tl::make_unexpected(libraryId.error());
                auto library = CheckLibrary(libraryOffset, *libraryId, member.library, memberWhat);
                if (!library) return library;
            }
            break;
        }
        case BinaryType::String:
        case BinaryType::Object:
        case BinaryType::ObjectArray:
        case BinaryType::StringArray:
            break;
        }
    }
    return {};
}

Status StreamParser::CheckLibrary(std::size_t offset, std::int32_t libraryId, std::string_view expected,
                                  std::string_view what) {
    const auto found = libraries_.find(libraryId);
    if (found == libraries_.end()) {
        return tl::make_unexpected(ErrorAt(offset, std::string(what) + " names library " +
                                                       std::to_string(libraryId) +
                                                       ", which is not declared before it"));
    }
    // The .NET reader binds a library by its simple name; version and key may differ.
    if (SimpleLibraryName(found->second) != expected) {
        return tl::make_unexpected(ErrorAt(offset, std::string(what) + " comes from library " +
                                                       Quote(found->second) + ", expected " +
                                                       Quote(expected)));
    }
    return {};
}

Status StreamParser::ReadClassWithId(std::size_t offset) {
    auto id = ReadObjectId();
    if (!id) return tl::make_unexpected(id.error());
    const std::size_t metadataOffset = in_.Offset();
    auto metadataId = in_.I32();
    if (!metadataId) return tl::make_unexpected(metadataId.error());
    const auto found = metadata_.find(*metadataId);
    if (found == metadata_.end()) {
        return tl::make_unexpected(ErrorAt(
            metadataOffset, "class record reuses the metadata of object " + std::to_string(*metadataId) +
                                ", which is not a class record with metadata read before it"));
    }
    // Only records that carry metadata may be named by a later ClassWithId, as in the .NET reader.
    const ClassLayout* layout = found->second;
    Object object;
    object.kind = ObjectKind::Class;
    object.id = *id;
    object.layout = layout;
    return AddObject(offset, std::move(object), layout->members.size());
}

Status StreamParser::ReadArray(std::size_t offset) {
    auto id = ReadObjectId();
    if (!id) return tl::make_unexpected(id.error());
    const std::size_t shapeOffset = in_.Offset();
    auto shape = in_.U8();
    if (!shape) return tl::make_unexpected(shape.error());
    auto rank = in_.I32();
    if (!rank) return tl::make_unexpected(rank.error());
    if (*shape != static_cast<std::uint8_t>(BinaryArrayType::Single) || *rank != 1) {
        return tl::make_unexpected(
            ErrorAt(shapeOffset, "array shape " + Hex(*shape) + " of rank " + std::to_string(*rank) +
                                     " is not accepted; saves hold single-dimension arrays"));
    }
    const std::size_t lengthOffset = in_.Offset();
    auto length = in_.I32();
    if (!length) return tl::make_unexpected(length.error());
    if (*length < 0) {
        return tl::make_unexpected(
            ErrorAt(lengthOffset, "array length " + std::to_string(*length) + " is negative"));
    }
    if (static_cast<std::size_t>(*length) > limits_.maxValues - values_) {
        return tl::make_unexpected(ErrorAt(lengthOffset, "array length " + std::to_string(*length) +
                                                             " goes over the limit of " +
                                                             std::to_string(limits_.maxValues) + " values"));
    }
    const std::size_t itemTypeOffset = in_.Offset();
    auto itemType = in_.U8();
    if (!itemType) return tl::make_unexpected(itemType.error());
    if (*itemType != static_cast<std::uint8_t>(BinaryType::Class)) {
        return tl::make_unexpected(
            ErrorAt(itemTypeOffset, "array item type " + Hex(*itemType) +
                                        " is not accepted; saves hold arrays of class instances"));
    }
    const std::size_t classOffset = in_.Offset();
    auto elementClass = in_.LengthPrefixedString();
    if (!elementClass) return tl::make_unexpected(elementClass.error());
    const ArrayLayout* layout = schema_.FindArray(*elementClass);
    if (layout == nullptr) {
        return tl::make_unexpected(
            ErrorAt(classOffset, "arrays of " + Quote(*elementClass) + " are not accepted"));
    }
    const std::size_t libraryOffset = in_.Offset();
    auto libraryId = in_.I32();
    if (!libraryId) return tl::make_unexpected(libraryId.error());
    auto library =
        CheckLibrary(libraryOffset, *libraryId, layout->library, "array of " + Quote(*elementClass));
    if (!library) return library;
    Object object;
    object.kind = ObjectKind::Array;
    object.id = *id;
    object.arrayLayout = layout;
    return AddObject(offset, std::move(object), static_cast<std::size_t>(*length));
}

Status StreamParser::ReadString(std::size_t offset) {
    auto id = ReadObjectId();
    if (!id) return tl::make_unexpected(id.error());
    const std::size_t textOffset = in_.Offset();
    auto text = in_.LengthPrefixedString();
    if (!text) return tl::make_unexpected(text.error());
    if (!IsValidUtf8(*text)) return tl::make_unexpected(ErrorAt(textOffset, "string is not valid UTF-8"));
    Object object;
    object.kind = ObjectKind::String;
    object.id = *id;
    object.text = std::string(*text);
    return AddObject(offset, std::move(object), 0);
}

Status StreamParser::ReadReference(std::size_t offset) {
    auto id = ReadObjectId();
    if (!id) return tl::make_unexpected(id.error());
    const ObjectRef ref{*id, static_cast<std::uint32_t>(offset)};
    references_.push_back(ref);
    Deliver(ref);
    return {};
}

Status StreamParser::ReadNullRun(std::size_t offset, RecordType type) {
    std::int64_t count = 0;
    if (type == RecordType::ObjectNullMultiple256) {
        auto small = in_.U8();
        if (!small) return tl::make_unexpected(small.error());
        count = *small;
    } else {
        auto large = in_.I32();
        if (!large) return tl::make_unexpected(large.error());
        count = *large;
    }
    Frame& frame = stack_.back();
    const auto left = static_cast<std::int64_t>(frame.count - frame.next);
    if (count < 1 || count > left) {
        return tl::make_unexpected(ErrorAt(offset, "run of " + std::to_string(count) + " nulls where " +
                                                       std::to_string(left) + " array items are left"));
    }
    std::vector<Value>& items = graph_.objects_[frame.object].values;
    items.insert(items.end(), static_cast<std::size_t>(count), Value{});
    frame.next += static_cast<std::size_t>(count);
    return {};
}

tl::expected<std::int32_t, std::string> StreamParser::ReadObjectId() {
    const std::size_t offset = in_.Offset();
    auto id = in_.I32();
    if (id && *id == 0) return tl::make_unexpected(ErrorAt(offset, "object id 0 is not valid"));
    return id;
}

tl::expected<Value, std::string> StreamParser::ReadPrimitive(PrimitiveType type) {
    const std::size_t offset = in_.Offset();
    switch (type) {
    case PrimitiveType::Boolean:
        return in_.U8().map([](std::uint8_t b) { return Value{b != 0}; });
    case PrimitiveType::Int32:
        return in_.I32().map([](std::int32_t v) { return Value{v}; });
    case PrimitiveType::Int64:
        return in_.I64().map([](std::int64_t v) { return Value{v}; });
    case PrimitiveType::UInt64:
        return in_.U64().map([](std::uint64_t v) { return Value{v}; });
    case PrimitiveType::Single:
        return in_.F32().map([](float v) { return Value{v}; });
    case PrimitiveType::Double:
        return in_.F64().map([](double v) { return Value{v}; });
    default:
        return tl::make_unexpected(
            ErrorAt(offset, "primitive type " + Hex(static_cast<std::uint8_t>(type)) + " is not supported"));
    }
}

Status StreamParser::AddObject(std::size_t offset, Object object, std::size_t valueCount) {
    if (valueCount > limits_.maxValues - values_) {
        return tl::make_unexpected(ErrorAt(offset, "object with " + std::to_string(valueCount) +
                                                       " values goes over the limit of " +
                                                       std::to_string(limits_.maxValues) + " values"));
    }
    values_ += valueCount;
    if (!stack_.empty() && valueCount > 0 && stack_.size() >= limits_.maxDepth) {
        return tl::make_unexpected(
            ErrorAt(offset, "objects nest deeper than " + std::to_string(limits_.maxDepth)));
    }
    const std::int32_t id = object.id;
    object.offset = offset;
    // Each item takes at least one byte unless nulls come in runs, so this never over-allocates.
    object.values.reserve(std::min(valueCount, in_.Remaining()));
    if (!graph_.index_.try_emplace(id, graph_.objects_.size()).second) {
        return tl::make_unexpected(ErrorAt(offset, "object id " + std::to_string(id) + " is defined twice"));
    }
    graph_.objects_.push_back(std::move(object));
    Deliver(ObjectRef{id, static_cast<std::uint32_t>(offset)});
    if (valueCount > 0) {
        stack_.push_back(
            {graph_.objects_.size() - 1, 0, valueCount, graph_.objects_.back().kind == ObjectKind::Array});
    }
    return {};
}

void StreamParser::Deliver(Value value) {
    if (stack_.empty()) return; // A top-level object: its record defines it, nobody holds it.
    Frame& frame = stack_.back();
    graph_.objects_[frame.object].values.push_back(value);
    ++frame.next;
}

Slot StreamParser::CurrentSlot() const {
    if (stack_.empty()) return Slot::TopLevel;
    const Frame& frame = stack_.back();
    if (frame.array) return Slot::ArrayItem;
    return SlotFor(graph_.objects_[frame.object].layout->members[frame.next]);
}

std::string StreamParser::Where() const {
    if (stack_.empty()) return "between objects";
    return "inside " + DescribeObject(graph_.objects_[stack_.back().object]);
}

Status StreamParser::Finish() {
    const Object* root = graph_.Root();
    if (root == nullptr) {
        return tl::make_unexpected(
            ErrorAt(1, "the stream never defines its root object " + std::to_string(graph_.rootId_)));
    }
    if (root->kind != ObjectKind::Class) {
        return tl::make_unexpected(ErrorAt(root->offset, "the root object is not a class instance"));
    }
    if (auto references = CheckReferences(); !references) return references;
    return CheckForCycles();
}

Status StreamParser::CheckReferences() const {
    for (const ObjectRef& ref : references_) {
        if (graph_.Find(ref.id) == nullptr) {
            return tl::make_unexpected(ErrorAt(ref.offset, "reference to object " + std::to_string(ref.id) +
                                                               ", which the stream never defines"));
        }
    }
    return {};
}

Status StreamParser::CheckForCycles() const {
    // Depth-first over references with an explicit stack; an object met again while it is
    // still on the stack closes a cycle. Saves are trees with shared leaves, never cycles.
    enum : std::uint8_t { kUnseen, kOnPath, kDone };
    const std::vector<Object>& objects = graph_.objects_;
    std::vector<std::uint8_t> state(objects.size(), kUnseen);
    std::vector<std::pair<std::size_t, std::size_t>> path; // (object, next value)
    for (std::size_t start = 0; start < objects.size(); ++start) {
        if (state[start] != kUnseen) continue;
        state[start] = kOnPath;
        path.emplace_back(start, 0);
        while (!path.empty()) {
            auto& [object, next] = path.back();
            const std::vector<Value>& values = objects[object].values;
            if (next == values.size()) {
                state[object] = kDone;
                path.pop_back();
                continue;
            }
            const ObjectRef* ref = std::get_if<ObjectRef>(&values[next++]);
            if (ref == nullptr) continue;
            const auto found = graph_.index_.find(ref->id);
            if (found == graph_.index_.end()) continue; // CheckReferences has refused these already.
            const std::size_t target = found->second;
            if (state[target] == kOnPath) {
                return tl::make_unexpected(ErrorAt(
                    ref->offset, "reference to object " + std::to_string(ref->id) + " makes a cycle"));
            }
            if (state[target] == kUnseen) {
                state[target] = kOnPath;
                path.emplace_back(target, 0);
            }
        }
    }
    return {};
}

tl::expected<ObjectGraph, std::string> ReadStream(std::span<const std::uint8_t> bytes, const Schema& schema,
                                                  const ReadLimits& limits) {
    // Offsets are kept in 32 bits; no save comes anywhere near 4 GiB.
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
        return tl::make_unexpected(std::string("the stream is larger than 4 GiB"));
    }
    return StreamParser(bytes, schema, limits).Run();
}

} // namespace orbisk::nrbf
