#pragma once
// AudioManagerLight: speaks the voice lines its scene gives it, in the VOICE group: the start lines
// when it begins, the win lines (plus one random praise line) on a win, the lose lines on a loss, a
// random praise line now and then. Each played list becomes currentAudio, and a timed StopSound
// ("StopSound", game time) stops the clips currentAudio holds when the list's time has run out;
// when a later call replaced the list in between, that later list is what gets stopped.
//
//   auto& voice = go.AddComponent<AudioManagerLight>();
//   voice.startPhrases = {"bm-75", "qx-bm-91"};
//   voice.winPhrases = {"qx-bm-40"};
//   voice.randomPhrases = {"qx-bm-23", "qx-bm-25"};
//   ... voice.Win();      // "qx-bm-40" then one of randomPhrases
//
// Clips are named as the audio controller knows them (the current language's, else the
// language-independent ones). With an empty randomPhrases, Win and PlayHappyPhrase cannot draw a
// line: they log an error and change nothing. An empty list to play is logged as a warning and
// plays nothing. Seconds; random numbers from engine::Random; main thread only.
#include <string>
#include <vector>

#include "engine/core/component.hpp"

class AudioManagerLight : public engine::Component {
public:
    std::vector<std::string> startPhrases;
    std::vector<std::string> winPhrases;
    std::vector<std::string> losePhrase;
    std::vector<std::string> randomPhrases;
    std::vector<std::string> currentAudio;  // what the next StopSound stops

    void OnBegin() override;

    // Plays the list as one sequence; the seconds it has left (0.1 for nothing played).
    float PlayAllPhrases(const std::vector<std::string>& list);
    void NewStagePhrase() { PlayAllPhrases(winPhrases); }
    void Win() { EndPhrase(winPhrases, true); }
    void Lose() { EndPhrase(losePhrase, false); }
    // The list, and with isHappy one random praise line after it, as one sequence; currentAudio is
    // the list without the drawn line.
    void EndPhrase(const std::vector<std::string>& list, bool isHappy);
    // One random praise line, unless a voice line is sounding already.
    void PlayHappyPhrase();
    // Stops, in every group, each clip of currentAudio.
    void StopSound();

private:
    // Plays `clips`, makes `stopList` current and schedules the stop; the seconds left.
    float Speak(const std::vector<std::string>& clips, const std::vector<std::string>& stopList);
    // A line of randomPhrases; false (logged) when it is empty.
    bool DrawRandom(std::string& line, const char* caller) const;
};
