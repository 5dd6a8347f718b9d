#pragma once
// Zorv::ILoadable: work that must be finished before a scene may start (the language text, a
// download). Loadables are queued with SceneLoaderBase::AddLoadable; the next transition runs each
// one's routine (GetEnumerator) to its end before it loads the target scene, reporting progress.
//
//   auto text = std::make_shared<MyTextLoad>("lang");   // usually a Zorv::LoadableObject
//   text->LoadForNextScene();
//
// progress is 0..1. Dispose abandons the work and marks it done. Main thread only.
#include <memory>
#include <string>

#include "engine/routine/enumerator.hpp"

namespace Zorv {

class ILoadable {
public:
    virtual ~ILoadable() = default;
    virtual std::string identifier() const = 0;
    virtual bool isDone() const = 0;
    virtual float progress() const = 0;
    // A download size text such as "1.5/3 Mb", or empty.
    virtual std::string GetProgressBytesString() const = 0;
    // The routine that loads it; may be null (nothing to run).
    virtual std::shared_ptr<engine::IEnumerator> GetEnumerator() = 0;
    virtual void Dispose() = 0;
};

}  // namespace Zorv
