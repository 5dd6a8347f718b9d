#pragma once
// Gestures: the touch-gesture layer over raw input. Every finger (touch 0 is also the mouse) is
// followed from the frame it goes down to the frame it lifts, and class-wide events report what it
// does. Subscribe while active and remove the handler when inactive:
//
//   void OnActivate() override   { engine::Gestures::simpleTap() += {this, &Rocket::OnTap}; }
//   void OnDeactivate() override { engine::Gestures::simpleTap() -= {this, &Rocket::OnTap}; }
//
// Events of one finger in one frame, in this order:
//   touchStart   the finger went down (the object under it is picked now, see PointerPicking)
//   touchHeld    every frame the finger is down, the first one included, the last one not
//   dragStart    once, when the finger first gets farther than moveThreshold from its start
//   drag         each frame a dragging finger moves, the drag-start frame included
//   swipe        each frame a dragging finger moves at swipeSpeed or faster
//   swipeEnd     the finger lifted after it swiped; its direction is from start to end
//   dragEnd      the finger lifted after it dragged
//   simpleTap    the finger lifted within tapMaxTime, never having left moveThreshold
//   touchEnd     the finger lifted (or was lost)
// A fast stroke is therefore both a drag and a swipe: objects follow a finger however fast it moves,
// and swipe listeners hear only fast strokes.
//
// The global switch (SetEnabled) silences every event; a finger that went down while the switch
// was off stays silent until it lifts. Every scene load turns the switch on again. Gestures are not
// filtered by UI. A failing handler is logged and the rest of the frame goes on.
// Nothing needs wiring: the layer runs in the frame's pointer-events slot of the current World,
// installed when input is fed or when any member below is used.
#include "engine/core/event.hpp"
#include "engine/input/gesture.hpp"

namespace engine {

class Gestures {
public:
    using GestureEvent = Event<const Gesture&>;

    static GestureEvent& touchStart();
    static GestureEvent& touchHeld();
    static GestureEvent& touchEnd();
    static GestureEvent& simpleTap();
    static GestureEvent& dragStart();
    static GestureEvent& drag();
    static GestureEvent& dragEnd();
    static GestureEvent& swipe();
    static GestureEvent& swipeEnd();

    static bool enabled();
    static void SetEnabled(bool enabled);

    static const GestureSettings& settings();
    // Refuses (with a logged error, keeping the old ones) values that are not finite, a reference
    // density or swipe speed that is not positive, negative thresholds, and a tolerance outside
    // (0, 22.5].
    static void SetSettings(const GestureSettings& settings);
    // Screen::dpi() / referenceDpi: what the pixel settings are multiplied by.
    static float pixelScale();

    // The eight-way direction of a screen movement. A movement exactly between two directions counts
    // as the one counter-clockwise of it (45 degrees is UpRight, 22.5 is UpRight, -22.5 is Right).
    static SwipeDirection DirectionOf(Vector2 movement, float toleranceDegrees = 22.5f);

    // Installs the per-frame pass and the scene-load reset in the current World (idempotent); a new
    // World starts with the switch on, default settings and no fingers.
    static void EnsureInstalled();
    static void ProcessFrame();
    // Fingers currently followed.
    static int trackedTouchCount();
};

}  // namespace engine
