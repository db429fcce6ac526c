#pragma once
// ORBISK_ASSERT(cond, "message"): a check for programmer errors, the ones no
// player action or file can cause: a pool index past its pool, a slot freed
// twice, a matrix element outside 4x4. When one fails the game is already
// wrong, so it prints where and why to stderr and aborts rather than carry on
// with corrupt state. It stays on in every build: each check is one compare,
// and a release build is where such a fault is hardest to find otherwise.
// Bad data (saves, levels) is never asserted: it comes back as an error value.

namespace orbisk {

/// Prints "file:line: assertion failed: condition: message" to stderr and aborts.
[[noreturn]] void AssertFailed(const char* file, int line, const char* condition, const char* message);

} // namespace orbisk

#define ORBISK_ASSERT(cond, message)                                                                         \
    (__builtin_expect(static_cast<bool>(cond), 1)                                                            \
         ? static_cast<void>(0)                                                                              \
         : ::orbisk::AssertFailed(__FILE__, __LINE__, #cond, message))
