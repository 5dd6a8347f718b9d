/*
 * Compares the pointer's position and button with a shared PointerState each frame and turns the
 * changes into handler calls on game objects. ProcessFrame raycasts, updates hover, handles the
 * press or the held button, then the release; later steps read what earlier ones stored.
 * FindHandler picks a target by walking up from the hit, and Send delivers to the enabled handlers
 * on that one object. Targets are kept as Ref handles and read again between sends, because a
 * handler may destroy them. Components join and leave the active list that current() searches,
 * while the selection is held by each component.
 */
#include "engine/ui/event_system.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/world_pointer_events.hpp"

namespace engine {
namespace {

std::vector<EventSystem*>& Active() {
    static std::vector<EventSystem*> systems;
    return systems;
}

struct PointerState {
    World* world = nullptr;
    PointerEventData data;
    Ref<GameObject> press;
    Ref<GameObject> click;
    Ref<GameObject> drag;
    std::vector<Ref<GameObject>> hovered;  // the hit object first, then its ancestors
    Vector2 lastPosition;
    bool hasLast = false;
};

PointerState& Pointer() {
    static PointerState state;
    return state;
}

// The handlers of type T on one object that are active and enabled.
template <class T>
std::vector<T*> HandlersOn(GameObject& go) {
    std::vector<T*> out;
    for (const auto& c : go.components()) {
        if (!c->isActiveAndEnabled() || c->isMarkedForDestroy()) continue;
        if (auto* h = dynamic_cast<T*>(c.get())) out.push_back(h);
    }
    return out;
}

// The first object from `start` upwards with a handler of type T.
template <class T>
GameObject* FindHandler(GameObject* start) {
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent()) {
        if (!HandlersOn<T>(t->gameObject()).empty()) return &t->gameObject();
    }
    return nullptr;
}

// Calls every handler of type T on `go`; the list is taken first so handlers may change the object.
template <class T, class F>
void Send(GameObject* go, F call) {
    if (!go) return;
    // An earlier handler may destroy the object; once the handle reads null, the remaining
    // handlers are skipped.
    Ref<GameObject> alive(go);
    for (T* handler : HandlersOn<T>(*go)) {
        if (!alive) return;
        call(*handler);
    }
}

std::vector<GameObject*> Chain(GameObject* go) {
    std::vector<GameObject*> out;
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent()) out.push_back(&t->gameObject());
    return out;
}

// Compares the old and new ancestor chains, so shared ancestors hear nothing. Moving from button A
// to its sibling B under panel P sends exit to A and enter to B, while P stays hovered.
void UpdateHover(PointerState& s, GameObject* now) {
    PointerEventData& data = s.data;
    std::vector<GameObject*> next = Chain(now);
    // Exits first, deepest first, for what is no longer under the pointer.
    std::vector<Ref<GameObject>> previous = s.hovered;
    for (const Ref<GameObject>& old : previous) {
        GameObject* go = old.get();
        if (!go) continue;
        if (std::find(next.begin(), next.end(), go) != next.end()) continue;
        Send<IPointerExitHandler>(go, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    }
    // Set between the two passes: exit handlers still see the old object here, enter handlers see
    // the new one.
    data.pointerEnter = now;
    // Enters from the outermost new object inwards.
    for (auto it = next.rbegin(); it != next.rend(); ++it) {
        GameObject* go = *it;
        const bool was = std::any_of(previous.begin(), previous.end(), [go](const Ref<GameObject>& r) { return r.get() == go; });
        if (!was) Send<IPointerEnterHandler>(go, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    }
    s.hovered.clear();
    for (GameObject* go : next) s.hovered.emplace_back(go);
}

void ClearPointer(PointerState& s) {
    s.press = nullptr;
    s.click = nullptr;
    s.drag = nullptr;
    s.data.dragging = false;
    s.data.eligibleForClick = false;
    s.data.pointerPress = nullptr;
    s.data.pointerDrag = nullptr;
}

}  // namespace

EventSystem* EventSystem::current() {
    for (EventSystem* es : Active()) {
        if (es->isActiveAndEnabled() && !es->isMarkedForDestroy()) return es;
    }
    return nullptr;
}

bool EventSystem::IsPointerOverUI() {
    if (!current()) return false;
    const Vector3 mouse = Input::mousePosition();
    return !UiSystem::RaycastAll({mouse.x, mouse.y}).empty();
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) const { return UiSystem::RaycastAll(screenPoint); }

void EventSystem::SetSelectedGameObject(GameObject* selected) {
    GameObject* old = selected_.get();
    if (old == selected) return;
    // Stored before any handler runs, so OnDeselect already sees the new selection. If OnDeselect
    // selects something else, that nested choice stands and the check below drops this OnSelect.
    selected_ = selected;
    if (old) Send<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    if (selected && selected_.get() == selected) Send<ISelectHandler>(selected, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::OnCreate() {
    Input::EnsureInstalled();
    UiSystem::EnsureInstalled();
}

void EventSystem::OnActivate() {
    UiSystem::EnsureInstalled();
    auto& list = Active();
    if (std::find(list.begin(), list.end(), this) != list.end()) return;
    // Keeps the list in creation order whatever the order of activation, so an older system that
    // is switched back on becomes current() again.
    auto at = std::upper_bound(list.begin(), list.end(), this, [](const EventSystem* a, const EventSystem* b) {
        return a->creationSerial() < b->creationSerial();
    });
    list.insert(at, this);
}

void EventSystem::OnDeactivate() { std::erase(Active(), this); }
void EventSystem::OnTeardown() { std::erase(Active(), this); }

void EventSystem::ProcessFrame() {
    PointerState& s = Pointer();
    // A new world starts with a blank pointer, so no press, hover or click count carries over from
    // the previous one.
    if (s.world != World::Current()) {
        s = PointerState{};
        s.world = World::Current();
    }
    EventSystem* es = current();
    if (!es) {
        // Nothing is sent while no event system runs; a press in progress is forgotten.
        ClearPointer(s);
        // Hover is dropped without exit events; when a system runs again, the objects under the
        // pointer get a fresh enter.
        s.hovered.clear();
        s.hasLast = false;
        return;
    }
    PointerEventData& data = s.data;
    const Vector3 mouse = Input::mousePosition();
    const Vector2 position(mouse.x, mouse.y);
    data.pointerId = 0;
    // The first frame has no earlier position to subtract, so it reports no movement instead of a
    // jump.
    data.delta = s.hasLast ? position - s.lastPosition : Vector2::zero();
    data.position = position;
    s.lastPosition = position;
    s.hasLast = true;
    data.used = false;

    std::vector<RaycastResult> hits = UiSystem::RaycastAll(position);
    // World colliders take the pointer only where no UI covers it (world_pointer_events.hpp).
    data.pointerCurrentRaycast = hits.empty() ? WorldPointerEvents::Raycast(position) : hits.front();
    GameObject* hit = data.pointerCurrentRaycast.gameObject;

    // Runs before the button handling, so an object that appears under the pointer in the frame of
    // a press gets its enter before its down.
    UpdateHover(s, hit);

    if (Input::GetMouseButtonDown(0)) {
        ClearPointer(s);
        data.pressPosition = position;
        data.pointerPressRaycast = data.pointerCurrentRaycast;
        data.eligibleForClick = true;
        data.delta = Vector2::zero();
        GameObject* press = FindHandler<IPointerDownHandler>(hit);
        GameObject* click = FindHandler<IPointerClickHandler>(hit);
        GameObject* drag = FindHandler<IDragHandler>(hit);
        // An object that handles clicks but not downs still counts as pressed, provided nothing
        // from the hit upwards takes the down. It gets no down event, since that goes to `press`
        // alone.
        s.press = press ? press : click;
        s.click = click;
        s.drag = drag;
        data.pointerPress = s.press.get();
        data.pointerDrag = drag;
        // Selection follows the press: a Selectable above the hit, or nothing.
        GameObject* selectable = nullptr;
        for (Transform* t = hit ? &hit->transform() : nullptr; t && !selectable; t = t->parent()) {
            if (t->gameObject().GetComponent<Selectable>()) selectable = &t->gameObject();
        }
        // Selection changes before the down is sent, so the old object's OnDeselect runs first and
        // down handlers see the new selection.
        es->SetSelectedGameObject(selectable);
        if (press) Send<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
        // Read from the handle again because the selection and down handlers above may have
        // destroyed the drag target.
        if (GameObject* d = s.drag.get()) {
            Send<IInitializePotentialDragHandler>(d, [&](IInitializePotentialDragHandler& h) {
                h.OnInitializePotentialDrag(data);
            });
        }
    } else if (Input::GetMouseButton(0)) {
        if (GameObject* d = s.drag.get()) {
            // The distance is measured from the press position, not from the last frame, so slow
            // movement adds up: with a threshold of 10, moving 6 right and 8 up is exactly 10 and
            // starts the drag.
            if (!data.dragging &&
                Vector2::Distance(position, data.pressPosition) >= static_cast<float>(es->pixelDragThreshold)) {
                data.dragging = true;
                Send<IBeginDragHandler>(d, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
                // A drag that another object takes ends the press here: no click follows.
                if (s.press && s.press.get() != d) {
                    Send<IPointerUpHandler>(s.press.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
                    s.press = nullptr;
                    s.click = nullptr;
                    data.eligibleForClick = false;
                    data.pointerPress = nullptr;
                }
            }
            // Also runs in the frame the drag begins, so OnBeginDrag can be followed at once by
            // OnDrag. A pointer at rest sends nothing.
            if (data.dragging && s.drag && (data.delta.x != 0.f || data.delta.y != 0.f)) {
                Send<IDragHandler>(s.drag.get(), [&](IDragHandler& h) { h.OnDrag(data); });
            }
        }
    }

    // Not an else of the branches above, so a down and an up reported in the same frame are both
    // handled, down first.
    if (Input::GetMouseButtonUp(0)) {
        if (GameObject* p = s.press.get()) Send<IPointerUpHandler>(p, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        // The click target is looked up again from what is under the pointer now. Pressing a
        // button's label and releasing on its icon still clicks, because both lead up to the same
        // handler.
        GameObject* clickNow = FindHandler<IPointerClickHandler>(data.pointerCurrentRaycast.gameObject);
        if (s.click && data.eligibleForClick && s.click.get() == clickNow) {
            const float now = Time::unscaledTime();
            // The gap is measured from the previous click, not the first: clicks at 1.0, 1.2 and
            // 1.4 s count 1, 2, 3, and one at 1.8 s starts again at 1.
            data.clickCount = (now - data.clickTime < 0.3f) ? data.clickCount + 1 : 1;
            data.clickTime = now;
            Send<IPointerClickHandler>(clickNow, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
        }
        if (data.dragging && s.drag) Send<IEndDragHandler>(s.drag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
        // Cleared last, so the up, click and end-drag handlers can still read the press and drag
        // fields.
        ClearPointer(s);
    }
}

}  // namespace engine
