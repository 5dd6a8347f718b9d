/*
 * Wraps a platform operation so that it can stand in the loadable queue and be waited for. The
 * wrapper is its own routine, whose MoveNext only polls the operation, and an empty wrapper counts
 * as disposed and therefore done. Methods that return the wrapper use shared_from_this, so it must
 * be owned by a shared_ptr.
 */
#include "framework/scenes/loadable_async_operation.hpp"

#include <stdexcept>

#include "engine/core/delegate.hpp"
#include "framework/scenes/scene_loader_base.hpp"

namespace Zorv {

LoadableAsyncOperation::LoadableAsyncOperation(engine::AsyncOperationPtr op) : operation(std::move(op)) {
    if (!operation) {
        disposed = true;
        return;
    }
    // An operation without an id is named by the hash of its address, which stays the same as long
    // as the operation lives.
    hashCode = operation->id().empty()
                   ? std::to_string(std::hash<const engine::AsyncOperation*>{}(operation.get()))
                   : operation->id();
}

std::shared_ptr<LoadableAsyncOperation> LoadableAsyncOperation::LoadForNextScene() {
    SceneManagement::SceneLoaderBase::AddLoadable(shared_from_this());
    return shared_from_this();
}

std::shared_ptr<LoadableAsyncOperation> LoadableAsyncOperation::OnComplete(Callback callback) {
    if (!callback) throw std::invalid_argument("onComplete");
    if (disposed || !operation) {
        engine::AsyncOperation none;
        callback(operation ? *operation : none);
        return shared_from_this();
    }
    operation->completed += engine::Delegate<void(engine::AsyncOperation&)>::Lambda(std::move(callback));
    return shared_from_this();
}

std::shared_ptr<LoadableAsyncOperation> LoadableExtensions::OnComplete(
    const engine::AsyncOperationPtr& operation, LoadableAsyncOperation::Callback callback) {
    if (!callback) throw std::invalid_argument("callback");
    // A finished operation is answered at once, and the empty wrapper returned can still be
    // queued, where it counts as done.
    if (!operation || operation->isDone()) {
        engine::AsyncOperation none;
        callback(operation ? *operation : none);
        return std::make_shared<LoadableAsyncOperation>(nullptr);
    }
    return std::make_shared<LoadableAsyncOperation>(operation)->OnComplete(std::move(callback));
}

}  // namespace Zorv
