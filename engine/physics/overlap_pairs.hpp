#pragma once
// OverlapPairs<C>: the overlap bookkeeping shared by the 2D and 3D trigger passes (C is Collider2D
// or Collider3D). Each fixed step the pass hands it the pairs that overlap now; it raises
// OnOverlapBegin / Stay / End (or their 3D twins) on every component of both objects. When a
// collider stops taking part, EndAll ends its pairs: its own components hear inside that call, the
// partner at the next step (or at once when asked, or when it is leaving in the same call).
// Engine internal; hooks may deactivate, destroy or add anything, so every raise re-checks that
// its pair is still there.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"

namespace engine::physics_detail {

enum class OverlapHook { Begin, Stay, End };

inline void RaiseOverlap(Component& c, OverlapHook hook, Collider2D& other) {
    switch (hook) {
        case OverlapHook::Begin: c.OnOverlapBegin(other); break;
        case OverlapHook::Stay: c.OnOverlapStay(other); break;
        case OverlapHook::End: c.OnOverlapEnd(other); break;
    }
}

inline void RaiseOverlap(Component& c, OverlapHook hook, Collider3D& other) {
    switch (hook) {
        case OverlapHook::Begin: c.OnOverlapBegin3D(other); break;
        case OverlapHook::Stay: c.OnOverlapStay3D(other); break;
        case OverlapHook::End: c.OnOverlapEnd3D(other); break;
    }
}

template <class C>
class OverlapPairs {
public:
    struct Pair {
        C* a = nullptr;  // the older collider
        C* b = nullptr;
    };
    using Found = std::vector<std::pair<std::uint64_t, Pair>>;

    static std::uint64_t Key(const C& a, const C& b) {
        std::uint64_t x = a.creationSerial(), y = b.creationSerial();
        if (x > y) std::swap(x, y);
        return (x << 32) | (y & 0xffffffffu);
    }
    static std::pair<std::uint64_t, Pair> Make(C& x, C& y) {
        C* a = x.creationSerial() < y.creationSerial() ? &x : &y;
        C* b = a == &x ? &y : &x;
        return {Key(*a, *b), Pair{a, b}};
    }

    bool Contains(const C& a, const C& b) const { return pairs_.count(Key(a, b)) > 0; }

    // One fixed step: late ends of colliders that left, then ends of pairs that parted, then
    // begins and stays in pair order.
    void Update(Found found) {
        std::vector<Departure> late;
        late.swap(departures_);
        for (Departure& d : late) {
            C* receiver = d.receiver.get();
            if (!receiver || !receiver->takesPart() || !d.departedRef) continue;
            Deliver(*receiver, *d.departed, OverlapHook::End, false,
                    [&] { return receiver->takesPart() && static_cast<bool>(d.departedRef); });
        }

        auto byKey = [](const auto& x, const auto& y) { return x.first < y.first; };
        std::sort(found.begin(), found.end(), byKey);
        found.erase(std::unique(found.begin(), found.end(), [](const auto& x, const auto& y) { return x.first == y.first; }),
                    found.end());
        std::vector<std::uint64_t> ended;
        for (const auto& [key, pair] : pairs_) {
            // A marked collider gets no more hooks; its pairs end at its teardown.
            if (pair.a->isMarkedForDestroy() || pair.b->isMarkedForDestroy()) continue;
            if (!std::binary_search(found.begin(), found.end(), std::make_pair(key, Pair{}), byKey)) ended.push_back(key);
        }
        for (std::uint64_t key : ended) {
            auto it = pairs_.find(key);
            if (it == pairs_.end()) continue;
            Pair pair = it->second;
            pairs_.erase(it);
            auto both = [pair] { return pair.a->takesPart() && pair.b->takesPart(); };
            Deliver(*pair.a, *pair.b, OverlapHook::End, false, both);
            Deliver(*pair.b, *pair.a, OverlapHook::End, false, both);
        }
        for (const auto& [key, pair] : found) {
            if (!pair.a->takesPart() || !pair.b->takesPart()) continue;  // left during an earlier hook
            const std::uint64_t k = key;
            auto live = [this, k] { return pairs_.count(k) > 0; };
            OverlapHook hook = OverlapHook::Stay;
            if (!pairs_.count(key)) {
                pairs_[key] = pair;
                hook = OverlapHook::Begin;
            }
            Deliver(*pair.a, *pair.b, hook, false, live);
            Deliver(*pair.b, *pair.a, hook, false, live);
        }
    }

    // `c` stops taking part. `otherSideNow` when it will not exist at the next step.
    void EndAll(C& c, bool otherSideNow) {
        std::vector<std::uint64_t> keys;
        for (const auto& [key, pair] : pairs_) {
            if (pair.a == &c || pair.b == &c) keys.push_back(key);
        }
        for (std::uint64_t key : keys) {
            auto it = pairs_.find(key);
            if (it == pairs_.end()) continue;  // an earlier hook ended it
            C* other = it->second.a == &c ? it->second.b : it->second.a;
            pairs_.erase(it);
            Deliver(c, *other, OverlapHook::End, true, [] { return true; });
            // A partner leaving in the same call (same subtree deactivated or torn down) hears now too.
            const bool otherLeavingToo = !other->IsAlive() || !other->gameObject().activeInHierarchy();
            if (otherLeavingToo) {
                Deliver(*other, c, OverlapHook::End, true, [] { return true; });
            } else if (otherSideNow) {
                if (other->takesPart()) Deliver(*other, c, OverlapHook::End, false, [other] { return other->takesPart(); });
            } else {
                departures_.push_back({Ref<C>(other), &c, Ref<C>(&c)});
            }
        }
    }

    // `c` is being torn down: partners still waiting for its late end hear it now.
    void FlushDepartures(C& c) {
        std::vector<Departure> mine;
        std::erase_if(departures_, [&](Departure& d) {
            if (d.departed != &c) return false;
            mine.push_back(d);
            return true;
        });
        for (Departure& d : mine) {
            C* receiver = d.receiver.get();
            if (receiver && receiver->takesPart()) {
                Deliver(*receiver, c, OverlapHook::End, false, [receiver] { return receiver->takesPart(); });
            }
        }
    }

private:
    struct Departure {
        Ref<C> receiver;
        C* departed;
        Ref<C> departedRef;
    };

    // Every component of `self`'s object hears about `other` while `still()` holds; a snapshot,
    // because hooks may add or destroy components. A leaving side hears inside its own
    // deactivation or teardown, although it is marked by then.
    template <class Still>
    static void Deliver(C& self, C& other, OverlapHook hook, bool ownSideLeaving, Still still) {
        std::vector<Component*> list;
        for (const auto& c : self.gameObject().components()) list.push_back(c.get());
        for (Component* c : list) {
            if (!ownSideLeaving && (!c->IsAlive() || c->isMarkedForDestroy())) continue;
            if (!still()) return;
            try {
                RaiseOverlap(*c, hook, other);
            } catch (const std::exception& e) {
                Log::Exception(e, "Overlap hook on \"" + c->gameObject().name + "\": ");
            }
        }
    }

    std::map<std::uint64_t, Pair> pairs_;
    std::vector<Departure> departures_;
};

}  // namespace engine::physics_detail
