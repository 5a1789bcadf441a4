/*
 * Tests how SoundBuffer reads RIFF WAVE images from memory or from a file into a sample copy and a
 * device buffer. Images are composed with the wave_builder helpers, and SetU32 overwrites header
 * fields at offsets of the canonical 44-byte layout: 4 is the RIFF size, 8 the form type, 16 the
 * fmt size and 40 the data size. The cases cover chunk order, images without a stated size, writer
 * quirks that must still load, and images that must be refused before any device call. Refusals
 * take three forms, told apart through deliveredReports. Images that are not waves throw a
 * SoundException. Waves without samples return 1 with a debug-output report. Formats the device
 * would reject return 1 with a message-box report.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>

#include "core/failure_report.h"
#include "core/wave_chunks.h"
#include "sound_test_fixture.h"
#include "test_support.h"

using namespace wave_builder;

namespace {

const std::string kSamples = "\x10\x20\x30\x40\x50\x60\x70\x80\x90\xA0\xB0\xC0";
const std::string kFormat = PcmFormat(2, 22050, 16);

// Copies the fake buffer's memory, which holds the bytes written between Lock and Unlock.
std::string Bytes(const fake::Buffer& buffer) {
    return std::string(buffer.memory->begin(), buffer.memory->end());
}

// Reads samplesSize bytes from the sound's own sample copy.
std::string Samples(const SoundBuffer& sound) {
    return std::string(reinterpret_cast<const char*>(sound.samples().get()), sound.samplesSize());
}

}  // namespace

TEST_F(SoundTest, AWaveImageLoadsIntoABufferOfItsDataInAnyChunkOrderAndWithoutASize) {
    const std::string images[] = {
        Riff(Chunk("fmt ", kFormat) + Chunk("data", kSamples)),
        Riff(Chunk("LIST", "INFOdata") + Chunk("data", kSamples) + Chunk("fmt ", kFormat)),
    };
    for (const std::string& image : images) {
        // A size of 0 leaves the image's extent to its own RIFF header, and both sizes must give
        // the same result.
        for (uint32_t size : {static_cast<uint32_t>(image.size()), 0u}) {
            SoundBuffer sound(context);
            SoundCreateInfo info = Info();
            sound.Create(&info);
            std::string copy = image;
            ASSERT_EQ(0, sound.LoadFromMemory(copy.data(), size));
            // Nothing points into the image afterwards.
            std::memset(&copy[0], 0, copy.size());
            EXPECT_EQ(kSamples, Bytes(LastBuffer()));
            EXPECT_EQ(kSamples, Samples(sound));
            EXPECT_EQ(22050u, sound.format().nSamplesPerSec);
            EXPECT_EQ(2, sound.format().nChannels);
            // The 16-byte fmt body has no extension field, so the kept format gets an empty one.
            EXPECT_EQ(0, sound.format().cbSize);
            EXPECT_EQ(22050u, LastBuffer().format.nSamplesPerSec);
        }
    }
    // Two images, each loaded with two sizes, make four creations, locks and unlocks, each for the
    // 12 sample bytes.
    EXPECT_EQ(4u, recorder.CallsWith("CreateSoundBuffer(0x000400E0,12)").size());
    EXPECT_EQ(4u, recorder.CallsWith("Lock(0,12)").size());
    EXPECT_EQ(4u, recorder.CallsWith("Unlock(12,0)").size());
    EXPECT_TRUE(deliveredReports.empty());
    EXPECT_EQ(0, recorder.live);
}

TEST_F(SoundTest, TheBufferFlagsFollowTheSettings) {
    const std::string image = PcmWave(1, 8000, 8, "\x80\x80");
    const struct {
        bool focus, use3D;
        const char* create;
    } cases[] = {
        {false, false, "CreateSoundBuffer(0x000400E0,2)"},
        {false, true, "CreateSoundBuffer(0x000600B0,2)"},
        {true, false, "CreateSoundBuffer(0x000480E0,2)"},
        {true, true, "CreateSoundBuffer(0x000680B0,2)"},
    };
    for (const auto& c : cases) {
        recorder.calls.clear();
        // globalFocus is read when the buffer is created, so it must be set before Load.
        context.globalFocus = c.focus;
        SoundBuffer sound(context);
        Load(sound, image, c.use3D);
        // Each combination of focus and 3D gives its own flag word in the create call.
        EXPECT_EQ(1u, recorder.CallsWith(c.create).size()) << c.create;
        DWORD flags = 0;
        // Streaming is switched on after the load only to check that BufferFlags then adds the
        // position-notify capability.
        sound.streaming = true;
        sound.BufferFlags(&flags);
        EXPECT_EQ(DSBCAPS_CTRLPOSITIONNOTIFY, flags & DSBCAPS_CTRLPOSITIONNOTIFY);
    }
}

TEST_F(SoundTest, ImagesThatAreNotUsableWavesRaiseAtLine244WithTheirReasonAndTouchNoDevice) {
    const std::string wave = PcmWave(1, 8000, 8, "\x80\x80\x80\x80");
    std::string noWave = wave;
    // Offset 8 holds the form type, so every size stays valid while the form is named WAVF.
    noWave.replace(8, 4, "WAVF");
    // 16-bit stereo: a block of 4 bytes.
    const std::string lessThanAFrame =
        SetU32(SetU32(PcmWave(2, 8000, 16, "\x80\x80\x80"), 4, 0xFFFFFFFF), 40, 0xFFFFFFFF);
    const struct {
        const char* name;
        std::string image;
        WaveScan reason;  // what the text tells
    } cases[] = {
        {"RIFF size 1", SetU32(wave, 4, 1), WaveScan::kNotWave},
        {"RIFF size 0", SetU32(wave, 4, 0), WaveScan::kNotWave},
        {"no WAVE", noWave, WaveScan::kNotWave},
        {"no data chunk", Riff(Chunk("fmt ", PcmFormat(1, 8000, 8))), WaveScan::kIncomplete},
        {"fmt of 12 bytes",
         Riff(Chunk("fmt ", PcmFormat(1, 8000, 8).substr(0, 12)) + Chunk("data", "\x80\x80")),
         WaveScan::kFormatTooShort},
        {"fmt larger than the image", SetU32(wave, 16, 0xFFFFFFF0), WaveScan::kTruncated},
    };
    // For each case the loader must throw a SoundException that names the source file and the
    // reason. It must also leave exactly one report on the debug output and make no device call.
    for (const auto& c : cases) {
        SoundBuffer sound(context);
        SoundCreateInfo info = Info();
        sound.Create(&info);
        recorder.calls.clear();
        deliveredReports.clear();
        bool raised = false;
        try {
            sound.LoadFromMemory(c.image.data(), static_cast<uint32_t>(c.image.size()));
        } catch (const SoundException& e) {
            raised = true;
            const std::string text = e.text;
            EXPECT_NE(std::string::npos, text.find("sound_buffer.cpp\n")) << c.name;
            EXPECT_NE(std::string::npos, text.find("244\n")) << c.name;
            // WaveScanText turns the expected scan result into the text the exception must
            // contain.
            EXPECT_NE(std::string::npos, text.find(WaveScanText(c.reason))) << c.name;
        }
        EXPECT_TRUE(raised) << c.name;
        EXPECT_TRUE(recorder.calls.empty()) << c.name;
        EXPECT_FALSE(sound.IsReady()) << c.name;
        ASSERT_EQ(1u, deliveredReports.size()) << c.name;
        EXPECT_EQ(kSoundReportDebugOutput, deliveredReports[0].channel);
    }
}

TEST_F(SoundTest, AWaveWithoutSamplesIsRefusedBeforeAnyBufferSayingSo) {
    // 16-bit stereo: a block of 4 bytes.
    const std::string lessThanAFrame =
        SetU32(SetU32(PcmWave(2, 8000, 16, "\x80\x80\x80"), 4, 0xFFFFFFFF), 40, 0xFFFFFFFF);
    const struct {
        const char* name;
        std::string image;
    } cases[] = {
        {"data of 0 bytes",
         Riff(Chunk("fmt ", PcmFormat(1, 8000, 8)) + Chunk("data", "") + Chunk("LIST", "INFO"))},
        {"data to the end, less than a frame", lessThanAFrame},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SoundBuffer sound(context);
        SoundCreateInfo info = Info();
        sound.Create(&info);
        recorder.calls.clear();
        deliveredReports.clear();
        // These images parse, so LoadFromMemory returns 1 instead of throwing. One has an empty
        // data chunk. In the other, 0xFFFFFFFF sizes let the data run to the end of the image,
        // leaving 3 bytes against a 4-byte block.
        EXPECT_EQ(1, sound.LoadFromMemory(c.image.data(), static_cast<uint32_t>(c.image.size())));
        EXPECT_TRUE(recorder.calls.empty());
        EXPECT_FALSE(sound.IsReady());
        // No box: the reason and its place on the debugger output, and as the
        // thread's last failure.
        EXPECT_EQ(std::vector<int32_t>{255}, ReportedLines("sound_buffer.cpp"));
        ASSERT_EQ(1u, deliveredReports.size());
        EXPECT_EQ(kSoundReportDebugOutput, deliveredReports[0].channel);
        EXPECT_NE(std::string::npos,
                  deliveredReports[0].text.find(WaveScanText(WaveScan::kNoSamples)));
        EXPECT_EQ(deliveredReports[0].text, LastFailureText());
    }
}

TEST_F(SoundTest, WavesAsWritersLayThemOutLoadWithTheLengthOfTheirData) {
    // 8-bit mono at 8000 Hz: 8 bytes a millisecond.
    const std::string samples(800, '\x60');
    const std::string format = PcmFormat(1, 8000, 8);
    const std::string wave = PcmWave(1, 8000, 8, samples);
    // A correct header would store this value: the file size less the 8 bytes of the RIFF id and
    // the size field.
    const uint32_t riffSize = static_cast<uint32_t>(wave.size() - 8);
    // The cue point carries the four bytes data inside the cue chunk, and these must not be taken
    // for the data chunk.
    const std::string cuePoint = U32(1) + U32(0) + "data" + U32(0) + U32(0) + U32(0);
    const struct {
        const char* name;
        std::string image;
        uint32_t dataBytes;
        uint32_t lengthMs;
    } cases[] = {
        {"RIFF size short by 4", SetU32(wave, 4, riffSize - 4), 800, 100},
        {"RIFF size short by 700", SetU32(wave, 4, riffSize - 700), 800, 100},
        {"RIFF size longer than the file", SetU32(wave, 4, riffSize + 1000), 800, 100},
        {"pad byte missing after an odd chunk",
         Riff("bext" + U32(5) + "xdata" + Chunk("fmt ", format) + Chunk("data", samples)), 800,
         100},
        {"cue chunk before the data",
         Riff(Chunk("fmt ", format) + Chunk("cue ", U32(1) + cuePoint) + Chunk("data", samples)),
         800, 100},
        {"broadcast wave text naming data",
         Riff(Chunk("bext", "made by an editor; data follows") + Chunk("fmt ", format) +
              Chunk("data", samples + "\x60")),
         801, 100},
        {"sizes of a writer that could not go back",
         SetU32(SetU32(wave, 4, 0xFFFFFFFF), 40, 0xFFFFFFFF), 800, 100},
        {"data size past the end of the file", SetU32(wave, 40, 0xFFFFFFF0), 800, 100},
    };
    // One file is reused across the cases, and each image is loaded both from that file and from
    // memory; the two paths must agree.
    test::ScratchFolder folder("sound_writer_quirks");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder / "quirk.wav";
        ASSERT_TRUE(test::WriteFileBytes(path, c.image));
        for (bool fromFile : {true, false}) {
            SoundBuffer sound(context);
            SoundCreateInfo info = Info();
            sound.Create(&info);
            ASSERT_EQ(0, fromFile ? sound.Load(path.c_str())
                                  : sound.LoadFromMemory(c.image.data(),
                                                         static_cast<uint32_t>(c.image.size())));
            // A data size past the end of the file is cut to the 800 bytes present, while the bext
            // case keeps all 801 of its bytes.
            EXPECT_EQ(c.dataBytes, sound.samplesSize());
            EXPECT_EQ(c.dataBytes, LastBuffer().memory->size());
            // At 8 bytes a millisecond, 800 bytes give 100 ms, and 801 give 100.125, kept as 100.
            EXPECT_EQ(c.lengthMs, sound.lengthMs);
        }
    }
    EXPECT_TRUE(deliveredReports.empty());
}

TEST_F(SoundTest, WithoutADeviceOrImageLoadingFails) {
    const std::string image = PcmWave(1, 8000, 8, "\x80");
    SoundBuffer sound(context);
    // Before Create there is no device, so both loads fail even with a valid image.
    EXPECT_EQ(1, sound.LoadFromMemory(image.data(), 0));
    EXPECT_EQ(1, sound.Load("anything.wav"));
    SoundCreateInfo info = Info();
    sound.Create(&info);
    EXPECT_EQ(1, sound.LoadFromMemory(nullptr, 0));
    EXPECT_FALSE(sound.IsReady());
    // Only Create's caps query reaches the device; the null image is refused before any buffer
    // exists.
    EXPECT_EQ(std::vector<std::string>{"Device.GetCaps(96)"}, recorder.calls);
}

TEST_F(SoundTest, LoadReadsAFileAndClosesWhatWasLoadedBefore) {
    test::ScratchFolder folder("sound_load");
    const std::string path = folder / "tone.wav";
    const std::string image = PcmWave(1, 44100, 16, std::string(400, '\x11'));
    ASSERT_TRUE(test::WriteFileBytes(path, image));
    SoundBuffer sound(context);
    SoundCreateInfo info = Info();
    sound.Create(&info);
    // A missing file returns 1, and the next load of the real file still succeeds.
    EXPECT_EQ(1, sound.Load((folder / "missing.wav").c_str()));
    ASSERT_EQ(0, sound.Load(path.c_str()));
    fake::Buffer& first = LastBuffer();
    EXPECT_EQ(std::string(400, '\x11'), Samples(sound));
    // Loading again releases the first buffer: its references fall to 0, two buffers were created
    // in all, and one is still live.
    ASSERT_EQ(0, sound.Load(path.c_str()));
    EXPECT_EQ(0u, first.references);
    EXPECT_EQ(2u, recorder.buffers.size());
    EXPECT_EQ(1, recorder.live);
}

TEST_F(SoundTest, LengthIsInWholeBytesPerMillisecond) {
    SoundBuffer sound(context);
    EXPECT_EQ(0u, sound.GetLength());
    // Two 16-bit channels at 44100 Hz make 176400 bytes a second, 176.4 a millisecond, kept as 176
    // whole bytes. 176400 / 176 = 1002.27, so the length is 1002 ms, not 1000.
    Load(sound, PcmWave(2, 44100, 16, std::string(176400, '\0')));
    EXPECT_EQ(1002u, sound.lengthMs);
    EXPECT_EQ(1002u, sound.GetLength());

    SoundBuffer slow(context);
    // 900 bytes a second is 0.9 a millisecond, which is 0 whole bytes, and the expected length is
    // 0.
    Load(slow, PcmWave(1, 900, 8, std::string(900, '\x80')));
    EXPECT_EQ(0u, slow.lengthMs);
}

TEST_F(SoundTest, AFormatChunkOfExactly16BytesIsCompletedWithAnEmptyExtension) {
    // The fmt body is the last thing in the image: nothing past it may be read.
    const std::string image = Riff(Chunk("data", kSamples) + Chunk("fmt ", kFormat));
    SoundBuffer sound(context);
    Load(sound, image);
    // cbSize comes out 0 and is not read from bytes past the body.
    EXPECT_EQ(0, LastBuffer().format.cbSize);
    EXPECT_EQ(16, LastBuffer().format.wBitsPerSample);
}

TEST_F(SoundTest, LoadingUntilMemoryRunsOutFailsInsteadOfEndingTheProcess) {
    // 255 MB images into one sound after another: the 32-bit address space
    // runs out after a few, as each sound keeps its samples and its buffer.
    const uint32_t dataBytes = 255u << 20;
    std::string image = PcmWave(2, 44100, 16, "");
    image = SetU32(image, 4, 36 + dataBytes);
    image = SetU32(image, 40, dataBytes);
    image.resize(44 + static_cast<size_t>(dataBytes), '\0');

    std::vector<std::unique_ptr<SoundBuffer>> sounds;
    int result = 0;
    // At most 32 sounds: the loop stops at the first failed load, and every earlier sound stays
    // alive so its memory remains held.
    while (result == 0 && sounds.size() < 32) {
        sounds.push_back(std::make_unique<SoundBuffer>(context));
        SoundCreateInfo info = Info();
        sounds.back()->Create(&info);
        // Size 0 lets the header's own sizes set the extent.
        result = sounds.back()->LoadFromMemory(image.data(), 0);
    }
    EXPECT_EQ(1, result);
    EXPECT_FALSE(sounds.back()->IsReady());
    // Dropping every sound and the image must release all buffers and the memory they held.
    sounds.clear();
    image = std::string();
    EXPECT_EQ(0, recorder.live);
    // The memory is back: a large image loads again.
    image = PcmWave(2, 44100, 16, std::string(64u << 20, '\0'));
    SoundBuffer sound(context);
    Load(sound, image);
}

TEST_F(SoundTest, WavesThatDirectSoundWouldRefuseAreRefusedAsItDoesBeforeAnyBuffer) {
    const std::string samples(64, '\0');
    const struct {
        const char* name;
        std::string format;
        std::string data;
        const char* result;
    } cases[] = {
        {"PCM 64-bit", PcmFormat(1, 8000, 64), samples, "DSERR_BADFORMAT"},
        {"PCM 128-bit", PcmFormat(1, 8000, 128), samples, "DSERR_BADFORMAT"},
        {"rate 0xFFFFFFFF", PcmFormat(1, 0xFFFFFFFF, 8), samples, "DSERR_BADFORMAT"},
        {"rate 0x7FFFFFFF", PcmFormat(1, 0x7FFFFFFF, 8), samples, "DSERR_BADFORMAT"},
        {"no channels", PcmFormat(0, 8000, 16), samples, "DSERR_BADFORMAT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SoundBuffer sound(context);
        SoundCreateInfo info = Info();
        sound.Create(&info);
        recorder.calls.clear();
        deliveredReports.clear();
        const std::string image =
            Riff(Chunk("fmt ", c.format) + Chunk("data", c.data) + Chunk("LIST", "INFO"));
        // Each format is refused before any device call, with a report that names the DirectSound
        // result the device would have returned.
        EXPECT_EQ(1, sound.LoadFromMemory(image.data(), static_cast<uint32_t>(image.size())));
        EXPECT_TRUE(recorder.calls.empty());
        EXPECT_FALSE(sound.IsReady());
        EXPECT_EQ(std::vector<int32_t>{261}, ReportedLines("sound_buffer.cpp"));
        ASSERT_EQ(1u, deliveredReports.size());
        // Unlike the no-samples case, these reports go to a message box, not to the debug output.
        EXPECT_EQ(kSoundReportMessageBox, deliveredReports[0].channel);
        EXPECT_NE(std::string::npos, deliveredReports[0].text.find(c.result));
    }
}
