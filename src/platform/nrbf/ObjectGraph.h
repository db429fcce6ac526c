#pragma once
// What the reader makes of a stream: the objects it defined, each under its
// id, with member values that are either primitives or references to other
// objects. Save records are built from this by their own code, which asks for
// the kind of object it expects and gets an error, not a crash, otherwise.
//
// A graph holds all its values in one array and all its texts in another, and
// finds objects by id in a flat table (ids the .NET writer hands out are
// small and consecutive; others, which only a forged file has, go to a map):
// reading a save costs a few allocations, however many objects it holds.

#include "platform/nrbf/ClassLayout.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace orbisk::nrbf {

/// A member or item that names another object; `offset` is where the naming record starts.
struct ObjectRef {
    std::int32_t id = 0;
    std::uint32_t offset = 0;
};

/// A member value or array item: null, an inline primitive, or a reference.
using Value =
    std::variant<std::monostate, bool, std::int32_t, std::int64_t, std::uint64_t, float, double, ObjectRef>;

/// The three kinds of object a save stream holds.
enum class ObjectKind : std::uint8_t { Class, String, Array };

/// One object of the stream.
struct Object {
    ObjectKind kind = ObjectKind::Class;
    std::int32_t id = 0;
    std::size_t offset = 0;                   ///< Where its record starts.
    const ClassLayout* layout = nullptr;      ///< Class objects: the accepted layout it matched.
    const ArrayLayout* arrayLayout = nullptr; ///< Arrays: the accepted item class.
    std::string_view text;                    ///< Strings: the UTF-8 text (held by the graph).
    std::span<const Value> values; ///< Class members in layout order, or array items (held by the graph).

private:
    friend class StreamParser;
    // Where the text and the values lie in the graph's storage until the reader hands them out.
    std::uint32_t textAt_ = 0;
    std::uint32_t textSize_ = 0;
    std::uint32_t valuesAt_ = 0;
    std::uint32_t valueCount_ = 0;
    // Its values were read inside another object's and lie after all the others until handed out.
    bool nestedValues_ = false;
    // A class record with its metadata, which later ClassWithId records may name.
    bool hasMetadata_ = false;
    // It names another object (by a reference or an object read inside it), so may be on a cycle.
    bool linksOut_ = false;
};

/// All objects of one stream, looked up by id. Only the reader builds one.
class ObjectGraph {
public:
    ObjectGraph() = default;
    // Objects view the graph's storage: a moved graph keeps it, a copy would not.
    ObjectGraph(ObjectGraph&&) = default;
    ObjectGraph& operator=(ObjectGraph&&) = default;
    ObjectGraph(const ObjectGraph&) = delete;
    ObjectGraph& operator=(const ObjectGraph&) = delete;

    /// The object with `id`, or null.
    const Object* Find(std::int32_t id) const {
        const std::uint32_t index = IndexOf(id);
        return index == kNoObject ? nullptr : &objects_[index];
    }
    /// The root object, or null if the stream never defined it.
    const Object* Root() const { return Find(rootId_); }
    /// Every object, in the order the stream defined them.
    const std::vector<Object>& Objects() const { return objects_; }

    // The two lookups below take the path of a good save inline, as a save makes one for each of
    // its entries, and leave null values and every error to the code out of line.

    /// The class object `value` names, null for a null value; an error unless it is an instance of `layout`.
    tl::expected<const Object*, std::string> ClassOrNull(const Value& value,
                                                         const ClassLayout& layout) const {
        if (const Object* target = Named(value); target != nullptr && target->layout == &layout) {
            if (target->kind == ObjectKind::Class) return target;
        }
        return ClassOrNullOtherwise(value, layout);
    }
    /// The array `value` names, null for a null value; an error unless it is an array of `layout`.
    tl::expected<const Object*, std::string> ArrayOrNull(const Value& value,
                                                         const ArrayLayout& layout) const {
        if (const Object* target = Named(value); target != nullptr && target->arrayLayout == &layout) {
            if (target->kind == ObjectKind::Array) return target;
        }
        return ArrayOrNullOtherwise(value, layout);
    }
    /// The text of the string `value` names, nullopt for a null value; an error otherwise.
    tl::expected<std::optional<std::string_view>, std::string> StringOrNull(const Value& value) const;

private:
    friend class StreamParser;
    friend class Reader;

    /// Empties the graph for the next stream, keeping its storage.
    void Clear();

    /// The object a reference names, or null for any other value or an id never defined.
    const Object* Named(const Value& value) const {
        const ObjectRef* ref = std::get_if<ObjectRef>(&value);
        return ref == nullptr ? nullptr : Find(ref->id);
    }
    tl::expected<const Object*, std::string> ClassOrNullOtherwise(const Value& value,
                                                                  const ClassLayout& layout) const;
    tl::expected<const Object*, std::string> ArrayOrNullOtherwise(const Value& value,
                                                                  const ArrayLayout& layout) const;

    // `expected` and `expectedName` together say what should be there, for the error message.
    tl::expected<const Object*, std::string> Target(const Value& value, ObjectKind kind,
                                                    std::string_view expected,
                                                    std::string_view expectedName) const;

    /// Files object `index` under `id`; false when the id is taken. Ids from 1 to `denseLimit` go
    /// in the flat table.
    bool AddId(std::int32_t id, std::uint32_t index, std::uint32_t denseLimit) {
        if (id >= 1 && static_cast<std::size_t>(id) < denseIndex_.size()) {
            std::uint32_t& entry = denseIndex_[static_cast<std::size_t>(id)];
            if (entry != 0) return false;
            entry = index + 1;
            return true;
        }
        return AddIdGrowing(id, index, denseLimit);
    }
    /// AddId for an id past the flat table's end: grows the table or uses the map.
    bool AddIdGrowing(std::int32_t id, std::uint32_t index, std::uint32_t denseLimit);
    /// The index of the object filed under `id`, or kNoObject.
    std::uint32_t IndexOf(std::int32_t id) const {
        if (id >= 1 && static_cast<std::size_t>(id) < denseIndex_.size()) {
            const std::uint32_t entry = denseIndex_[static_cast<std::size_t>(id)];
            if (entry != 0) return entry - 1;
        }
        return sparseIndex_.empty() ? kNoObject : SparseIndexOf(id);
    }
    std::uint32_t SparseIndexOf(std::int32_t id) const;
    static constexpr std::uint32_t kNoObject = 0xffffffffu;

    std::vector<Object> objects_;
    std::vector<Value> values_;
    // A vector rather than a string: a moved vector keeps its buffer, which the objects view.
    std::vector<char> texts_;
    // Object index + 1 by id (0: none), for ids 1, 2, ...; other ids in the map.
    std::vector<std::uint32_t> denseIndex_;
    std::unordered_map<std::int32_t, std::uint32_t> sparseIndex_;
    std::int32_t rootId_ = 0;
};

/// The error of a member `index` of `object` that is not of the primitive type asked for.
std::string WrongPrimitiveMember(const Object& object, std::size_t index);

/// The primitive member `index` of class object `object`, or an error naming it. Inline: the
/// save code asks for every member of every entry this way.
template<typename T>
tl::expected<T, std::string> PrimitiveMember(const Object& object, std::size_t index) {
    if (index < object.values.size()) {
        if (const T* value = std::get_if<T>(&object.values[index])) return *value;
    }
    return tl::make_unexpected(WrongPrimitiveMember(object, index));
}

/// Text for error messages: "object 5 (byte 601)".
std::string DescribeObject(const Object& object);

} // namespace orbisk::nrbf
