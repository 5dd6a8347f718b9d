#pragma once
// Zorv::LoadableAsyncOperation: a platform asynchronous operation (a scene load, a web request) as
// a loadable, so the next transition can wait for it; it is its own routine and wait object.
//
//   Zorv::LoadableExtensions::OnComplete(op, [](engine::AsyncOperation&) { Ready(); })->LoadForNextScene();
//
// identifier is a stable text per operation; an empty wrapper (no operation) is done at once.
// OnComplete without a callback throws std::invalid_argument naming the argument. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/async_operation.hpp"
#include "engine/routine/enumerator.hpp"
#include "framework/scenes/loadable.hpp"

namespace Zorv {

class LoadableAsyncOperation : public ILoadable,
                               public engine::IEnumerator,
                               public std::enable_shared_from_this<LoadableAsyncOperation> {
public:
    using Callback = std::function<void(engine::AsyncOperation&)>;
    explicit LoadableAsyncOperation(engine::AsyncOperationPtr operation);

    std::string identifier() const override { return hashCode; }
    bool isDone() const override { return disposed || (operation && operation->isDone()); }
    float progress() const override { return operation ? operation->progress() : 1.f; }
    std::string GetProgressBytesString() const override { return {}; }
    std::shared_ptr<engine::IEnumerator> GetEnumerator() override { return shared_from_this(); }
    void Dispose() override { disposed = true; }

    bool MoveNext() override { return !disposed && operation && !operation->isDone(); }
    engine::Yield Current() const override { return nullptr; }
    void Reset() override { disposed = false; }

    std::shared_ptr<LoadableAsyncOperation> LoadForNextScene();
    std::shared_ptr<LoadableAsyncOperation> OnComplete(Callback callback);

    engine::AsyncOperationPtr operation;
    bool disposed = false;
    std::string hashCode;
};

class LoadableExtensions {
public:
    static std::shared_ptr<LoadableAsyncOperation> OnComplete(const engine::AsyncOperationPtr& operation,
                                                              LoadableAsyncOperation::Callback callback);
};

}  // namespace Zorv
