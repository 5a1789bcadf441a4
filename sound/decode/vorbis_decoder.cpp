#include "decode/vorbis_decoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "decode/pcm16_conversion.h"
#include "decode/stdio_file.h"

namespace {

constexpr uint32_t kBytesPerSample = 2;
// The most bytes asked of one decode; the library hands out at most one
// packet's samples per call anyway.
constexpr uint32_t kLargestDecode = 65536;

size_t ReadFile(void* destination, size_t size, size_t count, void* source) {
    return std::fread(destination, size, count, static_cast<std::FILE*>(source));
}

int SeekInFile(void* source, ogg_int64_t offset, int origin) {
    return SeekFile(static_cast<std::FILE*>(source), offset, origin) ? 0 : -1;
}

int CloseFile(void* source) { return std::fclose(static_cast<std::FILE*>(source)); }

long TellInFile(void* source) {
    return static_cast<long>(TellFile(static_cast<std::FILE*>(source)));
}

}  // namespace

VorbisDecoder::VorbisDecoder() : file_{} {}

VorbisDecoder::~VorbisDecoder() { Close(); }

void VorbisDecoder::Open(const char* fileName) {
    Close();
    std::FILE* file = fileName == nullptr ? nullptr : std::fopen(fileName, "rb");
    if (file == nullptr) throw VorbisOpenError("the file cannot be opened");
    const ov_callbacks callbacks = {ReadFile, SeekInFile, CloseFile, TellInFile};
    if (ov_open_callbacks(file, &file_, nullptr, 0, callbacks) != 0) {
        // A failed open leaves the file to its opener.
        std::fclose(file);
        throw VorbisOpenError("the file is not Ogg Vorbis data");
    }
    open_ = true;
}

void VorbisDecoder::OpenFromMemory(const void* image, uint32_t size) {
    Close();
    if (image == nullptr) throw VorbisOpenError("no image");
    image_ = {static_cast<const uint8_t*>(image), size, 0};
    const ov_callbacks callbacks = {
        [](void* destination, size_t size, size_t count, void* source) -> size_t {
            MemoryImage& image = *static_cast<MemoryImage*>(source);
            if (size == 0) return 0;
            const size_t items = std::min<size_t>(count, (image.size - image.position) / size);
            std::memcpy(destination, image.bytes + image.position, items * size);
            image.position += static_cast<uint32_t>(items * size);
            return items;
        },
        [](void* source, ogg_int64_t offset, int origin) -> int {
            MemoryImage& image = *static_cast<MemoryImage*>(source);
            int64_t base = 0;
            if (origin == SEEK_CUR) base = image.position;
            if (origin == SEEK_END) base = image.size;
            // Nothing before the start or past the end, and no overflow on the way.
            if (offset < -base || offset > static_cast<int64_t>(image.size) - base) return -1;
            image.position = static_cast<uint32_t>(base + offset);
            return 0;
        },
        [](void*) -> int { return 0; },
        [](void* source) -> long { return static_cast<MemoryImage*>(source)->position; },
    };
    if (ov_open_callbacks(&image_, &file_, nullptr, 0, callbacks) != 0) {
        image_ = {};
        throw VorbisOpenError("the image is not Ogg Vorbis data");
    }
    open_ = true;
}

void VorbisDecoder::Prepare() {
    information_ = {};
    totalSamples_ = 0;
    totalTime_ = 0.0;
    ended_ = false;
    carriedStart_ = carriedEnd_ = 0;
    if (!open_) return;
    if (const vorbis_info* info = ov_info(&file_, 0)) {
        information_.channels = info->channels;
        information_.rate = static_cast<int32_t>(info->rate);
        information_.nominalBitRate = static_cast<int32_t>(info->bitrate_nominal);
    }
    // Negative values are the library's error codes: not known.
    totalSamples_ = std::max<int64_t>(ov_pcm_total(&file_, 0), 0);
    totalTime_ = std::max(ov_time_total(&file_, 0), 0.0);
    // After opening a chained stream the library may stand at its last link;
    // the sound starts at the first.
    ended_ = ov_raw_seek(&file_, 0) != 0;
}

uint64_t VorbisDecoder::TotalBytes() const {
    return static_cast<uint64_t>(totalSamples_) * static_cast<uint64_t>(information_.channels) *
           kBytesPerSample;
}

uint32_t VorbisDecoder::Read(uint32_t size, uint8_t* destination) {
    const uint32_t frame = static_cast<uint32_t>(information_.channels) * kBytesPerSample;
    uint32_t filled = TakeCarried(size, destination);
    while (filled < size && open_ && !ended_ && frame != 0) {
        const uint32_t wanted = size - filled;
        if (wanted >= frame) {
            const uint32_t got = Decode(destination + filled, std::min(wanted, kLargestDecode));
            if (got == 0) break;
            filled += got;
        } else {
            // Less than a frame is wanted: decode into the carried bytes.
            carriedEnd_ = Decode(carried_, sizeof carried_);
            carriedStart_ = 0;
            if (carriedEnd_ == 0) break;
            filled += TakeCarried(wanted, destination + filled);
        }
    }
    return filled;
}

bool VorbisDecoder::HasSound() {
    if (carriedEnd_ > carriedStart_) return true;
    if (!open_ || ended_ || information_.channels <= 0) return false;
    carriedEnd_ = Decode(carried_, sizeof carried_);
    carriedStart_ = 0;
    return carriedEnd_ != 0;
}

uint32_t VorbisDecoder::TakeCarried(uint32_t size, uint8_t* destination) {
    const uint32_t count = std::min(size, carriedEnd_ - carriedStart_);
    std::memcpy(destination, carried_ + carriedStart_, count);
    carriedStart_ += count;
    return count;
}

uint32_t VorbisDecoder::Decode(uint8_t* destination, uint32_t length) {
    const uint32_t channels = static_cast<uint32_t>(information_.channels);
    const uint32_t frameBytes = channels * kBytesPerSample;
    for (;;) {
        // The library's float samples, converted here straight into
        // destination: its own 16-bit read converts one sample at a time.
        float** samples = nullptr;
        int link = -1;
        const long frames =
            ov_read_float(&file_, &samples, static_cast<int>(length / frameBytes), &link);
        // The data goes on after a hole.
        if (frames == OV_HOLE) continue;
        // The end, damage that cannot be passed over, or the next link.
        if (frames <= 0 || link != 0) {
            ended_ = true;
            return 0;
        }
        ConvertToPcm16(samples, channels, static_cast<uint32_t>(frames), destination);
        return static_cast<uint32_t>(frames) * frameBytes;
    }
}

bool VorbisDecoder::Rewind() {
    if (!open_) return false;
    carriedStart_ = carriedEnd_ = 0;
    ended_ = ov_raw_seek(&file_, 0) != 0;
    return !ended_;
}

void VorbisDecoder::Close() {
    if (open_) ov_clear(&file_);
    open_ = false;
    image_ = {};
    information_ = {};
    totalSamples_ = 0;
    totalTime_ = 0.0;
    ended_ = false;
    carriedStart_ = carriedEnd_ = 0;
}
