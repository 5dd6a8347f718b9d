#pragma once
// Registers every layer's scene builders, templates and start-up initialisers with the runtime, in
// one fixed order. The game executable and the whole-game tests call it once before the loop.
namespace app {

void RegisterEverything();

}  // namespace app
