// The audio-library calls on SDL's dummy audio driver: streams open from files
// and memory, bad input gives 0, and playback runs in the background to the end
// of the music.
#include "platform/audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "tests/platform/tone_mp3.h"

namespace {
const int kOutputRate = 44100;

// The output is opened once per process, as the engine does in InitWindow.
bool OpenOutput() {
    static const bool opened = BASS_Init(-1, kOutputRate, 0, nullptr) == TRUE;
    return opened;
}

std::vector<unsigned char> NotMusic(size_t size) {
    std::string text;
    while (text.size() < size) text += "no music in here; ";
    return std::vector<unsigned char>(text.begin(), text.begin() + (long)size);
}

// Waits until no stream plays (a minute at most).
bool WaitUntilSilent() {
    for (int i = 0; i < 6000 && platform::AudioIsPlaying(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !platform::AudioIsPlaying();
}

TEST(BassInit, OpensTheOutputOnceAndRefusesBadArguments) {
    EXPECT_FALSE(BASS_Init(0, kOutputRate, 0, nullptr));
    EXPECT_FALSE(BASS_Init(2, kOutputRate, 0, nullptr));
    EXPECT_FALSE(BASS_Init(-1, 0, 0, nullptr));
    EXPECT_FALSE(BASS_Init(-1, 10000000, 0, nullptr));
    // The refused calls left nothing half open.
    ASSERT_TRUE(OpenOutput());
    EXPECT_FALSE(BASS_Init(-1, kOutputRate, 0, nullptr));
}

struct BadStreamCase {
    const char* name;
    BOOL mem;
    DWORD offset;
    DWORD length;
};

class BadStream : public ::testing::TestWithParam<BadStreamCase> {};

// A file of 3000 bytes of text followed by an MP3: only parts that hold the MP3
// open as a stream, so the offset is seen to select the data.
TEST_P(BadStream, GivesNoHandle) {
    REQUIRE_LAME();
    ASSERT_TRUE(OpenOutput());
    ToneMp3 tone = MakeToneMp3("part", 44100, 2, 8000);
    ASSERT_FALSE(tone.path.empty());
    std::vector<unsigned char> bytes = NotMusic(3000);
    std::vector<unsigned char> mp3 = ReadWholeFile(tone.path);
    bytes.insert(bytes.end(), mp3.begin(), mp3.end());
    std::string path = WriteScratchFile("text_then_mp3", bytes);

    const BadStreamCase& c = GetParam();
    const void* source = c.mem ? (const void*)bytes.data() : (const void*)path.c_str();
    EXPECT_EQ(BASS_StreamCreateFile(c.mem, source, c.offset, c.length, 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Parts, BadStream,
    ::testing::Values(BadStreamCase{"file_text_part", FALSE, 0, 3000},
                      BadStreamCase{"memory_text_part", TRUE, 0, 3000},
                      BadStreamCase{"file_offset_past_the_end", FALSE, 1000000, 0},
                      BadStreamCase{"file_length_past_the_end", FALSE, 3000, 1000000},
                      // Memory has no known end: a length is needed.
                      BadStreamCase{"memory_without_length", TRUE, 3000, 0}),
    [](const ::testing::TestParamInfo<BadStreamCase>& info) {
        return std::string(info.param.name);
    });

TEST(BassStreamCreateFile, RefusesMissingAndForeignFiles) {
    ASSERT_TRUE(OpenOutput());
    std::string missing = ScratchFolder() + "/no-such-file.mp3";
    std::string text = WriteScratchFile("text.mp3", NotMusic(5000));
    std::string empty = WriteScratchFile("empty.mp3", {});
    std::string wav = MakeToneWav("tone.wav", 44100, 2, 4000);
    for (const std::string& path : {missing, text, empty, wav, ScratchFolder()}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(BASS_StreamCreateFile(FALSE, path.c_str(), 0, 0, 0), 0u);
    }
    EXPECT_EQ(BASS_StreamCreateFile(FALSE, nullptr, 0, 0, 0), 0u);
    EXPECT_EQ(BASS_StreamCreateFile(TRUE, nullptr, 0, 100, 0), 0u);
}

TEST(BassStreamCreateFile, OpensWholeFilesPartsAndMemory) {
    REQUIRE_LAME();
    ASSERT_TRUE(OpenOutput());
    ToneMp3 tone = MakeToneMp3("part", 44100, 2, 8000);
    ASSERT_FALSE(tone.path.empty());
    std::vector<unsigned char> mp3 = ReadWholeFile(tone.path);
    std::vector<unsigned char> bytes = NotMusic(3000);
    bytes.insert(bytes.end(), mp3.begin(), mp3.end());
    std::vector<unsigned char> tail = NotMusic(2000);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    std::string path = WriteScratchFile("text_mp3_text", bytes);
    const DWORD size = (DWORD)mp3.size();

    std::vector<HSTREAM> handles = {
        BASS_StreamCreateFile(FALSE, tone.path.c_str(), 0, 0, 0),
        BASS_StreamCreateFile(FALSE, path.c_str(), 3000, size, 0),
        BASS_StreamCreateFile(TRUE, bytes.data(), 3000, size, 0),
    };
    // The memory stream keeps its own copy.
    std::fill(bytes.begin(), bytes.end(), 0);
    for (size_t i = 0; i < handles.size(); ++i) {
        EXPECT_NE(handles[i], 0u) << "stream " << i;
        for (size_t j = 0; j < i; ++j) EXPECT_NE(handles[i], handles[j]);
    }
}

TEST(BassStreamPlay, RefusesHandlesThatNameNoStream) {
    ASSERT_TRUE(OpenOutput());
    EXPECT_FALSE(BASS_StreamPlay(0, TRUE, 0));
    EXPECT_FALSE(BASS_StreamPlay(123456, TRUE, 0));
}

struct PlayCase {
    const char* name;
    int rate;
    int channels;
    size_t frames;
};

class Playback : public ::testing::TestWithParam<PlayCase> {};

// Play returns while the music is still playing; the output then receives the
// whole file, converted to its own rate, and goes quiet at the end. Playing the
// stream again starts it over from the beginning.
TEST_P(Playback, PlaysTheWholeStreamInTheBackgroundFromTheStart) {
    REQUIRE_LAME();
    ASSERT_TRUE(OpenOutput());
    const PlayCase& c = GetParam();
    ToneMp3 tone = MakeToneMp3(c.name, c.rate, c.channels, c.frames);
    ASSERT_FALSE(tone.path.empty());
    HSTREAM stream = BASS_StreamCreateFile(FALSE, tone.path.c_str(), 0, 0, 0);
    ASSERT_NE(stream, 0u);
    ASSERT_TRUE(BASS_Start());
    ASSERT_TRUE(WaitUntilSilent());

    // The encoder's info tag lets the decoder drop its padding, so the output
    // gets exactly the encoded frames at its own rate, give or take rounding.
    const long expected = (long)((double)c.frames * kOutputRate / c.rate);
    const long slack = 8;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        unsigned long long before = platform::AudioFramesPlayed();
        ASSERT_TRUE(BASS_StreamPlay(stream, TRUE, 0));
        EXPECT_TRUE(platform::AudioIsPlaying());
        ASSERT_TRUE(WaitUntilSilent());
        EXPECT_NEAR((long)(platform::AudioFramesPlayed() - before), expected, slack);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, Playback,
                         ::testing::Values(PlayCase{"play_stereo_44100", 44100, 2, 88200},
                                           PlayCase{"play_mono_22050", 22050, 1, 44100}),
                         [](const ::testing::TestParamInfo<PlayCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
