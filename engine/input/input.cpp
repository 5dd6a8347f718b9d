/*
 * Feed calls append events to one queue, and the frame's input pass turns that queue into the
 * state the getters read until the next pass. The pass clears the one-frame flags, drops fingers
 * that have ended, applies the queue in order and finally rebuilds the touch list. A second change
 * of the same button, key or finger is put off to the next pass. Everything is kept in one
 * process-wide state object, and a feed call installs the pass in the current World together with
 * the hooks and gestures that depend on it.
 */
#include "engine/input/input.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/input/gestures.hpp"
#include "engine/input/pointer_hooks.hpp"

namespace engine {
namespace {

enum class EventKind { MouseButton, MouseMove, Touch, Key, Text };

struct InputEvent {
    EventKind kind;
    int code = 0;  // button, finger id or key
    bool down = false;
    Vector2 position;
    std::string text;
};

struct ButtonState {
    bool held = false;
    bool down = false;  // this frame
    bool up = false;    // this frame
};

// An ended finger stays in the list until the next pass, so its Ended touch can be read for one
// frame before the entry is erased.
struct FingerState {
    int fingerId = 0;
    bool held = false;
    bool began = false;
    bool ended = false;
    Vector2 position;
    Vector2 lastPosition;
    // Unscaled time of the last phase other than Stationary; a touch's deltaTime is measured from
    // it.
    float lastChange = 0.f;
};

struct InputState {
    std::vector<InputEvent> queue;
    std::array<ButtonState, Input::kMouseButtons> mouse{};
    std::array<ButtonState, static_cast<std::size_t>(KeyCode::Count)> keys{};
    // Pointer position before this frame's events; the delta of the mouse-driven touch is measured
    // from it.
    Vector2 mouse0Last;
    Vector2 mousePosition;
    std::vector<FingerState> fingers;  // real touch device fingers
    std::vector<Touch> touches;
    bool anyKeyDown = false;
    std::string typed;
    World* installedIn = nullptr;
    float mouseTouchChange = 0.f;
};

InputState& State() {
    static InputState state;
    return state;
}

// Null for an unknown button makes the getters answer false and the feed drop the event, which is
// what keeps the direct array index in ProcessFrame within range.
ButtonState* Button(int button) {
    if (button < 0 || button >= Input::kMouseButtons) return nullptr;
    return &State().mouse[static_cast<std::size_t>(button)];
}

// A negative value becomes a huge index in the cast, so the one upper bound rejects it too.
ButtonState* Key(KeyCode key) {
    auto index = static_cast<std::size_t>(key);
    if (key == KeyCode::None || index >= State().keys.size()) return nullptr;
    return &State().keys[index];
}

// Finds the live entry of a finger or appends a new one. The reference points into the vector, so
// it holds only until a finger is added or erased.
FingerState& Finger(int id) {
    auto& fingers = State().fingers;
    for (FingerState& f : fingers) {
        if (f.fingerId == id && !f.ended) return f;
    }
    fingers.push_back(FingerState{id, false, false, false, {}, {}, Time::unscaledTime()});
    return fingers.back();
}

// Runs after the events are applied, since phases come from the flags they set. The mouse stands
// in for touch 0 only while the finger list is empty.
void BuildTouches() {
    InputState& s = State();
    s.touches.clear();
    const float now = Time::unscaledTime();
    bool realTouches = !s.fingers.empty();
    if (realTouches) {
        for (FingerState& f : s.fingers) {
            Touch t;
            t.fingerId = f.fingerId;
            t.position = f.position;
            t.deltaPosition = f.began ? Vector2::zero() : f.position - f.lastPosition;
            // Began wins over Ended, and Ended over movement, so a finger lifted at a new place
            // reports Ended with a nonzero delta. A held finger going from (100, 50) to (103, 54)
            // has delta (3, 4) and is Moved.
            t.phase = f.began ? TouchPhase::Began
                      : f.ended ? TouchPhase::Ended
                      : t.deltaPosition.sqrMagnitude() > 0.f ? TouchPhase::Moved
                                                            : TouchPhase::Stationary;
            t.deltaTime = now - f.lastChange;
            // Updated after deltaTime is taken: a finger resting for three frames of 0.02 s
            // reports 0.02, 0.04 and 0.06.
            if (t.phase != TouchPhase::Stationary) f.lastChange = now;
            s.touches.push_back(t);
        }
        return;
    }
    const ButtonState& m = s.mouse[0];
    // The up flag keeps the touch alive for one frame after the button is no longer held, so Ended
    // is reported.
    if (!m.held && !m.down && !m.up) return;
    Touch t;
    t.fingerId = 0;
    t.position = s.mousePosition;
    t.deltaPosition = m.down ? Vector2::zero() : s.mousePosition - s.mouse0Last;
    t.phase = m.down ? TouchPhase::Began
              : m.up ? TouchPhase::Ended
              : t.deltaPosition.sqrMagnitude() > 0.f ? TouchPhase::Moved
                                                    : TouchPhase::Stationary;
    t.deltaTime = now - s.mouseTouchChange;
    if (t.phase != TouchPhase::Stationary) s.mouseTouchChange = now;
    s.touches.push_back(t);
}

}  // namespace

void Input::EnsureInstalled() {
    World* world = World::Current();
    InputState& s = State();
    if (!world || s.installedIn == world) return;
    // Recorded before the installs below, so a nested call for the same World returns at once.
    s.installedIn = world;
    world->AddSystem(FramePhase::Input, [] { Input::ProcessFrame(); }, -100);
    // What is built on raw input comes with it, so fed input always reaches hooks and gestures.
    PointerHooks::EnsureInstalled();
    Gestures::EnsureInstalled();
}

void Input::ProcessFrame() {
    InputState& s = State();
    for (ButtonState& b : s.mouse) b.down = b.up = false;
    for (ButtonState& k : s.keys) k.down = k.up = false;
    s.anyKeyDown = false;
    s.typed.clear();
    // Must be taken before the events move the pointer, or the delta would come out as zero.
    s.mouse0Last = s.mousePosition;
    // Fingers that ended last frame are gone; the rest remember where they were.
    std::erase_if(s.fingers, [](const FingerState& f) { return f.ended; });
    for (FingerState& f : s.fingers) {
        f.began = false;
        f.lastPosition = f.position;
    }

    std::vector<InputEvent> events;
    events.swap(s.queue);
    std::vector<InputEvent> later;
    // One list per device kind, because the codes overlap: mouse button 0 and finger 0 are both
    // code 0.
    std::vector<int> changedButtons, changedKeys, changedFingers;
    auto seen = [](std::vector<int>& list, int code) {
        if (std::find(list.begin(), list.end(), code) != list.end()) return true;
        list.push_back(code);
        return false;
    };
    // With a press, a release and a move fed together, the first pass applies the press and defers
    // the other two, and the next applies both. Finger moves count as changes as well, so three
    // positions of one finger take three passes.
    for (std::size_t i = 0; i < events.size(); ++i) {
        const InputEvent& e = events[i];
        if (!later.empty()) {
            later.push_back(e);  // keep the order of everything after a deferred event
            continue;
        }
        switch (e.kind) {
            case EventKind::MouseMove: s.mousePosition = e.position; break;
            case EventKind::Text: s.typed += e.text; break;
            case EventKind::MouseButton: {
                if (seen(changedButtons, e.code)) {
                    later.push_back(e);
                    break;
                }
                ButtonState& b = s.mouse[static_cast<std::size_t>(e.code)];
                s.mousePosition = e.position;
                // Only a real change raises a flag; a repeated press of a held button leaves down
                // false.
                if (e.down && !b.held) b.down = true;
                if (!e.down && b.held) b.up = true;
                b.held = e.down;
                break;
            }
            case EventKind::Key: {
                if (seen(changedKeys, e.code)) {
                    later.push_back(e);
                    break;
                }
                ButtonState& k = s.keys[static_cast<std::size_t>(e.code)];
                if (e.down && !k.held) {
                    k.down = true;
                    s.anyKeyDown = true;
                }
                if (!e.down && k.held) k.up = true;
                k.held = e.down;
                break;
            }
            case EventKind::Touch: {
                if (seen(changedFingers, e.code)) {
                    later.push_back(e);
                    break;
                }
                FingerState& f = Finger(e.code);
                if (e.down && !f.held) {
                    f.began = true;
                    f.lastPosition = e.position;
                }
                if (!e.down && f.held) f.ended = true;
                // A lift for a finger that is not down removes the entry Finger() has just added,
                // so no touch appears. The break matters, because f no longer refers to a valid
                // entry after the erase.
                if (!e.down && !f.held) {
                    std::erase_if(s.fingers, [&](const FingerState& x) { return &x == &f; });
                    break;
                }
                f.held = e.down;
                f.position = e.position;
                // A real touch 0 also drives mouse button 0.
                if (e.code == 0) {
                    ButtonState& b = s.mouse[0];
                    s.mousePosition = e.position;
                    if (e.down && !b.held) b.down = true;
                    if (!e.down && b.held) b.up = true;
                    b.held = e.down;
                }
                break;
            }
        }
    }
    // Deferred events go to the front, ahead of anything fed later, which keeps the feed order.
    s.queue.insert(s.queue.begin(), later.begin(), later.end());
    BuildTouches();
}

bool Input::GetMouseButton(int button) {
    const ButtonState* b = Button(button);
    return b && b->held;
}

bool Input::GetMouseButtonDown(int button) {
    const ButtonState* b = Button(button);
    return b && b->down;
}

bool Input::GetMouseButtonUp(int button) {
    const ButtonState* b = Button(button);
    return b && b->up;
}

Vector3 Input::mousePosition() { return Vector3(State().mousePosition.x, State().mousePosition.y, 0.f); }

int Input::touchCount() { return static_cast<int>(State().touches.size()); }

Touch Input::GetTouch(int index) {
    const auto& touches = State().touches;
    if (index < 0 || index >= static_cast<int>(touches.size())) {
        Log::Error("Input.GetTouch: index " + std::to_string(index) + " is out of range");
        Touch none;
        // A default Touch is in phase Began, which a caller would take for a new touch.
        none.phase = TouchPhase::Ended;
        return none;
    }
    return touches[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::touches() { return State().touches; }

bool Input::GetKey(KeyCode key) {
    const ButtonState* k = Key(key);
    return k && k->held;
}

bool Input::GetKeyDown(KeyCode key) {
    const ButtonState* k = Key(key);
    return k && k->down;
}

bool Input::GetKeyUp(KeyCode key) {
    const ButtonState* k = Key(key);
    return k && k->up;
}

const std::string& Input::inputString() { return State().typed; }

// The text is copied into the event, since the caller's buffer need not last until the pass runs.
void Input::FeedText(std::string_view utf8) {
    if (utf8.empty()) return;
    EnsureInstalled();
    InputEvent e{EventKind::Text, 0, false, {}, std::string(utf8)};
    State().queue.push_back(std::move(e));
}

// Mouse button 0, and so touch 0, counts as a key here; buttons 1 and 2 do not.
bool Input::anyKeyDown() { return State().anyKeyDown || GetMouseButtonDown(0); }

void Input::FeedMouseButton(int button, bool down, Vector2 position) {
    if (!Button(button)) return;
    EnsureInstalled();
    State().queue.push_back({EventKind::MouseButton, button, down, position, {}});
}

void Input::FeedMouseMove(Vector2 position) {
    EnsureInstalled();
    State().queue.push_back({EventKind::MouseMove, 0, false, position, {}});
}

// Finger ids need no range check because fingers are searched by id, not indexed. Feeding `down`
// true for a finger already held moves it.
void Input::FeedTouch(int fingerId, bool down, Vector2 position) {
    EnsureInstalled();
    State().queue.push_back({EventKind::Touch, fingerId, down, position, {}});
}

void Input::FeedKey(KeyCode key, bool down) {
    if (!Key(key)) return;
    EnsureInstalled();
    State().queue.push_back({EventKind::Key, static_cast<int>(key), down, {}, {}});
}

void Input::Reset() { State() = InputState{}; }

}  // namespace engine
