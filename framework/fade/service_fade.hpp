#pragma once
// Zorv::ServiceFade: the full-screen fade overlay with its loading indicator, an agent whose view is
// the resource template "FadeScreen" (see service_fade_screen.hpp), the first child of the service
// canvas so every other service view lies above it. Scene transitions darken the screen with it
// before a scene change and lighten it afterwards; listeners (IFadeCallbackReceiver) are told when
// the screen begins to get dark and when it is fully visible again.
//
//   Zorv::ServiceFade::FadeScreen(1.f, 0.5f, [] { LoadNext(); });   // darken over 0.5 s, then call
//   Zorv::ServiceFade::ShowLoadingUI();
//   Zorv::ServiceFade::FadeScreen(0.f, 0.5f, nullptr);             // and back
//
// Fades run in real (unscaled) seconds, so they keep going while the game is paused, at a constant
// rate chosen at the start: a fade reaches its target alpha in `duration` seconds from any starting
// alpha. One fade runs at a time: a new one interrupts the running one (logged as a warning; the
// interrupted callback is called at once, its target is not applied, and the new fade goes on from
// the alpha reached). The overlay becomes active on a fade to above 0.9 and is switched off when a
// fade ends below 0.01. Without the template nothing fades: a target above 0.99 tells the receivers
// the screen got dark, one below 0.1 that it is visible, and the callback is called at once, so
// callers waiting on it never hang.
//
// Receivers are told in order of registration. The walk tolerates changes made by the receivers it
// calls: one removed by an earlier receiver is not called, every one still registered after it is,
// and one added during the walk is reached in it. A receiver that throws is logged ("ServiceFade")
// and stays registered. Alpha 0..1; seconds. Main thread only.
// State: the receivers list and the running fade job (statics of this class), the agent.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/math/color.hpp"
#include "engine/routine/enumerator.hpp"
#include "engine/routine/routine_handle.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "framework/fade/fade_callback_receiver.hpp"
#include "framework/services/agent_object.hpp"

namespace Zorv {

class ServiceFade : public AgentObject<ServiceFade> {
public:
    // One timed fade, run on the persistent routine host.
    class FadeJob : public engine::IEnumerator {
    public:
        FadeJob(engine::CanvasGroup& target, float targetAlpha, float duration, std::function<void()> callback);

        bool MoveNext() override;
        engine::Yield Current() const override { return nullptr; }
        void Reset() override {}

        float multiplier = 0.f;  // alpha per unscaled second; 0 stops the job
        float alpha = 0.f;       // target, 0..1
        engine::Ref<engine::CanvasGroup> target;
        std::function<void()> callback;  // called once, at the end or on interruption
        engine::RoutineHandle job;

    private:
        void Finish();
    };

    static inline constexpr const char* kTemplatePath = "FadeScreen";

    // Fades to target_alpha over `duration` real seconds in the overlay's own colour, then calls
    // back. Returns the running job's handle, or an empty one when the fade ended within the call.
    static engine::RoutineHandle FadeScreen(float target_alpha, float duration, std::function<void()> callback = {});
    // The same in background_color (fully transparent means the overlay's own colour).
    static engine::RoutineHandle FadeScreen(float target_alpha, float duration, std::function<void()> callback,
                                            engine::Color background_color);
    // Interrupts a running fade and sets the overlay's alpha now; activates nothing, tells nobody.
    static void SetAlpha(float target_alpha);

    // Registers the receiver unless an equal one is registered already.
    static void AddReceiver(IFadeCallbackReceiver* receiver);
    // Removes the first registered receiver equal to this one.
    static void RemoveReceiver(IFadeCallbackReceiver* receiver);
    template <class T>
    static T* FindReceiver() {
        for (const ReceiverNode& node : receivers_) {
            if (!node.Alive()) continue;
            if (T* found = dynamic_cast<T*>(node.receiver)) return found;
        }
        return nullptr;
    }
    // Removes every registered receiver of type T.
    template <class T>
    static void RemoveReceiver() {
        std::erase_if(receivers_, [](const ReceiverNode& node) {
            return node.Alive() && dynamic_cast<T*>(node.receiver) != nullptr;
        });
    }
    static int ReceiverCount() { return static_cast<int>(receivers_.size()); }

    // Show or hide the loading indicator (the overlay's children); nothing when there is no overlay.
    static void ShowLoadingUI();
    static void HideLoadingUI();

    [[deprecated("use FadeScreen(open ? 0 : 1, fade_time, callback)")]] static void SceneTransition(
        bool open, std::function<void()> callback, float fade_time);
    [[deprecated("use FadeScreen; this form does nothing")]] static void SceneTransition(
        bool open, std::function<void()> callback, float fade_time, engine::CanvasGroup* group);

    // The running fade, or null.
    static const FadeJob* runningJob() { return fadeJob_.get(); }

    engine::Ref<engine::CanvasGroup> fade_group;
    std::vector<engine::Ref<engine::GameObject>> children;  // the loading indicator
    engine::Ref<engine::Graphic> background;
    engine::Color default_color = engine::Color::black();

protected:
    ServiceFade() = default;
    ServiceFade(const ServiceFade& other) = default;

    void OnCreate() override;
    // A fade still running on this overlay ends silently: the app (or the World) is going away.
    void OnTeardown() override;

private:
    struct ReceiverNode {
        IFadeCallbackReceiver* receiver = nullptr;
        engine::RefBase object;    // set when the receiver is an engine object, to see it die
        bool isObject = false;
        std::uint64_t serial = 0;  // registration order; a walk resumes after the last one it told
        bool Alive() const { return !isObject || static_cast<bool>(object); }
    };
    enum class Notice { BeganToGetDark, BecameFullyVisible };

    engine::RoutineHandle FadeAction(float target_alpha, float duration, std::function<void()> callback,
                                     engine::Color background_color);
    void SetOverlayActive(bool active);

    static void FinishJob();
    static void TellReceivers(Notice notice);
    static void CallBack(std::function<void()>& callback);

    static inline std::vector<ReceiverNode> receivers_;
    static inline std::uint64_t nextSerial_ = 1;
    static inline std::shared_ptr<FadeJob> fadeJob_;
};

}  // namespace Zorv
