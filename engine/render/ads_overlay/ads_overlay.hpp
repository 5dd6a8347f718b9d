#pragma once
// AdsOverlay: draws the test ads of engine::TestAdNetwork on top of the frame and makes their close
// button work. A visible banner is a dark strip labelled "TEST AD" at its position and size; a
// full-screen ad covers the whole screen with "TEST AD", its kind ("INTERSTITIAL" or
// "REWARDED VIDEO", with the seconds left until the reward) and a close button in the top right
// corner; a full-screen ad of the service's second manager is drawn the same way. A mouse press or
// a touch that begins inside the button's screen rectangle (TestAdNetwork::CloseButtonRect) closes
// the ad.
//
//   engine::AdsOverlay::Install();   // once at start; it re-installs itself in each new World
//
// It runs in the Render slot after the cameras (order kRenderOrder) and draws only while something
// is visible, so runs without ads pay nothing. When the current AdNetwork is not a TestAdNetwork it
// does nothing. Units: screen pixels from the lower left.
// State: the World it is installed in and its label textures (ads_overlay.cpp), main thread only.

namespace engine {

class AdsOverlay {
public:
    static constexpr int kRenderOrder = 1000;

    static void Install();
    // One pass of the overlay now: the close-button press, then drawing (the Render slot calls it).
    static void RunFrame();
};

}  // namespace engine
