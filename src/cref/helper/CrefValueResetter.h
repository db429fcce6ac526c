#pragma once
// Puts a set of shared variables back to their defaults, at creation or when
// first active (a "new game" button, a practice level).

#include "cref/CrefBase.h"
#include "platform/scene/Component.h"

#include <span>
#include <vector>

namespace Tavel::Cref::Helper {

/// Puts a set of variables back to their defaults when created or first active.
class CrefValueResetter : public orbisk::Component {
public:
    std::vector<CrefBase*> crefToReset;
    /// Reset when first active rather than at creation.
    bool resetOnStart = true;

    void ResetAllCrefs();
    void OnCreate() override;
    void OnStart() override;
    std::span<const orbisk::Operation> Operations() const override;
};

} // namespace Tavel::Cref::Helper
