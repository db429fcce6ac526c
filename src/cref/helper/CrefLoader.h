#pragma once
// A component that loads (or saves) a list of variables in one go, so a
// scene can say "these values come back from the last run".

#include "cref/CrefBase.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"

#include <span>
#include <vector>

namespace Tavel::Cref::Helper {

/// Loads or saves an authored list of variables.
class CrefLoader : public orbisk::Component {
public:
    /// The variables; entries may be empty.
    std::vector<orbisk::Ref<CrefBase>> crefs;

    /// LoadValue on every set entry, in order.
    void LoadAllCrefs();
    /// SaveValue on every set entry, in order.
    void SaveAllCrefs();

    std::span<const orbisk::Operation> Operations() const override;
};

} // namespace Tavel::Cref::Helper
