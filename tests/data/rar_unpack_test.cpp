// The decoder on hand-written bit streams: each case spells out the symbols and
// the bytes they must produce, so the length bonuses, the distance ring, the
// repeat-last symbol, table-set coding and the multimedia channels are checked
// against the format rather than against our own encoder.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/rar_audio.h"
#include "data/rar_format.h"
#include "tests/data/archive_fixture.h"

namespace {

// Every literal-table symbol 9 bits (code = symbol), every distance slot 6 bits
// and every repeat-length slot 5 bits: streams can be written without building
// Huffman codes.
std::vector<uint8_t> FlatLengths() {
    std::vector<uint8_t> lengths(374, 9);
    std::fill(lengths.begin() + 298, lengths.begin() + 346, 6);
    std::fill(lengths.begin() + 346, lengths.end(), 5);
    return lengths;
}

int SlotOf(const uint8_t* base, int count, uint32_t value) {
    int slot = 0;
    while (slot + 1 < count && base[slot + 1] <= value) slot++;
    return slot;
}

int SlotOf(const uint32_t* base, int count, uint32_t value) {
    int slot = 0;
    while (slot + 1 < count && base[slot + 1] <= value) slot++;
    return slot;
}

// Writes flat-table symbols and keeps the bytes they stand for.
class SCRIPT {
public:
    // Without tables: a member continuing a stream whose tables are flat.
    explicit SCRIPT(bool withTables = true) {
        if (withTables) stream.LiteralTables(FlatLengths());
    }

    void Literal(uint8_t byte) {
        stream.Bits(byte, 9);
        expected.push_back(byte);
    }
    void Literals(const std::string& text) {
        for (char c : text) Literal((uint8_t)c);
    }
    // A full match: coded length (before the +3 and any bonus), distance, and
    // the number of bytes it must copy.
    void Match(uint32_t coded, uint32_t distance, uint32_t copies) {
        MatchCode(coded, distance);
        Copy(copies, distance);
    }
    // The symbols of a match alone, for copies from before the member's start.
    void MatchCode(uint32_t coded, uint32_t distance) {
        int slot = SlotOf(rar::kLengthBase, 28, coded);
        stream.Bits(270 + slot, 9);
        stream.Bits(coded - rar::kLengthBase[slot], rar::kLengthBits[slot]);
        int distanceSlot = SlotOf(rar::kDistanceBase, 48, distance - 1);
        stream.Bits(distanceSlot, 6);
        stream.Bits(distance - 1 - rar::kDistanceBase[distanceSlot], rar::kDistanceBits[distanceSlot]);
    }
    // Symbol 256 + back (1 to 4): a distance from the ring with a coded length.
    void Repeat(int back, uint32_t coded, uint32_t distance, uint32_t copies) {
        stream.Bits(256 + back, 9);
        int slot = SlotOf(rar::kLengthBase, 28, coded);
        stream.Bits(slot, 5);
        stream.Bits(coded - rar::kLengthBase[slot], rar::kLengthBits[slot]);
        Copy(copies, distance);
    }
    void RepeatLast(uint32_t copies, uint32_t distance) {
        stream.Bits(256, 9);
        Copy(copies, distance);
    }
    void Short(uint32_t distance) {
        int slot = SlotOf(rar::kShortBase, 8, distance - 1);
        stream.Bits(261 + slot, 9);
        stream.Bits(distance - 1 - rar::kShortBase[slot], rar::kShortBits[slot]);
        Copy(2, distance);
    }
    void Copy(uint32_t copies, uint32_t distance) {
        for (uint32_t i = 0; i < copies; i++) expected.push_back(expected[expected.size() - distance]);
    }

    STREAM stream;
    BYTES expected;
};

EXTRACTION ExtractStream(const BYTES& stream, const BYTES& expected) {
    RAWARCHIVE archive;
    archive.members.push_back(Packed("m", stream, expected));
    return Extract(WriteTemp("stream.rar", Assemble(archive)), "m");
}

void ExpectDecodes(SCRIPT& script) {
    BYTES expected = script.expected;
    EXTRACTION result = ExtractStream(script.stream.Finish(), expected);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.bytes, expected);
}

// 4096 varied literals, then copies at distance 4096 up to `size` bytes.
void History(SCRIPT* script, uint32_t size) {
    uint32_t seed = 12345;
    for (int i = 0; i < 4096; i++) {
        seed = seed * 1103515245 + 12345;
        script->Literal((uint8_t)(seed >> 16));
    }
    while (script->expected.size() + 258 <= size) script->Match(255, 4096, 258);
    while (script->expected.size() < size) script->Literal('h');
}

TEST(Unpack, DistanceOneLengthTenRepeatsThePrecedingByte) {
    SCRIPT script;
    script.Literals("ab");
    script.Match(7, 1, 10);
    script.Literals("c");
    ExpectDecodes(script);
    EXPECT_EQ(std::string(script.expected.begin(), script.expected.end()), "abbbbbbbbbbbc");
}

struct BONUSCASE {
    const char* name;
    uint32_t distance;
    uint32_t coded;
    uint32_t copies;
};

void PrintTo(const BONUSCASE& c, std::ostream* out) { *out << c.name; }

class FarMatch : public testing::TestWithParam<BONUSCASE> {};

TEST_P(FarMatch, GainsItsLengthBonus) {
    const BONUSCASE& c = GetParam();
    SCRIPT script;
    History(&script, c.distance + 10);
    script.Match(c.coded, c.distance, c.copies);
    script.Literals("end");
    ExpectDecodes(script);
}

INSTANTIATE_TEST_SUITE_P(Unpack, FarMatch,
                         testing::Values(BONUSCASE{"Below0x2000", 0x1FFF, 5, 8},
                                         BONUSCASE{"At0x2000", 0x2000, 5, 9},
                                         BONUSCASE{"Below0x40000", 0x3FFFF, 5, 9},
                                         BONUSCASE{"At0x40000", 0x40000, 5, 10}),
                         [](const testing::TestParamInfo<BONUSCASE>& info) { return info.param.name; });

TEST(Unpack, RepeatsTakeDistancesFromTheRingOfFour) {
    SCRIPT script;
    script.Literals("0123456789abcdefghijklmnopqrstuvwxyz");
    script.Match(1, 5, 4);    // ring: 5
    script.Match(1, 7, 4);    // ring: 5 7
    script.Match(1, 11, 4);   // ring: 5 7 11
    script.Repeat(2, 0, 7, 2);   // the one before last: 7; ring: 5 7 11 7
    script.Repeat(4, 1, 5, 3);   // four back: 5; ring: 5 7 11 7 5 (wrapped)
    script.Repeat(3, 2, 11, 4);  // three back: 11
    script.Repeat(1, 0, 11, 2);  // the latest: 11
    ExpectDecodes(script);
}

TEST(Unpack, RepeatOfAFarDistanceGainsOneByteMore) {
    SCRIPT script;
    History(&script, 0x2000 + 300);
    script.Match(2, 0x100, 5);
    script.Match(2, 0x101, 5);
    script.Repeat(2, 0, 0x100, 2);   // below 0x101: no bonus
    script.Repeat(2, 0, 0x101, 3);   // 0x101: one byte more
    script.Match(2, 0x2000, 6);
    script.Repeat(1, 0, 0x2000, 4);  // 0x2000: two bytes more
    ExpectDecodes(script);
}

TEST(Unpack, RepeatLastCopiesTheLastMatchAndPushesItsDistance) {
    SCRIPT script;
    script.Literals("abcdefghijklmnop");
    script.Match(2, 9, 5);
    script.Match(0, 3, 3);
    script.RepeatLast(3, 3);        // length 3, distance 3 again
    script.Repeat(2, 0, 3, 2);      // the ring holds 3 twice now: two back is 3
    script.Repeat(3, 0, 9, 2);
    ExpectDecodes(script);
}

TEST(Unpack, ShortDistancesCopyTwoBytes) {
    SCRIPT script;
    script.Literals(std::string(300, 'x') + "0123456789");
    for (uint32_t distance : {1u, 4u, 5u, 9u, 17u, 33u, 65u, 129u, 193u, 256u}) script.Short(distance);
    ExpectDecodes(script);
}

// Match copies come in shapes (pieces that overlap each other, eight bytes at a
// time, byte by byte); whatever the shape, every byte must be what a copy of
// one byte after the other gives, also where source and target overlap.
TEST(Unpack, EveryCopyShapeMatchesAByteByByteCopy) {
    SCRIPT script;
    History(&script, 5000);
    const uint32_t distances[] = {1, 2, 3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 31, 32, 33, 100, 4000};
    const uint32_t coded[] = {0, 1, 2, 4, 5, 6, 12, 13, 14, 15, 28, 29, 30, 97, 255};
    for (uint32_t distance : distances) {
        for (uint32_t length : coded) {
            script.Match(length, distance, length + 3);
            script.Literal((uint8_t)(distance * 7 + length));  // breaks up runs
        }
        uint32_t shortDistance = std::min(distance, 256u);
        script.Short(shortDistance);
        script.Repeat(1, 0, shortDistance, 2);
        script.RepeatLast(2, shortDistance);
    }
    ExpectDecodes(script);
}

// Once the window has wrapped, a distance just short of the window reaches the
// bytes of the last lap right ahead of the target: the copy must read them
// before it overwrites them.
TEST(Unpack, CopiesFromTheLastLapAheadOfTheTargetReadBeforeWriting) {
    const uint32_t kWindow = 1u << 20;
    SCRIPT script;
    History(&script, kWindow + 100);
    for (uint32_t ahead : {1u, 3u, 5u, 8u, 15u, 20u, 40u}) {
        // Coded 37 is 40 bytes, plus two for the far-distance bonuses.
        script.Match(37, kWindow - ahead, 42);
        script.Literal((uint8_t)ahead);
    }
    // Distance of a whole window: the target is the source itself.
    script.Match(5, kWindow, 10);
    ExpectDecodes(script);
}

// A member that starts a new stream in a solid archive sees a window of zeros,
// however much of it the members before it filled; one that continues the
// stream sees their bytes.
struct FRESHCASE {
    const char* name;
    uint32_t firstSize;  // bytes the first member produces
    bool continues;
};

void PrintTo(const FRESHCASE& c, std::ostream* out) { *out << c.name; }

class FreshWindow : public testing::TestWithParam<FRESHCASE> {};

TEST_P(FreshWindow, HoldsZerosOrTheStreamsBytes) {
    const FRESHCASE& c = GetParam();
    const uint32_t kWindow = 1u << 20;
    SCRIPT first;
    History(&first, c.firstSize);
    // The second member writes one byte, then copies (coded length 20) from
    // 100 bytes ahead of it, where the first member's bytes lie; from the
    // window's end, which only a first member that wrapped reached; and across
    // the end of what a first member that did not wrap wrote. It keeps the
    // first member's tables when it continues the stream.
    SCRIPT second(!c.continues);
    second.Literal('a');
    const uint32_t distances[] = {kWindow - 100, 36, kWindow - 4931};
    for (uint32_t distance : distances) second.MatchCode(20, distance);

    // The window as a byte-by-byte model: the first member's bytes, wiped for a
    // new stream, then the second member's.
    BYTES window(kWindow, 0);
    uint32_t at = 0;
    for (uint8_t byte : first.expected) window[at++ % kWindow] = byte;
    if (!c.continues) window.assign(kWindow, 0), at = 0;
    BYTES expected;
    auto put = [&](uint8_t byte) {
        window[at++ % kWindow] = byte;
        expected.push_back(byte);
    };
    put('a');
    for (uint32_t distance : distances) {
        uint32_t length = 23 + (distance >= 0x2000) + (distance >= 0x40000);
        for (uint32_t i = 0; i < length; i++) put(window[(at - distance) % kWindow]);
    }

    RAWMEMBER tail = Packed("second", second.stream.Finish(), expected);
    if (c.continues) tail.flags |= 0x0010;
    RAWARCHIVE archive;
    archive.mainFlags = 0x0008;
    archive.members = {Packed("first", first.stream.Finish(), first.expected), tail};
    EXTRACTION result = Extract(WriteTemp("fresh.rar", Assemble(archive)), "second");
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.bytes, expected);
}

INSTANTIATE_TEST_SUITE_P(Unpack, FreshWindow,
                         testing::Values(FRESHCASE{"AfterPartOfTheWindow", 5000, false},
                                         FRESHCASE{"AfterAWrappedWindow", (1u << 20) + 5000, false},
                                         FRESHCASE{"ContinuingPartOfTheWindow", 5000, true},
                                         FRESHCASE{"ContinuingAWrappedWindow", (1u << 20) + 5000, true}),
                         [](const testing::TestParamInfo<FRESHCASE>& info) { return info.param.name; });

TEST(Unpack, AMemberOfSizeZeroReadsItsTablesAndProducesNothing) {
    STREAM stream;
    stream.LiteralTables(FlatLengths());
    EXTRACTION result = ExtractStream(stream.Finish(), {});
    ASSERT_TRUE(result.ok);
    EXPECT_TRUE(result.bytes.empty());
}

TEST(Unpack, DataEndingInItsLastBitNeedsNothingPastIt) {
    // The table set takes 2 + 76 + 374 * 4 = 1574 bits; 18 one-bit symbols make
    // it 1592 = 199 bytes, so the last code ends in the last bit of the data
    // while the decoder's look-ahead reaches two bytes further.
    std::vector<uint8_t> lengths(374, 0);
    lengths['a'] = 1;
    lengths['b'] = 1;
    STREAM stream;
    stream.LiteralTables(lengths);
    BYTES expected;
    for (int i = 0; i < 18; i++) {
        stream.Bits(i % 3 == 0, 1);
        expected.push_back(i % 3 == 0 ? 'b' : 'a');
    }
    BYTES data = stream.Finish();
    ASSERT_EQ(data.size(), 199u);
    EXTRACTION result = ExtractStream(data, expected);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.bytes, expected);
}

TEST(Unpack, AMatchReachingPastTheSizeFailsTheMember) {
    SCRIPT script;
    script.Literals("abcd");
    script.Match(7, 1, 10);
    BYTES expected(script.expected.begin(), script.expected.begin() + 8);
    EXPECT_FALSE(ExtractStream(script.stream.Finish(), expected).ok);
}

TEST(Unpack, RunLengthSymbolsBuildTheTables) {
    // Bit-length codes: all 19 symbols five bits (code = symbol).
    STREAM stream;
    stream.Bits(0, 2);
    for (int s = 0; s < 19; s++) stream.Bits(5, 4);
    stream.Bits(17, 5), stream.Bits(7, 3);     // 10 zeros: 0-9
    stream.Bits(18, 5), stream.Bits(76, 7);    // 87 zeros: 10-96
    stream.Bits(2, 5);                         // 97 ('a') = 2
    stream.Bits(16, 5), stream.Bits(0, 2);     // 98-100 = 2, like the one before
    stream.Bits(18, 5), stream.Bits(127, 7);   // 138 zeros
    stream.Bits(18, 5), stream.Bits(124, 7);   // 135 zeros: to 373
    BYTES expected;
    for (int i : {0, 3, 1, 2, 2, 0}) {
        stream.Bits((uint32_t)i, 2);
        expected.push_back((uint8_t)('a' + i));
    }
    EXTRACTION result = ExtractStream(stream.Finish(), expected);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.bytes, expected);
}

TEST(Unpack, ATableSetCanKeepThePreviousLengthsAsDeltas) {
    std::vector<uint8_t> first(374, 0);
    first['a'] = 2, first['b'] = 2, first['c'] = 2, first[269] = 2;
    STREAM stream;
    stream.LiteralTables(first);
    stream.Code(first, 0, 298, 'a');
    stream.Code(first, 0, 298, 269);
    // Deltas: 'a' 2 -> 0, 'b' stays, 'd' 0 -> 2; so b c d 269 share the codes.
    std::vector<uint8_t> deltas(374, 0);
    deltas['a'] = 14;
    deltas['d'] = 2;
    stream.LiteralDeltas(deltas);
    std::vector<uint8_t> second = first;
    second['a'] = 0, second['d'] = 2;
    for (char c : std::string("dcbd")) stream.Code(second, 0, 298, c);
    EXTRACTION result = ExtractStream(stream.Finish(), Bytes("adcbd"));
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.bytes, Bytes("adcbd"));
}

TEST(Unpack, AnOutOfRangeCodeYieldsTheTablesFirstSymbol) {
    // Only 'a' has a code (0): fifteen 1 bits run through all lengths and land
    // far outside the symbols, which decodes as the first symbol.
    std::vector<uint8_t> lengths(374, 0);
    lengths['a'] = 1;
    STREAM stream;
    stream.LiteralTables(lengths);
    stream.Bits(0x7FFF, 15);
    stream.Bits(0, 1);
    EXTRACTION result = ExtractStream(stream.Finish(), Bytes("aa"));
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.bytes, Bytes("aa"));
}

// Multimedia: with fresh predictors (all weights zero) symbol 0 repeats the
// channel's last value and symbol 255 raises it by one, for the first 31 bytes
// of a channel, before the weights first adapt.
TEST(Unpack, TwoChannelMultimediaAlternatesChannelsWithTheirOwnTables) {
    std::vector<uint8_t> lengths(2 * 257, 0);
    lengths[0] = 1, lengths[256] = 1;              // channel 0: 0 and new tables
    lengths[257 + 255] = 1, lengths[257 + 256] = 1;  // channel 1: 255 and new tables
    STREAM stream;
    stream.AudioTables(2, lengths);
    BYTES expected;
    for (int i = 0; i < 20; i++) {
        stream.Bits(0, 1);  // code 0 is symbol 0 on channel 0, 255 on channel 1
        expected.push_back(i % 2 ? (uint8_t)(i / 2 + 1) : 0);
    }
    EXTRACTION result = ExtractStream(stream.Finish(), expected);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.bytes, expected);
}

TEST(Unpack, NewTableSetsSwitchBetweenLiteralAndMultimediaMode) {
    std::vector<uint8_t> literal(374, 0);
    literal['x'] = 1, literal[269] = 1;
    std::vector<uint8_t> audio(257, 0);
    audio[0] = 1, audio[256] = 1;
    STREAM stream;
    stream.LiteralTables(literal);
    stream.Code(literal, 0, 298, 'x');
    stream.Code(literal, 0, 298, 269);
    stream.AudioTables(1, audio);
    for (int i = 0; i < 3; i++) stream.Code(audio, 0, 257, 0);
    stream.Code(audio, 0, 257, 256);
    stream.LiteralTables(literal);
    stream.Code(literal, 0, 298, 'x');
    BYTES expected = {'x', 0, 0, 0, 'x'};
    EXTRACTION result = ExtractStream(stream.Finish(), expected);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.bytes, expected);
}

// The decoder reads only the member's own packed bytes: the look for a table
// set after the data must not see the blocks that follow in the file.
TEST(Unpack, TheLookPastTheDataStaysInsideTheMember) {
    // Codes: 0 'a', 10 'b', 11 new tables. The first member's data is longer
    // than the input buffer, so it is read in two parts, and ends on a byte
    // boundary (1574 + 70002 bits = 8947 bytes): the next bits in the file are
    // the top bits of the following block's CRC, which are made 11.
    std::vector<uint8_t> lengths(374, 0);
    lengths['a'] = 1;
    lengths['b'] = 2;
    lengths[269] = 2;
    STREAM first;
    first.LiteralTables(lengths);
    for (int i = 0; i < 70002; i++) first.Bits(0, 1);
    STREAM second;  // continues with the same tables
    const std::string text = "abbaabab";
    for (char c : text) second.Code(lengths, 0, 298, c);
    RAWMEMBER spacer = Stored("", Bytes("spacer 0"));
    spacer.type = 0x7A;
    for (int c = 0; c < 256; c++) {
        spacer.crc = (uint32_t)c;  // a header field, to move the header CRC
        RAWARCHIVE probe;
        probe.members = {spacer};
        if ((Assemble(probe)[20] >> 6) == 3) break;
    }
    RAWMEMBER tail = Packed("second", second.Finish(), Bytes(text));
    tail.flags |= 0x0010;
    RAWARCHIVE archive;
    archive.mainFlags = 0x0008;
    archive.members = {Packed("first", first.Finish(), BYTES(70002, 'a')), spacer, tail};
    BYTES bytes = Assemble(archive);
    ASSERT_EQ(bytes[20 + 32 + 5 + 8947] >> 6, 3);
    EXTRACTION result = Extract(WriteTemp("look.rar", bytes), "second");
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.bytes, Bytes(text));
}

// Every 32 bytes a channel's weights move one step toward the smallest error
// sum, K1 down only while it is at least -16 and up only while below 16.
struct WEIGHTCASE {
    int32_t start;
    bool down;  // the sum that lowers K1 is the smallest, else the one that raises it
    int32_t expected;
};

void PrintTo(const WEIGHTCASE& c, std::ostream* out) {
    *out << "K1 " << c.start << (c.down ? " down" : " up");
}

class AudioWeights : public testing::TestWithParam<WEIGHTCASE> {};

TEST_P(AudioWeights, StayWithinTheirBounds) {
    AUDIOPREDICTOR predictor;
    predictor.weight[0] = GetParam().start;
    predictor.byteCount = 31;
    predictor.errorSum = predictor.errorBelowT = predictor.errorAboveT = 1000000;
    predictor.errorBelow = AUDIOPREDICTOR::LANES{1000000, 1000000, 1000000, 1000000};
    predictor.errorAbove = predictor.errorBelow;
    (GetParam().down ? predictor.errorBelow : predictor.errorAbove)[0] = 0;
    int32_t channelDelta = 0;
    predictor.Apply(predictor.Predict(channelDelta), 0, &channelDelta);
    EXPECT_EQ(predictor.weight[0], GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Unpack, AudioWeights,
                         testing::Values(WEIGHTCASE{0, true, -1}, WEIGHTCASE{-16, true, -17},
                                         WEIGHTCASE{-17, true, -17}, WEIGHTCASE{15, false, 16},
                                         WEIGHTCASE{16, false, 16}));

}  // namespace
