/*
 * Fades sprites, UI images and texts over many frames, one coroutine per kind of fade. Each
 * gathers its renderers once, then loops: compute the step, write the colours, yield to the end of
 * the frame, test for the end. The alpha fades keep one running alpha for the whole group, while
 * the colour fade starts each step from every sprite's present colour. Renderers are held as Ref
 * and tested at each step, because they can be destroyed while the routine is suspended.
 */
#include "toolkit/motion/color_fades.hpp"

#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/math/mathf.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/routine/waits.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "toolkit/data_components.hpp"

namespace ColorFades {

namespace {

using engine::Color;
using engine::Ref;

template <class T>
std::vector<Ref<T>> Gather(const Ref<engine::GameObject>& go) {
    std::vector<Ref<T>> out;
    if (!go) return out;
    for (T* found : go->GetComponentsInChildren<T>(true)) out.emplace_back(found);
    return out;
}

// All four channels at 0 stand for no colour set, so opaque black (0, 0, 0, 1) still counts as a
// fixed colour.
bool HasFixedColor(const ColorLimit& limit) {
    const Color c = limit.staticColor;
    return !(c.r == 0.f && c.g == 0.f && c.b == 0.f && c.a == 0.f);
}

Color WithAlpha(Color c, float a) {
    c.a = a;
    return c;
}

}  // namespace

bool SameColor(Color a, Color b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    // For a single channel the limit is a difference of 0.00001, whose square is 1e-10.
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

engine::Routine SpriteAlpha(Ref<engine::GameObject> go, float target, float speed, bool respectLimit) {
    const std::vector<Ref<engine::SpriteRenderer>> sprites = Gather<engine::SpriteRenderer>(go);
    if (sprites.empty()) {
        engine::Log::Info(kNothingToFade);
        co_return;
    }
    // The first sprite sets the start for all; sprites with another alpha jump to the shared value
    // on the first step.
    float a = sprites.front() ? sprites.front()->color.a : 0.f;
    while (true) {
        a = engine::Mathf::MoveTowards(a, target, engine::Time::deltaTime() * speed);
        for (const auto& sprite : sprites) {
            if (!sprite) continue;
            const ColorLimit* limit = respectLimit ? sprite->GetComponent<ColorLimit>() : nullptr;
            if (limit == nullptr) {
                sprite->color = WithAlpha(sprite->color, a);
                continue;
            }
            // Only the written value is capped, not a itself, so the end test can still be met.
            // With target 1 and colorLimit 0.6, the sprite stays at 0.6 while a goes on to 1.
            const float limited = engine::Mathf::Clamp(a, 0.f, limit->colorLimit);
            sprite->color = WithAlpha(HasFixedColor(*limit) ? limit->staticColor : sprite->color, limited);
        }
        co_yield engine::WaitForEndOfFrame{};
        // Exact equality works because MoveTowards lands on the target instead of passing it.
        if (a == target) co_return;
    }
}

engine::Routine SpriteColor(Ref<engine::GameObject> go, Color target, float speed) {
    const std::vector<Ref<engine::SpriteRenderer>> sprites = Gather<engine::SpriteRenderer>(go);
    if (sprites.empty()) {
        engine::Log::Info(kNothingToFade);
        co_return;
    }
    while (true) {
        // A destroyed first sprite counts as having arrived, so the fade ends after this step.
        const Color first = sprites.front() ? sprites.front()->color : target;
        // Each step closes a share of the remaining gap: at t = 0.1 a gap of 1 becomes 0.9, then
        // 0.81. It need not reach 0, hence the tolerance in SameColor.
        const float t = engine::Mathf::Clamp01(engine::Time::deltaTime() * speed);
        for (const auto& sprite : sprites) {
            if (!sprite) continue;
            const ColorLimit* limit = sprite->GetComponent<ColorLimit>();
            if (limit == nullptr) {
                sprite->color = Color::Lerp(sprite->color, target, t);
            } else if (HasFixedColor(*limit)) {
                sprite->color = Color::Lerp(sprite->color, limit->staticColor, t);
            }
        }
        co_yield engine::WaitForEndOfFrame{};
        if (SameColor(first, target)) co_return;
    }
}

// The map is taken by value so that the routine owns it across its suspensions.
engine::Routine UiAlpha(Ref<engine::GameObject> go, float target, float speed, std::map<std::string, float> ceilings) {
    const std::vector<Ref<engine::Image>> images = Gather<engine::Image>(go);
    const std::vector<Ref<engine::Text>> texts = Gather<engine::Text>(go);
    if (images.empty()) {
        engine::Log::Info(kNothingToFade);
        co_return;
    }
    float a = images.front() ? images.front()->color.a : 0.f;
    while (true) {
        a = engine::Mathf::MoveTowards(a, target, engine::Time::deltaTime() * speed);
        for (const auto& image : images) {
            if (!image) continue;
            const auto ceiling = ceilings.find(image->gameObject().name);
            // With a ceiling of 0.5, a fade from 1 to 0 leaves this image alone until a drops
            // below 0.5; a fade from 0 to 1 stops changing it once a reaches 0.5.
            if (ceiling != ceilings.end() && !(ceiling->second > a)) continue;
            image->color = WithAlpha(image->color, a);
        }
        for (const auto& text : texts) {
            if (text) text->color = WithAlpha(text->color, a);
        }
        co_yield engine::WaitForEndOfFrame{};
        if (a == target) co_return;
    }
}

}  // namespace ColorFades
