#pragma once
// The time of day, as the device tells it: seconds since 1970-01-01 UTC.
//
// Frame time (Clock) says how long the game has run; this says what time it
// is, which the game needs for what happens while it is closed. It reads the
// system clock unless a source is set: a headless run started at a given
// moment, the web page's Date.now(), or a test that moves "now" by hand.
// The time may jump either way (the player sets the device's clock), so
// whoever reads it must accept any value, even one that is not finite.

#include <functional>

namespace orbisk {

/// Seconds since the Unix epoch, from the system or from an injected source.
class WallClock {
public:
    /// Where "now" comes from when it is not the system clock.
    using Source = std::function<double()>;

    /// Seconds since 1970-01-01 UTC: the source's answer, or the system clock's without one.
    double Now() const;
    /// Reads "now" from `source` from here on; an empty source goes back to the system clock.
    void SetSource(Source source) { source_ = std::move(source); }
    /// True while an injected source answers.
    bool HasSource() const { return static_cast<bool>(source_); }

private:
    Source source_;
};

} // namespace orbisk
