/*
 * Resolves a sound set name to the paths of its items and reads one item into memory. A wave file
 * is read as its raw bytes; an Ogg Vorbis file is decoded whole and given a 16-bit PCM wave
 * header. ItemCount and ReadItem each call SoundSetItems, so every call lists the folder again and
 * sorts the items anew.
 */
#include "table/sound_source.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>

#include "decode/decoded_block.h"
#include "decode/vorbis_decoder.h"

namespace {

constexpr uint32_t kWaveHeaderBytes = 44;

// Whether path ends in extension (given in lower case), in any letter case.
bool EndsWith(const std::string& path, const char* extension) {
    const size_t length = std::strlen(extension);
    if (path.size() < length) return false;
    // Compares only the last length characters and folds only ASCII capitals; a path shorter than
    // the extension never matches.
    for (size_t i = 0; i < length; ++i) {
        char c = path[path.size() - length + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != extension[i]) return false;
    }
    return true;
}

bool IsWaveFile(const std::string& path) { return EndsWith(path, ".wav"); }

bool IsOggFile(const std::string& path) { return EndsWith(path, ".ogg") || EndsWith(path, ".oga"); }

bool IsItemFile(const std::string& path) { return IsWaveFile(path) || IsOggFile(path); }

void PutU32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

void PutU16(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

// The 44 bytes before the samples of a 16-bit PCM wave image.
void WriteWaveHeader(uint8_t* at, uint16_t channels, uint32_t rate, uint32_t dataBytes) {
    std::memcpy(at, "RIFF", 4);
    // The RIFF size counts everything after its own 8 bytes: the 36 remaining header bytes plus
    // the samples.
    PutU32(at + 4, kWaveHeaderBytes - 8 + dataBytes);
    std::memcpy(at + 8, "WAVEfmt ", 8);
    PutU32(at + 16, 16);
    PutU16(at + 20, 1);
    PutU16(at + 22, channels);
    PutU32(at + 24, rate);
    // Bytes per second for 16-bit samples: 44100 Hz stereo gives 44100*2*2 = 176400.
    PutU32(at + 28, rate * channels * 2u);
    PutU16(at + 32, static_cast<uint16_t>(channels * 2u));
    PutU16(at + 34, 16);
    std::memcpy(at + 36, "data", 4);
    PutU32(at + 40, dataBytes);
}

// Decodes the Ogg Vorbis file at path whole into a wave image.
bool DecodeOggItem(const std::string& path, ItemImage* image) {
    DecodedBlock block;
    VorbisInformation information;
    try {
        VorbisDecoder decoder;
        decoder.Open(path.c_str());
        decoder.Prepare();
        information = decoder.Information();
        // Channels are kept at 255 or fewer, so channels*2 fits the 16-bit block-align field. The
        // decoded length is kept at most kLargestDecodedBytes minus the header, so header plus
        // samples stays within that limit.
        if (information.channels <= 0 || information.channels > 255 || information.rate <= 0 ||
            !block.DecodeAll(decoder) || block.length() == 0 ||
            block.length() > kLargestDecodedBytes - kWaveHeaderBytes) {
            return false;
        }
    } catch (const std::exception&) {
        // Not Ogg Vorbis, or not decodable: no item.
        return false;
    }
    const std::unique_ptr<uint8_t[]> pcm(block.release());
    image->size = kWaveHeaderBytes + block.length();
    image->bytes.reset(new (std::nothrow) uint8_t[image->size]);
    if (!pcm || !image->bytes) return false;
    WriteWaveHeader(image->bytes.get(), static_cast<uint16_t>(information.channels),
                    static_cast<uint32_t>(information.rate), block.length());
    std::memcpy(image->bytes.get() + kWaveHeaderBytes, pcm.get(), block.length());
    return true;
}

// Closes the file on every way out of ReadItem.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::vector<std::string> SoundSetItems(const char* name) {
    std::vector<std::string> items;
    // A null or empty name is a set of no items, and the file system is not touched.
    if (name == nullptr || *name == '\0') return items;
    std::vector<std::string> files;
    // A name that lists as a folder is never taken as a single file, even when it ends in ".wav".
    if (ListFolderFiles(name, &files)) {
        for (const std::string& file : files) {
            if (IsItemFile(file)) items.push_back(file);
        }
        // std::string compares its characters as unsigned bytes.
        std::sort(items.begin(), items.end());
    } else if (IsItemFile(name)) {
        items.push_back(name);
    }
    return items;
}

int32_t ItemCount(const char* name) { return static_cast<int32_t>(SoundSetItems(name).size()); }

bool ReadItem(const char* name, int32_t item, ItemImage* image) {
    const std::vector<std::string> items = SoundSetItems(name);
    // A negative or past-the-end item number fails before any file is opened.
    if (item < 0 || static_cast<size_t>(item) >= items.size()) return false;
    if (IsOggFile(items[item])) return DecodeOggItem(items[item], image);
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(items[item].c_str(), "rb"));
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) return false;
    const long size = std::ftell(file.get());
    // The size comes from seeking to the end; ftell's -1 on failure and an empty file both fail
    // here.
    if (size <= 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) return false;
    image->bytes.reset(new (std::nothrow) uint8_t[size]);
    if (!image->bytes) return false;
    // A short read leaves size below the file's length, so the call returns false.
    image->size = static_cast<uint32_t>(std::fread(image->bytes.get(), 1, size, file.get()));
    return image->size == static_cast<uint32_t>(size);
}
