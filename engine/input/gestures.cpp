/*
 * Turns the touches reported by Input into gesture events: touch start, hold and end, taps, drags
 * and swipes. ProcessFrame runs once per frame as a World system, matches each touch to a Track by
 * finger id, and passes it to Begin, Move or End, which raise the events through Raise. A Track
 * remembers where and when the finger went down and whether it has dragged or swiped, and those
 * flags decide which events follow. EnsureInstalled ties the shared state to the current World and
 * resets it when that World changes; subscribing to an event is enough to trigger it.
 */
#include "engine/input/gestures.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/input/pointer_picking.hpp"
#include "engine/math/mathf.hpp"
#include "engine/platform/screen.hpp"

namespace engine {
namespace {

struct Track {
    int fingerId = 0;
    Vector2 start;
    Vector2 position;
    Vector2 delta;
    double startTime = 0.0;
    bool silent = false;    // went down while the switch was off
    bool dragging = false;  // left moveThreshold at some point
    bool swiped = false;
    bool seen = false;      // reported by input this frame
    Ref<GameObject> picked;
    Vector3 pickedPoint;
};

struct Events {
    Gestures::GestureEvent touchStart, touchHeld, touchEnd, simpleTap, dragStart, drag, dragEnd, swipe,
        swipeEnd;
};

struct GestureState {
    World* world = nullptr;
    std::weak_ptr<int> token;  // expires with the World's systems
    bool enabled = true;
    GestureSettings settings;
    std::vector<Track> tracks;
};

GestureState& State() {
    static GestureState state;
    return state;
}

Events& AllEvents() {
    static Events events;
    return events;
}

// Fetching an event installs the system first, so a handler added through any of the public
// accessors gets called without a separate setup step.
Gestures::GestureEvent& Installed(Gestures::GestureEvent& event) {
    Gestures::EnsureInstalled();
    return event;
}

// Builds the record afresh for each event from the track and the current clock, so direction and
// length are measured from the start point, while deltaPosition covers this frame alone.
Gesture Describe(const Track& t) {
    Gesture g;
    g.fingerId = t.fingerId;
    g.position = t.position;
    g.startPosition = t.start;
    g.deltaPosition = t.delta;
    g.deltaTime = Time::unscaledDeltaTime();
    g.actionTime = static_cast<float>(Time::unscaledTimeAsDouble() - t.startTime);
    g.swipeVector = t.position - t.start;
    g.swipeLength = g.swipeVector.magnitude();
    g.swipe = Gestures::DirectionOf(g.swipeVector, State().settings.directionTolerance);
    g.pickedObject = t.picked;
    g.pickedPoint = t.pickedPoint;
    g.touchCount = Input::touchCount();
    return g;
}

void Raise(Gestures::GestureEvent& event, const Track& t, const char* name) {
    // The switch is read at each event, so a handler that turns gestures off silences the
    // remaining events of the same frame. A silent track stays silent even if the switch comes
    // back on during the touch.
    if (!State().enabled || t.silent || !event) return;
    try {
        event.Invoke(Describe(t));
    } catch (const std::exception& e) {
        Log::Exception(e, std::string("Gestures.") + name + ": ");
    }
}

// Movement of a finger that is past its first frame: drags, then swipes.
void Move(Track& t) {
    const GestureSettings& cfg = State().settings;
    const float scale = Gestures::pixelScale();
    Events& ev = AllEvents();
    // Once set, dragging stays set: a finger that wanders off and returns to its start is still no
    // tap. The first frame of a drag raises both dragStart and drag; later frames raise drag only
    // if the finger moved.
    if (!t.dragging && Vector2::Distance(t.position, t.start) > cfg.moveThreshold * scale) {
        t.dragging = true;
        Raise(ev.dragStart, t, "dragStart");
        Raise(ev.drag, t, "drag");
    } else if (t.dragging && t.delta.sqrMagnitude() > 0.f) {
        Raise(ev.drag, t, "drag");
    }
    const float dt = Time::unscaledDeltaTime();
    // Speed is that of this frame alone: 8 pixels in 0.016 seconds is 500 pixels per second, which
    // passes a limit of 400 at scale 1. The event repeats on each frame that is fast enough, and a
    // zero time step is skipped to avoid dividing by it.
    if (t.dragging && dt > 0.f && t.delta.magnitude() / dt >= cfg.swipeSpeed * scale) {
        t.swiped = true;
        Raise(ev.swipe, t, "swipe");
    }
}

// Closes whatever the touch had opened, with touchEnd last, so a handler of that event can count
// on the swipe, drag or tap having been reported already.
void End(const Track& t) {
    const GestureSettings& cfg = State().settings;
    Events& ev = AllEvents();
    if (t.swiped) Raise(ev.swipeEnd, t, "swipeEnd");
    if (t.dragging) Raise(ev.dragEnd, t, "dragEnd");
    const double held = Time::unscaledTimeAsDouble() - t.startTime;
    // The small allowance lets a touch held for exactly the limit pass despite rounding.
    if (!t.dragging && held <= cfg.tapMaxTime + 1e-6) Raise(ev.simpleTap, t, "simpleTap");
    Raise(ev.touchEnd, t, "touchEnd");
}

void Begin(GestureState& s, const Touch& touch) {
    Track t;
    t.fingerId = touch.fingerId;
    t.start = t.position = touch.position;
    t.startTime = Time::unscaledTimeAsDouble();
    t.silent = !s.enabled;
    t.seen = true;
    // Picking happens once, at touch down, and is skipped for silent touches because none of their
    // events will be raised.
    if (!t.silent) {
        PickResult hit = PointerPicking::Pick(touch.position);
        t.picked = hit.object;
        t.pickedPoint = hit.point;
    }
    // The track is stored before any event, so trackedTouchCount already includes this finger when
    // a handler asks.
    s.tracks.push_back(t);
    // Handlers may feed input but never touch the track list, so this copy stays valid to raise with.
    Raise(AllEvents().touchStart, t, "touchStart");
    Raise(AllEvents().touchHeld, t, "touchHeld");
}

bool ValidSettings(const GestureSettings& c) {
    const float values[] = {c.referenceDpi, c.moveThreshold, c.tapMaxTime, c.swipeSpeed, c.directionTolerance};
    for (float v : values) {
        // Checked first because positive infinity would pass the lower bounds below.
        if (!std::isfinite(v)) return false;
    }
    // referenceDpi must be above zero because pixelScale divides by it. The tolerance ends at 22.5
    // because the eight directions lie 45 degrees apart and no angle is further than that from the
    // nearest.
    return c.referenceDpi > 0.f && c.swipeSpeed > 0.f && c.moveThreshold >= 0.f && c.tapMaxTime >= 0.f &&
           c.directionTolerance > 0.f && c.directionTolerance <= 22.5f;
}

}  // namespace

Gestures::GestureEvent& Gestures::touchStart() { return Installed(AllEvents().touchStart); }
Gestures::GestureEvent& Gestures::touchHeld() { return Installed(AllEvents().touchHeld); }
Gestures::GestureEvent& Gestures::touchEnd() { return Installed(AllEvents().touchEnd); }
Gestures::GestureEvent& Gestures::simpleTap() { return Installed(AllEvents().simpleTap); }
Gestures::GestureEvent& Gestures::dragStart() { return Installed(AllEvents().dragStart); }
Gestures::GestureEvent& Gestures::drag() { return Installed(AllEvents().drag); }
Gestures::GestureEvent& Gestures::dragEnd() { return Installed(AllEvents().dragEnd); }
Gestures::GestureEvent& Gestures::swipe() { return Installed(AllEvents().swipe); }
Gestures::GestureEvent& Gestures::swipeEnd() { return Installed(AllEvents().swipeEnd); }

bool Gestures::enabled() {
    EnsureInstalled();
    return State().enabled;
}

void Gestures::SetEnabled(bool enabled) {
    EnsureInstalled();
    State().enabled = enabled;
}

const GestureSettings& Gestures::settings() { return State().settings; }

void Gestures::SetSettings(const GestureSettings& settings) {
    if (!ValidSettings(settings)) {
        Log::Error("Gestures.SetSettings: refused settings with a value that is not finite, not positive "
                   "or a direction tolerance outside (0, 22.5] degrees; the old ones stay");
        return;
    }
    // Install first, so a later first use does not put the defaults back.
    EnsureInstalled();
    State().settings = settings;
}

// A 192 dpi screen with a reference of 96 gives 2, so a threshold of 10 becomes 20 real pixels.
float Gestures::pixelScale() { return Screen::dpi() / State().settings.referenceDpi; }

SwipeDirection Gestures::DirectionOf(Vector2 movement, float toleranceDegrees) {
    if (!std::isfinite(movement.x) || !std::isfinite(movement.y) || movement.sqrMagnitude() == 0.f) {
        return SwipeDirection::Other;
    }
    static constexpr SwipeDirection kSectors[8] = {
        SwipeDirection::Right, SwipeDirection::UpRight,  SwipeDirection::Up,   SwipeDirection::UpLeft,
        SwipeDirection::Left,  SwipeDirection::DownLeft, SwipeDirection::Down, SwipeDirection::DownRight,
    };
    const double angle = std::atan2(static_cast<double>(movement.y), static_cast<double>(movement.x)) * 180.0 /
                         3.14159265358979323846;
    // Rounds to the nearest multiple of 45 degrees. Movement (1, 1) is 45 degrees, and floor(67.5
    // / 45) gives sector 1, UpRight.
    const double sector = std::floor((angle + 22.5) / 45.0);
    // With a tolerance of 10, a movement at 30 degrees is 15 away from UpRight and counts as
    // Other.
    if (std::abs(angle - sector * 45.0) > toleranceDegrees) return SwipeDirection::Other;
    // Angles below zero give negative sectors, and the C++ remainder keeps the sign, hence the
    // added 8. Movement (-1, -1) is -135 degrees, sector -3, index 5, DownLeft.
    const int index = ((static_cast<int>(sector) % 8) + 8) % 8;
    return kSectors[index];
}

void Gestures::EnsureInstalled() {
    World* world = World::Current();
    GestureState& s = State();
    // The pointer alone is not enough, since a new World may be allocated at the address of an old
    // one; the expired token tells them apart. With no World nothing is installed, and the next
    // call tries again.
    if (!world || (world == s.world && !s.token.expired())) return;
    auto token = std::make_shared<int>(0);
    s.world = world;
    s.token = token;
    s.enabled = true;
    s.settings = GestureSettings{};
    // Touches begun in the previous World are forgotten without end events.
    s.tracks.clear();
    // The lambda holds the only lasting reference to the token, so the token expires when the
    // World lets go of this system.
    world->AddSystem(FramePhase::PointerEvents, [token] { Gestures::ProcessFrame(); }, 20);
    // A keyed handler, so installing in a later World replaces it instead of adding a second one.
    Delegate<void(Scene, LoadSceneMode)> reset("engine.Gestures.ResetOnSceneLoad",
                                                [](Scene, LoadSceneMode) { State().enabled = true; });
    SceneManager::sceneLoaded().Remove(reset);
    SceneManager::sceneLoaded().Add(reset);
}

void Gestures::ProcessFrame() {
    GestureState& s = State();
    for (Track& t : s.tracks) t.seen = false;
    // A copy: handlers may feed input, which must not move the list under us.
    const std::vector<Touch> touches = Input::touches();
    for (const Touch& touch : touches) {
        // A track already matched this frame is passed over, so a repeated finger id does not
        // update it twice.
        auto it = std::find_if(s.tracks.begin(), s.tracks.end(),
                               [&](const Track& t) { return t.fingerId == touch.fingerId && !t.seen; });
        const bool ending = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        if (touch.phase == TouchPhase::Began && it != s.tracks.end()) {
            // The old finger with this id lifted without our seeing it.
            Track old = *it;
            s.tracks.erase(it);
            End(old);
            it = s.tracks.end();
        }
        if (it == s.tracks.end()) {
            // A finger first met in a later phase still begins here, but one that is already
            // ending is ignored. A new finger skips Move until its next frame.
            if (!ending) Begin(s, touch);
            continue;
        }
        it->seen = true;
        it->delta = touch.position - it->position;
        it->position = touch.position;
        // Handlers never change the track list, but a copy keeps that a local matter.
        Track t = *it;
        if (ending) {
            // Removed before its events go out, so handlers no longer see it counted. Move still
            // runs first, so a flick in the very last frame can start a drag or swipe.
            s.tracks.erase(it);
            Move(t);
            End(t);
            continue;
        }
        Raise(AllEvents().touchHeld, t, "touchHeld");
        Move(t);
        auto again = std::find_if(s.tracks.begin(), s.tracks.end(),
                                  [&](const Track& x) { return x.fingerId == t.fingerId && x.seen; });
        // Writes back the dragging and swiped flags that Move set on the copy; without this
        // dragStart would be raised again on each frame. The track is searched for anew instead of
        // trusting an iterator across handler calls.
        if (again != s.tracks.end()) *again = t;
    }
    // Fingers input no longer reports (an input reset) end here.
    std::vector<Track> lost;
    // Lost tracks are copied out and erased before End raises events, so no handler runs while the
    // list is being walked.
    for (const Track& t : s.tracks) {
        if (!t.seen) lost.push_back(t);
    }
    std::erase_if(s.tracks, [](const Track& t) { return !t.seen; });
    for (Track& t : lost) {
        // The finger made no movement this frame, so the delta of the last frame it was seen must
        // not be reported again; the position stays where it was last known.
        t.delta = Vector2::zero();
        End(t);
    }
}

int Gestures::trackedTouchCount() { return static_cast<int>(State().tracks.size()); }

}  // namespace engine
