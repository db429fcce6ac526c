/*
 * Setters find a property by exact name or append it, and getters fall back to a default when it
 * is absent. Entries are not removed or moved, so the used ones stay packed in the first count_
 * slots, the only ones a lookup reads.
 */
#include "platform/render/Material.h"

#include <algorithm>

namespace orbisk {

std::size_t Material::IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < count_; ++i)
        if (std::string_view(entries_[i].name.data(), entries_[i].length) == name) return i;
    return kMaxProperties;
}

Material::Entry* Material::FindOrAdd(std::string_view name) {
    std::size_t i = IndexOf(name);
    if (i != kMaxProperties) return &entries_[i];
    // Checked after the lookup, so a full table still accepts new values for names it already
    // holds.
    if (name.empty() || name.size() > kMaxNameLength || count_ == kMaxProperties) return nullptr;
    Entry& e = entries_[count_++];
    std::copy(name.begin(), name.end(), e.name.begin());
    // The stored name has no terminator; a full 31-byte name fills the array, so the length must
    // go with it.
    e.length = static_cast<std::uint8_t>(name.size());
    return &e;
}

bool Material::SetColor(std::string_view name, Color value) {
    Entry* e = FindOrAdd(name);
    if (!e) return false;
    e->value = {value.r, value.g, value.b, value.a};
    return true;
}

Color Material::GetColor(std::string_view name) const {
    std::size_t i = IndexOf(name);
    if (i == kMaxProperties) return Color::White();
    const auto& v = entries_[i].value;
    return {v[0], v[1], v[2], v[3]};
}

bool Material::SetVector(std::string_view name, Vector value) {
    Entry* e = FindOrAdd(name);
    if (!e) return false;
    e->value = {value.x, value.y, value.z, value.w};
    return true;
}

Material::Vector Material::GetVector(std::string_view name) const {
    std::size_t i = IndexOf(name);
    if (i == kMaxProperties) return {};
    const auto& v = entries_[i].value;
    return {v[0], v[1], v[2], v[3]};
}

} // namespace orbisk
