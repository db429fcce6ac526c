#pragma once
// Event hooks: authored lists of reactions ("when this happens, call
// SpawnNewNumber on NumberTable"). A level file writes them as
//   [{"object": "NumberTable", "op": "SpawnNewNumber"}]
// and they are resolved when the level is built, through the operation
// tables of the named object's components (or of the named data asset).

#include "platform/data/JsonField.h"
#include "platform/events/Callback.h"

#include <vector>

namespace orbisk {

class AssetStore;
class Scene;

/// An authored list of callbacks, invoked in order.
class EventHook {
public:
    void Add(const Callback& cb) { calls_.push_back(cb); }
    /// Calls every reaction whose target still exists.
    void Invoke() const {
        for (const Callback& cb : calls_) cb();
    }
    std::size_t Size() const { return calls_.size(); }
    bool Empty() const { return calls_.empty(); }

private:
    std::vector<Callback> calls_;
};

/// Resolves an authored hook (absent field: empty hook); an unknown object or operation is an error.
LoadResult<EventHook> ResolveEventHook(const JsonField& field, const Scene& scene, const AssetStore* assets);

} // namespace orbisk
