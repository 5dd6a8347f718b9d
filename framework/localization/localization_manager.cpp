/*
 * Routes language switches, text lookups and clip lookups through one installed storage and one
 * text table. A switch goes to the storage, which calls back into InitLanguageText once its clips
 * are loaded; QueueText then starts a loadable, and ResultLoadTextHandler decides whether the
 * arriving table is taken. Tables can land after a further switch, so the handler checks them
 * against the storage's loaded language and fallback_from_, which marks a retry in the main
 * language.
 */
#include "framework/localization/localization_manager.hpp"

#include <utility>

#include "engine/audio/audio_clips.hpp"
#include "engine/core/log.hpp"
#include "framework/base/zorv_settings.hpp"
#include "framework/localization/loadable_lang_text.hpp"

namespace Zorv {

using Language = Languages::Language;

// A function-local static is built on first use, so calls made during the static initialization of
// other translation units find it ready. The returned reference lets InstallStorage and
// ResetForTests replace the pointer itself.
std::unique_ptr<Localization::LocalizationStorage>& LocalizationManager::installed() {
    static std::unique_ptr<Localization::LocalizationStorage> storage;
    return storage;
}

std::shared_ptr<Localization::LocalizationText>& LocalizationManager::text() {
    static std::shared_ptr<Localization::LocalizationText> table;
    return table;
}

Localization::LocalizationStorage* LocalizationManager::storage() { return installed().get(); }

void LocalizationManager::InstallStorage(std::unique_ptr<Localization::LocalizationStorage> storage_handler) {
    // The previous storage is destroyed here, so pointers taken from storage() earlier must not be
    // used afterwards.
    installed() = std::move(storage_handler);
}

void LocalizationManager::ResetForTests() {
    installed().reset();
    text().reset();
    fallback_from_ = Language::None;
}

Language LocalizationManager::GetLanguage() {
    if (Localization::LocalizationStorage* current = storage()) return current->GetLoadedLang();
    return Languages::DetectLanguage(false);
}

void LocalizationManager::Initialize(std::unique_ptr<Localization::LocalizationStorage> storage_handler,
                                     Language target) {
    // The storage has to be in place before it loads, because loading raises OnLanguageLoaded and
    // subscribers that call GetSound or GetLanguage look it up through storage().
    InstallStorage(std::move(storage_handler));
    if (!storage()) return;
    if (target != Language::None) {
        storage()->InitLanguage(target);
    } else {
        storage()->InitLanguage();
    }
}

void LocalizationManager::SetLanguage(Language lang) {
    if (!storage()) {
        engine::Log::Error(std::string(log_prefix) + "You try to set the language [" + std::string(Languages::Name(lang)) +
                           "] early. " + earlyTryMessage);
        return;
    }
    storage()->InitLanguage(lang);
}

Language LocalizationManager::loaded_text_lang() { return text() ? text()->loaded_lang() : Language::None; }

std::string LocalizationManager::GetString(std::string_view key, std::string_view defValue) {
    if (text()) return text()->Item(key, defValue);
    // With no text format configured no table will be queued, so the default is the normal answer
    // and nothing is logged.
    if (static_cast<TextFormat>(ZorvSettings::settings().locale_text_format) != TextFormat::none) {
        engine::Log::Error(std::string(log_prefix) + "You try to get the string [" + std::string(key) + "] early. " +
                           earlyTryMessage);
    }
    return std::string(defValue);
}

engine::AudioClipPtr LocalizationManager::GetSound(std::string_view name) {
    Localization::LocalizationStorage* current = storage();
    if (!current) {
        engine::Log::Error(std::string(log_prefix) + "You try to get the AudioClip [" + std::string(name) + "] early. " +
                           earlyTryMessage);
        return nullptr;
    }
    std::string key = engine::AudioClips::FoldCase(name);
    engine::AudioClipPtr clip;
    if (current->TryGetSoundLang(key, clip)) return clip;
    // While the language-independent table is empty this succeeds with a null clip, so GetSound
    // returns null without the error below.
    if (current->TryGetSoundNonLang(key, clip)) return clip;
    engine::Log::Error(std::string(log_prefix) + "Sound [" + std::string(name) + "] not found!");
    return nullptr;
}

void LocalizationManager::AddSound(const engine::AudioClipPtr& clip, bool multilanguage) {
    if (!clip) {
        engine::Log::Error(std::string(log_prefix) + "You try to add the NULL AudioClip");
        return;
    }
    Localization::LocalizationStorage* current = storage();
    if (!current) {
        engine::Log::Error(std::string(log_prefix) + "You try to add the AudioClip [" + clip->name() + "] early. " +
                           earlyTryMessage);
        return;
    }
    current->AddSound(clip, multilanguage ? current->language_sounds : current->nonlanguage_sounds);
}

std::string LocalizationManager::FileExtension(TextFormat format) {
    switch (format) {
        case TextFormat::JsonSingleRoot:
        case TextFormat::JsonSeveralRoot:
            return ".json";
        case TextFormat::XmlSingleRoot:
        case TextFormat::XmlSeveralRoot:
            return ".xml";
        default:
            return "";
    }
}

void LocalizationManager::InitLanguageText(Language lang) {
    // Each switch starts without a fallback, so a main-language table queued earlier is not taken
    // for a language whose own table has not failed since.
    fallback_from_ = Language::None;
    QueueText(lang);
}

void LocalizationManager::QueueText(Language lang) {
    const ZorvSettingsData& settings = ZorvSettings::settings();
    const auto format = static_cast<TextFormat>(settings.locale_text_format);
    if (format == TextFormat::none) return;
    // Switching from Russian to another language and back before the other table lands finds
    // Russian still in text(), so nothing is queued and OnLanguageTextLoaded is not raised.
    if (text() && text()->loaded_lang() == lang) return;
    PathInfo path(settings.localized_text_path.prefix, settings.localized_text_path.postfix);
    auto loadable = std::make_shared<Localization::LoadableLangText>(path, format, &ResultLoadTextHandler, lang);
    loadable->LoadOnZeroScene();
}

void LocalizationManager::ResultLoadTextHandler(std::shared_ptr<Localization::LocalizationText> result,
                                                bool successfully, Language lang) {
    const Language current = storage() ? storage()->loaded_lang : Language::None;
    const Language main = Languages::GetMainLanguage();
    // Say Russian is loaded and English is the main language: a Russian table is wanted, an
    // English one only after Russian's failed and set fallback_from_ to Russian. With no storage
    // or no loaded language every table is refused.
    const bool wanted = current != Language::None &&
                        (lang == current || (lang == main && fallback_from_ == current));
    if (!wanted) {
        engine::Log::Warning(std::string(log_prefix) + "Text file for " + std::string(Languages::Name(lang)) +
                             " arrived after the language changed; it is not used");
        return;
    }
    if (successfully && result) {
        result->loaded_lang_ = lang;
        // The table is stored before the event is raised, so subscribers calling GetString read
        // the new texts.
        text() = std::move(result);
        if (lang == current) fallback_from_ = Language::None;
        OnLanguageTextLoaded.Invoke(lang);
        return;
    }
    engine::Log::Warning(std::string(log_prefix) + "Text file for " + std::string(Languages::Name(lang)) +
                         " not found !");
    // The retry stops at the main language, so its own failure does not queue it again.
    // fallback_from_ is set first because this handler tests it when the main table arrives. If
    // that table is already in use, QueueText returns at once and it simply stays.
    if (lang != main) {
        fallback_from_ = lang;
        QueueText(main);
    }
}

}  // namespace Zorv
