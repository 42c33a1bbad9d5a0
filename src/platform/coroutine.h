#pragma once
// The standard library's coroutine types under the engine's own names: C++20's <coroutine> where the library has
// it, else the experimental one that came before it (libc++ 14, which the web build uses), which the compiler
// accepts for C++20 coroutines all the same.

#if __has_include(<coroutine>)
#include <coroutine>
#define GLIMRA_COROUTINE_NAMESPACE std
#else
#include <experimental/coroutine>
#define GLIMRA_COROUTINE_NAMESPACE std::experimental
#endif

namespace glimra {

template <class Promise = void>
using CoroutineHandle = GLIMRA_COROUTINE_NAMESPACE::coroutine_handle<Promise>;
using SuspendAlways = GLIMRA_COROUTINE_NAMESPACE::suspend_always;

}  // namespace glimra

#undef GLIMRA_COROUTINE_NAMESPACE
