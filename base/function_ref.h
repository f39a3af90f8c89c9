// A call through a callable that the caller keeps alive for the duration of the call: two words,
// passed by value, with neither an allocation nor a copy of the callable. For parameters that are
// only called during the call; a callable to be stored takes a std::function.
#pragma once
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace rothmel {

template <class Signature>
class function_ref;

template <class R, class... Args>
class function_ref<R(Args...)> {
public:
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, function_ref> && std::is_invocable_r_v<R, F&, Args...>)
    function_ref(F&& callable) noexcept
        : callable_(const_cast<void*>(static_cast<const void*>(std::addressof(callable)))),
          call_(&call_as<std::remove_reference_t<F>>)
    {
    }

    R operator()(Args... args) const { return call_(callable_, std::forward<Args>(args)...); }

private:
    template <class F>
    static R call_as(void* callable, Args... args)
    {
        return std::invoke(*static_cast<F*>(callable), std::forward<Args>(args)...);
    }

    void* callable_;
    R (*call_)(void*, Args...);
};

}  // namespace rothmel
