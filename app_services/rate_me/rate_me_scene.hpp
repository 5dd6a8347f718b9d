#pragma once
// The rate dialog's content: the scene "RateMeScene" (the dialog over a starry sky) and the same
// dialog as the resource template "RateMeModuleRes/RateMeCanvas", for showing it over any scene.
// The dialog: a dimmed background (PanelScript), a friendly white box with a smiling face, the
// text (TextScript), five big stars left to right (the last two positive), a green rate button
// with a tick and a red close button in the box's corner.
//
//   RateMeDialogue::RegisterRateMe();   // the scene, the template and the rate offer
//
// Object paths from the canvas: "Panel", "Panel/Box/Text", "Panel/Box/Stars/Star1".."Star5",
// "Panel/Box/RateButton", "Panel/Box/CloseButton".
namespace engine {
class Transform;
}

namespace RateMeDialogue {

inline constexpr const char* kRateMeScene = "RateMeScene";

// Builds the dialog under a canvas root.
void BuildRateMeDialog(engine::Transform& canvasRoot);
void RegisterRateMe();

}  // namespace RateMeDialogue
