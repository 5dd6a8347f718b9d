#pragma once
// SortingLayers: the named sorting layers renderers draw in, back to front: "Default", "Back",
// "Item", "Front", "UI", then any added with Add(). A layer's index is its place in that order.
//
// State (main thread only): the list of names in sorting_layers.cpp; ResetForTests restores the
// built-in five.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayers {
public:
    static const std::vector<std::string>& names();
    // -1 when no layer has that name.
    static int IndexOf(std::string_view name);
    // Appends a layer in front of all others; an existing name keeps its place. Returns its index.
    static int Add(std::string_view name);
    static void ResetForTests();
};

}  // namespace engine
