/*
 * Registers the level under both the base and the example instance, and on destruction empties the
 * example one only if it still refers to this object, so a successor's registration survives.
 */
#include "core/example/ExampleLevelManager.h"

namespace Tavel::Example {

void ExampleLevelManager::InitLevel() {
    LevelManager::instance = this;
    instance = this;
}

void ExampleLevelManager::OnDestroy() {
    LevelManager::OnDestroy();
    if (instance.Get() == this) instance = nullptr;
}

} // namespace Tavel::Example
