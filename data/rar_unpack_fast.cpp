// The decoder's hot loop for literal mode. It produces exactly what the
// symbol-by-symbol loop does, but reads the input through a 64-bit bit buffer
// and keeps positions in locals, checking only what can change within a run:
// it stops before any symbol at which the full loop would refill the input,
// flush the window or wrap around it, and it leaves new table sets (and codes
// longer than the fast tables) to the full loop. The input buffer's slack
// covers the bit buffer reading up to eight bytes ahead of the cursor.
#include <algorithm>
#include <cstring>

#include "data/rar_unpack.h"

using namespace rar;

namespace {
constexpr int32_t kRefillInLoop = 8162;
constexpr uint32_t kFlushMargin = 270;
constexpr uint32_t kLongestCopy = 260;

uint64_t LoadBigEndian64(const uint8_t* bytes) {
    uint64_t value;
    memcpy(&value, bytes, 8);
    return __builtin_bswap64(value);
}

// The bit cursor as a buffer of upcoming bits, most significant first.
struct BITREADER {
    const uint8_t* start;
    const uint8_t* next;  // first byte not yet in bits
    uint64_t bits;
    int available;        // valid bits at the top of bits (at least 56 after Fill)

    BITREADER(const uint8_t* buffer, int32_t bytePosition, int32_t bitPosition)
        : start(buffer), next(buffer + bytePosition), bits(0), available(0) {
        Fill();
        bits <<= bitPosition;
        available -= bitPosition;
    }
    void Fill() {
        bits |= LoadBigEndian64(next) >> available;
        next += (63 - available) >> 3;
        available |= 56;
    }
    int64_t BitOffset() const { return (next - start) * 8 - available; }
    // The entry of the fast table for the upcoming bits; 0 for a long code.
    uint32_t Entry(const DECODETABLE& table) const {
        return table.fast[bits >> (64 - DECODETABLE::kFastBits)];
    }
    void Skip(int count) {
        bits <<= count;
        available -= count;
    }
    uint32_t Take(int count) {
        if (count == 0) return 0;
        uint32_t value = (uint32_t)(bits >> (64 - count));
        Skip(count);
        return value;
    }
};

// A copy inside the window that neither wraps nor overlaps in a way a byte
// copy would notice goes eight bytes at a time (the window has no slack, so
// the last piece goes byte by byte).
void CopyInWindow(uint8_t* window, uint32_t to, uint32_t distance, uint32_t length) {
    uint32_t from = (to - distance) & kWindowMask;
    if (to + length <= kWindowSize && from + length <= kWindowSize) {
        uint8_t* target = window + to;
        const uint8_t* source = window + from;
        if (distance >= 8 && from < to) {
            uint32_t i = 0;
            for (; i + 8 <= length; i += 8) memcpy(target + i, source + i, 8);
            for (; i < length; i++) target[i] = source[i];
            return;
        }
        for (uint32_t i = 0; i < length; i++) target[i] = source[i];
        return;
    }
    for (uint32_t i = 0; i < length; i++)
        window[(to + i) & kWindowMask] = window[(from + i) & kWindowMask];
}
}  // namespace

// How many one-byte symbols may follow without a check: each takes one byte of
// room and at most 15 bits, and the last must start by lastStart.
static int64_t Budget(uint32_t room, int64_t remaining, int64_t bitOffset, int64_t lastStart) {
    int64_t budget = std::min<int64_t>(room, remaining + 1);
    return std::min<int64_t>(budget, (lastStart - bitOffset) / 15 + 1);
}

// Window positions a symbol may start at before the full loop would flush (it
// flushes when less than kFlushMargin bytes of room are left) or before a copy
// of `longest` bytes could run past the window's end.
uint32_t RARUNPACK::RunStop(uint32_t longest) const {
    uint32_t at = unpackPosition_;
    uint32_t room = writePosition_ == at ? kWindowSize : (writePosition_ - at) & kWindowMask;
    uint32_t stop = room >= kFlushMargin ? at + (room - kFlushMargin) + 1 : at;
    uint32_t end = kWindowSize - longest;
    if (stop > end) stop = at < end ? end : at;
    return stop;
}

uint32_t RARUNPACK::DecodeAudioRun() {
    uint8_t* window = window_;
    uint32_t at = unpackPosition_;
    uint32_t stop = RunStop(1);
    int64_t remaining = remaining_;
    const int64_t lastStart = (int64_t)kRefillInLoop * 8 + 7;
    // Local copies: stores into the window cannot touch them.
    AUDIOPREDICTOR predictor[kMaxChannels];
    for (int c = 0; c < kMaxChannels; c++) predictor[c] = predictor_[c];
    int32_t channelDelta = channelDelta_;
    int channel = currentChannel_;
    const int channels = channels_;
    BITREADER reader(input_.buffer, input_.bytePosition, input_.bitPosition);
    uint32_t symbol = kNoSymbol;
    while (at < stop && remaining >= 0 && reader.BitOffset() <= lastStart) {
        for (int64_t budget = Budget(stop - at, remaining, reader.BitOffset(), lastStart); budget > 0;
             budget--) {
            if (reader.available < 16) reader.Fill();
            uint32_t entry = reader.Entry(audioTable_[channel]);
            if (!entry) goto stopped;  // a long code: the full loop decodes it
            reader.Skip((int)(entry >> 9));
            symbol = entry & 0x1FF;
            if (symbol == (uint32_t)kAudioNewTables) goto stopped;
            AUDIOPREDICTOR& p = predictor[channel];
            window[at++] = p.Apply(p.Predict(channelDelta), symbol, &channelDelta);
            if (++channel == channels) channel = 0;
            remaining--;
            symbol = kNoSymbol;
        }
    }
stopped:
    for (int c = 0; c < kMaxChannels; c++) predictor_[c] = predictor[c];
    channelDelta_ = channelDelta;
    currentChannel_ = channel;
    int64_t offset = reader.BitOffset();
    input_.bytePosition = (int32_t)(offset >> 3);
    input_.bitPosition = (int32_t)(offset & 7);
    unpackPosition_ = at;
    remaining_ = remaining;
    return symbol;
}

uint32_t RARUNPACK::DecodeLiteralRun() {
    uint8_t* window = window_;
    uint32_t at = unpackPosition_;
    int64_t remaining = remaining_;
    uint32_t stop = RunStop(kLongestCopy);
    const int64_t lastStart = (int64_t)kRefillInLoop * 8 + 7;
    BITREADER reader(input_.buffer, input_.bytePosition, input_.bitPosition);
    uint32_t symbol = kNoSymbol;
    while (at < stop && remaining >= 0 && reader.BitOffset() <= lastStart) {
        // Literals first, as many as surely need no check.
        uint32_t entry = 0;
        bool exhausted = true;
        for (int64_t budget = Budget(stop - at, remaining, reader.BitOffset(), lastStart); budget > 0;
             budget--) {
            if (reader.available < 16) reader.Fill();
            entry = reader.Entry(literalTable_);
            if (!entry || (entry & 0x1FF) >= 256) {
                exhausted = false;
                break;
            }
            reader.Skip((int)(entry >> 9));
            window[at++] = (uint8_t)entry;
            remaining--;
        }
        if (exhausted) continue;  // check the limits again
        if (!entry) break;        // a long code: the full loop decodes it
        if (reader.available < 56) reader.Fill();
        symbol = entry & 0x1FF;
        if (symbol == kNewTables) {
            reader.Skip((int)(entry >> 9));
            break;
        }
        // A match: everything it reads fits in the 56 bits at hand (at most
        // 15 + 5 + 15 + 16), but its second code must be a short one.
        BITREADER before = reader;
        reader.Skip((int)(entry >> 9));
        uint32_t length, distance;
        if (symbol >= (uint32_t)kFirstLength) {
            uint32_t slot = symbol - kFirstLength;
            length = kLengthBase[slot] + 3 + reader.Take(kLengthBits[slot]);
            uint32_t second = reader.Entry(distanceTable_);
            if (!second) {
                reader = before;
                symbol = kNoSymbol;
                break;
            }
            reader.Skip((int)(second >> 9));
            uint32_t distanceSlot = second & 0x1FF;
            distance = kDistanceBase[distanceSlot] + 1 + reader.Take(kDistanceBits[distanceSlot]);
            length += (distance >= kFarBonus) + (distance >= kFarthestBonus);
        } else if (symbol == kRepeatLast) {
            length = lastLength_;
            distance = lastDistance_;
        } else if (symbol < (uint32_t)kFirstShort) {
            distance = previousDistance_[(distanceIndex_ - (symbol - kRepeatLast)) & 3];
            uint32_t second = reader.Entry(repeatTable_);
            if (!second) {
                reader = before;
                symbol = kNoSymbol;
                break;
            }
            reader.Skip((int)(second >> 9));
            uint32_t slot = second & 0x1FF;
            length = kLengthBase[slot] + 2 + reader.Take(kLengthBits[slot]);
            length += (distance >= kRepeatBonus) + (distance >= kFarBonus) + (distance >= kFarthestBonus);
        } else {
            uint32_t slot = symbol - kFirstShort;
            distance = kShortBase[slot] + 1 + reader.Take(kShortBits[slot]);
            length = 2;
        }
        previousDistance_[distanceIndex_++ & 3] = distance;
        lastDistance_ = distance;
        lastLength_ = length;
        remaining -= length;
        CopyInWindow(window, at, distance, length);
        at += length;
        symbol = kNoSymbol;
    }
    int64_t offset = reader.BitOffset();
    input_.bytePosition = (int32_t)(offset >> 3);
    input_.bitPosition = (int32_t)(offset & 7);
    unpackPosition_ = at;
    remaining_ = remaining;
    return symbol;
}
