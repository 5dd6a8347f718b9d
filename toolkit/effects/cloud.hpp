#pragma once
// Cloud: an animated UI cloud. Show and Hide fire the animator triggers "Show" and "Hide";
// SetNewImage puts another picture in the cloud's image. Without an animator set in the scene the
// one on the cloud's own object is taken on creation; with none at all Show and Hide log an error.
// Clouds: a placeholder that only registers itself as Clouds::Instance (the one created last).
#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/render/animation/animator.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/image.hpp"

class Cloud : public engine::Component {
public:
    engine::Ref<engine::Image> spriteRenderer;  // the cloud's picture, a UI image
    engine::Ref<engine::Animator> animator;

    void OnCreate() override;
    void Show();
    void Hide();
    void SetNewImage(std::shared_ptr<engine::Sprite> sprite);

private:
    void Fire(const char* trigger);
};

class Clouds : public engine::Component {
public:
    static Clouds* Instance() { return instance_.get(); }

    void OnCreate() override { instance_ = this; }
    void Init(const std::vector<engine::Transform*>&) {}
    void Process() {}

private:
    static inline engine::Ref<Clouds> instance_;
};
