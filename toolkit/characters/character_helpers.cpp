/*
 * Plays the typing sound on request and, at begin, switches on the linked object if one is set.
 */
#include "toolkit/characters/character_helpers.hpp"

#include "app_services/audio/audio_controller.hpp"
#include "engine/core/game_object.hpp"

void RaccoonSupport::PlayKeyboardSound() { Zorv::AudioController::PlaySound("typing", Zorv::StreamGroup::FX, 1.f, false); }

void StartPoint::OnBegin() {
    if (game) game->SetActive(true);
}
