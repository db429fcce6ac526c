#pragma once
// The two end caps of a slot that bracket the outlined run of its line.

#include "platform/scene/Component.h"
#include "platform/scene/TransformRef.h"

/// Left and right end-cap markers of one slot.
class IndicatorChecker : public orbisk::Component {
public:
    orbisk::TransformRef left;
    orbisk::TransformRef right;

    void RevealLeft() { left.SetActive(true); }
    void HideLeft() { left.SetActive(false); }
    void RevealRight() { right.SetActive(true); }
    void HideRight() { right.SetActive(false); }
};
