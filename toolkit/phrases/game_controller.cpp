/*
 * Draws a random line name from the success or failure list and tells whether a line of either
 * list is sounding. Both lists go through the same two helpers, which differ between them only in
 * the list passed in.
 */
#include "toolkit/phrases/game_controller.hpp"

#include "app_services/audio/audio_controller_base.hpp"
#include "engine/core/log.hpp"
#include "toolkit/extensions.hpp"

namespace {

std::string Draw(const std::vector<std::string>& lines, const char* list) {
    if (std::optional<std::string> line = Extensions::RandomOne(lines)) return *line;
    engine::Log::Error(std::string("GameController: the list ") + list + " is empty; no line to play");
    return {};
}

// The first sounding line ends the walk, so the names after it are neither logged nor checked.
bool AnyPlaying(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        engine::Log::Info(line);
        if (Zorv::Audio::AudioControllerBase::IsSoundPlaying(line, false)) return true;
    }
    return false;
}

}  // namespace

std::string GameController::GetRandomSuccsesPhrase() { return Draw(successPhrase, "successPhrase"); }

std::string GameController::GetRandomFailPhrase() { return Draw(failPhrase, "failPhrase"); }

bool GameController::IsSuccsesPhrasePlaying() { return AnyPlaying(successPhrase); }

bool GameController::IsFailsPhrasePlaying() { return AnyPlaying(failPhrase); }
