// The decoder's hot loops against its symbol-by-symbol path. The loops stop
// before every symbol at which the plain path would refill its input, flush the
// window or wrap around it; these cases drive both through those corners (window
// wraps, flushes, an output that ends before the stream, packed data that ends
// early, short reads that move the refill points, solid continuations, corrupt
// tables and long codes) and require the same bytes and the same window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "data/rar_unpack.h"
#include "tests/data/archive_fixture.h"
#include "tests/data/content_set.h"
#include "tools/ork/rar_pack.h"

namespace {

// Hands out a byte string at most maxRead bytes per read.
class MEMORYSOURCE : public PACKEDSOURCE {
public:
    MEMORYSOURCE(const BYTES& bytes, int32_t maxRead) : bytes_(bytes), maxRead_(maxRead) {}

    int32_t Read(uint8_t* destination, int32_t count) override {
        size_t left = bytes_.size() - position_;
        size_t part = std::min({(size_t)count, (size_t)maxRead_, left});
        if (part) memcpy(destination, bytes_.data() + position_, part);
        position_ += part;
        return (int32_t)part;
    }

private:
    const BYTES& bytes_;
    int32_t maxRead_;
    size_t position_ = 0;
};

struct STREAMMEMBER {
    BYTES packed;
    int64_t size;       // the unpacked size the header would claim
    bool continuation;  // continues the previous member's state
    bool wanted;        // decoded into an output block, else only for its state
};

struct DECODED {
    std::vector<BYTES> outputs;  // one per wanted member, cut to what was written
    BYTES window;                // after the last member
};

DECODED Decode(const std::vector<STREAMMEMBER>& members, bool fastRuns, int32_t maxRead) {
    auto unpack = std::make_unique<RARUNPACK>();
    DECODED decoded;
    decoded.window.assign(rar::kWindowSize, 0);
    unpack->AttachWindow(decoded.window.data());
    unpack->UseFastRuns(fastRuns);
    for (const STREAMMEMBER& member : members) {
        MEMORYSOURCE source(member.packed, maxRead);
        BYTES block((size_t)member.size + 1);
        UNPACKOUTPUT output;
        output.data = block.data();
        output.size = member.size;
        unpack->DecodeMember(member.size, member.continuation, &source, member.wanted ? &output : nullptr);
        if (!member.wanted) continue;
        block.resize((size_t)output.count);
        decoded.outputs.push_back(block);
    }
    return decoded;
}

// Where two byte strings first differ, for a readable failure.
std::string FirstDifference(const BYTES& a, const BYTES& b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) i++;
    if (i == a.size() && i == b.size()) return "";
    return "differ at " + std::to_string(i) + " of " + std::to_string(a.size()) + " / " + std::to_string(b.size());
}

uint32_t Next(uint32_t* seed) {
    *seed = *seed * 1664525u + 1013904223u;
    return *seed >> 8;
}

// Every file of the shared content set, one after the other, twice: over 1 MiB,
// so a solid stream of them wraps the window.
BYTES ContentTwice() {
    BYTES all;
    for (int round = 0; round < 2; round++)
        for (const CONTENTFILE& file : MixedContent()) all.insert(all.end(), file.bytes.begin(), file.bytes.end());
    return all;
}

// data packed as members of the given sizes (the last takes the rest), each
// continuing the one before.
std::vector<STREAMMEMBER> Pack(const BYTES& data, std::vector<uint32_t> sizes, int level, bool multimedia) {
    RARPACKER packer;
    packer.Begin(data.data(), (uint32_t)data.size());
    PACKOPTIONS options;
    options.level = level;
    options.multimedia = multimedia ? MULTIMEDIA::ALWAYS : MULTIMEDIA::NEVER;
    std::vector<STREAMMEMBER> members;
    uint32_t begin = 0;
    for (size_t i = 0; begin < data.size(); i++) {
        uint32_t end = i < sizes.size() ? std::min<uint32_t>(begin + sizes[i], (uint32_t)data.size())
                                        : (uint32_t)data.size();
        members.push_back({packer.PackMember(begin, end, i > 0, options), end - begin, i > 0, true});
        begin = end;
    }
    return members;
}

// One member of count random literals coded with the given literal lengths
// (the rest of the table set empty).
std::vector<STREAMMEMBER> Literals(int (*lengthOf)(int literal), int count) {
    std::vector<uint8_t> lengths(374, 0);
    for (int literal = 0; literal < 256; literal++) lengths[literal] = (uint8_t)lengthOf(literal);
    STREAM stream;
    stream.LiteralTables(lengths);
    uint32_t seed = 11;
    for (int i = 0; i < count; i++) stream.Code(lengths, 0, 298, (int)(Next(&seed) % 256));
    return {{stream.Finish(), count, false, true}};
}

// One multimedia member of count random deltas over channels channels, each
// channel's deltas coded with the given lengths.
std::vector<STREAMMEMBER> AudioDeltas(int (*lengthOf)(int delta), int channels, int count) {
    std::vector<uint8_t> lengths(257 * channels, 0);
    for (int channel = 0; channel < channels; channel++)
        for (int delta = 0; delta < 256; delta++) lengths[257 * channel + delta] = (uint8_t)lengthOf(delta);
    STREAM stream;
    stream.AudioTables(channels, lengths);
    uint32_t seed = 13;
    for (int i = 0; i < count; i++) stream.Code(lengths, 257 * (i % channels), 257, (int)(Next(&seed) % 256));
    return {{stream.Finish(), count, false, true}};
}

// One multimedia member whose table sets change the channel count: after a
// change the channels' predictors have seen different numbers of bytes, and
// the next group may start at any channel. Deltas cluster near zero, as real
// sound's do, so that the weights move.
std::vector<STREAMMEMBER> ChangingChannels() {
    STREAM stream;
    uint32_t seed = 17;
    int64_t count = 0;
    int channel = 0;  // the channel whose table codes the next symbol
    std::vector<uint8_t> lengths;
    const int kSets[][2] = {{4, 1003}, {3, 777}, {1, 500}, {2, 999}, {4, 3001}, {2, 64}, {3, 2000}};
    for (const auto& set : kSets) {
        int channels = set[0];
        if (!lengths.empty()) stream.Code(lengths, 257 * channel, 257, 256);  // the switch
        if (channel >= channels) channel = 0;
        // Every delta and the switch get a code.
        lengths.assign(257 * channels, 9);
        for (int c = 0; c < channels; c++)
            for (int delta : {0, 1, 255}) lengths[257 * c + delta] = 3;
        stream.AudioTables(channels, lengths);
        for (int i = 0; i < set[1]; i++, count++) {
            uint32_t roll = Next(&seed);
            int delta = roll % 4 != 0 ? (int)(roll >> 4) % 3 : (int)(roll >> 4) % 256;
            stream.Code(lengths, 257 * channel, 257, delta == 2 ? 255 : delta);
            channel = (channel + 1) % channels;
        }
    }
    return {{stream.Finish(), count, false, true}};
}

constexpr int kFast = DECODETABLE::kFastBits;

struct PATHCASE {
    const char* name;
    std::vector<STREAMMEMBER> (*make)();
};

void PrintTo(const PATHCASE& c, std::ostream* out) { *out << c.name; }

const PATHCASE kCases[] = {
    {"OneMemberWrappingTheWindow", [] { return Pack(ContentTwice(), {}, 3, false); }},
    {"SolidMembersAtTheBestLevel",
     [] { return Pack(ContentTwice(), {20000, 5000, 300000, 1, 0, 400000}, 5, false); }},
    {"SolidMultimediaMembers", [] { return Pack(ContentTwice(), {40000, 50000, 100000, 700000}, 5, true); }},
    {"MembersDecodedOnlyForTheirState",
     [] {
         std::vector<STREAMMEMBER> members = Pack(ContentTwice(), {300000, 300000, 300000}, 2, true);
         members[0].wanted = members[2].wanted = false;
         return members;
     }},
    {"OutputsEndingBeforeTheirStreams",
     [] {
         // A claimed size short of what the stream makes stops decoding at the
         // flush that would overrun it.
         std::vector<STREAMMEMBER> members = Pack(ContentTwice(), {5000, 600000, 20000}, 3, true);
         for (STREAMMEMBER& member : members) member.size = member.size * 2 / 3;
         return members;
     }},
    {"OutputsLongerThanTheirStreams",
     [] {
         std::vector<STREAMMEMBER> members = Pack(ContentTwice(), {250000, 90000}, 4, false);
         for (STREAMMEMBER& member : members) member.size += 70000;
         return members;
     }},
    {"PackedDataCutShort",
     [] {
         std::vector<STREAMMEMBER> members = Pack(ContentTwice(), {200000, 400000, 8000}, 5, true);
         for (size_t i = 0; i < members.size(); i++)
             members[i].packed.resize(members[i].packed.size() * (i + 1) / 5);
         return members;
     }},
    {"FlippedBits",
     [] {
         std::vector<STREAMMEMBER> members = Pack(ContentTwice(), {150000, 150000, 150000}, 3, true);
         uint32_t seed = 99;
         for (STREAMMEMBER& member : members)
             for (int flip = 0; flip < 12; flip++)
                 member.packed[Next(&seed) % member.packed.size()] ^= (uint8_t)(1 << (Next(&seed) % 8));
         return members;
     }},
    // Codes as long as the fast tables hold: the fewest bits per refill.
    {"LiteralsAsLongAsTheFastTable", [] { return Literals([](int) { return kFast; }, 12000); }},
    // Codes too long for the fast tables, among short ones.
    {"LongLiteralCodes",
     [] { return Literals([](int literal) { return literal < 128 ? 9 : literal < 192 ? kFast + 1 : 15; }, 12000); }},
    {"MultimediaCodesAsLongAsTheFastTable", [] { return AudioDeltas([](int) { return kFast; }, 4, 12000); }},
    {"OneChannel", [] { return AudioDeltas([](int) { return 8; }, 1, 12000); }},
    {"TwoChannels", [] { return AudioDeltas([](int) { return 8; }, 2, 12001); }},
    {"ChangingChannelCounts", ChangingChannels},
    {"LongMultimediaCodes",
     [] { return AudioDeltas([](int delta) { return delta < 128 ? 9 : delta < 192 ? kFast + 1 : 15; }, 3, 12000); }},
    {"RandomBytes",
     [] {
         // Tables from noise: over-full and sparse code sets, codes longer than
         // the fast tables, both modes, switches between them.
         std::vector<STREAMMEMBER> members;
         uint32_t seed = 5;
         for (int i = 0; i < 40; i++) {
             BYTES packed(Next(&seed) % 20000);
             for (uint8_t& b : packed) b = (uint8_t)Next(&seed);
             int64_t size = i % 8 == 7 ? 1200000 : Next(&seed) % 60000;
             members.push_back({packed, size, i % 3 != 0, i % 4 != 1});
         }
         return members;
     }},
};

class UnpackPaths : public testing::TestWithParam<PATHCASE> {};

TEST_P(UnpackPaths, HotLoopsMatchTheSymbolBySymbolPath) {
    std::vector<STREAMMEMBER> members = GetParam().make();
    // Whole reads, and short reads of sizes that shift where refills fall.
    for (int32_t maxRead : {1 << 20, 4099, 777}) {
        DECODED plain = Decode(members, false, maxRead);
        DECODED fast = Decode(members, true, maxRead);
        ASSERT_EQ(fast.outputs.size(), plain.outputs.size());
        for (size_t i = 0; i < plain.outputs.size(); i++)
            EXPECT_EQ(FirstDifference(fast.outputs[i], plain.outputs[i]), "")
                << "output " << i << ", reads of " << maxRead;
        EXPECT_EQ(FirstDifference(fast.window, plain.window), "") << "window, reads of " << maxRead;
    }
}

INSTANTIATE_TEST_SUITE_P(Unpack, UnpackPaths, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<PATHCASE>& info) { return info.param.name; });

}  // namespace
