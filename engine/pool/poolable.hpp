#pragma once
// IPoolable: a component that wants to hear when Pools::Spawn hands its object out (a fresh copy or
// a reused one). Mix it into a component:
//
//   class Coin : public engine::Component, public engine::IPoolable {
//       void OnSpawned() override { collected = false; }
//   };
//
// Nothing else is reset on reuse: a reused copy keeps every field value it had when it was freed.
namespace engine {

class IPoolable {
public:
    virtual ~IPoolable() = default;
    // After the copy is placed and active (its OnActivate ran; OnBegin runs only once per life).
    virtual void OnSpawned() = 0;
};

}  // namespace engine
