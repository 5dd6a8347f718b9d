/*
 * Holds the layer names in a function-local list built on first use, where Add only appends, so an
 * index handed out earlier stays valid until the list is reset.
 */
#include "engine/render/sorting_layers.hpp"

#include <algorithm>

namespace engine {
namespace {

std::vector<std::string> BuiltIn() { return {"Default", "Back", "Item", "Front", "UI"}; }

std::vector<std::string>& Names() {
    static std::vector<std::string> names = BuiltIn();
    return names;
}

}  // namespace

const std::vector<std::string>& SortingLayers::names() { return Names(); }

int SortingLayers::IndexOf(std::string_view name) {
    const auto& names = Names();
    auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

int SortingLayers::Add(std::string_view name) {
    // Adding "Item" again returns 2 and changes nothing; the first new name after the built-in
    // ones gets 5.
    if (int index = IndexOf(name); index >= 0) return index;
    Names().emplace_back(name);
    return static_cast<int>(Names().size()) - 1;
}

void SortingLayers::ResetForTests() { Names() = BuiltIn(); }

}  // namespace engine
