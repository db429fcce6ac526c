#pragma once
// Placeholder of the tween service; the full service replaces this file.

namespace orbisk {

class Clock;

/// Runs every active tween once per frame.
class Tweens {
public:
    explicit Tweens(const Clock& clock) : clock_(clock) {}
    /// Frame step: advances all tweens.
    void Update() {}

private:
    [[maybe_unused]] const Clock& clock_;
};

} // namespace orbisk
