// Reading track chunks: spline parameters, frames, rebasing, chunks whose keys
// run past their end, tracks without keys, and the load-time log lines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "track_chunk.h"

namespace {

// One key layout: the spline flags written after the frame, every float written after them (the
// value not included), and the five parameters the first key should then hold.
struct SplineFlagCase {
    const char* what;
    uint16_t flags;
    std::initializer_list<float> floats;
    float tension, continuity, bias, easeTo, easeFrom;
};

// 0x0005 is TENSION | BIAS, so its two floats arrive in bit order, tension before bias; 0x0085
// adds bit 7, whose float lands in no field; 0xFFE0 sets the eleven bits above the five known ones
// and so carries eleven floats.
const SplineFlagCase kSplineFlagCases[] = {
    {"none", 0, {}, 0, 0, 0, 0, 0},
    {"0x0005: tension then bias", 0x0005, {0.1f, 0.3f}, 0.1f, 0, 0.3f, 0, 0},
    {"bit 7 adds a float that is skipped", 0x0085, {0.1f, 0.3f, 99}, 0.1f, 0, 0.3f, 0, 0},
    {"all five, in bit order", 0x001F, {1, 2, 3, 4, 5}, 1, 2, 3, 4, 5},
    {"bits 5 to 15 only", 0xFFE0, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}, 0, 0, 0, 0, 0},
    {"ease from alone", 0x0010, {0.25f}, 0, 0, 0, 0, 0.25f},
};

TEST(TrackReading, SplineFlagsSayWhichParametersFollowTheFrame) {
    for (const SplineFlagCase& c : kSplineFlagCases) {
        SCOPED_TRACE(c.what);
        TrackChunk chunk(0, 2, 0xB023);
        // The second key at frame 8 shows where reading of the first stopped: consuming one float
        // too many or too few would shift its frame and value.
        chunk.Key(0, c.flags, c.floats).Float(42).FloatKey(8, 43);
        auto track = MakeTrack<FLOATTRACK>(chunk);
        ASSERT_EQ(track->m_KeyCount, 2);
        const FLOATKEY& key = track->m_Keys[0];
        EXPECT_EQ(key.tension, c.tension);
        EXPECT_EQ(key.continuity, c.continuity);
        EXPECT_EQ(key.bias, c.bias);
        EXPECT_EQ(key.easeTo, c.easeTo);
        EXPECT_EQ(key.easeFrom, c.easeFrom);
        EXPECT_EQ(key.value, 42);
        // The next key starts right after the value.
        EXPECT_EQ(track->m_Keys[1].frame, 8);
        EXPECT_EQ(track->m_Keys[1].value, 43);
    }
}

TEST(TrackReading, SplineParametersStopAtTheEndOfTheirBuffer) {
    TRACK track;
    std::unique_ptr<uint8_t[]> block(new uint8_t[6]);
    const float tension = 0.5f;
    memcpy(block.get(), &tension, 4);
    const uint8_t* read = block.get();
    // Flags 0x001F ask for five floats, 20 bytes, but the block holds six. Only the tension fits
    // whole, the other fields keep their zero start, and the read pointer must not pass the end.
    track.ReadSplineParams(&read, block.get() + 6, 0x001F);
    EXPECT_EQ(track.m_Tension, 0.5f);
    EXPECT_EQ(track.m_Continuity, 0);
    EXPECT_EQ(track.m_EaseFrom, 0);
    EXPECT_LE(read, block.get() + 6);
}

// A frame as written in the chunk, and the frame the key holds after reading.
struct FrameCase {
    uint32_t inFile;
    float held;
};

// Only the low 16 bits of a key's frame number count.
const FrameCase kFrameCases[] = {{10, 10}, {65546, 10}, {65535, 65535}, {0x12340005, 5}, {0xFFFFFFFF, 65535}};

TEST(TrackReading, FrameNumbersAreReadModulo65536) {
    for (const FrameCase& c : kFrameCases) {
        // Position tracks keep frames unrebased, so the held frame is the masked file frame
        // itself: 65546 is 65536 + 10 and gives 10.
        auto track = MakeTrack<POSTRACK>(TrackChunk(0, 1).PosKey(c.inFile, 0, 0, 0));
        EXPECT_EQ(track->m_Keys[0].frame, c.held) << c.inFile;
    }
}

// The frames of a track's first three keys as held.
template <typename TRACKTYPE>
std::vector<float> HeldFrames(const TRACKTYPE& track) {
    return {track.m_Keys[0].frame, track.m_Keys[1].frame, track.m_Keys[2].frame};
}

TEST(TrackReading, FloatAndRotationTracksRebaseTheirFrames) {
    // Keys at 10, 20 and 35 in the file; the first frame is always the file's.
    auto floats = MakeTrack<FLOATTRACK>(TrackChunk(0, 3).FloatKey(10, 0).FloatKey(20, 1).FloatKey(35, 2));
    auto rotations = MakeTrack<ROTTRACK>(
        TrackChunk(0, 3).RotKey(10, 0, 0, 0, 1).RotKey(20, 0, 0, 0, 1).RotKey(35, 0, 0, 0, 1));
    auto positions = MakeTrack<POSTRACK>(TrackChunk(0, 3).PosKey(10, 0, 0, 0).PosKey(20, 0, 0, 0).PosKey(35, 0, 0, 0));
    auto morphs = MakeTrack<MORPHTRACK>(TrackChunk(0, 3).MorphKey(10, "a").MorphKey(20, "b").MorphKey(35, "c"));
    // Float and rotation tracks subtract the first key's frame, 10, so 10, 20, 35 become 0, 10, 25
    // and the last frame becomes 25. Position and morph tracks keep the file's frames, and all
    // four report first frame 10.
    const std::vector<float> rebased = {0, 10, 25}, kept = {10, 20, 35};
    const struct {
        const char* what;
        const TRACK* track;
        std::vector<float> frames, expected;
        float last;
    } cases[] = {
        {"float", floats.get(), HeldFrames(*floats), rebased, 25},
        {"rotation", rotations.get(), HeldFrames(*rotations), rebased, 25},
        {"position", positions.get(), HeldFrames(*positions), kept, 35},
        {"morph", morphs.get(), HeldFrames(*morphs), kept, 35},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.track->m_FirstFrame, 10);
        EXPECT_EQ(c.frames, c.expected);
        EXPECT_EQ(c.track->m_LastFrame, c.last);
    }
}

TEST(TrackReading, ARebasedFloatTrackRunsAheadOfAPositionTrack) {
    auto floats = MakeTrack<FLOATTRACK>(TrackChunk(0, 2).FloatKey(10, 45).FloatKey(110, 90));
    auto positions = MakeTrack<POSTRACK>(TrackChunk(0, 2).PosKey(10, 45, 0, 0).PosKey(110, 90, 0, 0));
    float value;
    // Rebased, the float keys sit at 0 and 100, so frame 50 is halfway: 45 + (90 - 45) / 2 = 67.5.
    // The position keys stay at 10 and 110, so their halfway point is frame 60, and frame 5 lies
    // before the first key and holds 45.
    floats->Evaluate(50, &value);
    EXPECT_NEAR(value, 67.5f, 1e-4f);
    VECTOR position;
    positions->Evaluate(5, &position);
    EXPECT_EQ(position.x, 45);
    positions->Evaluate(60, &position);
    EXPECT_NEAR(position.x, 67.5f, 1e-4f);

    // Three keys at 10, 20, 30: frame 5 is halfway through the float track's
    // first segment, and before the position track's first key.
    auto floats3 = MakeTrack<FLOATTRACK>(TrackChunk(0, 3).FloatKey(10, 0).FloatKey(20, 10).FloatKey(30, 20));
    auto positions3 = MakeTrack<POSTRACK>(TrackChunk(0, 3).PosKey(10, 0, 0, 0).PosKey(20, 10, 0, 0).PosKey(30, 20, 0, 0));
    floats3->Evaluate(5, &value);
    EXPECT_NEAR(value, 5, 1e-4f);
    positions3->Evaluate(5, &position);
    EXPECT_EQ(position.x, 0);
}

// The four track types that the reading tests build from the same bytes.
enum Kind { FLOAT, POSITION, MORPH, ROTATION };

// Builds the track and evaluates it at a spread of frames; answers its key count.
uint16_t BuildAndEvaluate(Kind kind, const std::vector<uint8_t>& bytes) {
    // Frames before, on, between and far past the keys at 0, 10 and 20, so each cut or empty track
    // is also evaluated everywhere.
    const float frames[] = {-5, 0, 3, 10, 15, 20, 1000};
    switch (kind) {
        case FLOAT: {
            auto track = MakeTrack<FLOATTRACK>(bytes);
            float out;
            for (float f : frames) track->Evaluate(f, &out);
            return track->m_KeyCount;
        }
        case POSITION: {
            auto track = MakeTrack<POSTRACK>(bytes);
            VECTOR out;
            for (float f : frames) track->Evaluate(f, &out);
            return track->m_KeyCount;
        }
        case MORPH: {
            auto track = MakeTrack<MORPHTRACK>(bytes);
            MORPHVALUE out;
            for (float f : frames) {
                track->Evaluate(f, &out);
                // Even a morph track without keys must hand back name pointers; the keyless-track
                // test shows they are then empty strings.
                EXPECT_NE(out.first, nullptr);
                EXPECT_NE(out.second, nullptr);
            }
            return track->m_KeyCount;
        }
        case ROTATION: {
            auto track = MakeTrack<ROTTRACK>(bytes);
            QUATERNION out;
            for (float f : frames) track->Evaluate(f, &out);
            return track->m_KeyCount;
        }
    }
    return 0;
}

// Three keys at 0, 10 and 20 of a kind.
TrackChunk ThreeKeys(Kind kind, uint32_t announced, uint16_t flags = 0) {
    // The announced count goes into the header whatever keys follow, so a chunk can claim more or
    // fewer keys than it holds.
    TrackChunk chunk(flags, announced);
    for (uint32_t frame : {0u, 10u, 20u}) {
        switch (kind) {
            case FLOAT: chunk.FloatKey(frame, 1.0f * frame); break;
            case POSITION: chunk.PosKey(frame, 1, 2, 1.0f * frame); break;
            case MORPH: chunk.MorphKey(frame, frame ? "target" : "base"); break;
            case ROTATION: chunk.RotKey(frame, 0.5f, 0, 0, 1); break;
        }
    }
    return chunk;
}

std::vector<uint8_t> WithoutLast(std::vector<uint8_t> bytes, size_t count) {
    // count must not exceed the size. The header's length field still counts the dropped bytes, so
    // only the size handed to MakeTrack bounds the reading.
    bytes.resize(bytes.size() - count);
    return bytes;
}

// Chunks are untrusted: a key count that runs past the chunk is cut to the keys
// that lie whole inside it, and nothing is read beyond the chunk.
TEST(TrackReading, KeysRunningPastTheChunkAreCutOff) {
    for (Kind kind : {FLOAT, POSITION, MORPH, ROTATION}) {
        SCOPED_TRACE(kind);
        const std::vector<uint8_t> whole = ThreeKeys(kind, 3).Bytes();
        // A float key takes 10 bytes (frame 4, flags 2, value 4), so dropping 1 or 4 bytes breaks
        // only the last key; a morph's last name "target" with its terminator is 7 bytes. 0x10002
        // keeps its low 16 bits, 2, so the third whole key is ignored. The header alone is 20
        // bytes, and 19 or 8 bytes lose the key count at offset 16.
        const struct {
            const char* what;
            std::vector<uint8_t> bytes;
            uint16_t keys;
        } cases[] = {
            {"all keys whole", whole, 3},
            {"last key lacks its final byte", WithoutLast(whole, 1), 2},
            {"last key lacks its value", WithoutLast(whole, kind == MORPH ? 7 : 4), 2},
            {"count says more than the chunk holds", ThreeKeys(kind, 0xFFFFFFFF).Bytes(), 3},
            {"count above 65535 uses its low 16 bits", ThreeKeys(kind, 0x10002).Bytes(), 2},
            {"header only", WithoutLast(whole, whole.size() - 20), 0},
            {"cut inside the header", WithoutLast(whole, whole.size() - 19), 0},
            {"chunk of 8 bytes", WithoutLast(whole, whole.size() - 8), 0},
            {"empty chunk", {}, 0},
        };
        for (const auto& c : cases) {
            EXPECT_EQ(BuildAndEvaluate(kind, c.bytes), c.keys) << c.what;
        }
    }
}

TEST(TrackReading, SplineParametersRunningPastTheChunkDropTheKey) {
    // The second key's flags 0x001F announce five floats, but only two follow and no value comes
    // after them, so the chunk ends inside its parameters and only the first key is kept.
    std::vector<uint8_t> bytes = TrackChunk(0, 2).FloatKey(0, 1).Key(10, 0x001F, {1, 2}).Bytes();
    EXPECT_EQ(BuildAndEvaluate(FLOAT, bytes), 1);
}

TEST(TrackReading, AMorphNameWithoutTerminatorStaysInsideTheChunk) {
    std::vector<uint8_t> bytes = TrackChunk(0, 2).MorphKey(0, "first").MorphKey(10, "unterminated").Bytes();
    bytes.pop_back();  // the terminator of the last name
    auto track = MakeTrack<MORPHTRACK>(bytes);
    // Without its terminator the name would run to the chunk's end, so the second key is dropped
    // and the first keeps its whole name.
    ASSERT_EQ(track->m_KeyCount, 1);
    EXPECT_STREQ(track->m_Keys[0].name, "first");
}

TEST(TrackReading, TracksWithoutKeysAnswerNeutralValues) {
    for (uint32_t announced : {0u, 5u}) {  // none announced, or none present
        SCOPED_TRACE(announced);
        // Flags 3, which the spline tests read as looping, make the empty tracks run with looping
        // set. Each track is built and freed within its own statement.
        const std::vector<uint8_t> bytes = TrackChunk(3, announced).Bytes();
        float number = -1;
        MakeTrack<FLOATTRACK>(bytes)->Evaluate(10, &number);
        // The outputs start at -1 or null, so each neutral value is seen to be written: 0, the
        // zero vector, empty names with factor 0, and the identity rotation with w 1.
        EXPECT_EQ(number, 0);
        VECTOR vector = {-1, -1, -1};
        MakeTrack<POSTRACK>(bytes)->Evaluate(10, &vector);
        EXPECT_EQ(vector.x, 0);
        EXPECT_EQ(vector.y, 0);
        EXPECT_EQ(vector.z, 0);
        MORPHVALUE morph = {nullptr, nullptr, -1};
        MakeTrack<MORPHTRACK>(bytes)->Evaluate(10, &morph);
        EXPECT_STREQ(morph.first, "");
        EXPECT_STREQ(morph.second, "");
        EXPECT_EQ(morph.factor, 0);
        QUATERNION q = {-1, -1, -1, -1};
        MakeTrack<ROTTRACK>(bytes)->Evaluate(10, &q);
        EXPECT_EQ(q.x, 0);
        EXPECT_EQ(q.w, 1);
    }
}

struct LogCase {
    const char* what;
    Kind kind;
    std::vector<uint8_t> bytes;
    std::string log;
};

// The parameter line of a key with no spline flags, where each of T, C and B prints as 25.
const std::string kNeutral = "              T=25.000000, C=25.000000, B=25.000000\n";

TEST(TrackReading, ConstructorsLogTheirKeys) {
    // The float keys at 10 and 110 print rebased as 0 and 100, and tension 1 with bias -1 prints
    // T=50 and B=0. The position written as 1, 2, 3 prints Y=3 and Z=2. Morph names are
    // right-aligned in a fixed width, and longer names are printed whole. The rotation by
    // 1.5707964 about the file's z shows as the quaternion (0, 0.707107, 0, 0.707107), and its
    // parameters print unscaled.
    const LogCase cases[] = {
        {"float", FLOAT, TrackChunk(0, 2).FloatKey(10, 45).Key(110, TENSION | BIAS, {1, -1}).Float(90).Bytes(),
         " Float track uploading\n"
         " FLOAT KEYS: 2  first frame: 10  last frame 100\n"
         "  Key[  0]:  Frame=  0 value=45.000000;\n" + kNeutral +
         "  Key[  1]:  Frame=100 value=90.000000;\n"
         "              T=50.000000, C=25.000000, B=0.000000\n"},
        {"position", POSITION, TrackChunk(0, 1).PosKey(7, 1, 2, 3).Bytes(),
         " Position track uploading\n"
         " POS KEYS: 1  first frame: 7  last frame 7\n"
         "  Key[  0]:  Frame=  7 (X=1.000000, Y=3.000000, Z=2.000000);\n" + kNeutral},
        {"morph", MORPH, TrackChunk(0, 2).MorphKey(0, "M1").MorphKey(10, "a-name-longer-than-twenty").Bytes(),
         " Morphing track uploading\n"
         " MORPH KEYS: 2  first frame: 0  last frame 10\n"
         "  Key[  0]:  Frame=  0 Object name;                   M1\n" + kNeutral +
         "  Key[  1]:  Frame= 10 Object name; a-name-longer-than-twenty\n" + kNeutral},
        {"rotation", ROTATION,
         TrackChunk(0, 2).RotKey(5, 0, 0, 0, 1).Key(15, CONTINUITY, {0.5f}).Float(1.5707964f).Float(0).Float(0).Float(1).Bytes(),
         " Rotation track uploading\n"
         "key 0: 0.000000 0.000000 0.000000 1.000000\n"
         "key 1: 0.000000 0.707107 0.000000 0.707107\n"
         "PKEY 0: a(0.000000,0.000000,0.000000,1.000000) , b(0.000000,0.000000,0.000000,1.000000)\n"
         "PKEY 1: a(0.000000,0.707107,0.000000,0.707107) , b(0.000000,0.707107,0.000000,0.707107)\n"
         " ROT KEYS: 2  first frame: 5  last frame 10\n"
         "  Key[  0]:  Frame = 0\n"
         "                    Angle: 0.000000, (X=0.000000, Y=1.000000, Z=0.000000)\n"
         "                    T=0.000000, C=0.000000, B=0.000000\n"
         "  Key[  1]:  Frame = 10\n"
         "                    Angle: 1.570796, (X=0.000000, Y=1.000000, Z=0.000000)\n"
         "                    T=0.000000, C=0.500000, B=0.000000\n"},
    };
    for (const LogCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh capture per case leaves only that track's lines in the file; the expected text
        // holds no line from the evaluations that BuildAndEvaluate also runs.
        LogCapture capture;
        BuildAndEvaluate(c.kind, c.bytes);
        EXPECT_EQ(capture.Text(), c.log);
    }
}

}  // namespace
