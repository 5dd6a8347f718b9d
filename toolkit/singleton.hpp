#pragma once
// Singleton<T>: the base of a scene's manager components. Instance finds the first active T in the
// loaded scenes on first use and keeps it; once that one is destroyed (with its scene) the next
// read searches again, so every scene finds its own. With none it logs
// "An instance of <T> is needed in the scene, but there is none." on every such read and returns
// null. The component need not register itself.
//
//   class ScannerManager : public Singleton<ScannerManager> { ... };
//   if (ScannerManager* manager = ScannerManager::Instance()) manager->Next();
//
// Static state: one kept Ref per T (main thread only); it reads empty once its object is gone.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"

template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance() {
        if (!instance_) instance_ = engine::FindObjectOfType<T>();
        if (!instance_) {
            engine::Log::Error("An instance of " + engine::TypeName<T>() + " is needed in the scene, but there is none.");
        }
        return instance_.get();
    }

private:
    static inline engine::Ref<T> instance_;
};
