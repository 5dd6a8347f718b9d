#pragma once
// "AudioDemo": a rocket on a night sky that says a voice line, then ticks a soft effect every second
// and a half over a quiet music loop. In a window it is heard; headless it runs silent with the
// same timing.
namespace app {

void RegisterAudioDemo();

}  // namespace app
