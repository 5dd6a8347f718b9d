#pragma once
// Zorv::ServiceFadeScreen: the overlay that the "FadeScreen" template carries at its root, and the
// template itself. RegisterFadeTemplates() registers the template builder; the app calls it once at
// start, with the other template registrations, before the first fade.
//
// The template is a full-screen rect (stretched over the service canvas) with a canvas group whose
// alpha is the fade (authored at 0, so the first fade darkens gradually), a flat "space night"
// #1B2A5B image as the fade colour that also catches taps while the screen is covered, and one
// child, "LoadingIndicator": a 200 x 200 planet with an orbiting moon and rocket in the middle of
// the screen, turned by a LoadingSpinner in real time. The indicator is authored hidden;
// ServiceFade::ShowLoadingUI shows it.
// Units: canvas units (reference pixels of the 1920 x 1080 service canvas).
#include "framework/fade/service_fade.hpp"

namespace engine {
class GameObject;
}

namespace Zorv {

class ServiceFadeScreen final : public ServiceFade {
public:
    ServiceFadeScreen() = default;
    ServiceFadeScreen(const ServiceFadeScreen& other) = default;
};

void RegisterFadeTemplates();

// Builds the template's tree as described above and returns its root; a game that adds to the
// overlay registers its own "FadeScreen" builder over this one.
engine::GameObject& BuildFadeScreen();

}  // namespace Zorv
