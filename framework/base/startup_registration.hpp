#pragma once
// Zorv::RegisterStartup: registers the framework's start-up initialisers with engine::Startup.
// app/main.cpp (and tests that need the start-up sequence) call it once, before the start-up runs.
//
// The order within each phase is pinned here and nowhere else (app/registration.cpp calls the
// layers' Register... functions in this order; tests/app_services/analytics pins it):
//   before the zero scene: 1. "Zorv::ZorvSettings::Init" (so the start-up switch is known to
//                             every initialiser after it)
//                          2. "Zorv::AnalyticsLog::AnalyticsRuntimeSink::Subscrbe" (app services;
//                             obeys the start-up switch)
//   after the zero scene:  1. the scene loader (RegisterSceneStartup), later the pause manager
//                             and the version check as their modules land
//                          2. "Zorv::AnalyticsLog::AnalyticsServiceSink::Subscribe" (app services;
//                             runs whatever the start-up switch says)
namespace Zorv {

void RegisterStartup();

}  // namespace Zorv
