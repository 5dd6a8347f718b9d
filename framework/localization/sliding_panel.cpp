/*
 * Slides a panel between two anchored positions and turns an arrow along with it, as two routines
 * of equal duration. OnCreate finds the rect and the scroll view, Init collects the toggles and
 * resets the state, and each ShowMenu flips sliderShown and starts new routines from the current
 * pose. Callbacks that run later hold an engine::Ref and test it first, because their target may
 * be gone by then.
 */
#include "framework/localization/sliding_panel.hpp"

#include <memory>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "framework/localization/lang_toggle.hpp"
#include "framework/localization/localization_manager.hpp"
#include "framework/services/next_frame_call.hpp"
#include "framework/ui/do_smooth_instruction.hpp"

namespace Zorv::Localization {

void SlidingPanel::OnCreate() {
    // Null when the transform is not a RectTransform; the sliding steps are then skipped. A
    // scroller set beforehand is kept, while Slider is overwritten.
    Slider = dynamic_cast<engine::RectTransform*>(&transform());
    if (!scroller) scroller = gameObject().GetComponentInChildren<engine::ScrollRect>(true);
}

void SlidingPanel::OnBegin() { Init(); }

void SlidingPanel::Init() {
    // Cleared first so that a repeated Init does not list the toggles twice.
    children.clear();
    if (scroller) {
        engine::GameObject& content = scroller->content ? scroller->content->gameObject() : scroller->gameObject();
        for (LangToggle* toggle : content.GetComponentsInChildren<LangToggle>()) children.emplace_back(toggle);
    } else {
        engine::Log::Warning("Scroller is null, not language panel");
    }
    if (Rotator) Rotator->SetLocalEulerAngles({0.f, 0.f, 0.f});
    isMoving = false;
    sliderShown = !default_hidden;
    // Only a panel hidden by default is moved; one shown by default stays where the scene placed
    // it.
    if (default_hidden && Slider) Slider->SetAnchoredPosition(GetSlidingTarget(false));
}

engine::Vector2 SlidingPanel::GetSlidingTarget(bool shown) const {
    if (!shown || !Slider) return {0.f, 0.f};
    // The size is read on each call, so a resized panel gets a fresh target: 400 x 300 with
    // direction (0, 1) gives (0, 300).
    const engine::Rect r = Slider->rect();
    return {r.width * slide_direction.x, r.height * slide_direction.y};
}

float SlidingPanel::GetScrollPos(int index) const {
    const int count = static_cast<int>(children.size());
    // Avoids dividing by zero for a single toggle. With five toggles, index 1 gives 1 / 4 = 0.25.
    if (count < 2) return 1.f;
    return static_cast<float>(index) / static_cast<float>(count - 1);
}

void SlidingPanel::ScrollToActive(float pos) {
    if (!scroller) return;
    if (scroller->vertical) {
        // Vertical positions count from 1 at the top, so 0.25 becomes 0.75. When both axes are
        // enabled, only the vertical one is set.
        scroller->SetVerticalNormalizedPosition(1.f - pos);
    } else if (scroller->horizontal) {
        scroller->SetHorizontalNormalizedPosition(pos);
    }
}

void SlidingPanel::ShowMenu() {
    // The old slide and turn would otherwise go on writing to the same rects as the new ones.
    if (isMoving) StopAllRoutines();
    sliderShown = !sliderShown;
    if (sliderShown && scroller && !children.empty()) {
        const Languages::Language current = LocalizationManager::GetLanguage();
        for (std::size_t i = 0; i < children.size(); ++i) {
            if (!children[i] || children[i]->lang != current) continue;
            const float pos = GetScrollPos(static_cast<int>(i));
            engine::Ref<SlidingPanel> self(this);
            NextFrameCall::Add([self, pos] {
                if (self) self->ScrollToActive(pos);
            });
            break;
        }
    }
    isMoving = true;
    engine::Ref<SlidingPanel> self(this);
    // Shared by the turn and the slide; whichever completes first clears the flag.
    auto stopped = [self] {
        if (self) self->isMoving = false;
    };
    if (Rotator) {
        engine::Ref<engine::RectTransform> arrow = Rotator;
        // Starts from the arrow's present angle: reversed at 90 degrees, it turns from 90 to 0
        // over the full sliderDeuration.
        auto turn = std::make_shared<DoSmoothInstruction>(Rotator->localEulerAngles().z, sliderShown ? 180.f : 0.f,
                                                          sliderDeuration, [arrow](float z) {
                                                              if (arrow) arrow->SetLocalEulerAngles({0.f, 0.f, z});
                                                          });
        turn->OnComplete(stopped);
        StartRoutine(turn);
    }
    if (Slider) {
        engine::Ref<engine::RectTransform> slider = Slider;
        // Reading the position now lets an interrupted slide turn back without a jump.
        const engine::Vector2 from = Slider->anchoredPosition();
        const engine::Vector2 to = GetSlidingTarget(sliderShown);
        auto slide = std::make_shared<DoSmoothInstruction>(engine::Vector3(from.x, from.y, 0.f),
                                                           engine::Vector3(to.x, to.y, 0.f), sliderDeuration,
                                                           [slider](engine::Vector3 p) {
                                                               if (slider) slider->SetAnchoredPosition({p.x, p.y});
                                                           });
        slide->OnComplete(stopped);
        StartRoutine(slide);
    }
}

}  // namespace Zorv::Localization
