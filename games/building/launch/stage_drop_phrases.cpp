/*
 * Draws one voice line name at random per call, or an empty string when nothing is drawn.
 */
#include "games/building/launch/stage_drop_phrases.hpp"

#include "toolkit/extensions.hpp"

namespace Minigame6 {

std::string RandomPraise() { return Extensions::RandomOne(PraiseList()).value_or(std::string{}); }

std::string RandomBlame() { return Extensions::RandomOne(BlameList()).value_or(std::string{}); }

}  // namespace Minigame6
