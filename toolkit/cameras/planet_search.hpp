#pragma once
// The planet-search game's classes that the camera controller follows. The game (games/space/)
// completes them here with the rest of its own members; what stands below is what the toolkit
// relies on and must stay:
//   MiniGame4_Orbits::OnSearchNextPlanet  raised each time the game asks for the next planet, with
//       the game's own list of target planets not yet found (never empty); its first element is the
//       planet asked for now. Components subscribe while active and unsubscribe when inactive.
//   MiniGame4_Planet                      a planet of the scene; only its object's position is read.
//   MiniGame4_CamScaleParams              on the planet-search camera (beside the controller): the
//       orthographic sizes for the search (`search`) and the overview (`maxOut`), set by the game
//       when the component is created, from the camera's aspect ratio.
// Static state: the event's handler list, for the whole run.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"

namespace nMiniGame4_Orbits {

class MiniGame4_Planet : public engine::Component {};

class MiniGame4_CamScaleParams : public engine::Component {
public:
    float search = 5.f;  // orthographic size while searching
    float maxOut = 5.f;  // orthographic size of the overview
};

class MiniGame4_Orbits : public engine::Component {
public:
    using PlanetList = std::vector<engine::Ref<MiniGame4_Planet>>;

    static inline engine::Event<PlanetList&> OnSearchNextPlanet;
};

}  // namespace nMiniGame4_Orbits
