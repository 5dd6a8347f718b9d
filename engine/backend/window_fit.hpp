#pragma once
// Where a window of a wanted size opens: inside the display's usable area (without the panels and
// docks), centred there, shrunk when it does not fit, and always with the wanted aspect.
#include <algorithm>
#include <cmath>

namespace engine {

struct WindowArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

inline WindowArea FitWindow(int width, int height, const WindowArea& usable) {
    if (width <= 0 || height <= 0 || usable.width <= 0 || usable.height <= 0) {
        return {usable.x, usable.y, std::max(width, 1), std::max(height, 1)};
    }
    const double scale = std::min({1.0, static_cast<double>(usable.width) / width,
                                   static_cast<double>(usable.height) / height});
    WindowArea area;
    area.width = std::max(1, static_cast<int>(std::floor(width * scale)));
    area.height = std::max(1, static_cast<int>(std::floor(height * scale)));
    area.x = usable.x + (usable.width - area.width) / 2;
    area.y = usable.y + (usable.height - area.height) / 2;
    return area;
}

}  // namespace engine
