#pragma once
// Tweens: the verbs that make tweens, and the controls over all of them. Every verb returns a
// Tween handle (see tween.hpp for settings, callbacks and controls) and starts playing at once;
// its first move happens in the next tween update of the frame loop (the Tweens slot, after timed
// calls and before LateTick), never inside the call. Tweens update in creation order, so a later
// tween on the same property wins.
//
//   Tweens::Move(transform(), {2, 0, 0}, 0.5f).SetEase(Ease::OutBack);           // world position
//   Tweens::LocalMoveY(transform(), 1.f, 0.3f).SetRelative().SetLoops(-1, LoopType::Yoyo);
//   Tweens::Scale(transform(), 0.f, 0.2f).From();                               // grow in from 0
//   Tweens::Value(this, 0.f, 1.f, 2.f, [this](float v) { SetFill(v); });      // owner: this
//   Tweens::To(this, [this] { return volume; }, [this](float v) { volume = v; }, 0.f, 1.f);
//   Tweens::DelayedCall(this, 3.f, [this] { StartScanning(); });
//
// Units: world units, degrees, seconds (scaled time unless SetUpdate(true)); a speed-based tween's
// duration is units per second. Start values: a "to" tween reads its start value when its delay
// ends; a "from" tween sets its start value at creation.
//
// Lifetime: transform tweens hold their Transform weakly and die silently, without callbacks, when
// it is torn down. Tweens with no target object (values, delayed calls, sequences) take an owner at
// creation, normally the component making them, and die silently with it; pass nullptr for a tween
// that lives until it ends. A NaN or infinite end value, duration or delay is refused with a logged
// error and gives an inactive handle.
//
// Rotations interpolate Euler angles from the transform's kept local angles, so 360 -> 0 turns
// a full circle backwards rather than standing still.
//
// Static state: the default ease (OutQuad), the manager holding live tweens (tween_manager.hpp).
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/sequence.hpp"
#include "engine/tween/tween.hpp"
#include "engine/tween/tween_path.hpp"

namespace engine {

class Object;
class Transform;
class Camera;
class Renderer;
class SpriteRenderer;
class Graphic;
class Image;
class CanvasGroup;
class Slider;
class RectTransform;

// Start-up options of the tween library (Tweens::Init). Defaults in one place.
struct TweenSettings {
    bool recycleTweens = false;        // handles are never reused; kept for set-up code that names it
    bool safeMode = true;              // dead targets kill their tweens silently (always on)
    bool verboseLogs = false;          // log an info line when a tween dies with its target
    int tweenCapacity = 200;           // storage reserved up front
    int sequenceCapacity = 10;         // counted into the reserve
    Ease defaultEase = Ease::OutQuad;  // ease of tweens made after Init
};

// The value kinds a generic tween can animate.
template <class T>
concept TweenValue = std::is_same_v<T, float> || std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
                     std::is_same_v<T, Color>;

class Tweens {
public:
    // --- transforms: the tween's target is the Transform ---
    static Tween Move(Transform& transform, const Vector3& end, float duration);
    static Tween MoveX(Transform& transform, float end, float duration);
    static Tween MoveY(Transform& transform, float end, float duration);
    static Tween MoveZ(Transform& transform, float end, float duration);
    static Tween LocalMove(Transform& transform, const Vector3& end, float duration);
    static Tween LocalMoveX(Transform& transform, float end, float duration);
    static Tween LocalMoveY(Transform& transform, float end, float duration);
    static Tween LocalMoveZ(Transform& transform, float end, float duration);
    static Tween Scale(Transform& transform, const Vector3& end, float duration);
    static Tween Scale(Transform& transform, float uniformEnd, float duration);
    static Tween ScaleX(Transform& transform, float end, float duration);
    static Tween ScaleY(Transform& transform, float end, float duration);
    static Tween ScaleZ(Transform& transform, float end, float duration);
    // Euler angles in degrees. Rotate is in world space (the local angles for a root object).
    static Tween Rotate(Transform& transform, const Vector3& endEuler, float duration);
    static Tween LocalRotate(Transform& transform, const Vector3& endEuler, float duration);

    // --- paths (tweens_motion.cpp) ---
    // Moves through `points` (world positions for Path, local ones for LocalPath), starting from the
    // current position, at constant speed along the length whatever the spacing of the points.
    // `resolution` is the number of length samples per segment. CubicBezier points come as
    // (waypoint, control1, control2) triples. The mode only turns the object to look along the
    // path. OnWaypointChange(n) reports each waypoint passed, 0 being the start. With
    // SetRelative the points are offsets from the start; with SetSpeedBased the duration is units
    // per second along the path.
    static Tween Path(Transform& transform, std::vector<Vector3> points, float duration,
                      PathType type = PathType::Linear, PathMode mode = PathMode::Ignore, int resolution = 10);
    static Tween LocalPath(Transform& transform, std::vector<Vector3> points, float duration,
                           PathType type = PathType::Linear, PathMode mode = PathMode::Ignore, int resolution = 10);

    // --- shakes (tweens_motion.cpp) ---
    // Shakes the local position (units) or local Euler angles (degrees) around their value when
    // the shake starts, so a shaken child still rides with its parent. `vibrato` is direction
    // changes per second, `randomness` (0..180 degrees) how far each change strays from a straight
    // reversal, and fadeOut shrinks the offset to 0 over the duration. A shake ends at its start
    // value; Kill() leaves the current offset. The ease defaults to Linear. The directions come from
    // engine::Random, so a seeded run repeats them.
    static Tween ShakePosition(Transform& transform, float duration, float strength = 1.f, float vibrato = 10.f,
                               float randomness = 90.f, bool fadeOut = true);
    static Tween ShakePosition(Transform& transform, float duration, const Vector3& strength, float vibrato = 10.f,
                               float randomness = 90.f, bool fadeOut = true);
    static Tween ShakeRotation(Transform& transform, float duration, float strength = 90.f, float vibrato = 10.f,
                               float randomness = 90.f, bool fadeOut = true);
    static Tween ShakeRotation(Transform& transform, float duration, const Vector3& strength, float vibrato = 10.f,
                               float randomness = 90.f, bool fadeOut = true);

    // --- renderers and cameras: the tween's target is the component (tweens_render.cpp) ---
    static Tween Color(SpriteRenderer& renderer, engine::Color end, float duration);
    // Alpha only (0..1), so a colour tween on the same sprite can run beside it.
    static Tween Fade(SpriteRenderer& renderer, float endAlpha, float duration);
    // A colour property of the renderer's own material, e.g. "_Color". A name the material does
    // not know is refused with a logged error.
    static Tween MaterialColor(Renderer& renderer, std::string propertyName, engine::Color end, float duration);
    static Tween OrthoSize(Camera& camera, float endSize, float duration);

    // --- UI: the tween's target is the component (tweens_ui.cpp) ---
    // Graphic covers images, texts and every other drawn UI element.
    static Tween Color(Graphic& graphic, engine::Color end, float duration);
    static Tween Fade(Graphic& graphic, float endAlpha, float duration);
    static Tween Fade(CanvasGroup& group, float endAlpha, float duration);
    static Tween FillAmount(Image& image, float end, float duration);
    // Sets the value through Slider::SetValue, so its listeners hear each step.
    static Tween Value(Slider& slider, float end, float duration);
    static Tween AnchorPos(RectTransform& rect, const Vector2& end, float duration);
    static Tween AnchorPosX(RectTransform& rect, float end, float duration);
    static Tween AnchorPosY(RectTransform& rect, float end, float duration);
    static Tween SizeDelta(RectTransform& rect, const Vector2& end, float duration);

    // --- any value ---
    // Reads the start through `getter` when the tween starts and writes each step through `setter`.
    template <TweenValue T>
    static Tween To(const Object* owner, std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(const T&)>> setter, T end, float duration);
    // From `from` to `to`, handing each step's value to `onStep`.
    template <TweenValue T>
    static Tween Value(const Object* owner, T from, T to, float duration,
                       std::type_identity_t<std::function<void(const T&)>> onStep);

    // `call` after `delay` seconds (real seconds with realTime); Kill() on the handle cancels it.
    static Tween DelayedCall(const Object* owner, float delay, std::function<void()> call, bool realTime = false);

    static Sequence CreateSequence(const Object* owner = nullptr);

    // --- over all top-level tweens; each returns how many it touched ---
    static int Kill(std::string_view id, bool complete = false);
    // Tweens whose target is `target`, or a component of it when it is a GameObject.
    static int KillTarget(const Object& target, bool complete = false);
    static int KillAll(bool complete = false);
    static int Complete(std::string_view id);
    static int Pause(std::string_view id);
    static int Play(std::string_view id);
    // Pauses every playing tween and returns every tween now paused (paused before included).
    static std::vector<Tween> PauseAll();
    static int PlayAll();
    static bool IsTweening(const Object& target);
    static int ActiveCount();
    static int PlayingCount();

    // --- settings ---
    static void Init(const TweenSettings& settings);
    static void SetDefaultEase(Ease ease);
    static Ease defaultEase();
};

}  // namespace engine
