#pragma once
// The gestures that move the finger along a path (resolution 10) through world points:
//   Drag       the finger, pressed (Tap_Down_Idle), is moved from the first point through the rest
//              over `duration`; SetParent makes the finger a child of the transform at once.
//   DragNDrop  a sequence of press (one pass of "Tap_Down"), the path move over `duration`, then
//              release (one pass of "Tap_Up"); the start delay is not applied to it. Step callbacks
//              run after each of its loops (after pressing again), completion after the last.
// An empty point array plays no tween. Point arrays are copied; a transform array is read as its
// positions at construction. Units: world points, seconds (or units per second when speed-based).
#include <vector>

#include "engine/core/transform.hpp"
#include "engine/math/vector3.hpp"
#include "engine/tween/sequence.hpp"
#include "engine/tween/tween_path.hpp"
#include "toolkit/tutorials/gesture_primitive.hpp"

std::vector<engine::Vector3> PositionsOf(const std::vector<engine::Transform*>& transforms);

class Drag : public Zorv_Tutorials::GesturePrimitive<Drag> {
public:
    std::vector<engine::Vector3> dragPositions;
    engine::PathType type;
    engine::PathMode mode;

    Drag(std::vector<engine::Vector3> points, float seconds, engine::PathType pathType, engine::PathMode pathMode);
    Drag(const std::vector<engine::Transform*>& points, float seconds, engine::PathType pathType, engine::PathMode pathMode)
        : Drag(PositionsOf(points), seconds, pathType, pathMode) {}
    Drag(const engine::Vector3& start, const engine::Vector3& end, float seconds, engine::PathType pathType,
         engine::PathMode pathMode)
        : Drag(std::vector<engine::Vector3>{start, end}, seconds, pathType, pathMode) {}
    Drag(const engine::Transform& start, const engine::Transform& end, float seconds, engine::PathType pathType,
         engine::PathMode pathMode)
        : Drag(start.position(), end.position(), seconds, pathType, pathMode) {}

    Drag& SetParent(engine::Transform& target);
    void Complete() override;
    void DefineAnimation() override;
    void CreateTweens() override;
};

class DragNDrop : public Zorv_Tutorials::GesturePrimitive<DragNDrop> {
public:
    std::vector<engine::Vector3> wayPoints;
    engine::PathType type;
    engine::PathMode mode;
    engine::Sequence drag;

    DragNDrop(std::vector<engine::Vector3> points, float seconds, engine::PathType pathType, engine::PathMode pathMode);
    DragNDrop(const std::vector<engine::Transform*>& points, float seconds, engine::PathType pathType,
              engine::PathMode pathMode)
        : DragNDrop(PositionsOf(points), seconds, pathType, pathMode) {}
    DragNDrop(const engine::Transform& start, const engine::Transform& end, float seconds, engine::PathType pathType,
              engine::PathMode pathMode)
        : DragNDrop(std::vector<engine::Vector3>{start.position(), end.position()}, seconds, pathType, pathMode) {}
    // A Catmull-Rom path, oriented in full 3D.
    DragNDrop(const engine::Vector3& start, const engine::Vector3& end, float seconds)
        : DragNDrop(std::vector<engine::Vector3>{start, end}, seconds, engine::PathType::CatmullRom,
                    engine::PathMode::Full3D) {}

    using TutorialPrimitiveBase::OnWayPointChange;
    using TutorialPrimitiveBase::SetEase;
    using TutorialPrimitiveBase::SetSpeedBase;
    using TutorialPrimitiveBase::SetUpdate;
    DragNDrop& OnWayPointChange(Zorv_Tutorials::Callback callback) {
        return TutorialPrimitiveBase::OnWayPointChange<DragNDrop>(std::move(callback));
    }
    DragNDrop& SetEase(engine::Ease value) { return TutorialPrimitiveBase::SetEase<DragNDrop>(value); }
    DragNDrop& SetSpeedBase() { return TutorialPrimitiveBase::SetSpeedBase<DragNDrop>(); }
    DragNDrop& SetUpdate(bool unscaled) { return TutorialPrimitiveBase::SetUpdate<DragNDrop>(unscaled); }
    DragNDrop& SetPathType(engine::PathType value) { type = value; return *this; }
    DragNDrop& SetPathMode(engine::PathMode value) { mode = value; return *this; }

    // Stops the sequence without completing it: no completion callbacks run.
    void Kill() override;
    void Pause() override;
    // Kill, then the completion callbacks, once.
    void Complete() override;
    void DefineAnimation() override;
    void CreateTweens() override;
};
