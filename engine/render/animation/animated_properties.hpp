#pragma once
// AnimatedProperties: the registry through which clips write named float properties of components.
// A component type registers each property once (a scene builder or the module that defines it):
//
//   engine::AnimatedProperties::Register<Flame>("intensity",
//       [](Flame& f, float v) { f.intensity = v; });
//   clip.Float("Torch", "intensity", {{0.f, 0.f}, {1.f, 2.f}});
//
// A float track sets the property on every component of the addressed object whose type registered
// that name. A name nobody registered is logged once and ignored. Main thread only.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/game_object.hpp"

namespace engine {

class AnimatedProperties {
public:
    // Tries the setter on one object; true when it found a component to write.
    using Writer = std::function<bool(GameObject&, float)>;

    template <class T>
    static void Register(std::string name, std::function<void(T&, float)> setter) {
        AddWriter(std::move(name), [setter = std::move(setter)](GameObject& object, float value) {
            bool wrote = false;
            for (T* component : object.GetComponents<T>()) {
                setter(*component, value);
                wrote = true;
            }
            return wrote;
        });
    }

    static bool IsRegistered(std::string_view name);
    // Writes `value` to every registered property of that name found on `object`; false when none.
    static bool Write(GameObject& object, std::string_view name, float value);
    static void Clear();

private:
    static void AddWriter(std::string name, Writer writer);
};

}  // namespace engine
