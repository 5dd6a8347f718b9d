#pragma once
// Zorv::AwakeStatic: the start-up switch. Every start-up initialiser that obeys it calls
// Done(its own type name) first; when the switch is off, Done throws SkipAwakeStatic, whose message
// "by Zorv Settings." the runtime's initialiser loop logs as an error before it goes on.
//
//   void SceneLoaderBase::StaticAwake() { AwakeStatic::Done("Zorv::SceneManagement::SceneLoaderBase"); ... }
//
// `enabled` is true until the project settings load (ZorvSettings::Init copies
// static_awake_initialization into it); Done never loads the settings itself, so an initialiser
// that runs before anything loaded them runs whatever the settings say.
// State (main thread only): `enabled`.
#include <stdexcept>
#include <string_view>

namespace Zorv {

class AwakeStatic {
public:
    class SkipAwakeStatic : public std::runtime_error {
    public:
        SkipAwakeStatic() : std::runtime_error("by Zorv Settings.") {}
    };

    static inline bool enabled = true;

    // Returns when enabled; otherwise throws SkipAwakeStatic. `target` names the caller for readers
    // of the code; the failure's message is the same for every caller.
    static void Done(std::string_view target);
};

}  // namespace Zorv
