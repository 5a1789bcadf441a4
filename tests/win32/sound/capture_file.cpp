/*
 * Reads a WAV capture file that another process keeps writing while the test runs. The file is
 * found from an environment variable as a Windows path. Its header chunks give the format and
 * where the samples start, and its size gives where the next samples will go. Samples from a
 * chosen byte onward are decoded into one float vector per channel, then measured: peak, sounding
 * span, tone frequency and likeness to a reference. A caller reads the format first, notes
 * CaptureEnd before sounding anything, waits, and then reads from that byte.
 */
#include "capture_file.h"

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

uint32_t U32At(const unsigned char* at) {
    // Little-endian. The top byte is widened to uint32_t before its shift by 24, so the shift is
    // not done on a signed int.
    return at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24;
}

}  // namespace

std::string CaptureFilePath() {
    char unixPath[MAX_PATH];
    const DWORD length = GetEnvironmentVariableA("SOUND_CAPTURE_FILE", unixPath, sizeof unixPath);
    // 0 means the variable is not set. A length at or above the buffer size means the value did
    // not fit.
    if (length == 0 || length >= sizeof unixPath) return std::string();
    // The root of the Unix file system is drive Z: in the prefix.
    std::string path = std::string("Z:") + unixPath;
    // For example, "/tmp/c.wav" becomes "Z:\tmp\c.wav".
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

bool ReadCaptureFormat(const std::string& path, CaptureFormat* format) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    // Only the first 256 bytes are read, so the fmt chunk and the data chunk's header must both
    // lie within them.
    unsigned char header[256];
    const size_t got = std::fread(header, 1, sizeof header, file);
    std::fclose(file);
    // 44 bytes is the size of the smallest usual header: RIFF, fmt and data.
    if (got < 44 || std::memcmp(header, "RIFF", 4) != 0) return false;
    size_t at = 12;
    bool haveFormat = false;
    // Chunks are walked from byte 12, after "RIFF", its size and "WAVE". In a usual header, fmt
    // sits at 12 and data at 36, giving a dataOffset of 44. Channels are at +10, the rate at +12
    // and the bits at +22.
    while (at + 8 <= got) {
        const uint32_t size = U32At(header + at + 4);
        if (std::memcmp(header + at, "fmt ", 4) == 0 && at + 8 + 16 <= got) {
            format->channels = static_cast<uint16_t>(header[at + 10] | header[at + 11] << 8);
            format->rate = U32At(header + at + 12);
            format->bits = static_cast<uint16_t>(header[at + 22] | header[at + 23] << 8);
            haveFormat = true;
        } else if (std::memcmp(header + at, "data", 4) == 0) {
            format->dataOffset = at + 8;
            // The data chunk's size is not used, since the file is still growing. A data chunk
            // found before any fmt chunk gives false.
            return haveFormat && format->channels != 0;
        }
        at += 8 + size;
    }
    return false;
}

bool WaitForCaptureFormat(const std::string& path, CaptureFormat* format) {
    const DWORD start = GetTickCount();
    while (!ReadCaptureFormat(path, format)) {
        // The unsigned subtraction stays correct when GetTickCount wraps around.
        if (GetTickCount() - start > 3000) return false;
        Sleep(20);
    }
    return true;
}

uint64_t CaptureEnd(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

std::vector<std::vector<float>> ReadCapture(const std::string& path, const CaptureFormat& format,
                                            uint64_t from) {
    std::vector<std::vector<float>> channels(format.channels);
    const uint32_t sampleBytes = format.bits / 8;
    const uint32_t frameBytes = sampleBytes * format.channels;
    if (frameBytes == 0) return channels;
    if (from < format.dataOffset) from = format.dataOffset;
    // Whole frames only, counted from the start of the data.
    from += (frameBytes - (from - format.dataOffset) % frameBytes) % frameBytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return channels;
    std::vector<unsigned char> bytes;
    // Reads up to what the file holds at this moment.
    if (std::fseek(file, static_cast<long>(from), SEEK_SET) == 0) {
        unsigned char block[65536];
        size_t got;
        while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
            bytes.insert(bytes.end(), block, block + got);
        }
    }
    std::fclose(file);
    // A partial frame at the end is dropped.
    const size_t frames = bytes.size() / frameBytes;
    for (auto& channel : channels) channel.reserve(frames);
    for (size_t f = 0; f < frames; ++f) {
        for (uint16_t c = 0; c < format.channels; ++c) {
            const unsigned char* at = bytes.data() + f * frameBytes + c * sampleBytes;
            float value = 0.0f;
            // 4-byte samples are copied as floats. 2-byte samples are scaled so that 32768 is 1.0.
            // Any other sample size stays 0.
            if (sampleBytes == 4) {
                std::memcpy(&value, at, 4);
            } else if (sampleBytes == 2) {
                value = static_cast<int16_t>(at[0] | at[1] << 8) / 32768.0f;
            }
            channels[c].push_back(value);
        }
    }
    return channels;
}

float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples) peak = std::fmax(peak, std::fabs(s));
    return peak;
}

std::vector<float> SoundingPart(const std::vector<float>& samples, float threshold) {
    size_t first = samples.size();
    size_t last = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (std::fabs(samples[i]) > threshold) {
            if (first == samples.size()) first = i;
            last = i;
        }
    }
    // When no sample is louder than threshold, first is left at size and the result is empty.
    if (first == samples.size()) return {};
    return std::vector<float>(samples.begin() + first, samples.begin() + last + 1);
}

double MeasureFrequency(const std::vector<float>& samples, uint32_t rate) {
    double firstCrossing = -1.0;
    double lastCrossing = -1.0;
    size_t crossings = 0;
    for (size_t i = 0; i + 1 < samples.size(); ++i) {
        if (samples[i] < 0.0f && samples[i + 1] >= 0.0f) {
            // The crossing is placed by linear interpolation between the two samples. For example,
            // −0.25 followed by 0.75 gives i + 0.25.
            const double at = i + samples[i] / (samples[i] - samples[i + 1]);
            if (crossings == 0) firstCrossing = at;
            lastCrossing = at;
            ++crossings;
        }
    }
    if (crossings < 2) return 0.0;
    // Counts whole periods between the first and last crossing. For example, 11 crossings spanning
    // 441 samples at 44100 Hz give 10 / 0.01 s, or 1000 Hz.
    return (crossings - 1) / ((lastCrossing - firstCrossing) / rate);
}

double Likeness(const std::vector<float>& captured, const std::vector<float>& reference,
                float threshold, size_t maxShift) {
    const auto onset = [threshold](const std::vector<float>& samples) {
        size_t at = 0;
        while (at < samples.size() && std::fabs(samples[at]) <= threshold) ++at;
        return at;
    };
    const size_t capturedOnset = onset(captured);
    const size_t referenceOnset = onset(reference);
    // When either signal never rises above threshold, the likeness is 0.
    if (capturedOnset == captured.size() || referenceOnset == reference.size()) return 0.0;
    double best = -1.0;
    // The shift runs from 0 to 2·maxShift and is used less maxShift, so offsets from −maxShift to
    // +maxShift are tried.
    for (size_t shift = 0; shift <= 2 * maxShift; ++shift) {
        // The captured sample that lines up with reference[0].
        const long long start = static_cast<long long>(capturedOnset) -
                                static_cast<long long>(referenceOnset) +
                                static_cast<long long>(shift) - static_cast<long long>(maxShift);
        double both = 0.0, capturedEnergy = 0.0, referenceEnergy = 0.0;
        for (size_t i = 0; i < reference.size(); ++i) {
            const long long at = start + static_cast<long long>(i);
            const double c =
                at >= 0 && at < static_cast<long long>(captured.size()) ? captured[at] : 0.0;
            both += c * reference[i];
            capturedEnergy += c * c;
            referenceEnergy += static_cast<double>(reference[i]) * reference[i];
        }
        // Shifts where the window holds no captured energy are skipped. If every shift is skipped,
        // the result stays −1.
        if (capturedEnergy > 0.0 && referenceEnergy > 0.0) {
            best = std::fmax(best, both / std::sqrt(capturedEnergy * referenceEnergy));
        }
    }
    return best;
}
