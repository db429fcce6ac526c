#pragma once
// Small shared helpers: the short money text with K, M and B suffixes that
// labels, cards and the income display use, and transform shortcuts.

#include "platform/math/Vec3.h"

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace orbisk {
class Transform;
}

namespace Tavel::Genericsystems {

/// Money helpers and shortcuts.
struct Extends {
    /// Short money form: "999", "1.50 K", "2.00 M", "1000.00 B".
    static std::string ToMoneyString(std::uint64_t val);

    static void SetLocalX(orbisk::Transform& t, float amount);
    static void SetLocalY(orbisk::Transform& t, float amount);
    static void SetLocalZ(orbisk::Transform& t, float amount);
    static void AddLocalX(orbisk::Transform& t, float amount);
    static void AddLocalY(orbisk::Transform& t, float amount);
    static void AddLocalZ(orbisk::Transform& t, float amount);
    static void SetX(orbisk::Transform& t, float amount);
    static void SetY(orbisk::Transform& t, float amount);
    static void SetZ(orbisk::Transform& t, float amount);
    static void AddX(orbisk::Transform& t, float amount);
    static void AddY(orbisk::Transform& t, float amount);
    static void AddZ(orbisk::Transform& t, float amount);
    static orbisk::Vec3 SetX(orbisk::Vec3 v, float amount) { return {amount, v.y, v.z}; }
    static orbisk::Vec3 SetY(orbisk::Vec3 v, float amount) { return {v.x, amount, v.z}; }
    static orbisk::Vec3 SetZ(orbisk::Vec3 v, float amount) { return {v.x, v.y, amount}; }
    static orbisk::Vec3 AddX(orbisk::Vec3 v, float amount) { return {v.x + amount, v.y, v.z}; }
    static orbisk::Vec3 AddY(orbisk::Vec3 v, float amount) { return {v.x, v.y + amount, v.z}; }
    static orbisk::Vec3 AddZ(orbisk::Vec3 v, float amount) { return {v.x, v.y, v.z + amount}; }

    /// Shuffles a list in place with a generator seeded from the clock.
    template<class T>
    static void Shuffle(std::vector<T>& list) {
        std::minstd_rand rng(
            static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::size_t n = list.size();
        while (n > 1) {
            const std::size_t k = static_cast<std::size_t>(rng() % n);
            --n;
            std::swap(list[k], list[n]);
        }
    }
};

} // namespace Tavel::Genericsystems
