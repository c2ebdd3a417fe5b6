// Packed data that runs out before the member's size is reached. The decoder
// stops as soon as its cursor has gone past the member's packed data by more
// than real archives reach (their last codes may lie a byte or two beyond it),
// and the member fails, in every mode: literal, multimedia and a solid
// continuation. Before, it decoded on from stale bytes until the claimed size:
// an archive of a few hundred kilobytes claiming 512 MB took seconds and as
// much memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "data/archive_reader.h"
#include "data/rar_bitinput.h"
#include "data/rar_unpack.h"
#include "tests/data/archive_fixture.h"

namespace {

class BYTESOURCE : public PACKEDSOURCE {
public:
    explicit BYTESOURCE(const BYTES& bytes) : bytes_(bytes) {}
    int32_t Read(uint8_t* destination, int32_t count) override {
        size_t part = std::min((size_t)count, bytes_.size() - position_);
        if (part) memcpy(destination, bytes_.data() + position_, part);
        position_ += part;
        return (int32_t)part;
    }

private:
    const BYTES& bytes_;
    size_t position_ = 0;
};

struct RUN {
    bool complete;
    int64_t produced;  // bytes written to the last member's output
    BYTES bytes;
};

// Decodes members in order (each after the first continuing the stream when
// solid), the last one into an output block of claimed bytes.
RUN DecodeMembers(const std::vector<BYTES>& packed, int64_t claimed, bool solid, bool fastRuns) {
    std::vector<uint8_t> window(rar::kWindowSize, 0);
    auto unpack = std::make_unique<RARUNPACK>();
    unpack->AttachWindow(window.data());
    unpack->UseFastRuns(fastRuns);
    RUN run{true, 0, {}};
    for (size_t i = 0; i < packed.size(); ++i) {
        bool last = i + 1 == packed.size();
        BYTESOURCE source(packed[i]);
        // Not cleared: only what the decoder writes is read back.
        std::unique_ptr<uint8_t[]> block(new uint8_t[last ? (size_t)claimed : 1]);
        UNPACKOUTPUT output;
        output.data = block.get();
        output.size = last ? claimed : 0;
        run.complete = unpack->DecodeMember(last ? claimed : 0, solid && i > 0, &source,
                                            last ? &output : nullptr);
        if (last) {
            run.produced = output.count;
            run.bytes.assign(block.get(), block.get() + output.count);
        }
    }
    return run;
}

// Literal codes: 'a' one bit (0), 'b' two bits (10); nothing else.
std::vector<uint8_t> TwoLiterals() {
    std::vector<uint8_t> lengths(374, 0);
    lengths['a'] = 1;
    lengths['b'] = 2;
    return lengths;
}

// A one-channel multimedia table set: deltas 0 to 127 are 8-bit codes (the
// code is the delta), the rest and the table switch 9 bits.
std::vector<uint8_t> FlatAudio() {
    std::vector<uint8_t> lengths(257, 9);
    std::fill(lengths.begin(), lengths.begin() + 128, 8);
    return lengths;
}

struct MODE {
    const char* name;
    std::vector<BYTES> packed;  // the last member is the one that runs out
    bool solid;
    int64_t dataHolds;          // bytes its packed data codes for
};

// Each mode's stream codes for dataHolds bytes; the member claims far more.
std::vector<MODE> Modes() {
    std::vector<MODE> modes;
    {
        STREAM stream;
        stream.LiteralTables(TwoLiterals());
        for (int i = 0; i < 4000; ++i) stream.Bits(0, 1);
        modes.push_back({"literal", {stream.Finish()}, false, 4000});
    }
    {
        STREAM stream;
        stream.AudioTables(1, FlatAudio());
        for (int i = 0; i < 600; ++i) stream.Bits(i & 0x7F, 8);
        modes.push_back({"multimedia", {stream.Finish()}, false, 600});
    }
    {
        STREAM first;
        first.LiteralTables(TwoLiterals());
        for (int i = 0; i < 16; ++i) first.Bits(0, 1);
        STREAM second;  // the same tables, carried over
        for (int i = 0; i < 3000; ++i) second.Bits(i % 5 == 0 ? 2 : 0, i % 5 == 0 ? 2 : 1);
        modes.push_back({"solid continuation", {first.Finish(), second.Finish()}, true, 3000});
    }
    return modes;
}

TEST(PackedDataRunsOut, TheMemberStopsNearTheEndOfItsDataAndFails) {
    const int64_t claimed = 64ll << 20;
    for (const MODE& mode : Modes()) {
        SCOPED_TRACE(mode.name);
        for (bool fastRuns : {true, false}) {
            RUN run = DecodeMembers(mode.packed, claimed, mode.solid, fastRuns);
            EXPECT_FALSE(run.complete);
            // What the data holds, and no more than the few zero bytes the
            // decoder may read past it could add (at most 8 symbols a byte).
            EXPECT_GE(run.produced, mode.dataHolds);
            EXPECT_LE(run.produced, mode.dataHolds + 8 * (BITINPUT::kPastEnd + 3));
        }
    }
}

// The hot loops and the symbol-by-symbol path stop at the same place.
TEST(PackedDataRunsOut, BothDecodingPathsStopAlike) {
    for (const MODE& mode : Modes()) {
        SCOPED_TRACE(mode.name);
        RUN fast = DecodeMembers(mode.packed, 1 << 20, mode.solid, true);
        RUN slow = DecodeMembers(mode.packed, 1 << 20, mode.solid, false);
        EXPECT_EQ(fast.complete, slow.complete);
        EXPECT_EQ(fast.bytes, slow.bytes);
    }
}

// Archivers end the packed data with the byte that holds the last code's last
// bit, and some leave out a last byte whose bits the decoder reads only as
// zeros: such members still decode.
TEST(PackedDataRunsOut, CodesReachingAFewBytesPastTheDataStillDecode) {
    for (int missing : {1, 2, BITINPUT::kPastEnd}) {
        SCOPED_TRACE(missing);
        STREAM stream;
        stream.LiteralTables(TwoLiterals());
        BYTES expected;
        for (int i = 0; i < 20; ++i) {
            stream.Bits(2, 2);
            expected.push_back('b');
        }
        // Zero bits: 'a's, the last of them in bytes left out of the data.
        stream.Bits(0, 8 * missing);
        expected.insert(expected.end(), 8 * missing, 'a');
        BYTES data = stream.Finish();
        data.resize(data.size() - missing);
        RUN run = DecodeMembers({data}, (int64_t)expected.size(), false, true);
        EXPECT_TRUE(run.complete);
        EXPECT_EQ(run.bytes, expected);
    }
}

// The finding's shape through the archive reader: every member of a small
// archive claims hundreds of times what its packed data holds. Each fails as
// damaged, and the walk goes on to the next.
TEST(PackedDataRunsOut, EveryMemberClaimingMoreThanItsDataFailsAsDamaged) {
    STREAM stream;
    stream.LiteralTables(TwoLiterals());
    for (int i = 0; i < 8000; ++i) stream.Bits(0, 1);
    BYTES data = stream.Finish();
    RAWARCHIVE archive;
    for (int i = 0; i < 40; ++i) {
        RAWMEMBER member = Packed("m" + std::to_string(i), data, BYTES(8000, 'a'));
        member.unpackedSize = (uint32_t)(2000 * data.size());  // within the expansion cap
        archive.members.push_back(member);
    }
    std::string path = WriteTemp("runout.rar", Assemble(archive));
    ARCHIVEREADER reader;
    int failed = 0;
    reader.ExtractEach(path.c_str(), nullptr,
                       [&](const MEMBERHEADER&, const uint8_t* bytes, int32_t, MEMBERRESULT result) {
                           EXPECT_EQ(bytes, nullptr);
                           failed += result == MEMBERRESULT::CRC_MISMATCH;
                       });
    EXPECT_EQ(failed, 40);
    EXPECT_FALSE(Extract(path, "m39").ok);
}

// In a solid archive a member whose data ran out damages the stream: the
// engine's extraction of a later member fails with it.
TEST(PackedDataRunsOut, ASolidStreamFailsPastAMemberThatRanOut) {
    STREAM first;
    first.LiteralTables(TwoLiterals());
    for (int i = 0; i < 100; ++i) first.Bits(0, 1);
    STREAM second;
    for (int i = 0; i < 16; ++i) second.Bits(0, 1);
    RAWMEMBER runsOut = Packed("first", first.Finish(), BYTES(100, 'a'));
    runsOut.unpackedSize = 5000;
    RAWMEMBER next = Packed("second", second.Finish(), BYTES(16, 'a'));
    next.flags |= 0x0010;
    RAWARCHIVE archive;
    archive.mainFlags = 0x0008;
    archive.members = {runsOut, next};
    EXPECT_FALSE(Extract(WriteTemp("solid-runout.rar", Assemble(archive)), "second").ok);
}
}  // namespace
