/*
 * Fills the two clip tables from packaged sounds: the language-independent one once at
 * construction, the language one anew on each switch, which ends in SetReadyLanguage.
 */
#include "framework/localization/localization_resources.hpp"

#include <string>

#include "engine/audio/audio_clips.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"

namespace Zorv::Localization {

LocalizationResources::LocalizationResources() {
    for (const engine::AudioClipPtr& clip : engine::AudioClips::LoadAll(nonlanguage_path))
        AddSound(clip, nonlanguage_sounds);
}

// Skips the same-language test of the other overload, so calling it again reloads the clips.
void LocalizationResources::InitLanguage() { InitLanguageSounds(Languages::DetectLanguage(true)); }

void LocalizationResources::InitLanguage(Languages::Language required_lang) {
    if (required_lang == loaded_lang) return;
    if (!Languages::IsAvailable(required_lang)) {
        engine::Log::Error(std::string(log_prefix) + "Language are not available for project " +
                           std::string(Languages::Name(required_lang)));
        return;
    }
    InitLanguageSounds(required_lang);
}

void LocalizationResources::InitLanguageSounds(Languages::Language lang) {
    // AddSound keeps the first clip under a name, so without this clearing the previous language's
    // clips would win over the new ones.
    language_sounds.clear();
    const std::string name(Languages::Name(lang));
    if (engine::Application::isDebugBuild())
        engine::Log::Info(std::string(log_prefix) + "Initialization localization resources for " + name);
    for (const engine::AudioClipPtr& clip : engine::AudioClips::LoadAll(std::string(multilanguage_path) + name + "/"))
        AddSound(clip, language_sounds);
    // Comes last so that subscribers to OnLanguageLoaded already find the new clips.
    SetReadyLanguage(lang, true);
}

}  // namespace Zorv::Localization
