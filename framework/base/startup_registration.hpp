#pragma once
// Zorv::RegisterStartup: registers the framework's start-up initialisers with engine::Startup.
// app/main.cpp (and tests that need the start-up sequence) call it once, before the start-up runs.
//
// The order within each phase is pinned here and nowhere else:
//   before the zero scene: 1. "Zorv::ZorvSettings::Init" (so the start-up switch is known to
//                             every initialiser after it)
//   after the zero scene:  none yet; the scene loader, pause manager and version check join here
//                             in that order as their modules land.
namespace Zorv {

void RegisterStartup();

}  // namespace Zorv
