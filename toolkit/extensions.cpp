/*
 * Implements the helpers that need no template: reading a number out of an object name, testing
 * visibility, testing the pointer against the UI and drawing a random float. The visibility and
 * pointer tests answer false when there is no camera or event system to ask.
 */
#include "toolkit/extensions.hpp"

#include <charconv>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/input/input.hpp"
#include "engine/math/vector2.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/event_system.hpp"

int Extensions::GetNumberFromName(std::string_view name) {
    const std::size_t open = name.find('(');
    std::string_view rest = open == std::string_view::npos ? name : name.substr(open + 1);
    std::string digits;
    for (char c : rest) {
        // For "Level (12)" the rest is "12)" and the digits become "12".
        if (c != ')') digits.push_back(c);
    }
    // Integer parsing in the game's manner: surrounding blanks allowed, a sign, digits only.
    std::size_t begin = digits.find_first_not_of(" \t");
    std::size_t end = digits.find_last_not_of(" \t");
    if (begin == std::string::npos) return 0;
    std::string_view text(digits.data() + begin, end - begin + 1);
    // from_chars accepts a minus sign but no plus sign, so a plus is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12a" gives 0, and so does a number too large for int. A
    // caller cannot tell these from a real 0.
    if (ec != std::errc() || ptr != text.data() + text.size() || text.empty()) return 0;
    return value;
}

bool Extensions::IsVisible(const engine::Transform& transform) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    const engine::Vector3 p = camera->WorldToViewportPoint(transform.position());
    // The depth test is needed because a point behind the camera can still project into the 0 to 1
    // range.
    return p.x > 0.f && p.x < 1.f && p.y > 0.f && p.y < 1.f && p.z > 0.f;
}

bool Extensions::IsPointerOverUIObject() {
    const engine::EventSystem* system = engine::EventSystem::current();
    if (!system) return false;
    const engine::Vector3 mouse = engine::Input::mousePosition();
    return !system->RaycastAll(engine::Vector2(mouse.x, mouse.y)).empty();
}

float Extensions::DoRandomValue(const engine::Component*, float min, float max) { return engine::Random::Range(min, max); }
