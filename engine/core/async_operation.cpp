/*
 * Finishes an operation at most once, setting progress and the done flag before listeners run.
 */
#include "engine/core/async_operation.hpp"

namespace engine {

AsyncOperation::AsyncOperation(std::string id) : id_(std::move(id)) {}

void AsyncOperation::Complete() {
    if (done_) return;
    progress_ = 1.f;
    done_ = true;
    // A listener that calls Complete again returns at the check above.
    completed.Invoke(*this);
}

}  // namespace engine
