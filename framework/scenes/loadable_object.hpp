#pragma once
// Zorv::LoadableObject: the base of work that the next scene needs (a language text, a download).
// A subclass gives its load steps (GetInstruction) and its progress; the base queues it with the
// transition service, or starts it at once, and marks it done when its steps have ended.
//
//   auto text = std::make_shared<LanguageText>("https://...");   // always held by shared_ptr
//   text->LoadForNextScene();               // the next transition waits for it
//   text->LoadAsync();                      // start now (the next transition still may wait)
//   text->SetNecessaryFor({"Map"});         // joins every transition to "Map" until done
//
// Tied to scenes it stands in the offer list (priority 40), queues itself when a transition to
// one of them begins and always answers Skipped. Once done it refuses to be queued again.
// progress 0..1; content_length in bytes (0: no size known). Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/routine/enumerator.hpp"
#include "framework/scenes/loadable.hpp"
#include "framework/scenes/scene_offer.hpp"

namespace Zorv {

class LoadableObject : public ILoadable,
                       public ISceneOffer,
                       public std::enable_shared_from_this<LoadableObject> {
public:
    static constexpr std::uint8_t modeNotLoad = 0;
    static constexpr std::uint8_t modeLoadAsync = 1;
    static constexpr std::uint8_t modeLoadForNextScene = 2;

    // A loadable made from a given routine; its progress is a bar running 0 -> 1 every 3.33 s of
    // game time, since the routine reports none of its own.
    class LoadableEnumerator;
    // Goes on once the loadable is done.
    class WaitUntilDone : public engine::IEnumerator {
    public:
        explicit WaitUntilDone(std::shared_ptr<ILoadable> l) : loadable(std::move(l)) {}
        bool MoveNext() override { return loadable && !loadable->isDone(); }
        engine::Yield Current() const override { return nullptr; }
        void Reset() override {}
        std::shared_ptr<ILoadable> loadable;
    };

    explicit LoadableObject(std::string identifier) : identifier_(std::move(identifier)) {}

    // --- ILoadable ---
    std::string identifier() const override { return identifier_; }
    bool isDone() const override { return isDone_; }
    std::string GetProgressBytesString() const override;
    std::shared_ptr<engine::IEnumerator> GetEnumerator() override;
    void Dispose() override { isDone_ = true; }

    // --- ISceneOffer ---
    bool IsEmpty() override { return false; }
    bool IsValid() override { return !isDone_ && dependent_scenes.has_value(); }
    int priority() const override { return 40; }
    OfferReply TryShow(const std::string& current_scene, const std::string& target_scene) override;
    SceneList ScenesList() override { return dependent_scenes; }
    std::string OfferScene() override { return {}; }
    std::string OfferName() const override { return "LoadableObject(" + identifier_ + ")"; }

    // --- queuing and loading (each returns the object) ---
    LoadableObject& LoadForNextScene();
    [[deprecated("Method renamed to LoadForNextScene()")]] LoadableObject& Preload() {
        return LoadForNextScene();
    }
    [[deprecated("Method renamed to LoadForNextScene()")]] LoadableObject& SetNecessaryAll() {
        return LoadForNextScene();
    }
    LoadableObject& LoadAsync();
    LoadableObject& LoadOnZeroScene();
    // An empty list means every target scene.
    LoadableObject& SetNecessaryFor(std::vector<std::string> scenes);
    LoadableObject& ClearNecessaryAll();
    bool IsValidURL() const;
    static std::string BytesToString(std::int64_t current, std::int64_t total);

    // The subclass's load steps, run as a nested routine (null: nothing to run).
    virtual std::shared_ptr<engine::IEnumerator> GetInstruction() = 0;

    std::uint8_t loadMode = modeNotLoad;
    bool loadPrepared = false;
    SceneList dependent_scenes;
    std::int64_t content_length = 0;

protected:
    void SetDone(bool done) { isDone_ = done; }

private:
    std::shared_ptr<engine::IEnumerator> DefaultLoader();
    std::string identifier_;
    bool isDone_ = false;
};

class LoadableObject::LoadableEnumerator : public LoadableObject {
public:
    LoadableEnumerator(std::shared_ptr<engine::IEnumerator> routine, std::string identifier)
        : LoadableObject(std::move(identifier)), instruction(std::move(routine)) {}
    float progress() const override;
    std::shared_ptr<engine::IEnumerator> GetInstruction() override { return instruction; }
    std::shared_ptr<engine::IEnumerator> instruction;
};

}  // namespace Zorv
