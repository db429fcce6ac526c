#include "platform/nrbf/ObjectGraph.h"

#include "platform/nrbf/ByteReader.h"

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
    return "an object";
}

} // namespace

const Object* ObjectGraph::Find(std::int32_t id) const {
    const auto found = index_.find(id);
    return found == index_.end() ? nullptr : &objects_[found->second];
}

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

tl::expected<const Object*, std::string> ObjectGraph::ClassOrNull(const Value& value,
                                                                  const ClassLayout& layout) const {
    auto target = Target(value, ObjectKind::Class, "an instance of ", layout.name);
    if (!target || *target == nullptr) return target;
    if ((*target)->layout != &layout) {
        const auto offset = std::get<ObjectRef>(value).offset;
        return tl::make_unexpected(
            ErrorAt(offset, "object " + std::to_string((*target)->id) + " is an instance of " +
                                std::string((*target)->layout->name) + ", expected an instance of " +
                                std::string(layout.name)));
    }
    return target;
}

tl::expected<const Object*, std::string> ObjectGraph::ArrayOrNull(const Value& value,
                                                                  const ArrayLayout& layout) const {
    auto target = Target(value, ObjectKind::Array, "an array of ", layout.elementClass);
    if (!target || *target == nullptr) return target;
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
    if (*target == nullptr) return std::optional<std::string_view>{};
    return std::optional<std::string_view>{(*target)->text};
}

template<typename T>
tl::expected<T, std::string> PrimitiveMember(const Object& object, std::size_t index) {
    if (index < object.values.size()) {
        if (const T* value = std::get_if<T>(&object.values[index])) return *value;
    }
    return tl::make_unexpected(DescribeObject(object) + ": member " + std::to_string(index) +
                               " is not of the expected primitive type");
}

template tl::expected<bool, std::string> PrimitiveMember<bool>(const Object&, std::size_t);
template tl::expected<std::int32_t, std::string> PrimitiveMember<std::int32_t>(const Object&, std::size_t);
template tl::expected<std::int64_t, std::string> PrimitiveMember<std::int64_t>(const Object&, std::size_t);
template tl::expected<std::uint64_t, std::string> PrimitiveMember<std::uint64_t>(const Object&, std::size_t);
template tl::expected<float, std::string> PrimitiveMember<float>(const Object&, std::size_t);
template tl::expected<double, std::string> PrimitiveMember<double>(const Object&, std::size_t);

std::string DescribeObject(const Object& object) {
    return "object " + std::to_string(object.id) + " (byte " + std::to_string(object.offset) + ")";
}

} // namespace orbisk::nrbf
