#include "core/game_boundary.h"

#include "sound_api.h"

namespace game_boundary {

thread_local int depth = 0;
std::atomic<int32_t> failureMode{kSoundFailuresRaise};

}  // namespace game_boundary
