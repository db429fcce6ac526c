/*
 * Converts the board save between MainSaveLoad and a .NET binary record stream, and loads and
 * stores it through the data folder. The layout tables fix the member order that both directions
 * follow. Writing goes from the root's members to the list, then its backing array, then the
 * entries, with object ids taken in that same order. Reading walks the finished object graph from
 * the root down and passes the first error up as text. Load sets the shared instance, which both
 * forms of Save encode.
 */
#include "save/MainSaveLoad.h"

#include "platform/nrbf/RecordCodec.h"
#include "platform/storage/RecordFile.h"

#include <array>

namespace {

using orbisk::nrbf::ArrayLayout;
using orbisk::nrbf::BinaryType;
using orbisk::nrbf::ClassLayout;
using orbisk::nrbf::MemberLayout;
using orbisk::nrbf::Object;
using orbisk::nrbf::ObjectGraph;
using orbisk::nrbf::PrimitiveMember;
using orbisk::nrbf::PrimitiveType;
using Tavel::Cref::kSaveLibrarySimpleName;
using PlacementReferences = MainSaveLoad::PlacementReferences;

constexpr std::string_view kEntryClass = "MainSaveLoad+PlacementReferences";
constexpr std::string_view kListClass =
    "System.Collections.Generic.List`1[[MainSaveLoad+PlacementReferences, Orbisk, Version=0.0.0.0, "
    "Culture=neutral, PublicKeyToken=null]]";
// The module name is spelled out inside the literal above, so changing kSaveLibraryName alone
// stops the build here.
static_assert(kListClass.find(Tavel::Cref::kSaveLibraryName) != std::string_view::npos,
              "the list's generic argument names the game's code module");

// The order is part of the format: WriteMembers writes the version and then the list, and
// ReadMembers takes them as values 0 and 1.
constexpr std::array<MemberLayout, 2> kRecordMembers{{
    {"SAVEVERSION", BinaryType::Primitive, PrimitiveType::Int32},
    {"SavedPlacementReferences", BinaryType::SystemClass, PrimitiveType::None, kListClass},
}};
constexpr ClassLayout kRecordLayout{"MainSaveLoad", kSaveLibrarySimpleName, kRecordMembers};

// The .NET generic list's own serialised form: backing array, count, change counter.
constexpr std::array<MemberLayout, 3> kListMembers{{
    {"_items", BinaryType::Class, PrimitiveType::None, "MainSaveLoad+PlacementReferences[]",
     kSaveLibrarySimpleName},
    {"_size", BinaryType::Primitive, PrimitiveType::Int32},
    {"_version", BinaryType::Primitive, PrimitiveType::Int32},
}};
// The library name stays empty because a system class record carries no library id, unlike the
// game's own classes.
constexpr ClassLayout kListLayout{kListClass, {}, kListMembers};
constexpr ArrayLayout kItemsLayout{kEntryClass, kSaveLibrarySimpleName};

// WriteList writes the fields in this order and ReadEntry picks them by index 0 to 3, so a change
// here must be made in both.
constexpr std::array<MemberLayout, 4> kEntryMembers{{
    {"isFull", BinaryType::Primitive, PrimitiveType::Boolean},
    {"level", BinaryType::Primitive, PrimitiveType::Int32},
    {"isUnlocked", BinaryType::Primitive, PrimitiveType::Boolean},
    {"ID", BinaryType::Primitive, PrimitiveType::Int32},
}};
constexpr ClassLayout kEntryLayout{kEntryClass, kSaveLibrarySimpleName, kEntryMembers};

/// The list's `_items`: references to the entries in list order, nulls as runs,
/// each entry numbered as the .NET writer first meets it. The entries' ids follow
/// one another, so the first one is all the entries need: it comes back (0 without entries).
std::int32_t WriteItems(orbisk::nrbf::Writer& out, const SavedList<PlacementReferences>& list) {
    std::int32_t firstId = 0;
    std::int32_t nulls = 0;
    for (const auto& entry : list) {
        if (!entry) {
            ++nulls;
            continue;
        }
        // The pending nulls must go out before the reference, or the entry would land in an
        // earlier slot. For A, null, B with capacity 4 the calls are Nulls(0), A, Nulls(1), B and,
        // after the loop, Nulls(0 + 4 - 3), which fills the one spare slot.
        out.Nulls(nulls);
        nulls = 0;
        const std::int32_t id = out.NewId();
        if (firstId == 0) firstId = id;
        out.Reference(id);
    }
    // Slots past the count are null in a .NET list of class instances; they join any run before them.
    out.Nulls(nulls + list.Capacity() - static_cast<std::int32_t>(list.Count()));
    return firstId;
}

void WriteList(orbisk::nrbf::Writer& out, std::int32_t listId, const SavedList<PlacementReferences>& list) {
    out.SystemClassWithMembersAndTypes(listId, kListLayout);
    // The array takes its id before the entries take theirs. The list holds just a reference to
    // it, so the array's own record waits until the list's three members are written.
    const std::int32_t itemsId = out.NewId();
    out.Reference(itemsId);
    out.Int32(static_cast<std::int32_t>(list.Count()));
    out.Int32(list.Version());
    out.BinaryArray(itemsId, list.Capacity(), kItemsLayout);
    const std::int32_t firstId = WriteItems(out, list);
    // The first entry carries the class metadata; the others point back to it.
    std::int32_t written = 0;
    // This second pass must skip the same nulls as WriteItems, so that each record gets the id
    // already referenced. With A, null, B and a first id of 4, A is written as 4 and B as 4 + 1 =
    // 5.
    for (const auto& entry : list) {
        if (!entry) continue;
        if (written == 0) {
            out.ClassWithMembersAndTypes(firstId, kEntryLayout);
        } else {
            out.ClassWithId(firstId + written, firstId);
        }
        ++written;
        out.Boolean(entry->isFull);
        out.Int32(entry->level);
        out.Boolean(entry->isUnlocked);
        out.Int32(entry->ID);
    }
}

tl::expected<std::optional<PlacementReferences>, std::string> ReadEntry(const ObjectGraph& graph,
                                                                        const orbisk::nrbf::Value& item) {
    auto found = graph.ClassOrNull(item, kEntryLayout);
    if (!found) return tl::make_unexpected(std::move(found.error()));
    // A null slot is a valid entry, so it comes back as a success holding an empty optional, apart
    // from the error case.
    if (*found == nullptr) return std::optional<PlacementReferences>{};
    // The members straight from the values, as a board has many entries. The reader gives an
    // instance of kEntryLayout one value per member; only a forged file has other types.
    const std::span<const orbisk::nrbf::Value> members = (*found)->values;
    // The count is checked before the fixed indexes below are used.
    if (members.size() != kEntryMembers.size()) {
        return tl::make_unexpected(orbisk::nrbf::DescribeObject(**found) + ": entry members are missing");
    }
    const bool* isFull = std::get_if<bool>(&members[0]);
    const std::int32_t* level = std::get_if<std::int32_t>(&members[1]);
    const bool* isUnlocked = std::get_if<bool>(&members[2]);
    const std::int32_t* id = std::get_if<std::int32_t>(&members[3]);
    // get_if gives a null pointer for a value of another type, so the four are tested together
    // before they are dereferenced.
    if (!isFull || !level || !isUnlocked || !id) {
        return tl::make_unexpected(orbisk::nrbf::DescribeObject(**found) +
                                   ": entry members have the wrong types");
    }
    return std::optional<PlacementReferences>{std::in_place, *isFull, *level, *isUnlocked, *id};
}

tl::expected<SavedList<PlacementReferences>, std::string> ReadList(const ObjectGraph& graph,
                                                                   const orbisk::nrbf::Value& member) {
    auto found = graph.ClassOrNull(member, kListLayout);
    if (!found) return tl::make_unexpected(std::move(found.error()));
    // A null list is kept apart from an empty one, so that writing the record again gives a null
    // member instead of a list object.
    if (*found == nullptr) return SavedList<PlacementReferences>::Null();
    const Object& list = **found;
    auto items = graph.ArrayOrNull(list.values[0], kItemsLayout);
    if (!items) return tl::make_unexpected(std::move(items.error()));
    if (*items == nullptr) {
        return tl::make_unexpected(orbisk::nrbf::DescribeObject(list) + ": the list has no _items array");
    }
    const std::span<const orbisk::nrbf::Value> slots = (*items)->values;
    auto size = PrimitiveMember<std::int32_t>(list, 1);
    auto version = PrimitiveMember<std::int32_t>(list, 2);
    if (!size || !version)
        return tl::make_unexpected(orbisk::nrbf::DescribeObject(list) + ": bad _size or _version");
    // Bounds the count by the slots really present before it is used to reserve storage. With 4
    // slots, a _size of 3 or 4 passes and 5 is refused. It also meets FromSaved's rule that the
    // entries fit the capacity.
    if (*size < 0 || static_cast<std::size_t>(*size) > slots.size()) {
        return tl::make_unexpected(orbisk::nrbf::DescribeObject(list) + ": _size " + std::to_string(*size) +
                                   " does not fit an _items array of " + std::to_string(slots.size()));
    }
    std::vector<std::optional<PlacementReferences>> entries;
    entries.reserve(static_cast<std::size_t>(*size));
    // Runs over the whole backing array, not just the first _size slots, so that the spare ones
    // are checked too.
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (i >= static_cast<std::size_t>(*size)) {
            // A .NET list clears every slot it gives up, so an entry here is a forged file.
            if (!std::holds_alternative<std::monostate>(slots[i])) {
                return tl::make_unexpected(orbisk::nrbf::DescribeObject(**items) + ": slot " +
                                           std::to_string(i) + " past the list's _size holds an entry");
            }
            continue;
        }
        auto entry = ReadEntry(graph, slots[i]);
        if (!entry) return tl::make_unexpected(std::move(entry.error()));
        entries.push_back(std::move(*entry));
    }
    // The capacity is the array's length and the change counter is taken as stored, so writing an
    // unchanged list gives the same array length and counter.
    return SavedList<PlacementReferences>::FromSaved(std::move(entries),
                                                     static_cast<std::int32_t>(slots.size()), *version);
}

} // namespace

// The span points at a constant with static storage, so it stays valid after the return.
std::span<const ClassLayout> MainSaveLoadCodec::Roots() { return {&kRecordLayout, 1}; }

void MainSaveLoadCodec::AddMemberClasses(orbisk::nrbf::Schema& schema) {
    schema.Add(kListLayout).Add(kEntryLayout).Add(kItemsLayout);
}

void MainSaveLoadCodec::WriteMembers(orbisk::nrbf::Writer& out, const MainSaveLoad& record) {
    out.Int32(record.SAVEVERSION);
    const auto& list = record.SavedPlacementReferences;
    if (list.IsNull()) {
        // A null list takes no object id, and no list or array record follows.
        out.Null();
        return;
    }
    const std::int32_t listId = out.NewId();
    // The reference completes the root's members, so the list's own record can follow directly.
    out.Reference(listId);
    WriteList(out, listId, list);
}

tl::expected<MainSaveLoad, std::string> MainSaveLoadCodec::ReadMembers(const ObjectGraph& graph,
                                                                       const Object& root, std::size_t) {
    auto version = PrimitiveMember<std::int32_t>(root, 0);
    if (!version) return tl::make_unexpected(std::move(version.error()));
    auto list = ReadList(graph, root.values[1]);
    if (!list) return tl::make_unexpected(std::move(list.error()));
    // The record is built once both parts have been read, so a failure in either returns just the
    // error.
    MainSaveLoad record;
    record.SAVEVERSION = *version;
    record.SavedPlacementReferences = std::move(*list);
    return record;
}

static_assert(orbisk::nrbf::RecordCodec<MainSaveLoadCodec>);

void MainSaveLoad::Load(orbisk::DataFolder& folder) {
    // Replacing the instance destroys the earlier record, so references into its list must not be
    // kept across a Load.
    instance = std::make_unique<MainSaveLoad>(
        orbisk::ReadOrStartRecordFile<MainSaveLoadCodec>(folder, kFileName, "starting a fresh board"));
}

void MainSaveLoad::Save(orbisk::DataFolder& folder) {
    // Before a record exists this does nothing, and the file stays as it is.
    if (!instance) return;
    orbisk::WriteRecordFile<MainSaveLoadCodec>(folder, kFileName, *instance);
}

void MainSaveLoad::Save(orbisk::DataFolder& folder, orbisk::nrbf::Writer& scratch) {
    if (!instance) return;
    orbisk::WriteRecordFile<MainSaveLoadCodec>(folder, kFileName, *instance, scratch);
}
