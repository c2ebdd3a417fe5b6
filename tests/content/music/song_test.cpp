// The piece as the generator writes it: "QX.mp3" decodes through the
// engine's decoder to the full length at 44.1 kHz stereo, never clips, has
// music in every section and its sound effects on the picture's moments; and
// the same excerpt renders and encodes to the same bytes twice.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tools/content/music/mixer.h"
#include "tools/content/music/mp3_encoder.h"
#include "tools/content/music/music.h"
#include "tools/content/music/song.h"

namespace {
// The whole piece, written and decoded once for all the checks below.
struct DECODED {
    bool written = false;
    std::string error;
    bool decoded = false;
    std::vector<int16_t> samples;
    int rate = 0;
    int channels = 0;

    double Seconds() const { return channels ? (double)samples.size() / channels / rate : 0.0; }
    // Mean power in dB (full scale 0 dB) between two times, both channels.
    double PowerDb(double from, double to) const {
        size_t first = (size_t)(from * rate), last = (size_t)(to * rate);
        double sum = 0.0;
        for (size_t i = first * 2; i < last * 2 && i < samples.size(); ++i) {
            double x = samples[i] / 32768.0;
            sum += x * x;
        }
        return 10.0 * std::log10(sum / (2.0 * (last - first)) + 1e-20);
    }
};

const DECODED& Piece() {
    static const DECODED piece = [] {
        DECODED result;
        std::string path = "/tmp/quillon-music-test-" + std::to_string(getpid()) + ".mp3";
        result.written = WriteMusic(path, &result.error);
        if (result.written)
            result.decoded = platform::DecodeMp3File(path.c_str(), &result.samples, &result.rate, &result.channels);
        std::remove(path.c_str());
        return result;
    }();
    return piece;
}

TEST(Song, DecodesToTheWholePieceAt44kStereo) {
    const DECODED& piece = Piece();
    ASSERT_TRUE(piece.written) << piece.error;
    ASSERT_TRUE(piece.decoded);
    EXPECT_EQ(piece.rate, 44100);
    EXPECT_EQ(piece.channels, 2);
    EXPECT_GE(piece.Seconds(), 244.0);
    EXPECT_LE(piece.Seconds(), 256.0);
}

TEST(Song, NeverClips) {
    const DECODED& piece = Piece();
    ASSERT_TRUE(piece.decoded);
    int peak = 0;
    for (int16_t sample : piece.samples) peak = std::max(peak, std::abs((int)sample));
    EXPECT_LT(peak, 32767);
    // The limiter's ceiling plus the encoder's small overshoot.
    EXPECT_LT(peak, (int)(32768 * kMasterCeiling * 1.12));
}

// Every stretch between two cuts has music in it, and the piece ends in
// silence under the credits.
TEST(Song, EverySectionSounds) {
    const DECODED& piece = Piece();
    ASSERT_TRUE(piece.decoded);
    const double cuts[] = {0.0, cue::kTitleEnd, cue::kBase, cue::kLaunch, cue::kRockets, cue::kTargeting,
                           cue::kExplosion, cue::kMan, cue::kManScene, cue::kNightTitle, cue::kNightCity,
                           cue::kNightEnd, cue::kHead, cue::kShips, cue::kFisher, cue::kUnderwater,
                           cue::kDawn, cue::kCredits, 248.0};
    for (size_t i = 0; i + 1 < sizeof(cuts) / sizeof(cuts[0]); ++i)
        EXPECT_GT(piece.PowerDb(cuts[i], cuts[i + 1]), -35.0) << "section from " << cuts[i] << " s";
    EXPECT_LT(piece.PowerDb(piece.Seconds() - 0.5, piece.Seconds()), -60.0);
}

// Each effect's first 0.4 s is at least 3 dB (twice the power) above the
// music just before it.
TEST(Song, SoundEffectsStandOutOnTheirMoments) {
    const DECODED& piece = Piece();
    ASSERT_TRUE(piece.decoded);
    const double moments[] = {cue::kStrikes[0], cue::kStrikes[1], cue::kStrikes[2], cue::kStrikes[3],
                              cue::kLaunch, cue::kExplosion};
    for (double t : moments) {
        double before = piece.PowerDb(t - 1.0, t - 0.15);
        double during = piece.PowerDb(t, t + 0.4);
        EXPECT_GT(during - before, 3.0) << "at " << t << " s: " << before << " dB, then " << during << " dB";
        EXPECT_GT(during, -16.0) << "at " << t << " s";
    }
}

TEST(Song, AnExcerptRendersAndEncodesToTheSameBytesTwice) {
    SCORE score = ComposeSong();
    std::vector<float> first = RenderScore(score, 24.0, 34.0);
    std::vector<float> second = RenderScore(ComposeSong(), 24.0, 34.0);
    ASSERT_EQ(first.size(), (size_t)(10 * 44100 * 2));
    EXPECT_TRUE(first == second);
    std::vector<unsigned char> mp3First, mp3Second;
    std::string error;
    ASSERT_TRUE(EncodeMp3(first, &mp3First, &error)) << error;
    ASSERT_TRUE(EncodeMp3(second, &mp3Second, &error)) << error;
    EXPECT_TRUE(mp3First == mp3Second);
    // No ID3 tag: nothing that could carry a date.
    ASSERT_GT(mp3First.size(), 3u);
    EXPECT_NE(std::string(mp3First.begin(), mp3First.begin() + 3), "ID3");
    EXPECT_NE(std::string(mp3First.end() - 128, mp3First.end() - 125), "TAG");
}

// An excerpt is the same music as that stretch of the whole piece: the
// render starts early enough for tails and the compressor to be in motion.
TEST(Song, AnExcerptMatchesTheWholePiece) {
    const DECODED& piece = Piece();
    ASSERT_TRUE(piece.decoded);
    std::vector<float> excerpt = RenderScore(ComposeSong(), 120.0, 122.0);
    double difference = 0.0, signal = 0.0;
    // The decoded piece is shifted by nothing (the info frame trims the
    // encoder's delay) and differs only by coding noise.
    const size_t offset = 120 * 44100 * 2;
    for (size_t i = 0; i < excerpt.size(); ++i) {
        double decoded = piece.samples[offset + i] / 32768.0;
        difference += (decoded - excerpt[i]) * (decoded - excerpt[i]);
        signal += (double)excerpt[i] * excerpt[i];
    }
    EXPECT_LT(10.0 * std::log10(difference / signal), -15.0);
}
}  // namespace
