#pragma once
// The buffer of a whole sound: one DirectSound buffer that holds all of it,
// made from a wave image in memory or from samples decoded elsewhere (an Ogg
// Vorbis sound's).
#include "device/direct_sound_win32.h"

#include <boost/shared_array.hpp>
#include <cstdint>
#include <memory>

#include "core/report_sites.h"
#include "core/wave_format.h"
#include "device/loaded_buffer_win32.h"
#include "device/sound_operation_win32.h"

// Makes buffer hold bytes of pcm in bufferFormat (its record with any
// extension): a buffer on device with flags, the bytes copied into it, pcm
// kept as the samples. Each step reports at its site of sites. 1 when the
// buffer or its interface cannot be had, with neither held.
int CreateWholeBuffer(SoundOperation& op, LoadedBuffer& buffer, IDirectSound8* device,
                      uint32_t flags, const WAVEFORMATEX& bufferFormat,
                      boost::shared_array<uint8_t> pcm, uint32_t bytes,
                      const WholeLoadSites& sites);

// A wave image's sound, checked and copied out of the image: ready to become
// a whole buffer.
struct WaveSamples {
    // The format record a buffer is created with.
    BufferFormat format;
    boost::shared_array<uint8_t> pcm;
    uint32_t bytes;
};

// Reads the sound of the wave image at image, of size bytes (0: bounded by
// its RIFF size alone), into wave. Raises SoundException (line 244) for an
// image that is not a usable wave; refuses a format that DirectSound does not
// play, and a wave without samples, as DirectSound refuses a buffer of either
// (a report and 1), and returns 1 when memory runs out. The image stays the
// caller's.
int ReadWaveImage(SoundOperation& op, const uint8_t* image, uint32_t size, WaveSamples* wave);

// The bytes of the file fileName, read whole into bytes; false when it cannot
// be opened or read, or holds nothing.
bool ReadWholeFile(const char* fileName, std::unique_ptr<uint8_t[]>* bytes, uint32_t* size);
