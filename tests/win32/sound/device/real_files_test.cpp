// Sound files that nobody here wrote: the wave files of a Debian package and
// the ones that sox writes (some taken apart and written again in layouts
// that other tools use), loaded on the platform's DirectSound through Load
// and LoadFromMemory; the Ogg Vorbis files of another package, decoded whole
// and streamed; and the files that ffmpeg, sox and oggenc write without their
// sizes or without sound.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/failure_report.h"
#include "core/wave_chunks.h"
#include "device/sound_buffer_win32.h"
#include "real_device.h"
#include "device/vorbis_sound_win32.h"
#include "test_support.h"

namespace {

// What a file says of itself, read by walking its chunks the way the RIFF
// format lays them out (each odd body followed by a pad byte).
struct FileWave {
    // Only the first 16 bytes of the fmt body are copied into this, so cbSize stays zero whatever
    // the file holds.
    WAVEFORMATEX format{};
    // The data chunk's bytes exactly as the file stores them.
    std::string data;
};

// Returns false unless both a fmt chunk and a data chunk were met. A later chunk with the same id
// overwrites the earlier one.
bool ReadFileWave(const std::string& bytes, FileWave* wave) {
    bool hasFormat = false, hasData = false;
    // Starts after the 12-byte RIFF header and stops when fewer than 8 bytes remain for a chunk
    // header, so a short tail is ignored.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        uint32_t size = 0;
        // The size is read in host order, which on Windows is little-endian, as RIFF stores it.
        std::memcpy(&size, bytes.data() + at + 4, 4);
        if (id == "fmt ") {
            // Assumes the fmt body holds at least 16 bytes.
            std::memcpy(&wave->format, bytes.data() + at + 8, 16);
            hasFormat = true;
        } else if (id == "data") {
            // substr clamps a count that runs past the end. A data chunk whose stated size is
            // larger than the file therefore yields the bytes that are there.
            wave->data = bytes.substr(at + 8, size);
            hasData = true;
        }
        // Example: a 45-byte body advances 8 + 45 + 1 = 54 bytes, which keeps the next chunk id on
        // an even offset.
        at += 8 + size + (size & 1);
    }
    return hasFormat && hasData;
}

// Returns the full paths of the folder's .wav files in the order FindFirstFileA gives them. A
// missing folder or no match yields an empty list, which the callers' count assertions catch.
std::vector<std::string> WaveFilesIn(const std::string& folder) {
    std::vector<std::string> paths;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*.wav").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return paths;
    do {
        paths.push_back(folder + "\\" + found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return paths;
}

// Every report text made during a test, cleared in SetUp. The callback is a plain function, so the
// texts are kept in globals.
std::vector<std::string> reports;
// Those of the reports that would be message boxes.
std::vector<std::string> boxes;
// Installed as the context's report callback. The channel says whether the report would be shown
// as a message box.
void SOUND_CALL Capture(int32_t channel, const char* text) {
    reports.push_back(text);
    if (channel == kSoundReportMessageBox) boxes.push_back(text);
}

class RealFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each test opens its own device. An ASSERT failure in SetUp skips the test body, and
        // TearDown releases the device only if it opened.
        device_ = OpenRealDevice();
        ASSERT_NE(nullptr, device_);
        reports.clear();
        boxes.clear();
        // Installed on each fresh context, so every report from the loads lands in reports.
        context.reports.SetReportCallback(Capture);
    }
    void TearDown() override {
        if (device_ != nullptr) device_->Release();
    }

    // Loads path both ways and checks each sound against what the file says.
    void ExpectLoadsAsItSays(const std::string& path) {
        SCOPED_TRACE(path);
        const std::string bytes = test::ReadFileBytes(path);
        FileWave wave;
        ASSERT_TRUE(ReadFileWave(bytes, &wave));
        // Lengths are compared in whole bytes per millisecond. For example, 176400 bytes per
        // second gives 176, and a rate under 1000 bytes per second would give zero, hence the
        // assertion.
        const uint32_t bytesPerMs = wave.format.nAvgBytesPerSec / 1000;
        ASSERT_NE(0u, bytesPerMs);
        // Each file is loaded once by path and once from the bytes already read, each time into a
        // new SoundBuffer, so the first load cannot affect the second.
        for (bool fromFile : {true, false}) {
            SoundBuffer sound(context);
            SoundCreateInfo info = {device_, 0};
            sound.Create(&info);
            const int result =
                fromFile ? sound.Load(path.c_str())
                         : sound.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()));
            ASSERT_EQ(0, result) << (fromFile ? "Load" : "LoadFromMemory");
            // Only the 16 bytes up to wBitsPerSample are compared, which leaves out cbSize.
            EXPECT_EQ(0, std::memcmp(&wave.format, &sound.format(), 16));
            // The test requires the data size divided by the truncated bytes-per-millisecond, so
            // the library must round the same way.
            EXPECT_EQ(wave.data.size() / bytesPerMs, sound.lengthMs);
            // The loaded samples must equal the data chunk byte for byte.
            EXPECT_EQ(wave.data, std::string(reinterpret_cast<const char*>(sound.samples().get()),
                                             sound.samplesSize()));
        }
        // A load that succeeds but still reports something fails the test, and the first report is
        // printed.
        EXPECT_TRUE(reports.empty()) << (reports.empty() ? "" : reports[0]);
    }

    IDirectSound8* device_ = nullptr;
    SoundContext context;
};

}  // namespace

TEST_F(RealFilesTest, TheWaveFilesOfADebianPackageLoadAsTheySay) {
    const std::vector<std::string> paths = WaveFilesIn("Z:\\usr\\share\\sounds\\alsa");
    // At least nine files are required, so an empty or partial install fails instead of passing
    // with nothing checked.
    ASSERT_GE(paths.size(), 9u) << "the alsa-utils package is installed by install-deps.sh";
    for (const std::string& path : paths) ExpectLoadsAsItSays(path);
}

TEST_F(RealFilesTest, WaveFilesAsOtherToolsWriteThemLoadAsTheySay) {
    const std::vector<std::string> paths = WaveFilesIn(test::BuildFolder() + "\\test_sounds");
    // An exact count, so a variant that was not written is noticed.
    ASSERT_EQ(7u, paths.size()) << "written at build time by make_wave_variants.py";
    for (const std::string& path : paths) ExpectLoadsAsItSays(path);
}

namespace {

// Unlike WaveFilesIn, this takes the pattern and returns bare names, because the caller builds the
// reference file's name from each one.
std::vector<std::string> FilesIn(const std::string& folder, const char* pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\" + pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        names.push_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

// Samples that differ by more than one step: the decoders here and of oggdec
// are the same library, built for other processors.
size_t SamplesApart(const std::string& a, const std::string& b) {
    // Compares 16-bit samples over the shorter of the two strings. A trailing odd byte is ignored.
    const size_t count = std::min(a.size(), b.size()) / 2;
    const int16_t* x = reinterpret_cast<const int16_t*>(a.data());
    const int16_t* y = reinterpret_cast<const int16_t*>(b.data());
    size_t apart = 0;
    // The subtraction is done in int, so it cannot overflow. The comparison adds 0 or 1, which
    // tolerates a difference of one step.
    for (size_t i = 0; i < count; ++i) apart += std::abs(x[i] - y[i]) > 1;
    return apart;
}

}  // namespace

TEST_F(RealFilesTest, TheOggVorbisFilesOfADebianPackageDecodeAsOggdecDecodesThem) {
    const std::string folder = "Z:\\usr\\share\\sounds\\freedesktop\\stereo";
    const std::vector<std::string> names = FilesIn(folder, "*.oga");
    // At least 35 files are required, so a missing theme fails rather than passing with no files.
    ASSERT_GE(names.size(), 35u)
        << "the sound-theme-freedesktop package is installed by install-deps.sh";
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string path = folder + "\\" + name;
        FileWave reference;
        // The reference has the .oga name with its last four characters replaced by .wav, for
        // example x.oga becomes x.wav.
        ASSERT_TRUE(ReadFileWave(test::ReadFileBytes(test::BuildFolder() + "\\oggdec_reference\\" +
                                                     name.substr(0, name.size() - 4) + ".wav"),
                                 &reference))
            << "written at build time by oggdec";
        // Frames are the data bytes divided by the block align. For example, 88200 bytes with
        // block align 4 give 22050 frames.
        const uint32_t frames =
            static_cast<uint32_t>(reference.data.size() / reference.format.nBlockAlign);
        // Each file is decoded whole and then streamed, each time into a fresh VorbisSound.
        for (bool streamed : {false, true}) {
            VorbisSound sound(context);
            SoundCreateInfo info = {device_, 0};
            sound.Create(&info);
            sound.SetStreaming(streamed);
            ASSERT_EQ(0, sound.Load(path.c_str())) << (streamed ? "streamed" : "whole");
            EXPECT_EQ(reference.format.nChannels, sound.format().nChannels);
            EXPECT_EQ(reference.format.nSamplesPerSec, sound.format().nSamplesPerSec);
            // Both modes must produce 16-bit samples, whatever bit depth the reference has.
            EXPECT_EQ(16, sound.format().wBitsPerSample);
            if (streamed) {
                // The whole length of the sound, not of its buffer.
                EXPECT_NEAR(static_cast<double>(frames) * 1000 / reference.format.nSamplesPerSec,
                            sound.lengthMs, 1.0);
            } else {
                // A whole decode must match the reference exactly in size, and every sample to
                // within one step.
                const std::string decoded(reinterpret_cast<const char*>(sound.samples().get()),
                                          sound.samplesSize());
                EXPECT_EQ(reference.data.size(), decoded.size());
                EXPECT_EQ(0u, SamplesApart(reference.data, decoded));
            }
        }
    }
    // Checked once after all files, because reports collect across the whole loop.
    EXPECT_TRUE(reports.empty()) << (reports.empty() ? "" : reports[0]);
}

TEST_F(RealFilesTest, FilesWrittenWithoutTheirSizesLoadTheirSoundAndFilesWithoutSoundAreRefused) {
    // The trailing backslash lets each file name be appended directly.
    const std::string folder = test::BuildFolder() + "\\tool_sounds\\";
    FileWave source;
    ASSERT_TRUE(ReadFileWave(test::ReadFileBytes(folder + "source.wav"), &source))
        << "written at build time by make_tool_files.py";
    const uint32_t bytesPerMs = source.format.nAvgBytesPerSec / 1000;
    // The source samples less one frame. With block align 4, the last 4 bytes are dropped.
    const std::string allButTheLastFrame =
        source.data.substr(0, source.data.size() - source.format.nBlockAlign);
    // Every way a wave loads: whole from the file and from memory, streamed.
    const struct {
        const char* file;
        const std::string* data;  // null: no sound, refused
    } waves[] = {
        {"ffmpeg_pipe.wav", &source.data}, {"ffmpeg_pipe_cut.wav", &allButTheLastFrame},
        {"ffmpeg_rf64.wav", &source.data}, {"ffmpeg_rf64_pipe.wav", &source.data},
        {"sox_no_frames.wav", nullptr},    {"ffmpeg_pipe_no_frames.wav", nullptr},
    };
    for (const auto& w : waves) {
        SCOPED_TRACE(w.file);
        const std::string path = folder + w.file;
        const std::string bytes = test::ReadFileBytes(path);
        // Whole loads by path and from memory are checked against the source's format and samples,
        // not against the header of the file under test.
        for (bool fromFile : {true, false}) {
            SoundBuffer sound(context);
            SoundCreateInfo info = {device_, 0};
            sound.Create(&info);
            const auto load = [&] {
                return fromFile ? sound.Load(path.c_str())
                                : sound.LoadFromMemory(bytes.data(),
                                                       static_cast<uint32_t>(bytes.size()));
            };
            if (w.data != nullptr) {
                ASSERT_EQ(0, load()) << (fromFile ? "Load" : "LoadFromMemory");
                EXPECT_EQ(0, std::memcmp(&source.format, &sound.format(), 16));
                EXPECT_EQ(w.data->size() / bytesPerMs, sound.lengthMs);
                EXPECT_EQ(*w.data, std::string(reinterpret_cast<const char*>(sound.samples().get()),
                                               sound.samplesSize()));
                // A file with sound skips the refusal checks below.
                continue;
            }
            // Cleared for each load, so the single report counted belongs to this refusal.
            reports.clear();
            EXPECT_EQ(1, load());
            ASSERT_EQ(1u, reports.size());
            // The one report must carry the wave scanner's no-samples text.
            EXPECT_NE(std::string::npos, reports[0].find(WaveScanText(WaveScan::kNoSamples)))
                << reports[0];
            EXPECT_FALSE(sound.IsReady());
        }
        // After both whole loads, each file is also streamed by path. Only the result is checked:
        // 0 for a file with sound, 1 for one without.
        SoundBuffer stream(context);
        SoundCreateInfo info = {device_, 0};
        stream.Create(&info);
        stream.SetStreaming(true);
        EXPECT_EQ(w.data != nullptr ? 0 : 1, stream.Load(path.c_str())) << "streamed";
    }

    // Ogg Vorbis without sound: refused before any buffer, without a box,
    // every way it loads, saying so where it was refused.
    for (const char* file :
         {"oggenc_no_frames.ogg", "ffmpeg_no_frames.ogg", "oggenc_headers_only.ogg"}) {
        SCOPED_TRACE(file);
        const std::string path = folder + file;
        const std::string bytes = test::ReadFileBytes(path);
        // An empty read would mean the file was not written, and a refusal of nothing would prove
        // nothing.
        ASSERT_FALSE(bytes.empty());
        // Way 0 loads whole by path, way 1 loads whole from memory, and way 2 streams by path.
        for (int way = 0; way < 3; ++way) {
            VorbisSound sound(context);
            SoundCreateInfo info = {device_, 0};
            sound.Create(&info);
            sound.SetStreaming(way == 2);
            reports.clear();
            EXPECT_EQ(1, way == 1 ? sound.LoadFromMemory(bytes.data(),
                                                         static_cast<uint32_t>(bytes.size()))
                                  : sound.Load(path.c_str()))
                << (way == 0   ? "whole"
                    : way == 1 ? "from memory"
                               : "streamed");
            EXPECT_FALSE(sound.IsReady());
            ASSERT_EQ(1u, reports.size());
            // All three ways must report at the same vorbis_sound.cpp site, named in the text.
            EXPECT_NE(std::string::npos, reports[0].find("vorbis_sound.cpp (176")) << reports[0];
        }
    }
    // Reports from both loops may exist, but none may be a message box. The boxes list is cleared
    // only in SetUp.
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0]);
}
