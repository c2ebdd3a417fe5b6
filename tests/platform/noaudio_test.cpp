// Without an audio device, or before BASS_Init, every audio call fails quietly
// and the rest of the program carries on: the window, GL and the offline MP3
// decode still work. SDL is pointed at an audio driver that does not exist.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <vector>

#include "platform/audio.h"
#include "platform/platform.h"
#include "tests/platform/tone_mp3.h"
#include "tests/support/headless_engine.h"

namespace {

class NoAudioDevice : public ::testing::Test {
protected:
    void SetUp() override { setenv("SDL_AUDIODRIVER", "quillon-no-such-driver", 1); }
};

void ExpectEveryCallFails(const char* mp3Path) {
    EXPECT_EQ(BASS_StreamCreateFile(FALSE, mp3Path, 0, 0, 0), 0u);
    EXPECT_FALSE(BASS_Start());
    EXPECT_FALSE(BASS_StreamPlay(1, TRUE, 0));
    EXPECT_FALSE(platform::AudioIsPlaying());
    EXPECT_EQ(platform::AudioFramesPlayed(), 0u);
}

TEST_F(NoAudioDevice, CallsBeforeInitFail) {
    REQUIRE_LAME();
    ToneMp3 tone = MakeToneMp3("tone", 44100, 2, 4000);
    ASSERT_FALSE(tone.path.empty());
    ExpectEveryCallFails(tone.path.c_str());
}

TEST_F(NoAudioDevice, InitFailsAndEverythingElseStillWorks) {
    // The engine starts the audio library while it opens its window.
    GLMAIN* engine = HeadlessEngine();
    ASSERT_NE(engine->m_RenderingContext, nullptr);
    EXPECT_FALSE(BASS_Init(-1, 44100, 0, nullptr));

    ToneMp3 tone;
    if (LameAvailable()) tone = MakeToneMp3("tone", 44100, 2, 4000);
    ExpectEveryCallFails(tone.path.c_str());

    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    Rgba pixel = ReadPixel(5, 5);
    EXPECT_EQ(pixel.g, 255);
    EXPECT_EQ(pixel.r, 0);

    if (!tone.path.empty()) {
        std::vector<short> samples;
        int rate = 0, channels = 0;
        EXPECT_TRUE(platform::DecodeMp3File(tone.path.c_str(), &samples, &rate, &channels));
        EXPECT_FALSE(samples.empty());
    }
}

}  // namespace
