#pragma once
// Makes the number pieces from one template per level, and keeps the pieces
// that left the board for the next ones.
//
// Making a piece builds a small tree of objects (its body, digit, dot and
// light, with their components), which allocates; the board makes one for
// every tray refill and every merge. So the manager fills a pool with as many
// pieces as the level can have about at once when the level starts, hands one
// of them out for each new piece, re-dressed for its level, and takes merged
// and removed pieces back. For the game that is still making and destroying:
// a piece put away begins a new life (every reference to it reads empty, its
// tweens, routines and listeners end) and comes out as a new one. An empty
// pool makes a piece from its template, as before there was a pool.

#include "platform/object/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TransformRef.h"
#include "platform/time/Routine.h"

#include <cstddef>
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
    /// How many pieces the level can have about at once: the pool holds that many once the level
    /// started, so that play does not make any.
    std::size_t piecesToKeep = 0;

    /// Number of levels; the top level is one less.
    int GetMaxNumberCount() const { return static_cast<int>(numbersToSpawn.size()); }
    const NumberColors* GetNumberColors() const { return numberColors; }

    /// Registers this manager during the level wiring and fills the pool.
    void Init();
    /// Makes a piece of `level` under `parent`; null when there is no template for that level.
    Number* SpawnNumber(orbisk::Transform* parent, int level, bool addToList);
    /// Empties its slot, forgets it and puts it away at the end of the frame; no-op when it is gone.
    void DestroyNumber(const orbisk::Ref<Number>& number);
    /// Puts the piece away at the end of the first frame `seconds` from now (its slot is not told).
    void PutAwayAfter(Number& number, float seconds);
    /// Pieces waiting in the pool.
    std::size_t WaitingCount() const { return waiting_.size(); }

private:
    struct Leaving {
        orbisk::Ref<Number> number;
        double time = 0;
    };

    void Fill();
    void PutAway(Number& number);
    void PutAwayDue();
    orbisk::Routine PutAwayAtFrameEnds();

    orbisk::TransformRef pool_; // inactive: what waits under it is out of the game
    std::vector<orbisk::Ref<Number>> waiting_;
    std::vector<Leaving> leaving_;
    orbisk::RoutineHandle putAwayRoutine_;
};
