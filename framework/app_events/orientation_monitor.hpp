#pragma once
// Zorv::OrientationMonitor: raises an event when the screen turns between portrait and landscape.
//
//   Zorv::OrientationMonitor::OnOrientationChanged += {this, &Layout::Refit};
//   if (Zorv::OrientationMonitor::IsLandscape()) ...
//
// Landscape means landscape-left or landscape-right. On a device that may not turn both ways (no
// landscape, or no portrait, among the allowed auto-rotations) a subscription is dropped silently
// and makes nothing. The agent watches only while somebody listens; IsLandscape() then reads the
// orientation last seen, and without listeners the one seen when the agent was made.
#include "framework/events/event_accessor.hpp"
#include "framework/events/safe_event.hpp"
#include "framework/services/agent_object.hpp"

namespace Zorv {

class OrientationMonitor : public AgentObject<OrientationMonitor> {
public:
    using Handler = SafeEvent<void()>::Handler;

    static inline SafeEvent<void()> changed;

    static void AddOnOrientationChanged(const Handler& handler);
    static void RemoveOnOrientationChanged(const Handler& handler);
    // The same two as an event.
    static inline const EventAccessor<void()> OnOrientationChanged{&OrientationMonitor::AddOnOrientationChanged,
                                                                   &OrientationMonitor::RemoveOnOrientationChanged};
    static bool IsLandscape();
    static bool CheckLandscapeOrientation();

    bool landscape = false;  // the orientation last seen

protected:
    void OnCreate() override;
    void Tick() override;
};

}  // namespace Zorv
