/*
 * Files the objects of a stream under their ids and resolves member values to them for the code
 * that builds records. The inline lookups in the header handle the expected case and fall back to
 * the functions here, which tell a null value from an error and word the message. They share
 * Target, which follows the reference and checks the kind of object; the class and array lookups
 * then compare layouts as well. Results point into the graph, so they last only as long as its
 * storage.
 */
#include "platform/nrbf/ObjectGraph.h"

#include "platform/nrbf/ByteReader.h"

#include <algorithm>

namespace orbisk::nrbf {
namespace {

std::string_view KindName(ObjectKind kind) {
    switch (kind) {
    case ObjectKind::Class:
        return "a class instance";
    case ObjectKind::String:
        return "a string";
    case ObjectKind::Array:
        return "an array";
    }
    // Reached only by a value outside the enumerators.
    return "an object";
}

} // namespace

void ObjectGraph::Clear() {
    objects_.clear();
    values_.clear();
    texts_.clear();
    // Emptied rather than left in place, so the slots are filled with 0 again when the table
    // regrows and no id of the last stream looks taken.
    denseIndex_.clear();
    sparseIndex_.clear();
    rootId_ = 0;
}

// Zero, negative ids and ids above denseLimit go to the map, so one huge id cannot make the table
// huge. Either way a taken id keeps its first object and the result is false.
bool ObjectGraph::AddIdGrowing(std::int32_t id, std::uint32_t index, std::uint32_t denseLimit) {
    if (id >= 1 && static_cast<std::uint32_t>(id) <= denseLimit) {
        const auto slot = static_cast<std::size_t>(id);
        if (slot >= denseIndex_.size()) {
            // Doubling, so that ids counting up grow the table a few times, never past the limit.
            const std::size_t grown = std::max<std::size_t>(slot + 1, denseIndex_.size() * 2);
            // With 4 slots and a limit of 100, id 5 asks for max(6, 8) = 8 slots. The limit's own
            // slot needs the + 1, as slot 0 exists but stays unused.
            denseIndex_.resize(std::min<std::size_t>(grown, std::size_t{denseLimit} + 1), 0);
        }
        if (denseIndex_[slot] != 0) return false;
        // Object 0 is stored as 1, because 0 marks a free slot; IndexOf takes the 1 off again.
        denseIndex_[slot] = index + 1;
        return true;
    }
    return sparseIndex_.try_emplace(id, index).second;
}

std::uint32_t ObjectGraph::SparseIndexOf(std::int32_t id) const {
    const auto found = sparseIndex_.find(id);
    return found == sparseIndex_.end() ? kNoObject : found->second;
}

// A null value succeeds with a null pointer, so callers have to test for an error first and for
// null second. A non-null result has the kind asked for. Only a reference carries an offset, which
// is why the error for a primitive names no position.
tl::expected<const Object*, std::string> ObjectGraph::Target(const Value& value, ObjectKind kind,
                                                             std::string_view expected,
                                                             std::string_view expectedName) const {
    if (std::holds_alternative<std::monostate>(value)) return nullptr;
    const ObjectRef* ref = std::get_if<ObjectRef>(&value);
    if (ref == nullptr) {
        return tl::make_unexpected("a primitive value stands where " + std::string(expected) +
                                   std::string(expectedName) + " is expected");
    }
    const Object* target = Find(ref->id);
    if (target == nullptr) {
        return tl::make_unexpected(
            ErrorAt(ref->offset, "object " + std::to_string(ref->id) + " is never defined"));
    }
    if (target->kind != kind) {
        return tl::make_unexpected(ErrorAt(
            ref->offset, "object " + std::to_string(ref->id) + " is " + std::string(KindName(target->kind)) +
                             ", expected " + std::string(expected) + std::string(expectedName)));
    }
    return target;
}

tl::expected<const Object*, std::string> ObjectGraph::ClassOrNullOtherwise(const Value& value,
                                                                           const ClassLayout& layout) const {
    auto target = Target(value, ObjectKind::Class, "an instance of ", layout.name);
    if (!target || *target == nullptr) return target;
    // Layouts are compared by address, not by content: the caller has to pass the very ClassLayout
    // the object points to, and an equal copy would be refused.
    if ((*target)->layout != &layout) {
        // Target gives a non-null object only for a reference, so this get cannot throw.
        const auto offset = std::get<ObjectRef>(value).offset;
        return tl::make_unexpected(
            ErrorAt(offset, "object " + std::to_string((*target)->id) + " is an instance of " +
                                std::string((*target)->layout->name) + ", expected an instance of " +
                                std::string(layout.name)));
    }
    return target;
}

tl::expected<const Object*, std::string> ObjectGraph::ArrayOrNullOtherwise(const Value& value,
                                                                           const ArrayLayout& layout) const {
    auto target = Target(value, ObjectKind::Array, "an array of ", layout.elementClass);
    if (!target || *target == nullptr) return target;
    // Compared by address too, so the ArrayLayout has to be the same object the array points to.
    if ((*target)->arrayLayout != &layout) {
        const auto offset = std::get<ObjectRef>(value).offset;
        return tl::make_unexpected(
            ErrorAt(offset, "object " + std::to_string((*target)->id) + " is an array of " +
                                std::string((*target)->arrayLayout->elementClass) +
                                ", expected an array of " + std::string(layout.elementClass)));
    }
    return target;
}

tl::expected<std::optional<std::string_view>, std::string>
ObjectGraph::StringOrNull(const Value& value) const {
    auto target = Target(value, ObjectKind::String, "a string", "");
    if (!target) return tl::make_unexpected(std::move(target.error()));
    // No string and an empty string stay distinct: null gives nullopt, an empty text gives a view
    // of length 0.
    if (*target == nullptr) return std::optional<std::string_view>{};
    return std::optional<std::string_view>{(*target)->text};
}

// PrimitiveMember also ends here when the index is past the last value, so the message can mean a
// missing member as well as one of another type.
std::string WrongPrimitiveMember(const Object& object, std::size_t index) {
    return DescribeObject(object) + ": member " + std::to_string(index) +
           " is not of the expected primitive type";
}

std::string DescribeObject(const Object& object) {
    return "object " + std::to_string(object.id) + " (byte " + std::to_string(object.offset) + ")";
}

} // namespace orbisk::nrbf
