// The MP3 decoder behind the audio streams and the offline soundtrack decode:
// whole files decode to the tone that was encoded, at the file's rate and
// channel count; data that is not MP3, or is damaged, never gets past it.
#include "platform/mp3_decoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/platform/tone_mp3.h"

namespace {
// One MP3 frame: damaged data may resynchronise on a false frame header.
const long kFrameSlack = 1152;

struct ToneCase {
    const char* name;
    int rate;
    int channels;
    size_t frames;
};

class DecodeTone : public ::testing::TestWithParam<ToneCase> {};

TEST_P(DecodeTone, WholeFileDecodesToTheEncodedTone) {
    REQUIRE_LAME();
    const ToneCase& c = GetParam();
    ToneMp3 tone = MakeToneMp3(c.name, c.rate, c.channels, c.frames);
    ASSERT_FALSE(tone.path.empty());

    std::vector<short> samples{1, 2, 3};
    int rate = 0, channels = 0;
    ASSERT_TRUE(platform::DecodeMp3File(tone.path.c_str(), &samples, &rate, &channels));
    EXPECT_EQ(rate, c.rate);
    EXPECT_EQ(channels, c.channels);
    ASSERT_EQ(samples.size() % (size_t)c.channels, 0u);
    // The encoder's info tag tells the decoder its delay and padding: exactly
    // the encoded frames come back, so a soundtrack stays in step with the picture.
    EXPECT_EQ(samples.size() / (size_t)c.channels, c.frames);

    // A 440 Hz tone crosses zero 880 times a second: catches samples read at the
    // wrong rate, with the wrong channel count, or as noise.
    double seconds = (double)c.frames / c.rate;
    double crossings = (double)CountZeroCrossings(samples, channels);
    EXPECT_NEAR(crossings, 2 * kToneHz * seconds, 2 * kToneHz * seconds * 0.05 + 4);
}

INSTANTIATE_TEST_SUITE_P(Formats, DecodeTone,
                         ::testing::Values(ToneCase{"stereo_44100", 44100, 2, 44100},
                                           ToneCase{"mono_22050", 22050, 1, 11025},
                                           ToneCase{"stereo_48000", 48000, 2, 30000},
                                           ToneCase{"mono_8000", 8000, 1, 8000},
                                           // Shorter than one MP3 frame.
                                           ToneCase{"short_32000", 32000, 2, 500}),
                         [](const ::testing::TestParamInfo<ToneCase>& info) {
                             return std::string(info.param.name);
                         });

struct NotMp3Case {
    const char* name;
    std::vector<unsigned char> (*bytes)();
};

std::vector<unsigned char> NoBytes() { return {}; }
std::vector<unsigned char> Text() {
    std::string text;
    for (int i = 0; i < 400; ++i) text += "This is a text file and no music. ";
    return std::vector<unsigned char>(text.begin(), text.end());
}
std::vector<unsigned char> Wav() { return ReadWholeFile(MakeToneWav("plain.wav", 44100, 2, 8000)); }
// Frame sync bits and nothing valid after them.
std::vector<unsigned char> SyncNoise() {
    std::vector<unsigned char> bytes;
    for (int i = 0; i < 4000; ++i) bytes.push_back(i % 2 ? 0xFF : 0xFB);
    return bytes;
}

class NotMp3 : public ::testing::TestWithParam<NotMp3Case> {};

TEST_P(NotMp3, IsRefusedWithoutSamples) {
    std::string path = WriteScratchFile(GetParam().name, GetParam().bytes());
    std::vector<short> samples{1, 2, 3};
    int rate = -1, channels = -1;
    EXPECT_FALSE(platform::DecodeMp3File(path.c_str(), &samples, &rate, &channels));
    EXPECT_TRUE(samples.empty());

    platform::Mp3Decoder decoder;
    EXPECT_FALSE(decoder.Open(GetParam().bytes()));
    short out[64];
    EXPECT_EQ(decoder.Read(out, 32), 0u);
    EXPECT_FALSE(decoder.Rewind());
}

INSTANTIATE_TEST_SUITE_P(Inputs, NotMp3,
                         ::testing::Values(NotMp3Case{"empty", NoBytes}, NotMp3Case{"text", Text},
                                           NotMp3Case{"wav", Wav},
                                           NotMp3Case{"sync_noise", SyncNoise}),
                         [](const ::testing::TestParamInfo<NotMp3Case>& info) {
                             return std::string(info.param.name);
                         });

TEST(DecodeMp3File, MissingFilesAndFoldersAreRefused) {
    std::vector<short> samples;
    int rate = 0, channels = 0;
    std::string missing = ScratchFolder() + "/no-such-file.mp3";
    EXPECT_FALSE(platform::DecodeMp3File(missing.c_str(), &samples, &rate, &channels));
    EXPECT_FALSE(platform::DecodeMp3File(ScratchFolder().c_str(), &samples, &rate, &channels));
    EXPECT_FALSE(platform::DecodeMp3File(nullptr, &samples, &rate, &channels));
}

TEST(Mp3Decoder, RewindPlaysTheSameSamplesAgain) {
    REQUIRE_LAME();
    ToneMp3 tone = MakeToneMp3("rewind", 44100, 2, 20000);
    ASSERT_FALSE(tone.path.empty());
    platform::Mp3Decoder decoder;
    ASSERT_TRUE(decoder.Open(ReadWholeFile(tone.path)));
    auto readAll = [&decoder] {
        std::vector<short> all;
        short block[2 * 333];  // an odd size, so reads end inside MP3 frames
        while (size_t frames = decoder.Read(block, 333))
            all.insert(all.end(), block, block + 2 * frames);
        return all;
    };
    std::vector<short> first = readAll();
    ASSERT_TRUE(decoder.Rewind());
    std::vector<short> second = readAll();
    EXPECT_EQ(first.size() / 2, 20000u);
    EXPECT_EQ(first, second);
}

// Damaged files are read as far as they make sense, without reading outside
// the data (the sanitizer build checks that).
TEST(Mp3Decoder, DamagedDataDecodesNoMoreThanTheWholeFile) {
    REQUIRE_LAME();
    ToneMp3 tone = MakeToneMp3("damaged", 44100, 2, 44100);
    ASSERT_FALSE(tone.path.empty());
    const std::vector<unsigned char> whole = ReadWholeFile(tone.path);
    ASSERT_GT(whole.size(), 2000u);

    std::vector<std::vector<unsigned char>> damaged;
    damaged.emplace_back(whole.begin(), whole.begin() + (long)whole.size() / 2);
    damaged.emplace_back(whole.begin(), whole.begin() + 700);  // inside the first frames
    std::vector<unsigned char> overwritten = whole;
    for (size_t i = whole.size() / 3; i < whole.size() / 3 + 600; ++i)
        overwritten[i] = (unsigned char)(i * 37);
    damaged.push_back(overwritten);
    std::vector<unsigned char> cutHeaders = whole;
    for (size_t i = 1000; i + 4 < cutHeaders.size(); i += 417)
        cutHeaders[i] = 0xFF, cutHeaders[i + 1] = 0xFF;
    damaged.push_back(cutHeaders);

    for (size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE("damaged copy " + std::to_string(i));
        platform::Mp3Decoder decoder;
        if (!decoder.Open(damaged[i])) continue;
        std::vector<short> block(2 * 4096);
        size_t frames = 0;
        while (size_t got = decoder.Read(block.data(), 4096)) frames += got;
        EXPECT_LE((long)frames, 44100 + kFrameSlack);
    }
}

struct PartCase {
    const char* name;
    uint64_t offset;
    uint64_t length;
    bool ok;
    size_t expectedStart;  // offset of the bytes returned
    size_t expectedSize;
};

class FilePart : public ::testing::TestWithParam<PartCase> {};

TEST_P(FilePart, ReadsExactlyTheAskedPart) {
    std::vector<unsigned char> content(100);
    for (size_t i = 0; i < content.size(); ++i) content[i] = (unsigned char)i;
    std::string path = WriteScratchFile("part.bin", content);
    const PartCase& c = GetParam();
    std::vector<unsigned char> bytes{9, 9};
    EXPECT_EQ(platform::ReadFilePart(path.c_str(), c.offset, c.length, &bytes), c.ok);
    std::vector<unsigned char> expected;
    if (c.ok)
        expected.assign(content.begin() + (long)c.expectedStart,
                        content.begin() + (long)(c.expectedStart + c.expectedSize));
    EXPECT_EQ(bytes, expected);
}

INSTANTIATE_TEST_SUITE_P(Parts, FilePart,
                         ::testing::Values(PartCase{"whole", 0, 0, true, 0, 100},
                                           PartCase{"tail", 30, 0, true, 30, 70},
                                           PartCase{"middle", 10, 20, true, 10, 20},
                                           PartCase{"up_to_the_end", 90, 10, true, 90, 10},
                                           PartCase{"past_the_end", 90, 11, false, 0, 0},
                                           PartCase{"offset_at_the_end", 100, 0, false, 0, 0},
                                           PartCase{"offset_past_the_end", 101, 1, false, 0, 0},
                                           PartCase{"huge_length", 1, UINT64_MAX, false, 0, 0}),
                         [](const ::testing::TestParamInfo<PartCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
