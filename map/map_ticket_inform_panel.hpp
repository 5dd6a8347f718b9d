#pragma once
// GameMap::MapTicketInformPanel: the ticket counter in the top-right corner of the map: a gold
// ticket picture (`goObj`) and the count (`textTicketCounter`, white, with ink copies behind it as
// its outline). It shows the stored count when created and every new count the ticket store
// raises; the rocket's controller hides it while the rocket is in space.
//
// The counter is a child of the main camera and keeps its own depth: OnBegin puts it 0.3 units
// inside the camera's top-right corner (plus half the ticket's size) at the depth it was given, so
// it stays in front of the camera whatever the camera's own depth. Counts are plain decimal numbers.
// State: `instance` (static, the last counter created).
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/math/vector2.hpp"

namespace engine {
class GameObject;
class TextMesh;
}  // namespace engine

namespace GameMap {

class MapTicketInformPanel : public engine::Component {
public:
    static inline engine::Ref<MapTicketInformPanel> instance;
    engine::Ref<engine::TextMesh> textTicketCounter;
    std::vector<engine::Ref<engine::TextMesh>> outline;  // ink copies behind the count
    engine::Ref<engine::GameObject> goObj;
    engine::Vector2 cornerOffset{1.f, 0.7f};  // world units from the corner to the counter's centre

    void ShowHide(bool enable, float speed);
    void SetText(const std::string& text);

    void OnCreate() override;
    void OnBegin() override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    void ShowCount(int count);
};

}  // namespace GameMap
