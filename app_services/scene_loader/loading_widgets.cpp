/*
 * Three widgets follow the same cycle: creation caches the element to draw on, activation resets
 * it and then subscribes to the load progress, and deactivation unsubscribes. In between, the
 * callback writes each reported value straight to the element. A widget that found no element
 * still subscribes, but its callback then does nothing.
 */
#include "app_services/scene_loader/loading_widgets.hpp"

#include <cmath>
#include <cstdio>

#include "engine/core/game_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "framework/scenes/scene_loader_base.hpp"

namespace Zorv::SceneManagement {

namespace {
using Listener = SceneLoaderBase::ProgressListener;
}

void LoadingIndicator::OnCreate() { indicator = gameObject().GetComponent<engine::Image>(); }

void LoadingIndicator::OnActivate() {
    if (indicator) indicator->SetFillAmount(0.f);
    SceneLoaderBase::AddLoadProgressListener(Listener(this, &LoadingIndicator::UpdateIndicator));
}

void LoadingIndicator::OnDeactivate() {
    // The listener is built afresh from the same object and method, so removal matches it by
    // equality; both must stay the same as in OnActivate or the subscription would remain.
    SceneLoaderBase::RemoveLoadProgressListener(Listener(this, &LoadingIndicator::UpdateIndicator));
}

void LoadingIndicator::UpdateIndicator(float progress) {
    if (indicator) indicator->SetFillAmount(progress);
}

// A NaN or infinite value is shown as "0.0%". Finite values are not clamped, so 1.5 gives
// "150.0%", and snprintf cuts off text that would overrun the buffer.
std::string LoadingPercent::Format(float progress) {
    if (!std::isfinite(progress)) progress = 0.f;
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%%", static_cast<double>(progress) * 100.0);
    return text;
}

void LoadingPercent::OnCreate() { percent_field = gameObject().GetComponent<engine::Text>(); }

void LoadingPercent::OnActivate() {
    // The field stays blank, not "0.0%", until the first progress value arrives.
    if (percent_field) percent_field->text.clear();
    SceneLoaderBase::AddLoadProgressListener(Listener(this, &LoadingPercent::UpdatePercent));
}

void LoadingPercent::OnDeactivate() {
    SceneLoaderBase::RemoveLoadProgressListener(Listener(this, &LoadingPercent::UpdatePercent));
}

void LoadingPercent::UpdatePercent(float progress) {
    if (percent_field) percent_field->text = Format(progress);
}

// The cast gives null on an object with a plain Transform, and the widget then leaves it alone.
void LoadingProgressRect::OnCreate() { rect = dynamic_cast<engine::RectTransform*>(&transform()); }

void LoadingProgressRect::OnActivate() {
    if (rect) rect->SetAnchorMax({0.f, 1.f});
    SceneLoaderBase::AddLoadProgressListener(Listener(this, &LoadingProgressRect::OnLoadProgressChange));
}

void LoadingProgressRect::OnDeactivate() {
    SceneLoaderBase::RemoveLoadProgressListener(Listener(this, &LoadingProgressRect::OnLoadProgressChange));
}

void LoadingProgressRect::OnLoadProgressChange(float progress) {
    // Only x follows the progress; y stays at 1 so that the bar keeps its full height.
    if (rect) rect->SetAnchorMax({progress, 1.f});
}

}  // namespace Zorv::SceneManagement
