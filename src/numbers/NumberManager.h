#pragma once
// Creates the number pieces from one template per level and destroys them.

#include "platform/object/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"

#include <vector>

class Number;
class NumberColors;

/// Maker of number pieces.
class NumberManager : public orbisk::Component {
public:
    /// The number manager of the current level.
    static inline orbisk::Ref<NumberManager> instance;

    /// One template per level; the template at index k makes a piece of level k.
    std::vector<orbisk::Template> numbersToSpawn;
    const NumberColors* numberColors = nullptr;
    /// Every piece made with addToList and not yet destroyed through DestroyNumber.
    std::vector<orbisk::Ref<Number>> spawnedNumbers;

    /// Number of levels; the top level is one less.
    int GetMaxNumberCount() const { return static_cast<int>(numbersToSpawn.size()); }
    const NumberColors* GetNumberColors() const { return numberColors; }

    /// Registers this manager during the level wiring.
    void Init() { instance = this; }
    /// Makes a piece of `level` under `parent`; null when there is no template for that level.
    Number* SpawnNumber(orbisk::Transform* parent, int level, bool addToList);
    /// Empties its slot, forgets it and destroys it at the end of the frame; no-op when it is gone.
    void DestroyNumber(const orbisk::Ref<Number>& number);
};
