#pragma once
// Picks the coroutine support of the standard library at hand: the native
// toolchain has <coroutine>, the web toolchain's library still ships it as
// <experimental/coroutine>. Everything else uses `orbisk::coro`.

#if __has_include(<coroutine>)
#include <coroutine>
namespace orbisk::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
} // namespace orbisk::coro
#else
#include <experimental/coroutine>
namespace orbisk::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace orbisk::coro
#endif
