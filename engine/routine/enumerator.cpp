/*
 * Gives enumerators that cannot rewind a default that throws.
 */
#include "engine/routine/enumerator.hpp"

#include <stdexcept>

namespace engine {

// Left uncaught inside a scheduled step, this ends that routine.
void IEnumerator::Reset() {
    throw std::logic_error("Reset is not supported by this enumerator");
}

}  // namespace engine
