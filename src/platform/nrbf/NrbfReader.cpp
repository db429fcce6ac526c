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

namespace detail {
/// An object whose members or items are still being read.
struct ReadFrame {
    std::size_t object; ///< Index into the graph's objects.
    std::size_t next;   ///< Next member or item.
    std::size_t count;  ///< Members or items in all.
    bool array;
};

/// A MemberReference record and the object it stands in, checked once the stream has ended.
struct PendingReference {
    ObjectRef ref;
    std::uint32_t from; ///< Index of the object holding it.
};
} // namespace detail

struct Reader::Scratch {
    std::vector<detail::ReadFrame> stack;
    // The values of the objects above the bottom of the stack, one list per depth, kept from
    // object to object, and those of the closed ones until the stream ends.
    std::vector<std::vector<Value>> open;
    std::vector<Value> nested;
    std::unordered_map<std::int32_t, std::string_view> libraries;
    std::vector<detail::PendingReference> references;
    std::vector<std::uint8_t> cycleState;
    std::vector<std::pair<std::size_t, std::size_t>> cyclePath; // (object, next value)

    void Clear() {
        stack.clear();
        for (std::vector<Value>& values : open) values.clear();
        nested.clear();
        libraries.clear();
        references.clear();
        cycleState.clear();
        cyclePath.clear();
    }
};

/// One pass over one stream into a reader's graph. A friend of ObjectGraph so it can fill objects in place.
class StreamParser {
public:
    StreamParser(std::span<const std::uint8_t> bytes, const Schema& schema, const ReadLimits& limits,
                 ObjectGraph& graph, Reader::Scratch& scratch)
        : in_(bytes), schema_(schema), limits_(limits), graph_(graph),
          denseIdLimit_(static_cast<std::uint32_t>(bytes.size())), stack_(scratch.stack), open_(scratch.open),
          nested_(scratch.nested), libraries_(scratch.libraries), references_(scratch.references),
          cycleState_(scratch.cycleState), cyclePath_(scratch.cyclePath) {}

    Status Run();

private:
    using Frame = detail::ReadFrame;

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
    /// Refuses references to objects the stream never defines, then cycles.
    Status CheckReferences();
    /// The full walk over every object for a cycle.
    Status CheckForCycles();

    Status CheckMembers(std::size_t offset, const ClassLayout& layout);
    /// `what` gives the text that names the record in an error, made only when there is one.
    template<class What>
    Status CheckLibrary(std::size_t offset, std::int32_t libraryId, std::string_view expected, What&& what);
    /// The id of an object record or a reference; 0 names no object and is refused.
    tl::expected<std::int32_t, std::string> ReadObjectId() {
        if (!in_.Has(4)) return tl::make_unexpected(in_.EndsInsideValue(4));
        const std::int32_t id = in_.Take<std::int32_t>();
        if (id == 0) return tl::make_unexpected(ErrorAt(in_.Offset() - 4, "object id 0 is not valid"));
        return id;
    }

    // The reads of inline values say only whether they worked, as they are most of a save; the
    // error is made afterwards, and only for a stream that has one.

    /// Reads one inline value of `type` into `out`; false when the stream ends first or the type is
    /// not one a save holds.
    bool ReadPrimitive(PrimitiveType type, Value& out);
    /// Reads a `Stored` into `out` as a `T`.
    template<typename T, typename Stored>
    bool TakePrimitive(Value& out);
    /// Why ReadPrimitive(type, ...) failed at the current offset.
    std::string PrimitiveError(PrimitiveType type) const;
    Status AddObject(std::size_t offset, const Object& object, std::size_t valueCount);
    void Deliver(Value value);
    /// Delivers a value that names another object, which makes the object on top of the stack one
    /// that may be on a cycle.
    void DeliverLink(ObjectRef ref);
    /// The values being read for the object on top of the stack. The bottom one's go straight to
    /// the graph's array: objects written inside another are rare (the .NET writer puts class
    /// instances and arrays after their holder), so most values are never copied.
    std::vector<Value>& OpenValues() {
        return stack_.size() == 1 ? graph_.values_ : open_[stack_.size() - 1];
    }
    /// Ends the object on top of the stack: its values move to the graph's array.
    void CloseTop();
    /// Points every object at its text and values, once the graph's arrays are complete.
    void HandOutStorage();
    Slot CurrentSlot() const;
    std::string Where() const;

    ByteReader in_;
    const Schema& schema_;
    const ReadLimits& limits_;
    ObjectGraph& graph_;
    // Ids up to this go in the graph's flat table: every object takes a few bytes, so the ids of a
    // real stream never come near the stream's length.
    std::uint32_t denseIdLimit_;
    std::vector<Frame>& stack_;
    std::vector<std::vector<Value>>& open_;
    std::vector<Value>& nested_;
    std::unordered_map<std::int32_t, std::string_view>& libraries_;
    std::vector<detail::PendingReference>& references_;
    std::vector<std::uint8_t>& cycleState_;
    std::vector<std::pair<std::size_t, std::size_t>>& cyclePath_;
    std::size_t records_ = 0;
    std::size_t values_ = 0;
};

Status StreamParser::Run() {
    if (auto header = ReadHeader(); !header) return header;
    while (true) {
        if (auto filled = ReadInlinePrimitives(); !filled) return filled;
        const std::size_t offset = in_.Offset();
        if (in_.Remaining() == 0) {
            return tl::make_unexpected(
                ErrorAt(offset, "the stream ends " + Where() + " without a MessageEnd record"));
        }
        if (++records_ > limits_.maxRecords) {
            return tl::make_unexpected(
                ErrorAt(offset, "more than " + std::to_string(limits_.maxRecords) + " records"));
        }
        const auto type = static_cast<RecordType>(in_.Take<std::uint8_t>());
        if (type == RecordType::MessageEnd) {
            if (!stack_.empty()) {
                return tl::make_unexpected(ErrorAt(offset, "MessageEnd " + Where()));
            }
            break;
        }
        if (auto read = ReadRecord(offset, type); !read) return read;
    }
    return Finish();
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
            CloseTop();
            continue;
        }
        if (frame.array) return {};
        // The object's primitive members in a row, up to the next member that is a record of its own.
        const std::span<const MemberLayout> members = graph_.objects_[frame.object].layout->members;
        // Room for the whole run first, so each value is a store and not an append.
        std::size_t end = frame.next;
        while (end < frame.count && members[end].type == BinaryType::Primitive) ++end;
        std::vector<Value>& open = OpenValues();
        const std::size_t at = open.size() - frame.next;
        open.resize(at + end);
        for (; frame.next < end; ++frame.next) {
            const PrimitiveType type = members[frame.next].primitive;
            if (!ReadPrimitive(type, open[at + frame.next])) {
                open.resize(at + frame.next);
                return tl::make_unexpected(PrimitiveError(type));
            }
        }
        if (frame.next < frame.count) return {};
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
    if (!libraries_.try_emplace(*id, *name).second) {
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
        auto library = CheckLibrary(libraryOffset, *libraryId, layout->library,
                                    [layout] { return "class " + Quote(layout->name); });
        if (!library) return library;
    }
    Object object;
    object.kind = ObjectKind::Class;
    object.id = *id;
    object.layout = layout;
    object.hasMetadata_ = true;
    return AddObject(offset, object, layout->members.size());
}

Status StreamParser::CheckMembers(std::size_t offset, const ClassLayout& layout) {
    // Error texts are made only for errors: a good save reads these records every time.
    const auto what = [&layout] { return "class " + Quote(layout.name); };
    auto count = in_.I32();
    if (!count) return tl::make_unexpected(count.error());
    if (*count < 0 || static_cast<std::size_t>(*count) != layout.members.size()) {
        return tl::make_unexpected(ErrorAt(offset, what() + " has " + std::to_string(*count) +
                                                       " members, expected " +
                                                       std::to_string(layout.members.size())));
    }
    for (const MemberLayout& member : layout.members) {
        const std::size_t at = in_.Offset();
        auto name = in_.LengthPrefixedString();
        if (!name) return tl::make_unexpected(name.error());
        if (*name != member.name) {
            return tl::make_unexpected(ErrorAt(at, what() + " has member " + Quote(*name) + " where " +
                                                       Quote(member.name) + " is expected"));
        }
    }
    for (const MemberLayout& member : layout.members) {
        const std::size_t at = in_.Offset();
        auto binaryType = in_.U8();
        if (!binaryType) return tl::make_unexpected(binaryType.error());
        if (*binaryType != static_cast<std::uint8_t>(member.type)) {
            return tl::make_unexpected(ErrorAt(at, what() + ": member " + Quote(member.name) + " has type " +
                                                       Hex(*binaryType) + ", expected " +
                                                       Hex(static_cast<std::uint8_t>(member.type))));
        }
    }
    for (const MemberLayout& member : layout.members) {
        const std::size_t at = in_.Offset();
        const auto memberWhat = [&what, &member] { return what() + ": member " + Quote(member.name); };
        switch (member.type) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: {
            auto primitive = in_.U8();
            if (!primitive) return tl::make_unexpected(primitive.error());
            if (*primitive != static_cast<std::uint8_t>(member.primitive)) {
                return tl::make_unexpected(ErrorAt(at, memberWhat() + " has primitive type " +
                                                           Hex(*primitive) + ", expected " +
                                                           Hex(static_cast<std::uint8_t>(member.primitive))));
            }
            break;
        }
        case BinaryType::SystemClass:
        case BinaryType::Class: {
            auto typeName = in_.LengthPrefixedString();
            if (!typeName) return tl::make_unexpected(typeName.error());
            if (!SameTypeName(*typeName, member.typeName)) {
                return tl::make_unexpected(ErrorAt(at, memberWhat() + " is of type " + Quote(*typeName) +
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

template<class What>
Status StreamParser::CheckLibrary(std::size_t offset, std::int32_t libraryId, std::string_view expected,
                                  What&& what) {
    const auto found = libraries_.find(libraryId);
    if (found == libraries_.end()) {
        return tl::make_unexpected(ErrorAt(offset, what() + " names library " + std::to_string(libraryId) +
                                                       ", which is not declared before it"));
    }
    // The .NET reader binds a library by its simple name; version and key may differ.
    if (SimpleLibraryName(found->second) != expected) {
        return tl::make_unexpected(ErrorAt(offset, what() + " comes from library " + Quote(found->second) +
                                                       ", expected " + Quote(expected)));
    }
    return {};
}

Status StreamParser::ReadClassWithId(std::size_t offset) {
    auto id = ReadObjectId();
    if (!id) return tl::make_unexpected(id.error());
    const std::size_t metadataOffset = in_.Offset();
    auto metadataId = in_.I32();
    if (!metadataId) return tl::make_unexpected(metadataId.error());
    const std::uint32_t found = graph_.IndexOf(*metadataId);
    if (found == ObjectGraph::kNoObject || !graph_.objects_[found].hasMetadata_) {
        return tl::make_unexpected(ErrorAt(
            metadataOffset, "class record reuses the metadata of object " + std::to_string(*metadataId) +
                                ", which is not a class record with metadata read before it"));
    }
    // Only records that carry metadata may be named by a later ClassWithId, as in the .NET reader.
    const ClassLayout* layout = graph_.objects_[found].layout;
    Object object;
    object.kind = ObjectKind::Class;
    object.id = *id;
    object.layout = layout;
    return AddObject(offset, object, layout->members.size());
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
    auto library = CheckLibrary(libraryOffset, *libraryId, layout->library,
                                [&elementClass] { return "array of " + Quote(*elementClass); });
    if (!library) return library;
    Object object;
    object.kind = ObjectKind::Array;
    object.id = *id;
    object.arrayLayout = layout;
    return AddObject(offset, object, static_cast<std::size_t>(*length));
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
    object.textAt_ = static_cast<std::uint32_t>(graph_.texts_.size());
    object.textSize_ = static_cast<std::uint32_t>(text->size());
    graph_.texts_.insert(graph_.texts_.end(), text->begin(), text->end());
    return AddObject(offset, object, 0);
}

Status StreamParser::ReadReference(std::size_t offset) {
    auto id = ReadObjectId();
    if (!id) return tl::make_unexpected(id.error());
    const ObjectRef ref{*id, static_cast<std::uint32_t>(offset)};
    references_.push_back({ref, static_cast<std::uint32_t>(stack_.back().object)});
    DeliverLink(ref);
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
    std::vector<Value>& items = OpenValues();
    items.insert(items.end(), static_cast<std::size_t>(count), Value{});
    frame.next += static_cast<std::size_t>(count);
    return {};
}

template<typename T, typename Stored>
bool StreamParser::TakePrimitive(Value& out) {
    if (!in_.Has(sizeof(Stored))) return false;
    out.emplace<T>(static_cast<T>(in_.Take<Stored>()));
    return true;
}

bool StreamParser::ReadPrimitive(PrimitiveType type, Value& out) {
    switch (type) {
    case PrimitiveType::Boolean:
        return TakePrimitive<bool, std::uint8_t>(out);
    case PrimitiveType::Int32:
        return TakePrimitive<std::int32_t, std::int32_t>(out);
    case PrimitiveType::Int64:
        return TakePrimitive<std::int64_t, std::int64_t>(out);
    case PrimitiveType::UInt64:
        return TakePrimitive<std::uint64_t, std::uint64_t>(out);
    case PrimitiveType::Single:
        return TakePrimitive<float, float>(out);
    case PrimitiveType::Double:
        return TakePrimitive<double, double>(out);
    default:
        return false;
    }
}

std::string StreamParser::PrimitiveError(PrimitiveType type) const {
    switch (type) {
    case PrimitiveType::Boolean:
        return in_.EndsInsideValue(1);
    case PrimitiveType::Int32:
    case PrimitiveType::Single:
        return in_.EndsInsideValue(4);
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
        return in_.EndsInsideValue(8);
    default:
        return ErrorAt(in_.Offset(),
                       "primitive type " + Hex(static_cast<std::uint8_t>(type)) + " is not supported");
    }
}

Status StreamParser::AddObject(std::size_t offset, const Object& object, std::size_t valueCount) {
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
    if (!graph_.AddId(id, static_cast<std::uint32_t>(graph_.objects_.size()), denseIdLimit_)) {
        return tl::make_unexpected(ErrorAt(offset, "object id " + std::to_string(id) + " is defined twice"));
    }
    graph_.objects_.push_back(object);
    graph_.objects_.back().offset = offset;
    if (!stack_.empty()) DeliverLink(ObjectRef{id, static_cast<std::uint32_t>(offset)});
    if (valueCount > 0) {
        if (stack_.empty())
            graph_.objects_.back().valuesAt_ = static_cast<std::uint32_t>(graph_.values_.size());
        stack_.push_back(
            {graph_.objects_.size() - 1, 0, valueCount, graph_.objects_.back().kind == ObjectKind::Array});
        if (open_.size() < stack_.size()) open_.emplace_back();
    }
    return {};
}

void StreamParser::CloseTop() {
    Object& object = graph_.objects_[stack_.back().object];
    if (stack_.size() == 1) {
        object.valueCount_ = static_cast<std::uint32_t>(graph_.values_.size() - object.valuesAt_);
    } else {
        // Its holder's values are still arriving at the end of the graph's array: these wait.
        std::vector<Value>& open = OpenValues();
        object.valuesAt_ = static_cast<std::uint32_t>(nested_.size());
        object.valueCount_ = static_cast<std::uint32_t>(open.size());
        object.nestedValues_ = true;
        nested_.insert(nested_.end(), open.begin(), open.end());
        open.clear();
    }
    stack_.pop_back();
}

void StreamParser::HandOutStorage() {
    const auto nestedAt = static_cast<std::uint32_t>(graph_.values_.size());
    graph_.values_.insert(graph_.values_.end(), nested_.begin(), nested_.end());
    for (Object& object : graph_.objects_) {
        if (object.nestedValues_) object.valuesAt_ += nestedAt;
        object.values = std::span<const Value>(graph_.values_.data() + object.valuesAt_, object.valueCount_);
        object.text = std::string_view(graph_.texts_.data() + object.textAt_, object.textSize_);
    }
}

void StreamParser::DeliverLink(ObjectRef ref) {
    graph_.objects_[stack_.back().object].linksOut_ = true;
    OpenValues().push_back(ref);
    ++stack_.back().next;
}

void StreamParser::Deliver(Value value) {
    if (stack_.empty()) return; // A top-level object: its record defines it, nobody holds it.
    OpenValues().push_back(value);
    ++stack_.back().next;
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
    HandOutStorage();
    const Object* root = graph_.Root();
    if (root == nullptr) {
        return tl::make_unexpected(
            ErrorAt(1, "the stream never defines its root object " + std::to_string(graph_.rootId_)));
    }
    if (root->kind != ObjectKind::Class) {
        return tl::make_unexpected(ErrorAt(root->offset, "the root object is not a class instance"));
    }
    return CheckReferences();
}

Status StreamParser::CheckReferences() {
    // One pass over the references both finds those to nothing and tries a quick test for cycles:
    // objects that name no other cannot be on one, and when every other reference goes to a later
    // object, each path climbs in stream order and cannot come back. That is what the .NET writer
    // makes; anything else is walked in full.
    bool onlyForward = true;
    for (const detail::PendingReference& pending : references_) {
        const std::uint32_t target = graph_.IndexOf(pending.ref.id);
        if (target == ObjectGraph::kNoObject) {
            return tl::make_unexpected(ErrorAt(pending.ref.offset, "reference to object " +
                                                                       std::to_string(pending.ref.id) +
                                                                       ", which the stream never defines"));
        }
        if (target <= pending.from && graph_.objects_[target].linksOut_) onlyForward = false;
    }
    if (onlyForward) return {};
    return CheckForCycles();
}

Status StreamParser::CheckForCycles() {
    // Depth-first over references with an explicit stack; an object met again while it is
    // still on the stack closes a cycle. Saves are trees with shared leaves, never cycles.
    enum : std::uint8_t { kUnseen, kOnPath, kDone };
    const std::vector<Object>& objects = graph_.objects_;
    std::vector<std::uint8_t>& state = cycleState_;
    state.assign(objects.size(), kUnseen);
    std::vector<std::pair<std::size_t, std::size_t>>& path = cyclePath_;
    path.clear();
    for (std::size_t start = 0; start < objects.size(); ++start) {
        if (state[start] != kUnseen) continue;
        state[start] = kOnPath;
        path.emplace_back(start, 0);
        while (!path.empty()) {
            auto& [object, next] = path.back();
            const std::span<const Value> values = objects[object].values;
            if (next == values.size()) {
                state[object] = kDone;
                path.pop_back();
                continue;
            }
            const ObjectRef* ref = std::get_if<ObjectRef>(&values[next++]);
            if (ref == nullptr) continue;
            const std::uint32_t target = graph_.IndexOf(ref->id);
            if (target == ObjectGraph::kNoObject) continue; // CheckReferences has refused these already.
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
    Reader reader;
    auto read = reader.Read(bytes, schema, limits);
    if (!read) return tl::make_unexpected(std::move(read.error()));
    return reader.TakeGraph();
}

Reader::Reader() : scratch_(std::make_unique<Scratch>()) {}
Reader::~Reader() = default;

tl::expected<const ObjectGraph*, std::string> Reader::Read(std::span<const std::uint8_t> bytes,
                                                           const Schema& schema, const ReadLimits& limits) {
    // Offsets are kept in 32 bits; no save comes anywhere near 4 GiB.
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
        return tl::make_unexpected(std::string("the stream is larger than 4 GiB"));
    }
    graph_.Clear();
    scratch_->Clear();
    // Room for the most the stream can hold, so the arrays never grow by copying: every object
    // takes at least 5 bytes, every value (but a run of nulls) at least one. Only what is used
    // is touched.
    graph_.objects_.reserve(bytes.size() / 5);
    graph_.values_.reserve(std::min(bytes.size(), limits.maxValues));
    auto run = StreamParser(bytes, schema, limits, graph_, *scratch_).Run();
    if (!run) return tl::make_unexpected(std::move(run.error()));
    return &graph_;
}

} // namespace orbisk::nrbf
