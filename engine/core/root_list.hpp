#pragma once
// RootList: the top-level objects of one scene in their order (load order, then any sibling moves).
// Appending and removing cost O(1), amortised, so building or tearing down a scene of n roots costs
// O(n): a removed root leaves a hole that a compaction closes once holes outnumber the roots, and
// each root knows its slot. Putting a root at a given position (a sibling move) costs O(n).
// Iterating sees the live roots in order; the list must not change while it is iterated (walk a
// Snapshot() to add or remove roots on the way).
#include <cstddef>
#include <vector>

namespace engine {

class GameObject;

class RootList {
public:
    class Iterator {
    public:
        GameObject* operator*() const { return *at_; }
        Iterator& operator++() {
            ++at_;
            Skip();
            return *this;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }

    private:
        friend class RootList;
        Iterator(GameObject* const* at, GameObject* const* end) : at_(at), end_(end) { Skip(); }
        void Skip() {
            while (at_ != end_ && *at_ == nullptr) ++at_;
        }
        GameObject* const* at_;
        GameObject* const* end_;
    };

    // At the end.
    void Append(GameObject& object);
    // Before the root now at `index` (clamped; past the end appends).
    void Insert(GameObject& object, std::size_t index);
    // Nothing happens when the object is not in this list.
    void Remove(GameObject& object);
    bool Contains(const GameObject& object) const;
    // Position among the live roots; size() when absent. O(n).
    std::size_t IndexOf(const GameObject& object) const;
    // A key that orders roots as the list does (an absent object after every root), in O(1); valid
    // while the list does not change.
    std::size_t OrderKey(const GameObject& object) const;
    // Forgets every root (the objects themselves are left alone).
    void Clear();

    std::size_t size() const { return live_; }
    bool empty() const { return live_ == 0; }
    std::vector<GameObject*> Snapshot() const;

    Iterator begin() const { return Iterator(slots_.data(), slots_.data() + slots_.size()); }
    Iterator end() const { return Iterator(slots_.data() + slots_.size(), slots_.data() + slots_.size()); }

private:
    void Compact();

    std::vector<GameObject*> slots_;  // roots in order, nullptr where one was removed
    std::size_t live_ = 0;
};

}  // namespace engine
