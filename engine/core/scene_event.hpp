#pragma once
// SceneEvent<Args...>: a callback list that a scene builder binds (a button's click, an animation's
// end), plus listeners added at run time. A builder binding names a target object and what to call
// on it, with constant arguments where the scene gives them:
//
//   button.onClick.Bind(panel, &Panel::Close);                   // forwards the event's arguments
//   button.onClick.BindWith(audio, &Sounds::Play, std::string("Star"));  // constant argument
//   button.onClick.AddListener(Delegate<void()>::Lambda([] { ... }));     // run-time listener
//
// Bindings hold their target weakly (a torn-down target is skipped) and are re-pointed when the
// tree they sit in is copied with Instantiate, so a copied button calls the copied panel. Run-time
// listeners are not copied, as they belong to whoever added them. Invoke calls the bindings in
// binding order, then a snapshot of the listeners; it does not catch.
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/object.hpp"

namespace engine {

template <class... Args>
class SceneEvent {
public:
    using Listener = Delegate<void(Args...)>;

    SceneEvent() = default;
    // Copies keep the builder's bindings (re-pointed inside a copied tree) but not the listeners.
    SceneEvent(const SceneEvent& other) : bindings_(other.bindings_) {}
    SceneEvent& operator=(const SceneEvent& other) {
        bindings_ = other.bindings_;
        return *this;
    }

    template <class T>
    void Bind(T& target, void (T::*method)(Args...)) {
        bindings_.push_back({Ref<Object>(static_cast<Object*>(&target)), [method](Object& o, Args... args) {
                                 (static_cast<T&>(o).*method)(args...);
                             }});
    }

    template <class T, class... Params, class... Values>
    void BindWith(T& target, void (T::*method)(Params...), Values... values) {
        static_assert(sizeof...(Params) == sizeof...(Values), "one constant per parameter");
        bindings_.push_back({Ref<Object>(static_cast<Object*>(&target)),
                             [method, constants = std::make_tuple(values...)](Object& o, Args...) {
                                 std::apply([&](const auto&... c) { (static_cast<T&>(o).*method)(c...); }, constants);
                             }});
    }

    // A builder binding with code: fn(T&, Args...).
    template <class T, class F>
    void BindCall(T& target, F fn) {
        bindings_.push_back({Ref<Object>(static_cast<Object*>(&target)),
                             [fn](Object& o, Args... args) { fn(static_cast<T&>(o), args...); }});
    }

    void AddListener(Listener listener) { listeners_.Add(std::move(listener)); }
    void RemoveListener(const Listener& listener) { listeners_.Remove(listener); }
    void RemoveAllListeners() { listeners_.Clear(); }

    int GetPersistentEventCount() const { return static_cast<int>(bindings_.size()); }
    int listenerCount() const { return listeners_.Count(); }

    void Invoke(Args... args) {
        std::vector<Binding> snapshot = bindings_;
        for (Binding& binding : snapshot) {
            if (Object* target = binding.target.get()) binding.call(*target, args...);
        }
        listeners_.Invoke(args...);
    }

private:
    struct Binding {
        Ref<Object> target;
        std::function<void(Object&, Args...)> call;
    };
    std::vector<Binding> bindings_;
    Event<Args...> listeners_;
};

}  // namespace engine
