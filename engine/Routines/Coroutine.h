#pragma once

// The coroutine support the routines are built on. The browser build's C++ library still
// keeps it under std::experimental; its compiler finds the types there when they are also
// named in std, which is all this does.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
