/*
 * Ties each root to its slot in both directions: rootSlot_ names a slot, and the object counts as
 * listed if that slot points back at it. A stale rootSlot_ left by Remove therefore does no harm.
 * Whatever shifts slots has to rewrite rootSlot_ for the roots it moved, as Insert and Compact do.
 */
#include "engine/core/root_list.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"

namespace engine {

void RootList::Append(GameObject& object) {
    object.rootSlot_ = slots_.size();
    slots_.push_back(&object);
    ++live_;
}

void RootList::Insert(GameObject& object, std::size_t index) {
    if (index >= live_) {
        Append(object);
        return;
    }
    // `index` counts live roots, but slots_ also holds the gaps. With slots {null, A, B}, index 1
    // means before B, while slot 1 is A, so the gaps have to go first.
    Compact();
    slots_.insert(slots_.begin() + static_cast<std::ptrdiff_t>(index), &object);
    ++live_;
    for (std::size_t i = index; i < slots_.size(); ++i) slots_[i]->rootSlot_ = i;
}

bool RootList::Contains(const GameObject& object) const {
    return object.rootSlot_ < slots_.size() && slots_[object.rootSlot_] == &object;
}

void RootList::Remove(GameObject& object) {
    if (!Contains(object)) return;
    slots_[object.rootSlot_] = nullptr;
    --live_;
    if (live_ == 0) {
        slots_.clear();
    } else if (slots_.size() - live_ > live_) {
        // With 5 slots and 2 live roots the 3 holes outnumber the roots and are closed; with 4
        // slots and 2 live they stay.
        Compact();
    }
}

std::size_t RootList::IndexOf(const GameObject& object) const {
    if (!Contains(object)) return live_;
    return static_cast<std::size_t>(std::count_if(slots_.begin(), slots_.begin() + static_cast<std::ptrdiff_t>(object.rootSlot_),
                                                  [](const GameObject* g) { return g != nullptr; }));
}

std::size_t RootList::OrderKey(const GameObject& object) const {
    return Contains(object) ? object.rootSlot_ : slots_.size();
}

void RootList::Clear() {
    slots_.clear();
    live_ = 0;
}

std::vector<GameObject*> RootList::Snapshot() const {
    std::vector<GameObject*> out;
    out.reserve(live_);
    for (GameObject* object : *this) out.push_back(object);
    return out;
}

void RootList::Compact() {
    if (slots_.size() == live_) return;
    std::erase(slots_, nullptr);
    for (std::size_t i = 0; i < slots_.size(); ++i) slots_[i]->rootSlot_ = i;
}

}  // namespace engine
