// The RAR 2.0 decoder: table sets, the LZ and multimedia symbol loops, match
// copies and the flushes from the window into the member's output block.
#include "data/rar_unpack.h"

#include <algorithm>
#include <cstring>

#include "data/crc32.h"

using namespace rar;

namespace {
// Refill points: the cursor may look three bytes ahead and one step may take
// several bytes, so each loop refills early enough to stay inside the buffer.
constexpr int32_t kRefillInLoop = 8162;
constexpr int32_t kRefillAtTables = 8167;
constexpr int32_t kRefillAtLength = 8187;

// A flush is due when the window holds this little room before unflushed data:
// more than any one step produces.
constexpr uint32_t kFlushMargin = 270;
}  // namespace

bool RARUNPACK::DecodeMember(int64_t unpackedSize, bool solidContinuation, PACKEDSOURCE* source,
                             UNPACKOUTPUT* output) {
    source_ = source;
    output_ = output;
    unpackedSize_ = unpackedSize;
    ranOut_ = false;
    input_.bytePosition = 0;
    input_.bitPosition = 0;
    if (!solidContinuation) ResetState();
    input_.FirstFill(source_);
    if (!solidContinuation) ReadTables();
    remaining_ = ranOut_ ? -1 : unpackedSize - 1;
    while (remaining_ >= 0) {
        if (audioMode_)
            DecodeAudioMode();
        else
            DecodeLiteralMode();
    }
    if (!ranOut_) ReadNextTablesEarly();
    Flush();
    source_ = nullptr;
    output_ = nullptr;
    return !ranOut_;
}

void RARUNPACK::ResetState() {
    currentChannel_ = 0;
    channelDelta_ = 0;
    for (AUDIOPREDICTOR& predictor : predictor_) predictor = AUDIOPREDICTOR();
    std::fill(previousDistance_, previousDistance_ + 4, 0);
    distanceIndex_ = 0;
    memset(previousLengths_, 0, sizeof previousLengths_);
    lastDistance_ = lastLength_ = 0;
    unpackPosition_ = writePosition_ = 0;
    memset(window_, 0, windowUsed_);
    windowUsed_ = 0;
}

// ---- table sets -------------------------------------------------------------

void RARUNPACK::ReadTables() {
    input_.RefillPast(kRefillAtTables, source_);
    uint32_t bits = input_.Peek();
    audioMode_ = (bits & 0x8000) != 0;
    if (!(bits & 0x4000)) memset(previousLengths_, 0, sizeof previousLengths_);
    input_.Skip(2);
    int tableSize = kTableSize;
    if (audioMode_) {
        channels_ = ((bits >> 12) & 3) + 1;
        if (currentChannel_ >= channels_) currentChannel_ = 0;
        input_.Skip(2);
        tableSize = kAudioSymbols * channels_;
    }
    uint8_t bitLengths[kBitLengthSymbols];
    for (uint8_t& length : bitLengths) {
        length = (uint8_t)(input_.Peek() >> 12);
        input_.Skip(4);
    }
    bitLengthTable_.Build(bitLengths, kBitLengthSymbols);

    uint8_t lengths[kMaxTableSize] = {};
    ReadCodeLengths(tableSize, lengths);
    if (audioMode_) {
        for (int channel = 0; channel < channels_; channel++)
            audioTable_[channel].Build(lengths + kAudioSymbols * channel, kAudioSymbols);
    } else {
        literalTable_.Build(lengths, kLiteralSymbols);
        distanceTable_.Build(lengths + kLiteralSymbols, kDistanceSymbols);
        repeatTable_.Build(lengths + kLiteralSymbols + kDistanceSymbols, kRepeatSymbols);
    }
    // Entries past this table set's size are zero: only a stream that keeps
    // its lengths while its table set grows would see them.
    memcpy(previousLengths_, lengths, sizeof previousLengths_);
    CheckInput();
}

void RARUNPACK::ReadCodeLengths(int tableSize, uint8_t* lengths) {
    int i = 0;
    while (i < tableSize) {
        input_.RefillPast(kRefillAtLength, source_);
        uint32_t symbol = bitLengthTable_.Decode(&input_);
        if (symbol < 16) {
            lengths[i] = (uint8_t)((symbol + previousLengths_[i]) & 15);
            i++;
            continue;
        }
        int run;
        uint8_t value = 0;
        if (symbol == 16) {
            run = (int)(input_.Peek() >> 14) + 3;
            input_.Skip(2);
            // A repeat before any length has nothing to repeat: it repeats 0.
            value = i > 0 ? lengths[i - 1] : 0;
        } else if (symbol == 17) {
            run = (int)(input_.Peek() >> 13) + 3;
            input_.Skip(3);
        } else {
            run = (int)(input_.Peek() >> 9) + 11;
            input_.Skip(7);
        }
        for (; run > 0 && i < tableSize; run--) lengths[i++] = value;
    }
}

// ---- symbol loops -------------------------------------------------------------

void RARUNPACK::DecodeLiteralMode() {
    while (remaining_ >= 0 && !audioMode_) {
        if (!PrepareStep()) return;
        if (fastRuns_) {
            if (DecodeLiteralRun() == kNewTables) {
                ReadTables();
                continue;
            }
            // The run stopped before a symbol it leaves to the step-by-step
            // path: a long code, or a refill, flush or window wrap about to be due.
            if (remaining_ < 0 || !PrepareStep()) return;
        }
        DecodeLiteralStep();
    }
}

// What the loop does before every symbol; false when a flush ended decoding or
// the packed data has run out.
bool RARUNPACK::PrepareStep() {
    unpackPosition_ &= kWindowMask;
    input_.RefillPast(kRefillInLoop, source_);
    CheckInput();
    FlushIfWindowFull();
    return remaining_ >= 0;
}

// Symbols decoded from past the packed data's end would be made up of zeros:
// the member ends here, short of its size, and so fails.
void RARUNPACK::CheckInput() {
    if (!input_.RanOut()) return;
    ranOut_ = true;
    remaining_ = -1;
}

void RARUNPACK::DecodeLiteralStep() {
    uint32_t symbol = literalTable_.Decode(&input_);
    if (symbol < 256) {
        window_[unpackPosition_++] = (uint8_t)symbol;
        remaining_--;
    } else if (symbol >= (uint32_t)kFirstLength) {
        DecodeMatch(symbol);
    } else if (symbol == kNewTables) {
        ReadTables();
    } else if (symbol == kRepeatLast) {
        CopyMatch(lastLength_, lastDistance_);
    } else if (symbol < (uint32_t)kFirstShort) {
        DecodeRepeat(symbol);
    } else {
        DecodeShort(symbol);
    }
}

void RARUNPACK::DecodeAudioMode() {
    while (remaining_ >= 0 && audioMode_) {
        if (!PrepareStep()) return;
        if (fastRuns_) {
            if (DecodeAudioRun() == kAudioNewTables) {
                ReadTables();
                continue;
            }
            // The run stopped before a symbol it leaves to the step-by-step path.
            if (remaining_ < 0 || !PrepareStep()) return;
        }
        uint32_t symbol = audioTable_[currentChannel_].Decode(&input_);
        if (symbol == (uint32_t)kAudioNewTables) {
            ReadTables();
            continue;
        }
        AUDIOPREDICTOR& predictor = predictor_[currentChannel_];
        int32_t prediction = predictor.Predict(channelDelta_);
        window_[unpackPosition_++] = predictor.Apply(prediction, symbol, &channelDelta_);
        if (++currentChannel_ == channels_) currentChannel_ = 0;
        remaining_--;
    }
}

uint32_t RARUNPACK::ReadExtra(int bits) {
    if (bits == 0) return 0;
    uint32_t value = input_.Peek() >> (16 - bits);
    input_.Skip(bits);
    return value;
}

void RARUNPACK::DecodeMatch(uint32_t symbol) {
    uint32_t slot = symbol - kFirstLength;
    uint32_t length = kLengthBase[slot] + 3 + ReadExtra(kLengthBits[slot]);
    uint32_t distanceSlot = distanceTable_.Decode(&input_);
    uint32_t distance = kDistanceBase[distanceSlot] + 1 + ReadExtra(kDistanceBits[distanceSlot]);
    if (distance >= kFarBonus) length++;
    if (distance >= kFarthestBonus) length++;
    CopyMatch(length, distance);
}

void RARUNPACK::DecodeRepeat(uint32_t symbol) {
    uint32_t distance = previousDistance_[(distanceIndex_ - (symbol - kRepeatLast)) & 3];
    uint32_t slot = repeatTable_.Decode(&input_);
    uint32_t length = kLengthBase[slot] + 2 + ReadExtra(kLengthBits[slot]);
    if (distance >= kRepeatBonus) length++;
    if (distance >= kFarBonus) length++;
    if (distance >= kFarthestBonus) length++;
    CopyMatch(length, distance);
}

void RARUNPACK::DecodeShort(uint32_t symbol) {
    uint32_t slot = symbol - kFirstShort;
    uint32_t distance = kShortBase[slot] + 1 + ReadExtra(kShortBits[slot]);
    CopyMatch(2, distance);
}

void RARUNPACK::CopyMatch(uint32_t length, uint32_t distance) {
    previousDistance_[distanceIndex_++ & 3] = distance;
    lastDistance_ = distance;
    lastLength_ = length;
    remaining_ -= length;
    uint8_t* window = window_;
    uint32_t to = unpackPosition_;
    uint32_t from = (to - distance) & kWindowMask;
    bool inOnePiece = to + length <= kWindowSize && from + length <= kWindowSize;
    if (inOnePiece && (from > to || to - from >= length)) {
        // Source and target do not overlap in a way a byte copy would notice.
        memmove(window + to, window + from, length);
    } else if (inOnePiece) {
        for (uint32_t i = 0; i < length; i++) window[to + i] = window[from + i];
    } else {
        for (uint32_t i = 0; i < length; i++)
            window[(to + i) & kWindowMask] = window[(from + i) & kWindowMask];
    }
    unpackPosition_ = (to + length) & kWindowMask;
}

// ---- output -----------------------------------------------------------------

void RARUNPACK::FlushIfWindowFull() {
    uint32_t room = (writePosition_ - unpackPosition_) & kWindowMask;
    if (room < kFlushMargin && writePosition_ != unpackPosition_) Flush();
}

void RARUNPACK::Flush() {
    uint32_t to = unpackPosition_ & kWindowMask;
    // Less than a window's worth is produced between flushes, and the unpack
    // position only moves forward: it has wrapped exactly when it is now below
    // the last flush.
    windowUsed_ = to < writePosition_ ? kWindowSize : std::max(windowUsed_, to);
    if (output_) {
        uint32_t from = writePosition_;
        uint32_t firstPart = to >= from ? to - from : kWindowSize - from;
        uint32_t secondPart = to >= from ? 0 : to;
        if (output_->count + firstPart + secondPart > output_->size) {
            remaining_ = -1;  // the member would overrun its size: stop, write nothing
        } else {
            // The CRC is taken as the bytes are copied: read once. A walk that
            // only checks has no block; an empty member may come with none.
            uint8_t* target = output_->data ? output_->data + output_->count : nullptr;
            auto take = [&](const uint8_t* piece, uint32_t count) {
                if (target) {
                    output_->crcState = Crc32UpdateCopy(output_->crcState, target, piece, count);
                    target += count;
                } else {
                    output_->crcState = Crc32Update(output_->crcState, piece, count);
                }
            };
            take(window_ + from, firstPart);
            take(window_, secondPart);
            output_->count += firstPart + secondPart;
        }
    }
    writePosition_ = to;
}

void RARUNPACK::ReadNextTablesEarly() {
    if (input_.readTop < input_.bytePosition + 5) return;
    if (audioMode_) {
        if (audioTable_[currentChannel_].Decode(&input_) == (uint32_t)kAudioNewTables) ReadTables();
    } else {
        if (literalTable_.Decode(&input_) == (uint32_t)kNewTables) ReadTables();
    }
}
