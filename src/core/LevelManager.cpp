/*
 * Registers the level; destruction clears the entry only while it still names this level.
 */
#include "core/LevelManager.h"

void LevelManager::InitLevel() { instance = this; }

void LevelManager::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}
