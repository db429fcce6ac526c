/*
 * Returns an injected source's answer unchanged, or else the system clock's as fractional seconds.
 */
#include "platform/time/WallClock.h"

#include <chrono>

namespace orbisk {

double WallClock::Now() const {
    if (source_) return source_();
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(sinceEpoch).count();
}

} // namespace orbisk
