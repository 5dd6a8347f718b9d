/*
 * Polls the screen orientation in Tick and raises one event when it passes between landscape and
 * portrait. The agent's landscape field holds the last known state: OnCreate fills it and Tick
 * compares against it, while adding and removing handlers turns the tick on and off.
 */
#include "framework/app_events/orientation_monitor.hpp"

#include "engine/core/log.hpp"
#include "engine/platform/screen.hpp"

namespace Zorv {

bool OrientationMonitor::CheckLandscapeOrientation() {
    const engine::ScreenOrientation o = engine::Screen::orientation();
    return o == engine::ScreenOrientation::LandscapeLeft || o == engine::ScreenOrientation::LandscapeRight;
}

void OrientationMonitor::AddOnOrientationChanged(const Handler& handler) {
    using engine::Screen;
    const bool landscapeAllowed = Screen::autorotateToLandscapeLeft || Screen::autorotateToLandscapeRight;
    const bool portraitAllowed = Screen::autorotateToPortrait || Screen::autorotateToPortraitUpsideDown;
    // At least one landscape and one portrait direction must be allowed; with only the two
    // landscapes on, the handler is not added and no agent is made.
    if (!landscapeAllowed || !portraitAllowed) return;
    CheckAgent();
    if (agent) agent->SetEnabled(true);
    changed += handler;
}

void OrientationMonitor::RemoveOnOrientationChanged(const Handler& handler) {
    if (!changed) return;
    changed -= handler;
    if (!changed && agent) agent->SetEnabled(false);
}

bool OrientationMonitor::IsLandscape() {
    CheckAgent();
    return agent ? agent->landscape : CheckLandscapeOrientation();
}

void OrientationMonitor::OnCreate() {
    AgentObject<OrientationMonitor>::OnCreate();
    landscape = CheckLandscapeOrientation();
}

void OrientationMonitor::Tick() {
    if (!changed) return;
    // Going from LandscapeLeft to LandscapeRight is no change here, as both count as landscape.
    if (CheckLandscapeOrientation() == landscape) return;
    landscape = !landscape;
    engine::Log::Error("Changed");
    changed.Invoke();
}

}  // namespace Zorv
