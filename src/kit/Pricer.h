#pragma once
// A price carried by an object, for kits that sell things. The kit only
// keeps the number: storing and loading it is the using game's choice.

#include "platform/scene/Component.h"

#include <cstdint>

namespace Tavel::Genericsystems {

/// An authored price (a shell: its operations do nothing).
class Pricer : public orbisk::Component {
public:
    std::uint64_t price = 0;

    void Init() {}
    void LoadPrice() {}
    void SavePrice() {}
};

} // namespace Tavel::Genericsystems
