/*
 * Stores and finds clips by folded name, and finishes a language switch by starting the text load
 * and telling subscribers.
 */
#include "framework/localization/localization_storage.hpp"

#include <stdexcept>

#include "engine/audio/audio_clips.hpp"
#include "framework/base/utils.hpp"
#include "framework/localization/localization_manager.hpp"

namespace Zorv::Localization {

Languages::Language LocalizationStorage::GetLoadedLang() const {
    return loaded_lang != Languages::Language::None ? loaded_lang : Languages::DetectLanguage(false);
}

bool LocalizationStorage::IsLanguageReady() const { return loaded_lang != Languages::Language::None; }

bool LocalizationStorage::TryGetSoundLang(std::string_view name, engine::AudioClipPtr& clip) const {
    // The match is exact, so callers fold the name first, as GetSound does. On a miss clip is left
    // as it was.
    auto found = language_sounds.find(name);
    if (found == language_sounds.end()) return false;
    clip = found->second;
    return true;
}

bool LocalizationStorage::TryGetSoundNonLang(std::string_view name, engine::AudioClipPtr& clip) const {
    if (nonlanguage_sounds.empty()) {
        clip = nullptr;
        return true;
    }
    auto found = nonlanguage_sounds.find(name);
    if (found == nonlanguage_sounds.end()) return false;
    clip = found->second;
    return true;
}

void LocalizationStorage::AddSound(const engine::AudioClipPtr& clip, ClipTable& table) {
    if (!clip) return;
    std::string key = engine::AudioClips::FoldCase(clip->name());
    // emplace does not overwrite an existing entry, and the exception object is only built for the
    // log, not thrown.
    if (!table.emplace(key, clip).second) {
        Utils::LogException(std::invalid_argument("An item with the same key has already been added. Key: " + key),
                            std::string(log_prefix) + "Can't add sound [" + clip->name() + "]");
    }
}

void LocalizationStorage::SetReadyLanguage(Languages::Language lang, bool save) {
    // Set first because ResultLoadTextHandler judges an arriving table by the installed storage's
    // loaded_lang. Subscribers run last, after the choice has been saved when that was asked for.
    loaded_lang = lang;
    LocalizationManager::InitLanguageText(lang);
    if (save) Languages::SaveSetting(lang);
    OnLanguageLoaded.Invoke(lang);
}

}  // namespace Zorv::Localization
