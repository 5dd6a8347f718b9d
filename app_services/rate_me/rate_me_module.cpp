/*
 * Keeps the state of the rate dialog and decides when it may show, what it says and what a tap
 * leads to. Init runs on first use and subscribes the handlers to the controls' events.
 * OnStarClicked records the choice; OnRateClicked or OnClosed then counts it, hides the dialog
 * through ShowDialogue and last tells the listeners of OnCloseDialogue. Both check is_shown first,
 * so a result counts only while the dialog is up.
 */
#include "app_services/rate_me/rate_me_module.hpp"

#include <charconv>
#include <regex>

#include "app_services/ads/ads_manager.hpp"
#include "app_services/audio/audio_controller.hpp"
#include "app_services/audio/stream_group.hpp"
#include "app_services/rate_me/rate_me_controls.hpp"
#include "engine/audio/audio_clips.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/templates.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/services/url_opener.hpp"
#include "engine/routine/routine.hpp"
#include "engine/storage/prefs.hpp"
#include "engine/storage/resources.hpp"
#include "framework/base/const_settings.hpp"
#include "framework/services/next_frame_call.hpp"
#include "framework/services/routine_handler.hpp"

namespace RateMeDialogue {

using Lang = Languages::Language;

namespace {

void Store(const char* key, int value) {
    engine::Prefs::SetInt(key, value);
    Zorv::NextFrameCall::SavePrefs();
}

engine::Routine RateAfterAPause() {
    co_yield engine::WaitForSeconds{RateMeModule::kAutoRateSeconds};
    // The handle is cleared first because OnRateClicked stops d_rate, which would otherwise be
    // this very routine while it is still running.
    RateMeModule::d_rate = {};
    RateMeModule::OnRateClicked();
}

void LoadClips() {
    for (const engine::AudioClipPtr& clip : engine::AudioClips::LoadAll(RateMeModule::kClipFolder)) {
        const std::string& name = clip->name();
        const std::size_t split = name.find('_');
        if (split == std::string::npos || name.substr(0, split) != RateMeModule::clip_prefix) continue;
        std::string_view language = std::string_view(name).substr(split + 1);
        // With "rateme_English_2" the first underscore splits off "rateme" and this cut leaves
        // "English"; without a second underscore find gives npos and the whole rest stays.
        language = language.substr(0, language.find('_'));
        std::optional<Lang> lang = RateMeModule::ParseLanguage(language);
        if (!lang) {
            engine::Log::Warning("RateMeModule: the clip '" + name + "' names no language; it is skipped");
            continue;
        }
        RateMeModule::localised_data[*lang].audio = clip;
    }
}

}  // namespace

std::string RateMeModule::LocalisedData::ToString() const {
    return "[audio = " + (audio ? audio->name() : std::string("null")) + "], [txt = " + txt + "]";
}

engine::Event<bool>& RateMeModule::OnCloseDialogue() {
    static engine::Event<bool> event;
    return event;
}

void RateMeModule::Init() {
    if (initialised_) return;
    initialised_ = true;
    time_interval = 60.f;
    last_time = 0.f;
    positive = false;
    playing_sound = Zorv::Audio::PlayingSound();
    d_rate = {};
    localised_data.clear();
    if (std::optional<std::string> text = engine::Resources::LoadText(kTextResource)) {
        LoadTexts(*text);
    } else {
        engine::Log::Warning(std::string("RateMeModule: no text resource ") + kTextResource);
    }
    LoadClips();
    if (!localised_data.contains(Lang::English))
        engine::Log::Warning("RateMeModule: no English entry; languages without their own entry get no text");
    closed_val = engine::Prefs::GetInt(closed_var, 0);
    negative_val = engine::Prefs::GetInt(negative_var, 0);
    positive_val = engine::Prefs::GetInt(positive_var, 0);
    Subscribe();
}

std::optional<Lang> RateMeModule::ParseLanguage(std::string_view key) {
    for (Lang lang : Languages::AllLanguages())
        if (Languages::Name(lang) == key) return lang;
    int number = 0;
    // The number must use up the whole key: "12" is taken as a number, while "12a" stops at the
    // letter and names no language.
    auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), number);
    if (error == std::errc() && end == key.data() + key.size() && !key.empty()) return Languages::FromValue(number);
    return std::nullopt;
}

void RateMeModule::LoadTexts(std::string_view content) {
    static const std::regex kLineBreak("\r\n|\r|\n");
    const std::string text(content);
    for (std::sregex_token_iterator it(text.begin(), text.end(), kLineBreak, -1), end; it != end; ++it) {
        const std::string line = *it;
        // Only the first colon splits, so "English:Rate: now" gives the key "English" and the text
        // "Rate: now". Lines with no colon or an empty key are dropped without a log entry.
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos || colon == 0) continue;
        const std::string key = line.substr(0, colon);
        std::optional<Lang> lang = ParseLanguage(key);
        if (!lang) {
            engine::Log::Warning("RateMeModule: '" + key + "' in " + kTextResource + " names no language; skipped");
            continue;
        }
        localised_data[*lang].txt = line.substr(colon + 1);
    }
}

// Returns false when nothing was done: outside phones and the editor, or when CanShow refuses a
// show that is not forced. For a show, load_scene only records the state and leaves the scene
// switch to the caller; without it the template panel is turned on here.
bool RateMeModule::ShowDialogue(bool show, bool forse, bool load_scene) {
    Init();
    if (!engine::Application::isMobilePlatform() && !engine::Application::isEditor()) return false;
    const float now = engine::Time::time();
    if (show && !forse && !CanShow(now)) return false;
    if (show) positive = false;
    // is_shown still holds the state from before this call, so hiding an open dialog starts the
    // pause: closed at 100 s with an interval of 60, last_time becomes 160 and CanShow refuses
    // until the time is past 160.
    if (IsVisible()) last_time = now + time_interval;
    if (show) {
        is_shown = load_scene ? DialogState::ShowOnScene : DialogState::ShowTemplate;
        if (!load_scene) ActivatePanel(true);
        return true;
    }
    const DialogState was = is_shown;
    is_shown = DialogState::Hided;
    // A dialog built into its own scene has no template copy to switch off, and ActivatePanel
    // would create one just to hide it. A template dialog is switched off whatever load_scene
    // says, which OnRateClicked and OnClosed rely on.
    if (was != DialogState::ShowOnScene && !(was == DialogState::Hided && load_scene)) ActivatePanel(false);
    PlaySound(false);
    return true;
}

// The limits apply separately: one negative rating and two closes still allow another offer.
bool RateMeModule::IsValidEvaluation() {
    Init();
    return positive_val == 0 && negative_val < negative_limit && closed_val < closed_limit;
}

bool RateMeModule::CanShow(float t) { return IsOnline() && last_time < t && IsValidEvaluation(); }

bool RateMeModule::IsVisible() { return is_shown != DialogState::Hided; }

bool RateMeModule::IsOnline() {
    return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

void RateMeModule::SetIntervalNotScene(float delay) { time_interval = delay; }
void RateMeModule::SetInterval(float delay) { time_interval = delay; }

// The result can still lack an entry when English has none, so the text and audio getters look it
// up with find and handle a miss.
Lang RateMeModule::GetLang() {
    Init();
    Lang lang = Languages::GetLanguage();
    if (!localised_data.contains(lang) && (lang == Lang::Ukrainian || lang == Lang::Belarusian)) lang = Lang::Russian;
    if (!localised_data.contains(lang)) lang = Lang::English;
    return lang;
}

bool RateMeModule::IsLangAvailable(Lang language) {
    Init();
    return localised_data.contains(language);
}

std::string RateMeModule::GetLocalisedText() {
    auto it = localised_data.find(GetLang());
    return it == localised_data.end() ? std::string() : it->second.txt;
}

engine::AudioClipPtr RateMeModule::GetLocalisedAudio() {
    // GetLang runs Init before find searches the map. A language with text but no clip falls
    // through to the English line, so text and voice may differ in language.
    auto it = localised_data.find(GetLang());
    if (it != localised_data.end() && it->second.audio) return it->second.audio;
    auto english = localised_data.find(Lang::English);
    return english == localised_data.end() ? nullptr : english->second.audio;
}

void RateMeModule::PlaySound(bool play) {
    if (!play) {
        playing_sound.Stop();
        return;
    }
    engine::AudioClipPtr clip = GetLocalisedAudio();
    if (!clip) {
        engine::Log::Warning("RateMeModule: no voice line for " + std::string(Languages::Name(GetLang())));
        return;
    }
    playing_sound = Zorv::Audio::AudioControllerBase::Play(std::vector<engine::AudioClipPtr>{clip})
                        .Group(static_cast<int>(Zorv::StreamGroup::VOICE))
                        .Start();
}

void RateMeModule::ActivatePanel(bool show) {
    if (show) Zorv::AdsManager::ResetLastInterstitialTime();
    if (!rate_me_panel) {
        engine::GameObject* dialogTemplate = engine::Templates::Load(kTemplatePath);
        if (!dialogTemplate) {
            engine::Log::Error(std::string("RateMeModule: the resource folder holds no dialog template ") + kTemplatePath);
            return;
        }
        // Switched off before copying so that the copy starts inactive and comes on only through
        // SetActive below. DontDestroyOnLoad keeps that one copy across scene changes for reuse.
        dialogTemplate->SetActive(false);
        engine::GameObject& copy = engine::Instantiate(*dialogTemplate);
        engine::DontDestroyOnLoad(copy);
        rate_me_panel = &copy;
    }
    rate_me_panel->SetActive(show);
}

void RateMeModule::RateApplication() {
    const std::string address = Zorv::ConstSettings::GetApplicationMarketURL();
    if (address.size() < 2) {
        engine::Log::Error("RateMeDialogue: package_name is empty");
        return;
    }
    engine::Log::Info("RateMeDialogue: open URL=" + address);
    engine::OpenUrl(address);
}

void RateMeModule::OnStarClicked(bool starPositive, float x) {
    (void)x;
    positive = starPositive;
    if (!starPositive) return;
    // Tapping a positive star again restarts the wait: taps at 0 and 0.6 s lead to one rating at
    // about 1.6 s, not two.
    Zorv::RoutineHandler::Stop(d_rate);
    d_rate = Zorv::RoutineHandler::Start(RateAfterAPause());
}

void RateMeModule::OnRateClicked() {
    // This runs from the button, the pause routine and OnClosed, so a routine still waiting is
    // stopped before it can call in again.
    Zorv::RoutineHandler::Stop(d_rate);
    d_rate = {};
    if (!IsVisible()) {
        engine::Log::Info("RateMeModule: a rating while the dialog is hidden is ignored");
        return;
    }
    const bool rated = positive;
    if (rated) {
        Store(positive_var, ++positive_val);
        RateApplication();
    } else {
        Store(negative_var, ++negative_val);
    }
    ShowDialogue(false, false, true);
    // Listeners are told last, when the counter is stored and is_shown is already Hided, so one
    // that asks IsVisible or shows the dialog again meets a finished state.
    OnCloseDialogue().Invoke(rated);
}

void RateMeModule::OnClosed() {
    if (!IsVisible()) {
        engine::Log::Info("RateMeModule: a close while the dialog is hidden is ignored");
        return;
    }
    // Closing within the second after a positive star counts as the positive rating; a close after
    // a negative star adds to closed_val, not to negative_val.
    if (positive) {
        OnRateClicked();
        return;
    }
    Store(closed_var, ++closed_val);
    ShowDialogue(false, false, true);
    OnCloseDialogue().Invoke(false);
}

void RateMeModule::Subscribe() {
    RateButtonScript::OnRateClicked() += engine::Delegate<void()>(&RateMeModule::OnRateClicked);
    CloseButton::OnClose() += engine::Delegate<void()>(&RateMeModule::OnClosed);
    StarScript::OnStarClicked() += engine::Delegate<void(bool, float)>(&RateMeModule::OnStarClicked);
}

void RateMeModule::Unsubscribe() {
    RateButtonScript::OnRateClicked() -= engine::Delegate<void()>(&RateMeModule::OnRateClicked);
    CloseButton::OnClose() -= engine::Delegate<void()>(&RateMeModule::OnClosed);
    StarScript::OnStarClicked() -= engine::Delegate<void(bool, float)>(&RateMeModule::OnStarClicked);
}

void RateMeModule::ResetForTests() {
    Unsubscribe();
    // Clearing also removes listeners that offers and live controls added themselves, so controls
    // activated before a reset stop hearing taps until they are activated again.
    OnCloseDialogue().Clear();
    StarScript::OnStarClicked().Clear();
    RateButtonScript::OnRateClicked().Clear();
    CloseButton::OnClose().Clear();
    initialised_ = false;
    closed_val = negative_val = positive_val = 0;
    is_shown = DialogState::Hided;
    positive = false;
    playing_sound = Zorv::Audio::PlayingSound();
    localised_data.clear();
    rate_me_panel = engine::Ref<engine::GameObject>();
    d_rate = {};
    time_interval = 60.f;
    last_time = 0.f;
}

}  // namespace RateMeDialogue
