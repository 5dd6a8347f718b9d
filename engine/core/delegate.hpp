#pragma once
// Delegate<R(Args...)>: a callable with identity. Two delegates are equal when they bind the same
// target and member function, or the same free function, so a handler can be removed with a fresh
// wrapper of the same method. A lambda has no natural identity: Delegate::Lambda gives it a unique
// one (copies stay equal), or pass an explicit key to make it removable by that key.
//
// When the target is an engine::Object the delegate holds it weakly: TargetAlive() turns false once
// the object is torn down, and engine::Event drops such handlers silently.
#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/object.hpp"

namespace engine {

namespace detail {
inline unsigned long long NextLambdaSerial() {
    static std::atomic<unsigned long long> serial{1};
    return serial++;
}
}  // namespace detail

template <class Signature>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    Delegate(R (*function)(Args...)) : function_(function) {
        if (function) StoreMethod(function);
    }

    template <class T, class M>
        requires std::is_member_function_pointer_v<M>
    Delegate(T* target, M method) : target_(target) {
        StoreMethod(method);
        if constexpr (std::is_base_of_v<Object, T>) weakTarget_ = RefBase(static_cast<const Object*>(target));
        hasWeakTarget_ = std::is_base_of_v<Object, T>;
        function_ = [target, method](Args... args) -> R { return (target->*method)(std::forward<Args>(args)...); };
    }

    // A lambda identified by a key: delegates with equal keys compare equal.
    template <class F>
    Delegate(std::string key, F function) : function_(std::move(function)), key_(std::move(key)) {}

    // A lambda with a fresh identity, equal only to its own copies.
    template <class F>
    static Delegate Lambda(F function) {
        return Delegate("\x01lambda#" + std::to_string(detail::NextLambdaSerial()), std::move(function));
    }

    // A lambda that belongs to an engine object: it dies with it, and has a fresh identity.
    template <class F>
    static Delegate Bound(const Object* owner, F function) {
        Delegate d = Lambda(std::move(function));
        d.weakTarget_ = RefBase(owner);
        d.hasWeakTarget_ = true;
        d.target_ = owner;
        return d;
    }

    R operator()(Args... args) const { return function_(std::forward<Args>(args)...); }
    explicit operator bool() const { return static_cast<bool>(function_); }
    bool TargetAlive() const { return !hasWeakTarget_ || static_cast<bool>(weakTarget_); }
    const void* target() const { return target_; }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        if (!a.function_ || !b.function_) return !a.function_ && !b.function_;
        return a.target_ == b.target_ && a.methodSize_ == b.methodSize_ &&
               std::memcmp(a.method_.data(), b.method_.data(), a.methodSize_) == 0 && a.key_ == b.key_;
    }

private:
    template <class M>
    void StoreMethod(M method) {
        static_assert(sizeof(M) <= sizeof(method_));
        std::memcpy(method_.data(), &method, sizeof(M));
        methodSize_ = sizeof(M);
    }

    std::function<R(Args...)> function_;
    const void* target_ = nullptr;
    std::array<unsigned char, 32> method_{};
    std::size_t methodSize_ = 0;
    std::string key_;
    RefBase weakTarget_;
    bool hasWeakTarget_ = false;
};

}  // namespace engine
