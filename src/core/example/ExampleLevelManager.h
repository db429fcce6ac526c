#pragma once
// The smallest level manager there is: it only makes itself the current
// level. A level built around it shows what a level needs without any of the
// merge board's managers.

#include "core/LevelManager.h"

namespace Tavel::Example {

/// A level manager that wires nothing.
class ExampleLevelManager : public LevelManager {
public:
    /// The example level manager of the current level; empty while none exists.
    static inline orbisk::Ref<ExampleLevelManager> instance;

    void InitLevel() override;
    void OnDestroy() override;
};

} // namespace Tavel::Example
