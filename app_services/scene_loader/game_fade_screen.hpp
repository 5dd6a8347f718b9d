#pragma once
// The game's "FadeScreen" template: the framework's fade overlay (service_fade_screen.hpp) with the
// three loading widgets added, so every transition that shows its loading indicator shows how far
// the load has come. RegisterGameFadeTemplate() registers it over the framework's builder; call it
// after Zorv::RegisterFadeTemplates().
//
// Added children of the overlay, all hidden until ServiceFade::ShowLoadingUI shows them:
//   "LoadingRing"     a 360 x 360 sun-yellow ring around the planet, filled radially
//                     (LoadingIndicator)
//   "LoadingBar"      a 900 x 44 rounded track 140 units above the bottom edge whose "Fill" grows
//                     from the left (LoadingProgressRect)
//   "LoadingPercent"  the progress in big white digits under the ring (LoadingPercent)
// Units: canvas units (reference pixels of the 1920 x 1080 service canvas).
namespace Zorv::SceneManagement {

void RegisterGameFadeTemplate();

}  // namespace Zorv::SceneManagement
