#pragma once
// AdDebuggerWindow: the stand-in for the ad service's debugger of one configured manager. It is a
// small immediate-GUI window on a persistent object that lists the manager's state each frame
// (initialised, test mode, each kind's readiness, banner position and size, interstitial interval,
// last mediation per kind) until its "Close" button is pressed.
//
//   Zorv::AdDebuggerWindow::Open(0);   // the main manager; 1 is the service's second manager
//
// Opening the same index again keeps the one window.
#include <string>
#include <vector>

#include "engine/core/component.hpp"

namespace Zorv {

class AdDebuggerWindow : public engine::Component {
public:
    int managerIndex = 0;

    static AdDebuggerWindow& Open(int index);
    // The lines the window shows now.
    std::vector<std::string> StateLines() const;

    void OnDrawGui() override;
};

}  // namespace Zorv
