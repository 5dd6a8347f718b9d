#pragma once
// Zorv::ISceneOffer and Zorv::OfferReply: how something that may show between two scenes (a dialog
// in a scene of its own, a full-screen ad, a side effect for the coming scene) plugs into the scene
// transition service. The service keeps the offers sorted by ascending priority and, when a
// transition has darkened the screen, asks them from the highest priority down until one shows
// something (see scene_loader_base.hpp).
//
//   class RateOffer : public Zorv::SceneManagement::SceneOfferBase { ... };   // usual base
//   Zorv::SceneManagement::SceneLoaderBase::AddOffer(std::make_shared<RateOffer>());
//
// Scene names are plain texts; an empty OfferScene() means the offer has no scene of its own, and
// an empty optional from ScenesList() means no list at all. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Zorv {

enum class OfferReply : std::uint8_t {
    Skipped = 0,      // showed nothing
    ShownNoAds = 1,   // replaced the transition's target by the offer's own scene
    ShowWithAds = 2,  // put a full-screen ad on screen
};

using SceneList = std::optional<std::vector<std::string>>;

class ISceneOffer {
public:
    virtual ~ISceneOffer() = default;
    // Nothing to offer in this build; such an offer is never kept.
    virtual bool IsEmpty() = 0;
    // May still be asked; an invalid offer is removed for good at the next walk.
    virtual bool IsValid() = 0;
    // Higher is asked first.
    virtual int priority() const = 0;
    virtual OfferReply TryShow(const std::string& current_scene, const std::string& target_scene) = 0;
    virtual SceneList ScenesList() = 0;
    // The offer's own scene, or empty when it has none.
    virtual std::string OfferScene() = 0;
    // A readable class name for the service's log lines.
    virtual std::string OfferName() const = 0;
};

}  // namespace Zorv
