/*
 * Drives the alpha of one shared overlay. FadeScreen hands the request to the agent's FadeAction,
 * which ends a running fade, sets the colour, tells the receivers, then either starts a FadeJob on
 * the routine host or applies the target at once. The job moves the alpha step by step until
 * Finish clears the shared fadeJob_, reports a lightened screen and calls back. Receivers sit in a
 * static list outside the overlay, so they can register before it exists and are told even when
 * there is none.
 */
#include "framework/fade/service_fade.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/math/mathf.hpp"
#include "framework/base/utils.hpp"
#include "framework/services/routine_handler.hpp"

namespace Zorv {

namespace {

// All four channels must be zero, because this colour stands for "use the overlay's own". A
// see-through white (1, 1, 1, 0) does not match and is applied as given.
bool IsFullyTransparent(const engine::Color& c) { return c.r == 0.f && c.g == 0.f && c.b == 0.f && c.a == 0.f; }

}  // namespace

// --- fade job ---

ServiceFade::FadeJob::FadeJob(engine::CanvasGroup& group, float targetAlpha, float duration,
                              std::function<void()> onDone)
    : alpha(std::clamp(targetAlpha, 0.f, 1.f)), target(group), callback(std::move(onDone)) {
    // The target is already clamped here. From alpha 0.25 to a requested 1.5 in 0.5 s the target
    // is 1, so the rate is 0.75 / 0.5 = 1.5 per second. Starting at the target gives 0, which ends
    // the job on its first step.
    multiplier = duration > 0.f ? std::fabs(alpha - group.alpha()) / duration : 0.f;
}

bool ServiceFade::FadeJob::MoveNext() {
    // An overlay destroyed under a running fade ends it; the callback still comes, so nobody hangs.
    if (target && multiplier > 0.f && target->alpha() != alpha) {
        // At 1.5 per second a 0.02 s frame moves the alpha by 0.03. MoveTowards stops on the
        // target instead of passing it, so the exact comparison above can end the fade. Finish
        // runs on the step after the target was reached.
        const float step = multiplier * engine::Time::unscaledDeltaTime();
        target->SetAlpha(engine::Mathf::MoveTowards(target->alpha(), alpha, step));
        return true;
    }
    Finish();
    return false;
}

void ServiceFade::FadeJob::Finish() {
    // Cleared only if this job is still the current one, so a late end cannot drop a newer fade.
    // It comes before the receivers and the callback, which may start a fade themselves and must
    // find no running one.
    if (fadeJob_.get() == this) fadeJob_.reset();
    job = {};
    // Only a fade to clear is reported at its end. Darkening was already reported by FadeAction
    // when the fade began.
    if (alpha < 0.01f) {
        if (target) target->gameObject().SetActive(false);
        TellReceivers(Notice::BecameFullyVisible);
    }
    // A failure here reaches the routine host, which logs it and ends the job.
    std::function<void()> done = std::move(callback);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly. The local
    // copy keeps the call valid whatever the callback does to this job.
    callback = nullptr;
    if (done) done();
}

// --- agent ---

void ServiceFade::OnCreate() {
    AgentObject<ServiceFade>::OnCreate();
    // An instance that did not become the agent stops here and leaves its parts uncollected and
    // its active state unchanged.
    if (agent.get() != this) return;
    children.clear();
    // Direct children are collected once. All of them count as loading indicator, so a child
    // placed under the overlay in a template is shown and hidden with it, and one added later is
    // not.
    for (engine::Transform* child : transform().children()) children.emplace_back(&child->gameObject());
    fade_group = gameObject().GetComponent<engine::CanvasGroup>();
    background = gameObject().GetComponent<engine::Graphic>();
    if (!fade_group) engine::Log::Error("ServiceFade: the fade overlay has no CanvasGroup; nothing will fade");
    // Remembered because FadeAction overwrites the graphic's colour, and a later fade without a
    // colour has to get the authored one back.
    if (background) default_color = background->color;
    gameObject().SetActive(false);
}

void ServiceFade::OnTeardown() {
    // Refs read empty from the start of a teardown, so the registered agent reads as none here.
    if (fadeJob_ && (!agent || agent.get() == this)) {
        // fadeJob_ is shared by all instances, so the condition above keeps a surplus instance
        // from stopping the agent's fade. The callback is dropped rather than called, unlike in
        // FinishJob.
        fadeJob_->multiplier = 0.f;
        fadeJob_->callback = nullptr;
        RoutineHandler::Stop(fadeJob_->job);
        fadeJob_.reset();
    }
    AgentObject<ServiceFade>::OnTeardown();
}

void ServiceFade::SetOverlayActive(bool active) { gameObject().SetActive(active); }

engine::RoutineHandle ServiceFade::FadeScreen(float target_alpha, float duration, std::function<void()> callback) {
    return FadeScreen(target_alpha, duration, std::move(callback), engine::Color::clear());
}

engine::RoutineHandle ServiceFade::FadeScreen(float target_alpha, float duration, std::function<void()> callback,
                                              engine::Color background_color) {
    if (CheckUIAgent(kTemplatePath, true) && agent && agent->fade_group) {
        return agent->FadeAction(target_alpha, duration, std::move(callback), background_color);
    }
    // Without a usable overlay the request counts as finished at once. A target of 1 reports
    // darkness, 0 reports visibility, and 0.5 reports nothing and only calls back.
    if (target_alpha > 0.99f) {
        TellReceivers(Notice::BeganToGetDark);
    } else if (target_alpha < 0.1f) {
        TellReceivers(Notice::BecameFullyVisible);
    }
    CallBack(callback);
    return {};
}

engine::RoutineHandle ServiceFade::FadeAction(float target_alpha, float duration, std::function<void()> callback,
                                              engine::Color background_color) {
    // A callback of the interrupted fade may start a fade of its own; that one is interrupted too.
    while (fadeJob_) FinishJob();

    // The graphic is recoloured on each fade, so a colour passed to one fade does not carry over
    // to the next.
    if (background) background->color = IsFullyTransparent(background_color) ? default_color : background_color;
    // Receivers hear of the darkening before the overlay is switched on. A fade to 0.5 does
    // neither and leaves the overlay's active state as it was.
    if (target_alpha > 0.9f) {
        TellReceivers(Notice::BeganToGetDark);
        SetOverlayActive(true);
    }
    // A receiver may have torn the overlay down meanwhile.
    if (!fade_group) {
        CallBack(callback);
        return {};
    }
    if (duration > 0.f) {
        auto job = std::make_shared<FadeJob>(*fade_group, target_alpha, duration, std::move(callback));
        // Published before Start, because the job may already run to its end inside that call and
        // Finish must find it here.
        fadeJob_ = job;
        engine::RoutineHandle handle = RoutineHandler::Start(std::static_pointer_cast<engine::IEnumerator>(job));
        // Comparing with the job, rather than testing for null, also covers a callback that has
        // begun another fade. The finished job's handle must not be stored or returned then.
        if (fadeJob_ != job) return {};  // it ended during its start
        job->job = handle;
        return handle;
    }
    // No duration means no job. The steps follow the order of FadeJob::Finish: alpha, switching
    // off, receivers, callback.
    fade_group->SetAlpha(target_alpha);
    if (target_alpha < 0.01f) {
        SetOverlayActive(false);
        TellReceivers(Notice::BecameFullyVisible);
    }
    CallBack(callback);
    return {};
}

void ServiceFade::SetAlpha(float target_alpha) {
    if (!CheckUIAgent(kTemplatePath, true) || !agent || !agent->fade_group) return;
    while (fadeJob_) FinishJob();
    agent->fade_group->SetAlpha(target_alpha);
}

void ServiceFade::FinishJob() {
    if (!fadeJob_) return;
    engine::Log::Warning("ServieFade ► The current dimming operation is interrupted to start a new one.");
    // Taken out of the shared slot before the callback runs, so a fade started by the callback is
    // not mistaken for this one. Receivers are not told, and an interrupted fade to 0 leaves the
    // overlay active.
    std::shared_ptr<FadeJob> job = std::move(fadeJob_);
    fadeJob_.reset();
    job->multiplier = 0.f;
    RoutineHandler::Stop(job->job);
    job->job = {};
    std::function<void()> done = std::move(job->callback);
    job->callback = nullptr;
    if (!done) return;
    // A failing callback of the old fade is logged and swallowed, so the new request still goes
    // ahead.
    try {
        done();
    } catch (const std::exception& e) {
        Utils::LogException(e, "Service Fade Callback");
    } catch (...) {
        engine::Log::Error("Service Fade Callback: a callback failed with a non-standard failure");
    }
}

void ServiceFade::CallBack(std::function<void()>& callback) {
    // The fade's caller is often a transition step; a failing callback must not unwind it.
    if (!callback) return;
    try {
        callback();
    } catch (const std::exception& e) {
        Utils::LogException(e, "Service Fade Callback");
    } catch (...) {
        engine::Log::Error("Service Fade Callback: a callback failed with a non-standard failure");
    }
}

// --- receivers ---

void ServiceFade::AddReceiver(IFadeCallbackReceiver* receiver) {
    if (!receiver) return;
    for (const ReceiverNode& node : receivers_) {
        // Nodes of destroyed objects are skipped because their raw pointer no longer leads
        // anywhere. A test that throws counts as "not equal", and the search goes on.
        if (!node.Alive()) continue;
        try {
            if (receiver->Equals(*node.receiver)) return;
        } catch (const std::exception& e) {
            Utils::LogException(e, "ServiceFade");
        } catch (...) {
            engine::Log::Error("ServiceFade: a receiver's equality test failed with a non-standard failure");
        }
    }
    ReceiverNode node;
    node.receiver = receiver;
    // An engine object gets a reference that shows its destruction. Any other receiver counts as
    // alive until removed, so it must be removed before it is destroyed.
    if (auto* object = dynamic_cast<engine::Object*>(receiver)) {
        node.object = engine::RefBase(object);
        node.isObject = true;
    }
    // Serials only grow and nodes are only appended, so the list stays sorted by serial.
    // TellReceivers relies on this to find the next one.
    node.serial = nextSerial_++;
    receivers_.push_back(std::move(node));
}

void ServiceFade::RemoveReceiver(IFadeCallbackReceiver* receiver) {
    if (!receiver) return;
    for (auto it = receivers_.begin(); it != receivers_.end(); ++it) {
        // Dead entries cannot be matched here. They stay in the list until the next TellReceivers
        // drops them.
        if (!it->Alive()) continue;
        bool equal = false;
        try {
            equal = receiver->Equals(*it->receiver);
        } catch (const std::exception& e) {
            Utils::LogException(e, "ServiceFade");
        } catch (...) {
            engine::Log::Error("ServiceFade: a receiver's equality test failed with a non-standard failure");
        }
        if (equal) {
            receivers_.erase(it);
            return;
        }
    }
}

void ServiceFade::TellReceivers(Notice notice) {
    // Resuming after the serial last told, rather than holding a position in the list, means a
    // receiver removed by an earlier one is never reached and the walk never stops short.
    std::uint64_t lastTold = 0;
    while (true) {
        auto it = std::find_if(receivers_.begin(), receivers_.end(),
                               [lastTold](const ReceiverNode& node) { return node.serial > lastTold; });
        if (it == receivers_.end()) break;
        // Noted before the call. With serials 1, 2 and 3, if 1 removes 2, the next search for a
        // serial above 1 finds 3. A receiver that removes and adds itself again gets a new serial
        // and is told again in the same walk.
        lastTold = it->serial;
        if (!it->Alive()) {
            engine::Log::Warning("ServiceFade: a fade receiver was destroyed without being removed; it is dropped");
            receivers_.erase(it);
            continue;
        }
        // Copied out because the receiver may change the list, which can invalidate the iterator.
        // It is not used after the call.
        IFadeCallbackReceiver* receiver = it->receiver;
        try {
            if (notice == Notice::BeganToGetDark) {
                receiver->OnScreenBeganToGetDark();
            } else {
                receiver->OnScreenBecameFullyVisible();
            }
        } catch (const std::exception& e) {
            Utils::LogException(e, "ServiceFade");
        } catch (...) {
            engine::Log::Error("ServiceFade: a receiver failed with a non-standard failure");
        }
    }
}

// --- loading indicator ---

void ServiceFade::ShowLoadingUI() {
    // Only the children's active flags change. The overlay's own state and alpha are left to the
    // fades.
    if (!agent) return;
    for (const auto& child : agent->children) {
        if (child) child->SetActive(true);
    }
}

void ServiceFade::HideLoadingUI() {
    if (!agent) return;
    for (const auto& child : agent->children) {
        if (child) child->SetActive(false);
    }
}

void ServiceFade::SceneTransition(bool open, std::function<void()> callback, float fade_time) {
    // Open means a clear screen, so true fades to 0 and false to 1.
    FadeScreen(open ? 0.f : 1.f, fade_time, std::move(callback));
}

void ServiceFade::SceneTransition(bool, std::function<void()>, float, engine::CanvasGroup*) {}

}  // namespace Zorv
