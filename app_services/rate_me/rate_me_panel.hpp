#pragma once
// The rate dialog's background panel and its text. The panel is an ordered view: it dims the scene
// behind the dialog, fading in over about 0.4 s of real time (so a paused game does not stop it),
// starts the dialog's voice line when it comes on, and is scaled to 0 while the ordered views hide
// it. The text shows RateMeModule::GetLocalisedText() each time it comes on.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "framework/views/ordered_view.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace RateMeDialogue {

class PanelScript : public engine::Component, public Zorv::IOrderedView {
public:
    static constexpr float target_alpha = 100.f / 255.f;

    bool animate = false;
    engine::Ref<engine::Image> img;
    int order = 0;

    void OnVisibilityChanged(bool visible) override;

protected:
    void OnCreate() override;
    void OnActivate() override;
    void Tick() override;
    void OnDeactivate() override;
};

class TextScript : public engine::Component {
public:
    engine::Ref<engine::Text> rateMeText;

protected:
    void OnCreate() override;
    void OnActivate() override;
};

}  // namespace RateMeDialogue
