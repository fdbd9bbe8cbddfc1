#pragma once
// The one place that includes the coroutine header, so a toolchain that only ships the
// experimental one (older clang/emscripten) still builds.
#if __has_include(<coroutine>)
#include <coroutine>
namespace tc::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace tc::coro
#else
#include <experimental/coroutine>
namespace tc::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace tc::coro
#endif
