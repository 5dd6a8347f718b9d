#pragma once
// Minigame5: the record of the computer-fault games that the save file keeps a list of. gameType is
// the fault game kind as a number (an Enums::Minigame5 value; -1 in the record the save component
// makes when there is no save file yet). The fault games keep using this record; what they add to it
// goes here, and the save file writes each record as a JSON object with one member per field.
struct Minigame5 {
    explicit Minigame5(int gameType) : gameType(gameType) {}

    int gameType;

    friend bool operator==(const Minigame5&, const Minigame5&) = default;
};
