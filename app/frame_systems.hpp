#pragma once
// The systems the game puts into every World's frame (the renderer, the immediate GUI, the test
// ads' overlay) and the settings a run without a window needs. The game executable calls them
// before the loop; the frames benchmark calls them too, so it measures the frames the game draws.
namespace app {

// Adds the world installers; call once per process, before the first World.
void InstallFrameSystems();
// The same systems put into the current World at once (for a World made outside the game loop,
// such as a test or benchmark harness's).
void InstallFrameSystemsNow();
// Headless runs: nobody can press a test ad's close button, so full-screen test ads close by
// themselves after a second.
void PrepareHeadlessRun();

}  // namespace app
