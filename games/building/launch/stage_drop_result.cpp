/*
 * Keeps the last recorded star count in one variable for the whole program, 0 until RecordStars is
 * called.
 */
#include "games/building/launch/stage_drop_result.hpp"

#include "engine/core/log.hpp"

namespace Minigame6 {
namespace {
int gStars = 0;
}
void RecordStars(int stars) { gStars = stars; }
int RecordedStars() { return gStars; }
void ShowResult() { engine::Log::Info("result " + std::to_string(gStars)); }
std::string SuccessPhrase() { return "qx-bm-40"; }

}  // namespace Minigame6
