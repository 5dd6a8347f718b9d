/*
 * Creates a new rate offer through the scene loader, questions it and turns the answers into one
 * piece of rich text. Every std::exception on the way is logged and replaced by a fixed text, so a
 * half-built string is never returned.
 */
#include "app_services/devpanel/rate_offer_text.hpp"

#include <limits>
#include <stdexcept>

#include "framework/base/utils.hpp"
#include "framework/scenes/scene_loader_base.hpp"
#include "framework/scenes/scene_offer_base.hpp"

namespace Zorv {

std::string RateOfferText() {
    try {
        std::shared_ptr<ISceneOffer> offer =
            SceneManagement::SceneLoaderBase::CreateSceneOffer(kRateOfferName);
        if (!offer) throw std::runtime_error(std::string("no offer class ") + kRateOfferName + " is registered");
        if (offer->IsEmpty()) return "is <b>disabled!</b>";
        std::string text = "after: <b>";
        if (SceneList scenes = offer->ScenesList()) {
            for (const std::string& scene : *scenes) text += scene + " ";
        }
        text += "</b>scenes. ";
        // The interval is read through SceneOfferBase, so an offer of another class ends in the
        // catch below.
        auto* timed = dynamic_cast<SceneManagement::SceneOfferBase*>(offer.get());
        if (!timed) throw std::runtime_error(std::string(kRateOfferName) + " has no interval");
        const float interval = timed->Interval("");
        // Tested before the cast, because float max does not fit in a long long.
        if (interval == std::numeric_limits<float>::max()) {
            text += "<b>Once per session</b>";
        } else {
            text += "With interval: <b>" + std::to_string(static_cast<long long>(interval)) + "</b> sec";
        }
        return text;
    } catch (const std::exception& e) {
        Utils::LogException(e, "");
        return "is <b>not defined!</b>";
    }
}

}  // namespace Zorv
