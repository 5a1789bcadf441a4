/*
 * Defines each thread's count of unreturned library calls, starting at zero.
 */
#include "core/game_boundary.h"

namespace game_boundary {

thread_local int depth = 0;

}  // namespace game_boundary
