/*
 * Turns authored JSON entries into callbacks by looking up the object name, first in the scene and
 * then in the asset store, and the operation name in the target's table. ResolveEventHook takes
 * the entries in order, and the first failure returns that entry's error instead of a partly
 * filled hook.
 */
#include "platform/events/EventHook.h"

#include "platform/data/DataAsset.h"
#include "platform/scene/Scene.h"

namespace orbisk {

namespace {

std::string OperationNames(const SceneObject& object) {
    std::string names;
    for (const auto& c : object.Components())
        for (const Operation& op : c->Operations())
            names += (names.empty() ? "" : ", ") + std::string(op.name);
    return names.empty() ? "none" : names;
}

LoadResult<Callback> ResolveOne(const JsonField& entry, const Scene& scene, const AssetStore* assets) {
    ORBISK_TRY(objectName, entry["object"].NonEmptyString());
    ORBISK_TRY(opName, entry["op"].NonEmptyString());
    if (SceneObject* object = scene.Find(objectName)) {
        // The first component offering the operation wins, and the callback targets that component
        // rather than the scene object.
        for (const auto& c : object->Components())
            if (const Operation* op = FindOperation(c->Operations(), opName)) return Callback(*c, op->thunk);
        // A scene object of this name ends the search, so an asset with the same name is not
        // consulted.
        return entry["op"].Fail("an operation of '" + objectName + "' (it has: " + OperationNames(*object) +
                                ")");
    }
    if (assets)
        if (DataAsset* asset = assets->Find<DataAsset>(objectName)) {
            if (const Operation* op = FindOperation(asset->Operations(), opName))
                return Callback(*asset, op->thunk);
            return entry["op"].Fail("an operation of asset '" + objectName + "'");
        }
    return entry["object"].Fail("the name of an object of the level or of a data asset (no '" + objectName +
                                "')");
}

} // namespace

LoadResult<EventHook> ResolveEventHook(const JsonField& field, const Scene& scene, const AssetStore* assets) {
    EventHook hook;
    if (!field.Present()) return hook;
    ORBISK_TRY(count, field.ArraySize());
    for (std::size_t i = 0; i < count; ++i) {
        ORBISK_TRY(cb, ResolveOne(field[i], scene, assets));
        hook.Add(cb);
    }
    return hook;
}

} // namespace orbisk
