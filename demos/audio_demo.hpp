#pragma once
// "AudioDemo": the game's audio on one screen. Music plays from the start and a voice asks the
// child to tap a picture. The top row holds the five sound settings toggles (all sound, music,
// voice, effects, vibration; the vibration one only on Android): a red slash shows what is off.
// The bottom row holds three big buttons with the click sound: a voice line, a little tune of
// twinkles with pauses between its notes (a named sequence with "||" pauses), and the rocket's
// "Let's fly" followed by a whoosh. In a window it is heard; headless it runs silent with the same
// timing.
namespace app {

void RegisterAudioDemo();

}  // namespace app
