#pragma once
// The shader inputs of one drawn thing: named colours and vectors.
//
// Pieces, labels and effects change their look by writing properties such as
// "_BaseColor", often every frame while a tween runs, so a material keeps its
// properties in a small fixed table: no allocation ever, and a lookup is a
// short scan over a handful of names. A material is a plain value owned by
// whatever draws it; it has no life of its own.

#include "platform/math/Color.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orbisk {

/// Named colour and vector properties handed to a shader.
class Material {
public:
    /// A four-component vector property (tiling and offset, wind direction, ...).
    struct Vector {
        float x = 0, y = 0, z = 0, w = 0;
        constexpr bool operator==(const Vector&) const = default;
    };

    /// Properties one material can hold; our shaders use far fewer.
    static constexpr std::size_t kMaxProperties = 8;
    /// Longest property name, in bytes.
    static constexpr std::size_t kMaxNameLength = 31;

    /// Sets a colour property, adding it on first use; false when the name is too long or the table is full.
    bool SetColor(std::string_view name, Color value);
    /// A colour property; white when the material does not have it, as shaders default their tints.
    Color GetColor(std::string_view name) const;
    /// Sets a vector property, adding it on first use; false when the name is too long or the table is full.
    bool SetVector(std::string_view name, Vector value);
    /// A vector property; zero when the material does not have it.
    Vector GetVector(std::string_view name) const;
    /// True once the property has been set.
    bool HasProperty(std::string_view name) const { return IndexOf(name) != kMaxProperties; }
    /// Number of properties set so far.
    std::size_t PropertyCount() const { return count_; }

private:
    // Colours and vectors share one slot shape: the shader sees four floats either way.
    struct Entry {
        std::array<char, kMaxNameLength> name{};
        std::uint8_t length = 0;
        std::array<float, 4> value{};
    };

    /// Index of the property, or kMaxProperties when it is not set.
    std::size_t IndexOf(std::string_view name) const;
    /// The property's entry, added when new; null when it cannot be added.
    Entry* FindOrAdd(std::string_view name);

    std::array<Entry, kMaxProperties> entries_{};
    std::size_t count_ = 0;
};

} // namespace orbisk
