#pragma once
// Reading what the audio device wrote to the capture file while the test
// program runs, and measuring it.
#include <cstdint>
#include <string>
#include <vector>

struct CaptureFormat {
    uint32_t rate = 0;
    uint16_t channels = 0;
    uint16_t bits = 0;
    uint64_t dataOffset = 0;
};

// The capture file named by $SOUND_CAPTURE_FILE, as a Windows path; empty
// when the variable is not set.
std::string CaptureFilePath();

// The file's format from its header; false when the header is not there yet.
bool ReadCaptureFormat(const std::string& path, CaptureFormat* format);
// The same, waiting up to 3 s for the device to write the header with its
// first period.
bool WaitForCaptureFormat(const std::string& path, CaptureFormat* format);

// Bytes in the file now: where the next samples will be written.
uint64_t CaptureEnd(const std::string& path);

// The samples written from byte from on, one vector per channel, as floats of
// full scale 1.0. The mixer writes 32-bit samples as IEEE floats even where
// the header calls them integers.
std::vector<std::vector<float>> ReadCapture(const std::string& path, const CaptureFormat& format,
                                            uint64_t from);

// The largest magnitude among samples.
float Peak(const std::vector<float>& samples);
// The samples from the first to the last that is louder than threshold.
std::vector<float> SoundingPart(const std::vector<float>& samples, float threshold);
// The frequency of the tone in samples, from its rising zero crossings.
double MeasureFrequency(const std::vector<float>& samples, uint32_t rate);
// How alike captured is to reference: their normalised cross-correlation over
// the whole reference (1.0 for the same shape at any volume), captured taken
// from where it first sounds louder than threshold, lined up with where
// reference does, give or take maxShift samples (the best of those). What
// the capture lacks counts as silence.
double Likeness(const std::vector<float>& captured, const std::vector<float>& reference,
                float threshold, size_t maxShift);
