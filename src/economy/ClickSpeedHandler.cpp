#include "economy/ClickSpeedHandler.h"

#include "cref/Crefs.h"

#include <algorithm>

void ClickSpeedHandler::Init() {
    instance = this;
    UpdateSpeed();
}

void ClickSpeedHandler::UpdateSpeed() {
    if (currentSpeed && defaultSpeed) currentSpeed->SetValue(defaultSpeed->Value());
}

float ClickSpeedHandler::GetClickSpeed() const {
    const float speed = currentSpeed ? currentSpeed->Value() : 1.0f;
    // A zero speed gives +inf and a negative one a negative duration; both land inside the clamp.
    const float x = 0.5f / speed;
    if (x < 0.01f) return 0.01f;
    return std::min(x, 1.0f);
}
