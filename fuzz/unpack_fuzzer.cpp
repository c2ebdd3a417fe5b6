// The decoder alone on raw packed data: one member decoded afresh, or two where
// the second continues the first's solid stream. Multimedia blocks are the
// data's own choice (a bit of every table set). Each input is decoded twice,
// through the hot loops and symbol by symbol, and the two must agree.
//
// Input: a flags byte (bit 0: two members), the unpacked sizes as two 24-bit
// numbers, the first member's packed size as a 24-bit number (two members
// only; cut to what there is), then the packed data.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "data/rar_format.h"
#include "data/rar_unpack.h"

namespace {
class BYTESOURCE : public PACKEDSOURCE {
public:
    BYTESOURCE(const uint8_t* data, size_t size) : data_(data), left_(size) {}
    int32_t Read(uint8_t* destination, int32_t count) override {
        size_t n = left_ < (size_t)count ? left_ : (size_t)count;
        memcpy(destination, data_, n);
        data_ += n;
        left_ -= n;
        return (int32_t)n;
    }

private:
    const uint8_t* data_;
    size_t left_;
};

struct MEMBER {
    const uint8_t* packed;
    size_t packedSize;
    int64_t unpackedSize;
    bool continuation;
};

struct RESULT {
    std::vector<uint8_t> bytes;
    bool complete;
};

std::vector<RESULT> Decode(const std::vector<MEMBER>& members, bool fastRuns, uint8_t* window) {
    memset(window, 0, rar::kWindowSize);
    std::unique_ptr<RARUNPACK> unpack(new RARUNPACK());
    unpack->AttachWindow(window);
    unpack->UseFastRuns(fastRuns);
    std::vector<RESULT> results;
    for (const MEMBER& member : members) {
        RESULT result;
        // Not cleared, as the reader's block is not: only written bytes are read.
        std::unique_ptr<uint8_t[]> block(new uint8_t[(size_t)member.unpackedSize + 1]);
        UNPACKOUTPUT output;
        output.data = block.get();
        output.size = member.unpackedSize;
        BYTESOURCE source(member.packed, member.packedSize);
        result.complete = unpack->DecodeMember(member.unpackedSize, member.continuation, &source, &output);
        result.bytes.assign(block.get(), block.get() + output.count);
        results.push_back(std::move(result));
    }
    return results;
}

int64_t Size24(const uint8_t* bytes) { return bytes[0] | bytes[1] << 8 | bytes[2] << 16; }
constexpr size_t kHeader = 10;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static uint8_t* window = (uint8_t*)calloc(1, rar::kWindowSize);
    if (size < kHeader) return 0;
    bool two = data[0] & 1;
    int64_t firstSize = Size24(data + 1), secondSize = Size24(data + 4);
    const uint8_t* packed = data + kHeader;
    size_t packedSize = size - kHeader;
    std::vector<MEMBER> members;
    if (two) {
        size_t split = std::min<size_t>((size_t)Size24(data + 7), packedSize);
        members.push_back({packed, split, firstSize, false});
        members.push_back({packed + split, packedSize - split, secondSize, true});
    } else {
        members.push_back({packed, packedSize, firstSize, false});
    }
    std::vector<RESULT> fast = Decode(members, true, window);
    std::vector<RESULT> slow = Decode(members, false, window);
    for (size_t i = 0; i < members.size(); ++i)
        if (fast[i].complete != slow[i].complete || fast[i].bytes != slow[i].bytes) abort();
    return 0;
}
