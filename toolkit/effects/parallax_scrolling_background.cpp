/*
 * Scrolls background layers endlessly by moving each one to x = 0 and then jumping it back by a
 * tile. OnBegin hangs a copy under each layer; Tick moves only the layer, and the copy follows as
 * its child.
 */
#include "toolkit/effects/parallax_scrolling_background.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/math/mathf.hpp"

void ParallaxScrollingBackground::OnBegin() {
    for (PSBElement& element : layers) {
        // Overwrites the element's own ratio, so the configured value is gone afterwards.
        if (!parallaxAllowed) element.speedRatio = 1.f;
        engine::Transform* layer = element.layer.get();
        if (!layer) continue;
        // Copied first, then placed under the layer, so the copy holds no copy of itself.
        engine::GameObject& copy = engine::Instantiate(layer->gameObject());
        engine::Transform& t = copy.transform();
        t.SetParent(layer, false);
        t.SetLocalPosition(layer->localPosition());
        t.SetLocalRotation(layer->localRotation());
        t.SetLocalScale(layer->localScale());
        engine::Vector3 local = t.localPosition();
        local.x = -element.tileSize;
        t.SetLocalPosition(local);
    }
}

void ParallaxScrollingBackground::Tick() {
    const float step = engine::Time::deltaTime() * scrollSpeed;
    for (PSBElement& element : layers) {
        if (element.speedRatio <= 0.f) continue;
        engine::Transform* layer = element.layer.get();
        if (!layer) continue;
        const engine::Vector3 p = layer->position();
        // The exact comparison works because MoveTowards lands on its target: from 0.02 with a
        // step of 0.03 it returns 0, and the next frame takes the jump.
        if (p.x != 0.f) {
            layer->SetPosition({engine::Mathf::MoveTowards(p.x, 0.f, element.speedRatio * step), p.y, 0.f});
        } else {
            layer->SetPosition({element.tileSize, p.y, 0.f});
        }
    }
}
