/*
 * Gates start-up initialisers by throwing when the shared switch is off.
 */
#include "framework/base/awake_static.hpp"

namespace Zorv {

void AwakeStatic::Done(std::string_view target) {
    (void)target;
    if (!enabled) throw SkipAwakeStatic();
}

}  // namespace Zorv
