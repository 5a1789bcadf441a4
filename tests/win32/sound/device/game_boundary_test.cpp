// What a call of the game meets when something inside the library throws. The
// raise that the game catches is tested by the test game (tests/win32/sound/
// game), which is built with the game's compiler.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/sound_context.h"
#include "device/game_boundary_win32.h"
#include "device/sound_buffer_win32.h"
#include "device/vorbis_sound_win32.h"
#include "fake_direct_sound.h"
#include "ogg_builder.h"
#include "wave_builder.h"

namespace {

// The same wave image is loaded in every test, so the tests differ only in which fake call throws
// and whether the call is made inside an Entered scope.
const std::string kImage = wave_builder::PcmWave(1, 8000, 8, std::string(80, '\x80'));

class GameBoundaryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A depth left above zero would make every call here count as nested, and exceptions would
        // pass through, so the fixture refuses to start.
        ASSERT_EQ(0, game_boundary::depth) << "these tests call as the game does";
        SoundCreateInfo info = {&device, 0};
        sound.Create(&info);
    }

    SoundContext context;
    fake::Recorder recorder;
    fake::Device device{recorder};
    SoundBuffer sound{context};
};

}  // namespace

TEST_F(GameBoundaryTest, AnExceptionThatIsNotASoundExceptionBecomesTheFailureResult) {
    // The fake device throws at buffer creation. The load must turn that into result 1, bring the
    // depth back to zero and leave no live fake object.
    recorder.Throw("CreateSoundBuffer");
    EXPECT_EQ(1, sound.LoadFromMemory(kImage.data(), static_cast<uint32_t>(kImage.size())));
    EXPECT_EQ(0, game_boundary::depth);
    EXPECT_FALSE(sound.IsReady());
    EXPECT_EQ(0, recorder.live);

    // The same sound object, after its refused load, meets a throw at a later call of the load,
    // and that must also come back as 1.
    recorder.Throw("QueryInterface(IDirectSoundBuffer8)");
    EXPECT_EQ(1, sound.LoadFromMemory(kImage.data(), static_cast<uint32_t>(kImage.size())));
    EXPECT_EQ(0, game_boundary::depth);
}

TEST_F(GameBoundaryTest, InsideTheLibraryExceptionsGoOnToTheLibrarysCaller) {
    recorder.Throw("CreateSoundBuffer");
    {
        // Entered raises the depth for its scope, as a call from inside the library does. The
        // exception then passes through unchanged, and the depth stays 1 until the scope closes.
        game_boundary::Entered library;
        EXPECT_THROW(sound.LoadFromMemory(kImage.data(), static_cast<uint32_t>(kImage.size())),
                     std::runtime_error);
        EXPECT_EQ(1, game_boundary::depth);
    }
    EXPECT_EQ(0, game_boundary::depth);
}

TEST_F(GameBoundaryTest, ACallThatSucceedsLeavesNothingBehind) {
    // ASSERT stops the test here, because the ready check below means nothing after a failed load.
    ASSERT_EQ(0, sound.LoadFromMemory(kImage.data(), static_cast<uint32_t>(kImage.size())));
    EXPECT_EQ(0, game_boundary::depth);
    EXPECT_TRUE(sound.IsReady());
}

TEST_F(GameBoundaryTest, AnOggVorbisSoundLoadsThroughTheSameBoundary) {
    const std::string ogg = ogg_builder::Encode(ogg_builder::Sweep(1, 22050, 0.2), 1, 22050);
    // The fixture creates only the plain sound, so the Vorbis sound gets its own Create on the
    // same fake device.
    VorbisSound vorbis(context);
    SoundCreateInfo info = {&device, 0};
    vorbis.Create(&info);
    recorder.Throw("CreateSoundBuffer");
    EXPECT_EQ(1, vorbis.LoadFromMemory(ogg.data(), static_cast<uint32_t>(ogg.size())));
    EXPECT_EQ(0, game_boundary::depth);
    EXPECT_FALSE(vorbis.IsReady());
    // A refused load must also close the decoder it opened, not only give up the buffer.
    EXPECT_FALSE(vorbis.IsDecoderOpen());
    {
        game_boundary::Entered library;
        EXPECT_THROW(vorbis.LoadFromMemory(ogg.data(), static_cast<uint32_t>(ogg.size())),
                     std::runtime_error);
    }
    // Checked after both the caught failure and the propagated one: neither path may leave a fake
    // object alive.
    EXPECT_EQ(0, recorder.live);
}
