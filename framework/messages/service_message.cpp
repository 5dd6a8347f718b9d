/*
 * Drives the single service message through static calls that act on the shared agent. Show
 * obtains the agent, fills in its text and activates it, and may schedule a hide; Hide and the
 * setters work on that same object later, even while it is inactive. One named delayed call
 * carries the timed hides, so the latest Show or Hide decides when the message goes.
 */
#include "framework/messages/service_message.hpp"

#include "engine/core/game_object.hpp"
#include "engine/render/text/text_anchor.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "framework/messages/service_message_view.hpp"

namespace Zorv {

namespace {
constexpr const char* kHideCall = "HideServiceMessage";

// The agent when it has a view to work on; null for none or a bare one.
ServiceMessage* Shown() {
    ServiceMessage* current = ServiceMessage::agent.get();
    return current && !current->is_empty_template ? current : nullptr;
}
}  // namespace

ServiceMessage& ServiceMessage::Show(const std::string& text, float duration) {
    if (!CheckUIAgent(kTemplatePath, false) || !agent) {
        ServiceMessage& bare = ServiceContainer::AddComponent<ServiceMessageView>();
        bare.is_empty_template = true;
        // Adding the component may itself have set the agent, so the agent is preferred and the
        // new component is the fallback.
        return agent ? *agent : bare;
    }
    ServiceMessage& shown = *agent;
    if (shown.is_empty_template) return shown;
    shown.gameObject().SetActive(true);
    if (shown.message) shown.message->text = text;
    // Cancelled even when duration is 0: otherwise the timer of an earlier message would hide this
    // one early.
    shown.CancelInvoke(kHideCall);
    if (duration > 0.f) {
        // The Ref turns null if the message is destroyed before the timer fires, so the callback
        // then does nothing.
        engine::Ref<ServiceMessage> self(&shown);
        shown.Invoke(kHideCall, duration, [self] {
            if (self) self->HideNow();
        });
    }
    return shown;
}

void ServiceMessage::Hide(float delay) {
    ServiceMessage* shown = Shown();
    if (!shown) return;
    shown->CancelInvoke(kHideCall);
    if (delay > 0.f) {
        engine::Ref<ServiceMessage> self(shown);
        shown->Invoke(kHideCall, delay, [self] {
            if (self) self->HideNow();
        });
        return;
    }
    shown->HideNow();
}

void ServiceMessage::HideNow() { gameObject().SetActive(false); }

ServiceMessage* ServiceMessage::SetMessage(const std::string& text) {
    ServiceMessage* shown = Shown();
    if (shown && shown->message) shown->message->text = text;
    // Returns the agent itself, which may be the bare one, while the text change above applies to
    // a real view alone.
    return agent.get();
}

ServiceMessage* ServiceMessage::SetAlligment(int anchor) {
    ServiceMessage* shown = Shown();
    if (shown && shown->message && anchor >= 0 && anchor <= 8) {
        shown->message->alignment = static_cast<engine::TextAnchor>(anchor);
    }
    return agent.get();
}

ServiceMessage* ServiceMessage::SetPosition(int anchor) {
    ServiceMessage* shown = Shown();
    if (!shown || anchor < 0 || anchor > 8) return agent.get();
    if (auto* rt = dynamic_cast<engine::RectTransform*>(&shown->transform())) {
        // Column and row become screen fractions with y pointing up: anchor 5 gives column 2 and
        // row 1, so (1, 0.5), the middle of the right edge; anchor 0 gives (0, 1). Using the point
        // as pivot too keeps the strip inside the screen at the edges.
        const engine::Vector2 at{static_cast<float>(anchor % 3) * 0.5f, 1.f - static_cast<float>(anchor / 3) * 0.5f};
        rt->SetPivot(at);
        rt->SetAnchors(at, at);
    }
    return agent.get();
}

}  // namespace Zorv
