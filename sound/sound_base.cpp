/*
 * Starts each sound centred, at full volume and at the data's own rate, with every flag cleared.
 */
#include "sound_base.h"

SoundBase::SoundBase()
    : pan(0),
      volume(0),
      playing(false),
      loop(false),
      halted(false),
      lengthMs(0),
      streaming(false),
      frequency(0) {}
