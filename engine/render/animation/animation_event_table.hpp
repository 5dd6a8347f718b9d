#pragma once
// AnimationEventTable: the handlers that clip events call, by function name. The Animator and the
// legacy Animation player each carry one; the scene builder binds what the clips name:
//
//   animator.events().Bind("OnShown", [this] { ShowStars(); });
//   animator.events().Bind("PlaySound", [](const engine::AnimationEvent& e) { Play(e.stringParameter); });
//
// An event whose name nothing is bound to logs a warning once per name and table. A handler may
// bind or unbind others while it runs.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/render/animation/animation_clip.hpp"

namespace engine {

class AnimationEventTable {
public:
    using Handler = std::function<void(const AnimationEvent&)>;

    void Bind(std::string function, Handler handler);
    void Bind(std::string function, std::function<void()> handler);
    void Unbind(std::string_view function);
    bool IsBound(std::string_view function) const;
    // `owner` names the player in the warning for an unbound name.
    void Fire(const AnimationEvent& event, std::string_view owner);

private:
    std::map<std::string, Handler, std::less<>> handlers_;
    std::set<std::string, std::less<>> reported_;
};

}  // namespace engine
