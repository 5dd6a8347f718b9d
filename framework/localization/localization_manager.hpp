#pragma once
// Zorv::LocalizationManager: the static facade of localization: the current language, texts by
// key, clips by name, and the events that tell when a language (and later its text table) is ready.
//
//   Zorv::LocalizationManager::Initialize(std::make_unique<LocalizationResources>(), Lang::None);  // start-up
//   label = Zorv::LocalizationManager::GetString("play_btn", "Play");
//   engine::AudioClipPtr hello = Zorv::LocalizationManager::GetSound("Hello");   // language clips first
//   Zorv::LocalizationManager::OnLanguageTextLoaded += {this, &Menu::RefreshTexts};
//   Languages::SetLanguage(Languages::GetNextLanguage());
//
// GetLanguage() is the installed storage's GetLoadedLang() (itself the detection without
// availability check while no language is loaded), and Languages::DetectLanguage(false) while no
// storage is installed; so before start-up the device language or the stored choice answers, and
// nothing is stored.
//
// A switch replaces the language clips at once, stores the choice, queues the language's text table
// (a LoadableLangText with LoadOnZeroScene) and raises OnLanguageLoaded; the table arrives later
// and raises OnLanguageTextLoaded when it is taken, so text users refresh on both events. The table
// in use stays until its successor arrives. Only a table for the loaded language is taken, or the
// main language's after that language's own table failed; a table that lands after the language
// changed again is refused. A failed table falls back to the main language's once. With the
// settings' locale_text_format none no table is used.
//
// Calls before Initialize (GetSound, AddSound, SetLanguage) log the early-call error and do nothing.
// State (main thread only): the storage (owned here), the table, the fallback in progress.
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.hpp"
#include "framework/events/safe_event.hpp"
#include "framework/localization/languages.hpp"
#include "framework/localization/localization_storage.hpp"
#include "framework/localization/localization_text.hpp"
#include "framework/localization/text_format.hpp"

namespace Zorv {

class LocalizationManager {
public:
    static constexpr const char* log_prefix = "LocalizationManager: ";
    static constexpr const char* earlyTryMessage =
        "Resources are still being analyzed. Everything should be ready during the transition from the "
        "initialization scene.";

    // The storage's ready event (subscribing the same handler twice keeps one).
    static inline SafeEvent<void(Languages::Language)>& OnLanguageLoaded =
        Localization::LocalizationStorage::OnLanguageLoaded;
    // Raised with the table's language each time a text table is taken.
    static inline SafeEvent<void(Languages::Language)> OnLanguageTextLoaded;

    static Languages::Language GetLanguage();

    // Installs the storage, then loads `target`, or the detected language for None.
    static void Initialize(std::unique_ptr<Localization::LocalizationStorage> storage_handler,
                           Languages::Language target);
    static void SetLanguage(Languages::Language lang);

    // The table's text for `key`; see LocalizationText::Item. Before a table is loaded: `defValue`
    // (with the early-call error when texts are configured).
    static std::string GetString(std::string_view key, std::string_view defValue);
    static std::string GetString(std::string_view key) { return GetString(key, Localization::LocalizationText::empty); }

    // The clip by name (any case): the language clips first, then the language-independent ones.
    static engine::AudioClipPtr GetSound(std::string_view name);
    static void AddSound(const engine::AudioClipPtr& clip, bool multilanguage);

    static const std::shared_ptr<Localization::LocalizationText>& localization_text() { return text(); }
    static Languages::Language loaded_text_lang();
    // The installed storage; null until one is installed.
    static Localization::LocalizationStorage* storage();
    // Takes ownership and replaces the storage installed before (null uninstalls); loads nothing.
    static void InstallStorage(std::unique_ptr<Localization::LocalizationStorage> storage_handler);

    static std::string FileExtension(TextFormat format);

    // Forgets the storage, the table and a fallback in progress (not the event subscribers).
    static void ResetForTests();

private:
    friend class Localization::LocalizationStorage;
    static void InitLanguageText(Languages::Language lang);
    static void QueueText(Languages::Language lang);
    static void ResultLoadTextHandler(std::shared_ptr<Localization::LocalizationText> result, bool successfully,
                                      Languages::Language lang);

    static std::unique_ptr<Localization::LocalizationStorage>& installed();
    static std::shared_ptr<Localization::LocalizationText>& text();
    // The language whose own table failed while the main language's is on its way.
    static inline Languages::Language fallback_from_ = Languages::Language::None;
};

}  // namespace Zorv
