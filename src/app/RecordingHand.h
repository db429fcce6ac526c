#pragma once
// The recording hand over the whole game scene: a hand picture on a canvas
// of its own, above everything, that follows the mouse and presses when it
// does (--hand on the desktop, ?hand=1 on the page). It takes no taps.

#include "platform/scene/Scene.h"

namespace orbisk {

/// Sorting order of the hand's canvas: above every other canvas.
constexpr int kRecordingHandSortingOrder = 20;

/// Builds the hand in `scene`.
void BuildRecordingHand(Scene& scene);

} // namespace orbisk
