#pragma once
// RateMeDialogue::RateMeModule: the rate dialog's logic. After certain mini-games the rate offer
// (rate_me_offer.hpp) takes the transition to "RateMeScene"; there the child taps a star and the
// rate button (or waits a second after a positive star), or closes the dialog. A positive rating
// opens the app's store page; negative ratings and closes are counted, and once there was one
// positive rating, two negative ones or three closes the dialog is never offered again.
//
//   RateMeModule::OnCloseDialogue() += handler;            // told (positive) when the dialog closes
//   RateMeModule::ShowDialogue(true, false, false);         // the template over the current scene
//
// Texts: "RateMeModuleRes/RateMeText", one "Language:text" per line (a member name of
// Languages::Language, spelled exactly, or its number); lines without a ':' or whose key names no
// language are logged and skipped. Voice lines: every clip in "RateMeModuleRes/" named
// "rateme_<Language>". The language: the current one, Ukrainian and Belarusian falling back to
// Russian, then English (a missing English entry is logged once when loading).
//
// A rate or close that arrives while the dialog is already hidden (a second tap during the close)
// is ignored, so nothing is counted twice. Counters are stored under "RateMeModule:closed",
// "RateMeModule:negative" and "RateMeModule:positive", each write followed by the merged
// preference save of the next frame.
// Times in seconds of game time. State: the statics below, set up on first use (Init), main thread.
#include <map>
#include <string>

#include "app_services/audio/playing_sound.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/routine/routine_handle.hpp"
#include "framework/localization/languages.hpp"

namespace engine {
class GameObject;
}

namespace RateMeDialogue {

class RateMeModule {
public:
    enum class DialogState { Hided = 0, ShowOnScene = 1, ShowTemplate = 2 };

    struct LocalisedData {
        engine::AudioClipPtr audio;
        std::string txt;
        std::string ToString() const;
    };

    static inline constexpr const char* closed_var = "RateMeModule:closed";
    static inline constexpr const char* negative_var = "RateMeModule:negative";
    static inline constexpr const char* positive_var = "RateMeModule:positive";
    static constexpr int negative_limit = 2;
    static constexpr int closed_limit = 3;
    static inline constexpr const char* clip_prefix = "rateme";
    static inline constexpr const char* kTextResource = "RateMeModuleRes/RateMeText";
    static inline constexpr const char* kClipFolder = "RateMeModuleRes";
    static inline constexpr const char* kTemplatePath = "RateMeModuleRes/RateMeCanvas";
    static constexpr float kAutoRateSeconds = 1.f;

    static inline int closed_val = 0;
    static inline int negative_val = 0;
    static inline int positive_val = 0;
    static inline float time_interval = 60.f;
    static inline float last_time = 0.f;
    static inline DialogState is_shown = DialogState::Hided;
    static inline bool positive = false;
    static inline Zorv::Audio::PlayingSound playing_sound;
    static inline std::map<Languages::Language, LocalisedData> localised_data;
    static inline engine::Ref<engine::GameObject> rate_me_panel;
    static inline engine::RoutineHandle d_rate;

    // Loads the texts, clips and counters and subscribes the handlers; later calls do nothing.
    static void Init();

    static bool ShowDialogue(bool show, bool forse, bool load_scene);
    static bool IsValidEvaluation();
    static bool CanShow(float t);
    static bool IsVisible();
    static bool IsOnline();
    static void SetIntervalNotScene(float delay);
    [[deprecated("Deprecated! For set Offer show interval use override Interval() in offer. Or SetIntervalNotScene() for not offer logic.")]]
    static void SetInterval(float delay);

    static std::string GetLocalisedText();
    static engine::AudioClipPtr GetLocalisedAudio();
    static Languages::Language GetLang();
    static bool IsLangAvailable(Languages::Language language);

    static void PlaySound(bool play);
    static void ActivatePanel(bool show);
    static void RateApplication();

    static void OnStarClicked(bool positive, float x);
    static void OnRateClicked();
    static void OnClosed();

    static void Subscribe();
    static void Unsubscribe();
    static engine::Event<bool>& OnCloseDialogue();

    // The member named exactly by `key`, or the member of that number.
    static std::optional<Languages::Language> ParseLanguage(std::string_view key);
    // Fills localised_data from a text resource's content (what Init does with the resource).
    static void LoadTexts(std::string_view content);

    static void ResetForTests();

private:
    static inline bool initialised_ = false;
};

}  // namespace RateMeDialogue
