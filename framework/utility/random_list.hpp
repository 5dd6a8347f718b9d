#pragma once
// Zorv::Utility::RandomList<T>: a list that deals its elements in a shuffled cycle: every element
// once, in an order drawn at the first Get, then the same order again.
//
//   Zorv::Utility::RandomList<std::string> praise({"Great", "Well done", "Super"});
//   Play(praise.Get());                    // each of the three before any repeats
//
// It is a std::vector with two fields more. Get shuffles again only when the size moved by more
// than one element since the last shuffle (so adding or removing one keeps the cycle), or after
// ForceShuffle. After a shuffle the element at position 1 comes first and the one at 0 last.
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "framework/base/utils.hpp"

namespace Zorv::Utility {

template <class T>
class RandomList : public std::vector<T> {
public:
    static constexpr int kNeverShuffled = -3;

    RandomList() = default;
    explicit RandomList(std::size_t capacity) { this->reserve(capacity); }
    RandomList(std::initializer_list<T> items) : std::vector<T>(items) {}
    explicit RandomList(const std::vector<T>& items) : std::vector<T>(items) {}

    // T's default for an empty list.
    T Get() {
        const int count = static_cast<int>(this->size());
        if (count == 0) return T{};
        if (std::abs(last_shuffled - count) > 1) {
            Utils::ShuffleThis<T>(*this);
            last_shuffled = count;
            index_ = 0;
        }
        index_ = (index_ + 1) % count;
        return (*this)[static_cast<std::size_t>(index_)];
    }
    void ForceShuffle() { last_shuffled = kNeverShuffled; }

    int index() const { return index_; }
    void set_index(int value) { index_ = value; }

    int last_shuffled = kNeverShuffled;  // the size at the last shuffle

private:
    int index_ = 0;  // position handed out last
};

}  // namespace Zorv::Utility
