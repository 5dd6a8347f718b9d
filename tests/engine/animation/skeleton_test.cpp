/*
 * Drives skeleton playback one frame at a time through the test harness and compares the events,
 * bone poses and drawn pixels with values worked out by hand. The tests share one small two-bone
 * skeleton whose two clips last 0.5 s and 0.25 s, which is 32 and 16 frames at 1/64 s. A handler
 * object turns the start, complete and end events into a list of strings, so that their order can
 * be checked as well as their number. Each test makes its harness first, then the skeleton, and
 * only then steps frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/animation/skeleton_animation.hpp"
#include "engine/render/animation/skeleton_data.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/frame_renderer.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/texture2d.hpp"
#include "engine/testing/harness.hpp"

namespace {

using engine::SkeletonAnimation;
using engine::SkeletonClip;
using engine::TrackEntry;
using engine::Vector2;

// 1/64 s frames add up exactly, so passes end on known frames.
engine::testing::HarnessOptions ExactFrames() { return {.frameStep = 1.f / 64.f}; }

// The 400 colours fill the 20 by 20 texture exactly, and the sprite covers all of it.
std::shared_ptr<engine::Sprite> Solid(engine::Color32 color) {
    auto texture = std::make_shared<engine::Texture2D>(20, 20);
    texture->SetPixels32(std::vector<engine::Color32>(400, color));
    texture->Apply();
    return engine::Sprite::Create(texture, engine::Rect(0, 0, 20, 20));
}

// A finger: a root bone and a tip one unit to its right, with a red square on the tip.
std::shared_ptr<engine::SkeletonData> Finger() {
    auto data = std::make_shared<engine::SkeletonData>();
    data->name = "finger";
    data->AddBone({.name = "root"});
    // The parent is given by name, and a name that matches no bone ends up at index 0, as
    // BadNamesLogAndChangeNothing checks.
    data->AddBone({.name = "tip", .parent = "root", .position = {1.f, 0.f}});
    data->AddSlot({.name = "nail", .bone = "tip", .sprite = Solid({255, 0, 0, 255})});
    // The root turns evenly from 0 to 90 degrees, so the time can be read back from the angle:
    // 0.25 s gives 45 degrees. The tip moves only because it hangs from the root.
    data->AddAnimation(SkeletonClip::Build("tap", 0.5f).Rotate("root", {{0.f, 0.f}, {0.5f, 90.f}}).Done());
    data->AddAnimation(SkeletonClip::Build("idle", 0.25f).Translate("tip", {{0.f, {0.f, 0.f}}, {0.25f, {0.f, 1.f}}}).Done());
    return data;
}

// Keeps the events in the order they were raised. The handlers write through the captured this, so
// a copy made after Attach would get none of them.
struct Recorder {
    std::vector<std::string> log;
    void Attach(SkeletonAnimation& s) {
        s.onStart += SkeletonAnimation::Handler::Lambda([this](const TrackEntry& e) { log.push_back("start " + e.animationName); });
        s.onComplete += SkeletonAnimation::Handler::Lambda([this](const TrackEntry& e) { log.push_back("complete " + e.animationName); });
        s.onEnd += SkeletonAnimation::Handler::Lambda([this](const TrackEntry& e) { log.push_back("end " + e.animationName); });
    }
};

// The game object is not owned by the caller, which only gets a reference to the component. No
// animation is set yet, so the skeleton stands in its rest pose with the tip at (1, 0).
SkeletonAnimation& MakeSkeleton() {
    auto& skeleton = engine::GameObject::Create("Finger").AddComponent<SkeletonAnimation>();
    skeleton.SetSkeletonData(Finger());
    return skeleton;
}

TEST(SkeletonAnimationTest, CompleteFiresAfterEveryPassWithTheName) {
    engine::testing::Harness h(ExactFrames());
    SkeletonAnimation& skeleton = MakeSkeleton();
    Recorder rec;
    rec.Attach(skeleton);
    skeleton.SetAnimation(0, "idle", true);
    // 15 frames are 0.234 s, one frame short of the 0.25 s pass, so nothing but the start may have
    // been raised.
    h.Step(15);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"start idle"}));
    h.Step(1);  // 16 frames = one pass
    // Another 0.5 s holds two more passes, which makes three completes. The looping entry raises
    // no end between them.
    h.Step(32);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"start idle", "complete idle", "complete idle", "complete idle"}));

    // Not looping: once, then it holds its last pose.
    skeleton.SetAnimation(0, "tap", false);
    // 100 frames are about 1.56 s, more than three lengths of tap, yet a clip that does not loop
    // completes once and raises no end while it stays on the track.
    h.Step(100);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"start idle", "complete idle", "complete idle", "complete idle",
                                                 "end idle", "start tap", "complete tap"}));
    engine::BonePose tip;
    ASSERT_TRUE(skeleton.GetBonePose("tip", tip));
    // The root is held at 90 degrees, so the tip lies at (cos 90, sin 90) = (0, 1). A y offset
    // left over from idle would be turned too and show up as a wrong x.
    EXPECT_NEAR(tip.position.x, 0.f, 1e-5f);
    EXPECT_NEAR(tip.position.y, 1.f, 1e-5f);
}

TEST(SkeletonAnimationTest, AddAnimationWithDelayAtMostZeroStartsAfterOnePass) {
    engine::testing::Harness h(ExactFrames());
    SkeletonAnimation& skeleton = MakeSkeleton();
    Recorder rec;
    rec.Attach(skeleton);
    skeleton.SetAnimation(0, "tap", false);
    auto idle = skeleton.AddAnimation(0, "idle", true, 0.f);
    ASSERT_TRUE(idle);
    // The delay that was asked for is replaced by the real one, counted from the start of the
    // entry before it: one pass of tap, 0.5 s.
    EXPECT_FLOAT_EQ(idle->delay, 0.5f);
    h.Step(31);
    EXPECT_EQ(skeleton.GetCurrent(0)->animationName, "tap");
    h.Step(1);  // 32 frames: tap's pass ends and idle takes over in the same update
    EXPECT_EQ(skeleton.GetCurrent(0), idle);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"start tap", "complete tap", "end tap", "start idle"}));
    // 32 frames make exactly 0.5 s, so no time is left over to carry into idle.
    EXPECT_FLOAT_EQ(idle->trackTime, 0.f);

    // A negative delay starts that much before the end of the pass.
    skeleton.SetAnimation(1, "idle", true);
    // Idle lasts 0.25 s, so the entry starts at 0.25 - 0.125 = 0.125 s, which is 8 frames.
    auto tap = skeleton.AddAnimation(1, "tap", false, -0.125f);
    EXPECT_FLOAT_EQ(tap->delay, 0.125f);
    h.Step(8);
    EXPECT_EQ(skeleton.GetCurrent(1), tap);

    // Queued behind a looping entry part way through its second pass: after that pass.
    skeleton.SetAnimation(2, "idle", true);
    h.Step(20);  // 0.3125 s
    auto next = skeleton.AddAnimation(2, "tap", false, 0.f);
    // 0.3125 s lies in the second pass, from 0.25 to 0.5 s, so the delay is the end of that pass
    // and not the 0.1875 s still to wait.
    EXPECT_FLOAT_EQ(next->delay, 0.5f);
}

TEST(SkeletonAnimationTest, TracksTimeScalesAndSettableTime) {
    engine::testing::Harness h(ExactFrames());
    SkeletonAnimation& skeleton = MakeSkeleton();
    auto entry = skeleton.SetAnimation(0, "tap", false);
    skeleton.timeScale = 0.5f;
    // 32 frames of 1/64 s at half speed are 0.25 s, half of tap, hence 45 degrees.
    h.Step(32);  // a quarter second of animation
    engine::BonePose tip;
    skeleton.GetBonePose("tip", tip);
    EXPECT_NEAR(tip.rotation, 45.f, 1e-3f);
    EXPECT_NEAR(tip.position.x, std::cos(45.f * 3.14159265f / 180.f), 1e-4f);

    // With the time scale at 0 the step adds no time, so the 90 degrees can only come from the
    // time written here.
    entry->trackTime = 0.5f;
    skeleton.timeScale = 0.f;
    h.Step();
    skeleton.GetBonePose("tip", tip);
    EXPECT_NEAR(tip.rotation, 90.f, 1e-3f);

    // An entry queued on an empty track waits its delay.
    skeleton.timeScale = 1.f;
    auto late = skeleton.AddAnimation(3, "idle", false, 0.25f);
    // 15 frames are 0.234 s, just short of the delay. The recorder is attached only now, so an
    // entry that had started too early would leave the log empty.
    h.Step(15);
    Recorder rec;
    rec.Attach(skeleton);
    h.Step(2);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"start idle"}));
}

TEST(SkeletonAnimationTest, BadNamesLogAndChangeNothing) {
    engine::testing::Harness h;
    SkeletonAnimation& skeleton = MakeSkeleton();
    skeleton.SetAnimation(0, "idle", true);
    // A failed call returns null and must leave the entry that is playing on its track.
    EXPECT_EQ(skeleton.SetAnimation(0, "fly", true), nullptr);
    EXPECT_EQ(skeleton.AddAnimation(-1, "idle", true, 0.f), nullptr);
    EXPECT_EQ(skeleton.GetCurrent(0)->animationName, "idle");
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "has no animation \"fly\""));

    engine::SkeletonData data;
    data.AddBone({.name = "root"});
    data.AddBone({.name = "arm", .parent = "shoulder"});
    data.AddSlot({.name = "hand", .bone = "wrist"});
    // An unknown parent, and below it an unknown slot bone, fall back to index 0, the root.
    EXPECT_EQ(data.bones()[1].parentIndex, 0);
    EXPECT_EQ(data.slots()[0].boneIndex, 0);
    h.Step();
}

TEST(SkeletonAnimationTest, DrawsItsSlotsAtTheirBones) {
    engine::testing::Harness h(ExactFrames());
    engine::Screen::SetSize(200, 100);
    auto& cameraObject = engine::GameObject::Create("Camera");
    cameraObject.transform().SetPosition({0.f, 0.f, -10.f});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetOrthographicSize(1.f);  // 50 px per unit, origin at (100, 50)
    camera.backgroundColor = engine::Color::black();
    SkeletonAnimation& skeleton = MakeSkeleton();
    h.Step();
    std::vector<engine::Color32> pixels;
    int w = 0, hgt = 0;
    ASSERT_TRUE(engine::FrameRenderer::ReadLastFrame(pixels, w, hgt));
    ASSERT_EQ(w, 200);
    ASSERT_EQ(hgt, 100);
    // Pixels are stored row by row, with row 0 at the bottom: raising the tip by one unit moves it
    // from y = 50 to y = 100.
    auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * w + x]; };
    EXPECT_EQ(at(150, 50), (engine::Color32{255, 0, 0, 255}));  // the tip at (1, 0)
    // The root sits here but carries no slot, so the background shows.
    EXPECT_EQ(at(100, 50), (engine::Color32{0, 0, 0, 255}));

    skeleton.SetAnimation(0, "tap", false);
    h.Step(40);  // the root turned 90 degrees: the tip is at (0, 1), off the top edge at y = 100
    ASSERT_TRUE(engine::FrameRenderer::ReadLastFrame(pixels, w, hgt));
    EXPECT_EQ(at(150, 50), (engine::Color32{0, 0, 0, 255}));
    // The square is centred on the top edge, so its lower half is still in view three rows below
    // it.
    EXPECT_EQ(at(100, 97), (engine::Color32{255, 0, 0, 255}));
    // The only slot hangs on the tip, so the bounds are centred there and not on the root.
    const engine::Bounds b = skeleton.bounds();
    EXPECT_NEAR(b.center.x, 0.f, 1e-4f);
    EXPECT_NEAR(b.center.y, 1.f, 1e-4f);
}

}  // namespace
