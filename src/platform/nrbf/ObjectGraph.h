#pragma once
// What the reader makes of a stream: the objects it defined, each under its
// id, with member values that are either primitives or references to other
// objects. Save records are built from this by their own code, which asks for
// the kind of object it expects and gets an error, not a crash, otherwise.

#include "platform/nrbf/ClassLayout.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <optional>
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
    std::string text;                         ///< Strings: the UTF-8 text.
    std::vector<Value> values;                ///< Class members in layout order, or array items.
};

/// All objects of one stream, looked up by id. Only the reader builds one.
class ObjectGraph {
public:
    /// The object with `id`, or null.
    const Object* Find(std::int32_t id) const;
    /// The root object, or null if the stream never defined it.
    const Object* Root() const { return Find(rootId_); }
    /// Every object, in the order the stream defined them.
    const std::vector<Object>& Objects() const { return objects_; }

    /// The class object `value` names, null for a null value; an error unless it is an instance of `layout`.
    tl::expected<const Object*, std::string> ClassOrNull(const Value& value, const ClassLayout& layout) const;
    /// The array `value` names, null for a null value; an error unless it is an array of `layout`.
    tl::expected<const Object*, std::string> ArrayOrNull(const Value& value, const ArrayLayout& layout) const;
    /// The text of the string `value` names, nullopt for a null value; an error otherwise.
    tl::expected<std::optional<std::string_view>, std::string> StringOrNull(const Value& value) const;

private:
    friend class StreamParser;

    // `expected` and `expectedName` together say what should be there, for the error message.
    tl::expected<const Object*, std::string> Target(const Value& value, ObjectKind kind,
                                                    std::string_view expected,
                                                    std::string_view expectedName) const;

    std::vector<Object> objects_;
    std::unordered_map<std::int32_t, std::size_t> index_;
    std::int32_t rootId_ = 0;
};

/// The primitive member `index` of class object `object`, or an error naming it
/// (defined for bool, std::int32_t, std::int64_t, std::uint64_t, float and double).
template<typename T>
tl::expected<T, std::string> PrimitiveMember(const Object& object, std::size_t index);

/// Text for error messages: "object 5 (byte 601)".
std::string DescribeObject(const Object& object);

} // namespace orbisk::nrbf
