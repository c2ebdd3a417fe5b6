// The decoder's hot loops. They produce exactly what the symbol-by-symbol loops
// do, but read the input through a 64-bit bit buffer and keep positions in
// locals, checking only what can change within a run: a run stops before any
// symbol at which the full loop would refill the input, flush the window or
// wrap around it, and leaves codes longer than the fast tables to the full loop.
#include <algorithm>
#include <cstring>

#include "data/rar_audio_lanes.h"
#include "data/rar_bitreader.h"
#include "data/rar_unpack.h"

using namespace rar;

namespace {
constexpr int32_t kRefillInLoop = 8162;
constexpr uint32_t kFlushMargin = 270;
constexpr uint32_t kLongestCopy = 260;

// Copies count bytes between places that do not overlap. Short copies take two
// pieces that may overlap each other, both read before either is written.
template <int kPiece>
void CopyPieces(uint8_t* target, const uint8_t* source, uint32_t count) {
    uint8_t first[kPiece], last[kPiece];
    memcpy(first, source, kPiece);
    memcpy(last, source + count - kPiece, kPiece);
    memcpy(target, first, kPiece);
    memcpy(target + count - kPiece, last, kPiece);
}

void CopyApart(uint8_t* target, const uint8_t* source, uint32_t count) {
    if (count > 16) {
        uint32_t i = 0;
        for (; i + 16 < count; i += 16) memcpy(target + i, source + i, 16);
        memcpy(target + count - 16, source + count - 16, 16);
    } else if (count >= 8) {
        CopyPieces<8>(target, source, count);
    } else if (count >= 4) {
        CopyPieces<4>(target, source, count);
    } else if (count >= 2) {
        CopyPieces<2>(target, source, count);
    } else if (count == 1) {
        target[0] = source[0];
    }
}

// A match copy inside the window: bytes a byte-by-byte copy would read after
// writing them must be read after writing them here too, so an overlapping copy
// goes eight bytes at a time only when it reaches at least eight bytes back.
// Nothing past the copy is written: the bytes ahead of the unpack position are
// the last lap's, which far matches still read.
void CopyInWindow(uint8_t* window, uint32_t to, uint32_t distance, uint32_t length) {
    uint32_t from = (to - distance) & kWindowMask;
    if (to + length > kWindowSize || from + length > kWindowSize) {
        for (uint32_t i = 0; i < length; i++)
            window[(to + i) & kWindowMask] = window[(from + i) & kWindowMask];
        return;
    }
    uint8_t* target = window + to;
    const uint8_t* source = window + from;
    // Apart when the source ends before the target starts, or (behind it
    // across the wrap) starts after the target ends.
    if (distance >= length && distance <= kWindowSize - length) {
        CopyApart(target, source, length);
        return;
    }
    uint32_t i = 0;
    if (distance >= 8 && from < to)
        for (; i + 8 <= length; i += 8) memcpy(target + i, source + i, 8);
    for (; i < length; i++) target[i] = source[i];
}

// Entries of literals lie between 0 (a long code) and the first command.
constexpr uint32_t kFirstCommandEntry = 256u << DECODETABLE::kSymbolShift;
bool IsLiteral(uint32_t entry) { return entry - 1 < kFirstCommandEntry - 1; }

// One fill leaves room for this many codes of the fast table's longest length;
// a group of them may start when its last one may start this many bits later.
constexpr int kCodesPerFill = 56 / DECODETABLE::kFastBits;
constexpr int kGroupBits = (kCodesPerFill - 1) * DECODETABLE::kFastBits;
constexpr uint32_t kLimitReached = 0x10000;  // no entry has this value

// Decodes literals to *out while they may start: before outEnd and at a bit
// offset of at most lastStart. Returns the entry of the first symbol that is
// not a literal (left unread), or kLimitReached when the next one may not
// start.
[[gnu::always_inline]] inline uint32_t TakeLiterals(BITREADER* reader, const uint16_t* table, uint8_t** out,
                                                    const uint8_t* outEnd, int64_t lastStart) {
    BITREADER r = *reader;
    uint8_t* o = *out;
    uint32_t entry = kLimitReached;
    auto take = [&]() {
        entry = table[r.bits >> (64 - DECODETABLE::kFastBits)];
        if (!IsLiteral(entry)) return false;
        r.SkipEntry(entry);
        *o++ = (uint8_t)DECODETABLE::EntrySymbol(entry);
        return true;
    };
    // Whole groups while the last literal of a group surely may start.
    bool stopped = false;
    // The bit offset is at most the next byte's times 8.
    const int64_t groupBytes = (lastStart - kGroupBits) >> 3;
    while (!stopped && outEnd - o >= kCodesPerFill && r.next - r.start <= groupBytes) {
        r.Fill();
#pragma GCC unroll 8
        for (int i = 0; i < kCodesPerFill && !stopped; i++) stopped = !take();
    }
    while (!stopped && o < outEnd && r.BitOffset() <= lastStart) {
        if (r.available < DECODETABLE::kFastBits) r.Fill();
        stopped = !take();
    }
    if (!stopped) entry = kLimitReached;
    *reader = r;
    *out = o;
    return entry;
}

#ifdef QUILLON_AUDIO_LANES
// Multimedia symbols a group at a time (one per channel, channel 0 first),
// with the channels' predictors side by side, while a whole group may start:
// before outEnd and at a bit offset of at most lastStart for its last code. A
// group whose codes include a long one or the table switch is left unread.
// Out of line: inlined into the run, it shares the registers of the loops
// around it and its state spills (about 6% slower).
template <int kChannels>
[[gnu::noinline]] void TakeAudioGroups(BITREADER* reader, const uint16_t* const* tables,
                                       AUDIOPREDICTOR* predictor, int32_t* channelDelta, uint8_t** out,
                                       const uint8_t* outEnd, int64_t lastStart) {
    typedef AUDIOLANES<kChannels> LANES;
    if (!LANES::InStep(predictor)) return;
    LANES lanes;
    lanes.Load(predictor);
    BITREADER r = *reader;
    uint8_t* o = *out;
    int32_t delta = *channelDelta;
    constexpr int kLastCodeAfter = (kChannels - 1) * DECODETABLE::kFastBits;
    while (outEnd - o >= kChannels && r.BitOffset() + kLastCodeAfter <= lastStart) {
        r.Fill();  // room for the group's codes: at most 4 of kFastBits
        BITREADER groupStart = r;
        uint32_t deltas[kChannels];
        bool ordinary = true;
        for (int c = 0; c < kChannels && ordinary; c++) {
            uint32_t entry = tables[c][r.bits >> (64 - DECODETABLE::kFastBits)];
            ordinary = entry && DECODETABLE::EntrySymbol(entry) != (uint32_t)kAudioNewTables;
            r.SkipEntry(entry);
            deltas[c] = DECODETABLE::EntrySymbol(entry);
        }
        if (!ordinary) {
            r = groupStart;
            break;
        }
        if (lanes.Step(deltas, &delta, o)) lanes.EndPeriod(predictor);
        o += kChannels;
    }
    lanes.Store(predictor);
    *reader = r;
    *out = o;
    *channelDelta = delta;
}

void TakeAudioGroups(int channels, BITREADER* reader, const uint16_t* const* tables, AUDIOPREDICTOR* predictor,
                     int32_t* channelDelta, uint8_t** out, const uint8_t* outEnd, int64_t lastStart) {
    switch (channels) {
        case 1: return TakeAudioGroups<1>(reader, tables, predictor, channelDelta, out, outEnd, lastStart);
        case 2: return TakeAudioGroups<2>(reader, tables, predictor, channelDelta, out, outEnd, lastStart);
        case 3: return TakeAudioGroups<3>(reader, tables, predictor, channelDelta, out, outEnd, lastStart);
        case 4: return TakeAudioGroups<4>(reader, tables, predictor, channelDelta, out, outEnd, lastStart);
    }
}
#endif
}  // namespace

FASTRUN RARUNPACK::StartRun(uint32_t longest) const {
    // The full loop flushes when less than kFlushMargin bytes of room are left;
    // no copy of `longest` bytes may run past the window's end.
    uint32_t at = unpackPosition_;
    uint32_t room = writePosition_ == at ? kWindowSize : (writePosition_ - at) & kWindowMask;
    uint32_t stop = room >= kFlushMargin ? at + (room - kFlushMargin) + 1 : at;
    uint32_t end = kWindowSize - longest;
    if (stop > end) stop = at < end ? end : at;
    // No symbol starts where the full loop would refill first, nor where the
    // packed data has run out.
    int64_t lastStart = std::min<int64_t>((int64_t)kRefillInLoop * 8 + 7, input_.LastBitInData());
    return FASTRUN{BITREADER(input_), at, remaining_, stop, lastStart};
}

void RARUNPACK::EndRun(const FASTRUN& run) {
    run.reader.StoreInto(&input_);
    unpackPosition_ = run.at;
    remaining_ = run.remaining;
}

uint32_t RARUNPACK::DecodeAudioRun() {
    FASTRUN run = StartRun(1);
    // Local copies: stores into the window cannot touch them.
    AUDIOPREDICTOR predictor[kMaxChannels];
    for (int c = 0; c < kMaxChannels; c++) predictor[c] = predictor_[c];
    const uint16_t* tables[kMaxChannels];
    for (int c = 0; c < kMaxChannels; c++) tables[c] = audioTable_[c].fast;
    int32_t channelDelta = channelDelta_;
    int channel = currentChannel_;
    const int channels = channels_;
    BITREADER reader = run.reader;
    uint8_t* out = window_ + run.at;
    // As in the literal run, one bound stands for the position and the bytes
    // remaining: no symbol may start at or after outEnd.
    const uint8_t* outEnd = window_ + std::min<int64_t>(run.stop, run.at + run.remaining + 1);
    uint32_t symbol = kNoSymbol;
    // Symbols are read a few at a time and only then run through the
    // predictors, so that the bit cursor and the predictor state need not share
    // the registers. Reads up to count symbols into deltas; returns how many
    // were predictor deltas, stopping at a long code or the table switch.
    auto read = [&](int count, uint32_t* deltas) {
        BITREADER r = reader;
        int c = channel;
        int taken = 0;
        for (; taken < count; taken++) {
            uint32_t entry = tables[c][r.bits >> (64 - DECODETABLE::kFastBits)];
            if (!entry) {
                symbol = kLongCode;
                break;
            }
            r.SkipEntry(entry);
            if (DECODETABLE::EntrySymbol(entry) == (uint32_t)kAudioNewTables) {
                symbol = kAudioNewTables;
                break;
            }
            deltas[taken] = DECODETABLE::EntrySymbol(entry);
            if (++c == channels) c = 0;
        }
        reader = r;
        return taken;
    };
    auto predict = [&](int count, const uint32_t* deltas) {
        for (int i = 0; i < count; i++) {
            AUDIOPREDICTOR& p = predictor[channel];
            *out++ = p.Apply(p.Predict(channelDelta), deltas[i], &channelDelta);
            if (++channel == channels) channel = 0;
        }
    };
    uint32_t deltas[kCodesPerFill];
#ifdef QUILLON_AUDIO_LANES
    // One symbol at a time up to the start of a group, then whole groups; the
    // loops below finish what they leave.
    while (symbol == kNoSymbol && channel != 0 && out < outEnd && reader.BitOffset() <= run.lastStart) {
        if (reader.available < DECODETABLE::kFastBits) reader.Fill();
        predict(read(1, deltas), deltas);
    }
    if (symbol == kNoSymbol && channel == 0)
        TakeAudioGroups(channels, &reader, tables, predictor, &channelDelta, &out, outEnd, run.lastStart);
#endif
    while (symbol == kNoSymbol && outEnd - out >= kCodesPerFill &&
           reader.BitOffset() + kGroupBits <= run.lastStart) {
        reader.Fill();
        predict(read(kCodesPerFill, deltas), deltas);
    }
    while (symbol == kNoSymbol && out < outEnd && reader.BitOffset() <= run.lastStart) {
        if (reader.available < DECODETABLE::kFastBits) reader.Fill();
        predict(read(1, deltas), deltas);
    }
    for (int c = 0; c < kMaxChannels; c++) predictor_[c] = predictor[c];
    channelDelta_ = channelDelta;
    currentChannel_ = channel;
    uint32_t at = (uint32_t)(out - window_);
    run.reader = reader;
    run.remaining -= at - run.at;
    run.at = at;
    EndRun(run);
    return symbol == kLongCode ? kNoSymbol : symbol;
}

// The length and distance of the match whose code starts the upcoming bits.
// Everything it reads fits in the 56 bits a fill guarantees (at most 15 + 5 +
// 15 + 16); false, with nothing taken, when its second code is too long for
// the fast tables.
[[gnu::always_inline]] inline bool RARUNPACK::ReadMatch(BITREADER* reader, uint32_t entry, uint32_t* length, uint32_t* distance) const {
    reader->Fill();
    BITREADER before = *reader;
    reader->Skip(DECODETABLE::EntryLength(entry));
    uint32_t symbol = DECODETABLE::EntrySymbol(entry);
    if (symbol >= (uint32_t)kFirstLength) {
        uint32_t slot = symbol - kFirstLength;
        *length = kLengthBase[slot] + 3 + reader->Take(kLengthBits[slot]);
        uint32_t second = reader->Entry(distanceTable_);
        if (!second) return (*reader = before), false;
        reader->Skip(DECODETABLE::EntryLength(second));
        uint32_t distanceSlot = DECODETABLE::EntrySymbol(second);
        *distance = kDistanceBase[distanceSlot] + 1 + reader->Take(kDistanceBits[distanceSlot]);
        *length += (*distance >= kFarBonus) + (*distance >= kFarthestBonus);
    } else if (symbol == kRepeatLast) {
        *length = lastLength_;
        *distance = lastDistance_;
    } else if (symbol < (uint32_t)kFirstShort) {
        *distance = previousDistance_[(distanceIndex_ - (symbol - kRepeatLast)) & 3];
        uint32_t second = reader->Entry(repeatTable_);
        if (!second) return (*reader = before), false;
        reader->Skip(DECODETABLE::EntryLength(second));
        uint32_t slot = DECODETABLE::EntrySymbol(second);
        *length = kLengthBase[slot] + 2 + reader->Take(kLengthBits[slot]);
        *length += (*distance >= kRepeatBonus) + (*distance >= kFarBonus) + (*distance >= kFarthestBonus);
    } else {
        uint32_t slot = symbol - kFirstShort;
        *distance = kShortBase[slot] + 1 + reader->Take(kShortBits[slot]);
        *length = 2;
    }
    return true;
}

uint32_t RARUNPACK::DecodeLiteralRun() {
    FASTRUN run = StartRun(kLongestCopy);
    // Locals: stores into the window cannot touch them.
    uint8_t* window = window_;
    BITREADER reader = run.reader;
    uint32_t at = run.at;
    // The position and the bytes remaining move together, so one bound stands
    // for both: no symbol may start at or after end.
    uint32_t end = (uint32_t)std::min<int64_t>(run.stop, at + run.remaining + 1);
    uint32_t symbol = kNoSymbol;
    for (;;) {
        // Literals first, as many as may start.
        uint8_t* out = window + at;
        uint32_t entry = TakeLiterals(&reader, literalTable_.fast, &out, window + end, run.lastStart);
        at = (uint32_t)(out - window);
        if (entry == kLimitReached || !entry) break;  // a limit, or a long code for the full loop
        if (DECODETABLE::EntrySymbol(entry) == kNewTables) {
            reader.Skip(DECODETABLE::EntryLength(entry));
            symbol = kNewTables;
            break;
        }
        uint32_t length, distance;
        if (!ReadMatch(&reader, entry, &length, &distance)) break;
        previousDistance_[distanceIndex_++ & 3] = distance;
        lastDistance_ = distance;
        lastLength_ = length;
        CopyInWindow(window, at, distance, length);
        at += length;
    }
    run.reader = reader;
    run.remaining -= at - run.at;
    run.at = at;
    EndRun(run);
    return symbol;
}
