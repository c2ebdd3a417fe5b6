// The bounded chunk walker under the 3DS reader: lengths that lie, names that
// never end, counts that run past their chunk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/chunk.h"
#include "tools/writer3ds/chunk_writer.h"

namespace {

// EXPECT_TRUE rather than ASSERT_TRUE, so a rejected top chunk is reported without stopping the
// calling test. Each caller passes a whole written file, so the top chunk is the outermost one the
// writer began.
CHUNK Parent(const std::vector<uint8_t>& bytes) {
    CHUNK top;
    EXPECT_TRUE(TopChunk(bytes.data(), (uint32_t)bytes.size(), &top));
    return top;
}

// The walk starts at offset 6, just past the parent's own 6-byte header. It collects the id of
// each direct child in file order.
std::vector<uint16_t> ChildIds(const CHUNK& parent) {
    std::vector<uint16_t> ids;
    CHUNKWALK walk(parent, 6);
    CHUNK child;
    while (walk.Next(&child)) ids.push_back(child.id);
    return ids;
}

// The parent holds three children. The first is a 0x1111 wrapping a grandchild 0x2222 (12 bytes).
// The second is a direct 0x2222 with a u32 (6 + 4 = 10 bytes). The third is another 0x1111 with a
// u16 (6 + 2 = 8 bytes). FindChunk's index counts only direct children with the given id, from
// zero.
TEST(ChunkWalk, FindChunkCountsMatchingDirectChildrenOnly) {
    CHUNKWRITER out;
    out.Begin(0x4D4D);
    out.Begin(0x1111);
    out.Begin(0x2222);  // a grandchild is not a direct child
    out.End();
    out.End();
    out.Begin(0x2222);
    out.U32(7);
    out.End();
    out.Begin(0x1111);
    out.U16(9);
    out.End();
    out.End();
    CHUNK top = Parent(out.Data());
    CHUNK found;
    ASSERT_TRUE(FindChunk(top, 0x1111, 1, &found));
    EXPECT_EQ(found.size, 8u);
    uint16_t value = 0;
    EXPECT_TRUE(ReadU16(found, 6, &value));
    EXPECT_EQ(value, 9);
    // The 0x2222 nested inside the first 0x1111 is not counted, so only one match exists and index
    // 1 fails.
    ASSERT_TRUE(FindChunk(top, 0x2222, 0, &found));
    EXPECT_EQ(found.size, 10u);  // the direct child, not the grandchild
    EXPECT_FALSE(FindChunk(top, 0x2222, 1, &found));
    EXPECT_FALSE(FindChunk(top, 0x3333, 0, &found));
}

TEST(ChunkWalk, LyingLengthsNeverLeaveTheParent) {
    struct Case {
        const char* what;
        uint32_t secondLength;  // declared length of the second child
        std::vector<uint16_t> ids;
        uint32_t secondSize;  // its size as walked
    };
    // The parent holds: child 0xA (8 bytes), child 0xB declared as below, then
    // 10 more bytes inside the parent.
    const Case cases[] = {
        {"runs past its parent: cut at the parent's end", 1000, {0xA, 0xB}, 16},
        {"exact", 16, {0xA, 0xB}, 16},
        {"shorter than a header ends the walk", 3, {0xA}, 0},
        {"zero would never advance: ends the walk", 0, {0xA}, 0},
    };
    // The parent's body is 8 bytes for child 0xA, plus 6 for 0xB's header, plus 10 more, which is
    // 24. So 0xB starts 8 bytes in and at most 16 bytes remain for it. A declared 1000 is cut to
    // 16, while 3 and 0 end the walk after 0xA.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CHUNKWRITER out;
        out.Begin(0x4D4D);
        out.Begin(0xA);
        out.U16(1);
        out.End();
        // RawHeader writes the given length instead of one computed by End, so the false length
        // reaches the reader.
        out.RawHeader(0xB, c.secondLength);
        out.Bytes("0123456789", 10);
        out.End();
        CHUNK top = Parent(out.Data());
        EXPECT_EQ(ChildIds(top), c.ids);
        CHUNK second;
        // A size of 0 marks the cases where 0xB is never reached, so FindChunk is not asked for
        // it.
        if (c.secondSize) {
            ASSERT_TRUE(FindChunk(top, 0xB, 0, &second));
            EXPECT_EQ(second.size, c.secondSize);
        }
    }
}

TEST(ChunkWalk, TrailingBytesTooFewForAHeaderAreNoChild) {
    CHUNKWRITER out;
    out.Begin(0x4D4D);
    out.Begin(0xA);
    out.End();
    // Four bytes remain after 0xA, fewer than a 6-byte header, so the walker yields no child for
    // them.
    out.Bytes("\x0B\x00\x06\x00", 4);
    out.End();
    EXPECT_EQ(ChildIds(Parent(out.Data())), std::vector<uint16_t>{0xA});
}

TEST(ChunkWalk, TopChunkIsCutToTheFile) {
    CHUNKWRITER out;
    // The header claims far more than the file holds. TopChunk cuts it to the 12 bytes written:
    // its own 6-byte header plus the empty 6-byte child.
    out.RawHeader(0x4D4D, 0x7FFFFFFF);
    out.Begin(0xA);
    out.End();
    CHUNK top;
    ASSERT_TRUE(TopChunk(out.Data().data(), (uint32_t)out.Data().size(), &top));
    EXPECT_EQ(top.size, 12u);
    EXPECT_EQ(ChildIds(top), std::vector<uint16_t>{0xA});
    // Five bytes cannot hold a 6-byte header, so no top chunk is produced.
    EXPECT_FALSE(TopChunk(out.Data().data(), 5, &top));
}

TEST(ChunkFields, ReadsStopAtTheChunkEnd) {
    CHUNKWRITER out;
    out.Begin(0x10);
    out.U16(0xBEEF);
    out.Float(2.5f);
    out.End();
    // The chunk is 6 + 2 + 4 = 12 bytes, with a u16 at offset 6 and a float at offset 8.
    CHUNK chunk = Parent(out.Data());
    uint16_t u16 = 1;
    uint32_t u32 = 1;
    float f = 1;
    EXPECT_TRUE(ReadU16(chunk, 6, &u16));
    EXPECT_EQ(u16, 0xBEEF);
    EXPECT_TRUE(ReadFloat(chunk, 8, &f));
    EXPECT_EQ(f, 2.5f);
    EXPECT_FALSE(ReadU32(chunk, 10, &u32));  // two bytes short
    EXPECT_EQ(u32, 1u);                      // left alone
    // An offset at the top of the 32-bit range is rejected, even though adding the 2-byte field
    // size to it would wrap around.
    EXPECT_FALSE(ReadU16(chunk, 0xFFFFFFFFu, &u16));
    float pair[2];
    // Two floats from offset 8 need bytes 8 to 15, but the chunk ends at 12, so the whole read
    // fails.
    EXPECT_FALSE(ReadFloats(chunk, 8, pair, 2));
}

TEST(ChunkFields, NamesAreCutAndMayLackTheirNul) {
    struct Case {
        const char* what;
        std::string bytes;  // what follows the header
        std::string name;
        uint32_t next;  // offset after the name
    };
    const std::string long70(70, 'n');
    // Each next is 6 plus the bytes consumed. "Box01" and its NUL take 6, giving 12. The
    // unterminated "Camera" stops at the chunk's end, also 12. The 70-character name consumes all
    // 71 bytes, giving 77, though only 63 characters and a NUL fit the 64-byte buffer.
    const Case cases[] = {
        {"terminated", std::string("Box01\0xy", 8), "Box01", 12},
        {"empty", std::string("\0", 1), "", 7},
        {"no NUL: ends at the chunk's end", "Camera", "Camera", 12},
        {"64 characters or more: cut to 63", long70 + '\0', long70.substr(0, 63), 77},
        {"nothing at all", "", "", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CHUNKWRITER out;
        out.Begin(0x10);
        out.Bytes(c.bytes.data(), c.bytes.size());
        out.End();
        CHUNK chunk = Parent(out.Data());
        char name[64];
        // ReadName returns the offset just past the name, so a caller can go on to read what
        // follows it.
        EXPECT_EQ(ReadName(chunk, 6, name, sizeof name), c.next);
        EXPECT_EQ(std::string(name), c.name);
    }
}

TEST(ChunkFields, CountsAreCutToWhatTheChunkHolds) {
    CHUNKWRITER out;
    out.Begin(0x10);
    out.U16(5);
    // The chunk is 6 + 2 + 13 = 21 bytes, which leaves 13 bytes after offset 8.
    out.Bytes("0123456789abc", 13);  // 8-byte records: one whole, one partial
    out.End();
    CHUNK chunk = Parent(out.Data());
    // The arguments are offset, record size and count wanted. Thirteen bytes hold one 8-byte
    // record, so 5 becomes 1. They hold six 2-byte records, so 3 stays 3. Offset 100 lies past the
    // chunk, giving 0.
    EXPECT_EQ(FittingCount(chunk, 8, 8, 5), 1u);
    EXPECT_EQ(FittingCount(chunk, 8, 2, 3), 3u);
    EXPECT_EQ(FittingCount(chunk, 100, 2, 3), 0u);
}

}  // namespace
