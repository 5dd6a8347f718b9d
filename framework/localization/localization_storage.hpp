#pragma once
// Zorv::Localization::LocalizationStorage: the base of the clip storage the localization manager
// installs. It keeps the clips of the loaded language and the language-independent clips, keyed by
// lower-case name, and knows which language is loaded. A derived storage loads a language's clips
// and then calls SetReadyLanguage, which queues that language's text table, stores the choice and
// raises OnLanguageLoaded.
//
//   class MyStorage : public Zorv::Localization::LocalizationStorage {
//       void InitLanguage() override { InitLanguage(Languages::DetectLanguage(true)); }
//       void InitLanguage(Languages::Language lang) override { /* load clips */ SetReadyLanguage(lang, true); }
//   };
//   Zorv::LocalizationManager::Initialize(std::make_unique<MyStorage>(), Languages::Language::None);
//
// While nothing is loaded, GetLoadedLang() is the detection without availability check, so the
// current language is known (and nothing is stored) before the first load.
// State: OnLanguageLoaded is process-wide (main thread only).
#include <map>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.hpp"
#include "framework/events/safe_event.hpp"
#include "framework/localization/languages.hpp"

namespace Zorv::Localization {

class LocalizationStorage {
public:
    static constexpr const char* log_prefix = "LocalizationManager: ";
    using ClipTable = std::map<std::string, engine::AudioClipPtr, std::less<>>;

    // Raised with the language each time one has been made ready (clips loaded, choice stored); the
    // text table may still be on its way (see LocalizationManager::OnLanguageTextLoaded).
    static inline SafeEvent<void(Languages::Language)> OnLanguageLoaded;

    virtual ~LocalizationStorage() = default;

    // Loads the detected language (first start-up) or a required one (every later switch).
    virtual void InitLanguage() = 0;
    virtual void InitLanguage(Languages::Language required_lang) = 0;

    // The loaded language, or Languages::DetectLanguage(false) while none is loaded.
    virtual Languages::Language GetLoadedLang() const;
    virtual bool IsLanguageReady() const;
    // By lower-case name. The language-independent lookup counts an empty table as found with no
    // clip, so a storage without such clips answers quietly.
    virtual bool TryGetSoundLang(std::string_view name, engine::AudioClipPtr& clip) const;
    virtual bool TryGetSoundNonLang(std::string_view name, engine::AudioClipPtr& clip) const;

    // Adds under the clip's lower-case name; a name already held is logged and the first clip stays.
    void AddSound(const engine::AudioClipPtr& clip, ClipTable& table);

    ClipTable language_sounds;
    ClipTable nonlanguage_sounds;
    Languages::Language loaded_lang = Languages::Language::None;

protected:
    // Marks `lang` loaded, queues its text table, stores it as the choice when `save`, and raises
    // OnLanguageLoaded, in that order.
    void SetReadyLanguage(Languages::Language lang, bool save);
};

}  // namespace Zorv::Localization
