#pragma once
// The loading widgets: components that show the scene transition's load progress (0..1, from
// SceneLoaderBase's load-progress event) on a UI element of their own object, taken when they are
// created. Each is subscribed only while active and starts empty on every activation.
//
//   Zorv::SceneManagement::LoadingIndicator    a filled image: the fill amount is the progress
//   Zorv::SceneManagement::LoadingPercent      a text: "45.3%" for 0.453 (one decimal)
//   Zorv::SceneManagement::LoadingProgressRect a bar anchored at the left: its upper anchor is
//                                              (progress, 1), so it grows to the right
//
//   bar.AddComponent<Zorv::SceneManagement::LoadingProgressRect>();   // on a RectTransform
//
// The "FadeScreen" template of the game carries all three (game_fade_screen.hpp). Main thread only.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Image;
class Text;
class RectTransform;
}  // namespace engine

namespace Zorv::SceneManagement {

class LoadingIndicator : public engine::Component {
public:
    engine::Ref<engine::Image> indicator;

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void UpdateIndicator(float progress);
};

class LoadingPercent : public engine::Component {
public:
    engine::Ref<engine::Text> percent_field;

    // The progress as a percentage with one decimal: 0.453 gives "45.3%".
    static std::string Format(float progress);

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void UpdatePercent(float progress);
};

class LoadingProgressRect : public engine::Component {
public:
    engine::Ref<engine::RectTransform> rect;  // the object's own rectangle ("transform")

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnLoadProgressChange(float progress);
};

}  // namespace Zorv::SceneManagement
