// The literal mode of the encoder: lazy LZ77 parsing over hash chains, the
// choice of the cheapest symbol for each match (repeat of the last match, one of
// the four previous distances, a short distance or a full length and
// distance), and blocks of symbols sent with their own tables.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "tools/ork/rar_pack.h"
#include "tools/ork/table_set.h"

using namespace rar;

namespace {
constexpr size_t kBlockSymbols = 1 << 16;
constexpr uint32_t kMaxMatch = 257;  // within every symbol's reach

// Per level: candidates tried per position, the match length after which
// fewer are tried, the length that ends the search, and lazy evaluation.
struct LEVELSETTINGS {
    int chain;
    uint32_t good;
    uint32_t nice;
    bool lazy;
};
constexpr LEVELSETTINGS kLevels[6] = {
    {0, 0, 0, false},        {8, 8, 24, false},       {16, 16, 48, true},
    {48, 24, 96, true},      {128, 32, 160, true},    {384, 32, 257, true},
};

// One coded symbol with what follows it: extra bits, then a second symbol (a
// distance slot, or the length slot of a repeat) and its extra bits.
struct LZSYMBOL {
    uint16_t symbol;
    uint8_t extraBits;
    uint8_t secondBits;
    uint16_t extra;
    uint8_t second;  // 0xFF: none
    uint32_t secondExtra;
};

// How a match would be coded.
enum class KIND { LAST, REPEAT, SHORT, FULL };
struct CHOICE {
    KIND kind = KIND::FULL;
    uint32_t length = 0;
    uint32_t distance = 0;
    int repeat = 0;  // 1 to 4 for KIND::REPEAT
    int cost = 0;    // estimated bits
};

int LengthSlot(uint32_t coded) {
    return (int)(std::upper_bound(kLengthBase, kLengthBase + 28, coded) - kLengthBase) - 1;
}

int DistanceSlot(uint32_t value) {
    return (int)(std::upper_bound(kDistanceBase, kDistanceBase + 48, value) - kDistanceBase) - 1;
}

int ShortSlot(uint32_t value) {
    return (int)(std::upper_bound(kShortBase, kShortBase + 8, value) - kShortBase) - 1;
}

uint32_t FullBonus(uint32_t distance) {
    return (distance >= kFarBonus) + (distance >= kFarthestBonus);
}

uint32_t RepeatBonus(uint32_t distance) { return (distance >= kRepeatBonus) + FullBonus(distance); }

// The parser's view of the decoder's match history.
struct HISTORY {
    uint32_t ring[4];
    uint32_t index;
    uint32_t lastDistance;
    uint32_t lastLength;

    void Push(uint32_t length, uint32_t distance) {
        ring[index++ & 3] = distance;
        lastDistance = distance;
        lastLength = length;
    }
    uint32_t Repeat(int k) const { return ring[(index - (uint32_t)k) & 3]; }
};

class LZPARSER {
public:
    LZPARSER(const uint8_t* data, MATCHFINDER* finder, uint32_t* inserted, uint32_t lowest,
             uint32_t end, const LEVELSETTINGS& level, PACKSTATE* state, BITWRITER* out)
        : data_(data), finder_(finder), inserted_(inserted), lowest_(lowest), end_(end),
          level_(level), state_(state), out_(out) {
        memcpy(history_.ring, state->previousDistance, sizeof history_.ring);
        history_.index = state->distanceIndex;
        history_.lastDistance = state->lastDistance;
        history_.lastLength = state->lastLength;
        memset(lastPair_, 0xFF, sizeof lastPair_);
    }

    void Parse(uint32_t begin);

private:
    void InsertUpTo(uint32_t position);
    CHOICE Best(uint32_t position);
    void Consider(CHOICE candidate, CHOICE* best) const;
    int Savings(const CHOICE& choice) const { return (int)choice.length * literalCost_ - choice.cost; }
    void EmitLiteral(uint32_t position);
    void EmitMatch(const CHOICE& choice);
    void FlushBlock();
    void WriteBlockSymbol(const LZSYMBOL& s);

    const uint8_t* data_;
    MATCHFINDER* finder_;
    uint32_t* inserted_;
    uint32_t lowest_;
    uint32_t end_;
    LEVELSETTINGS level_;
    PACKSTATE* state_;
    BITWRITER* out_;
    HISTORY history_;
    int literalCost_ = 8;
    int32_t lastPair_[1 << 16];  // latest position of each two-byte pair
    std::vector<LZSYMBOL> block_;
};

void LZPARSER::InsertUpTo(uint32_t position) {
    for (; *inserted_ < position; (*inserted_)++) {
        uint32_t at = *inserted_;
        finder_->Insert(at);
        if (at + 1 < end_) lastPair_[data_[at] << 8 | data_[at + 1]] = (int32_t)at;
    }
}

void LZPARSER::Consider(CHOICE candidate, CHOICE* best) const {
    if (candidate.length == 0) return;
    if (best->length == 0 || Savings(candidate) > Savings(*best)) *best = candidate;
}

// The best way to code the bytes at position, or length 0 for a literal.
CHOICE LZPARSER::Best(uint32_t position) {
    uint32_t limit = std::min(kMaxMatch, end_ - position);
    uint32_t reach = position - lowest_;
    CHOICE best;
    if (limit < 2) return best;

    uint32_t last = history_.lastDistance;
    if (last && last <= reach && history_.lastLength <= limit &&
        finder_->MatchLength(position, last, history_.lastLength) == history_.lastLength)
        Consider({KIND::LAST, history_.lastLength, last, 0, 6}, &best);

    for (int k = 1; k <= 4; k++) {
        uint32_t distance = history_.Repeat(k);
        if (!distance || distance > reach) continue;
        uint32_t length = finder_->MatchLength(position, distance, limit);
        uint32_t shortest = 2 + RepeatBonus(distance);
        if (length < shortest) continue;
        uint32_t coded = length - shortest;
        if (coded > 255) length = shortest + 255, coded = 255;
        Consider({KIND::REPEAT, length, distance, k, 8 + kLengthBits[LengthSlot(coded)] + 2 * (k > 1)},
                 &best);
    }

    MATCH found = finder_->Find(position, lowest_, limit, level_.chain, level_.good, level_.nice);
    if (found.length >= 3 + FullBonus(found.distance)) {
        uint32_t coded = found.length - 3 - FullBonus(found.distance);
        int distanceSlot = DistanceSlot(found.distance - 1);
        int cost = 8 + kLengthBits[LengthSlot(coded)] + 5 + kDistanceBits[distanceSlot];
        Consider({KIND::FULL, found.length, found.distance, 0, cost}, &best);
    }

    int32_t pair = lastPair_[data_[position] << 8 | data_[position + 1]];
    if (pair >= (int32_t)lowest_ && position - (uint32_t)pair <= 256) {
        uint32_t distance = position - (uint32_t)pair;
        Consider({KIND::SHORT, 2, distance, 0, 9 + kShortBits[ShortSlot(distance - 1)]}, &best);
    }
    if (best.length && Savings(best) <= 0) best = CHOICE();
    return best;
}

void LZPARSER::Parse(uint32_t begin) {
    uint32_t position = begin;
    CHOICE pending;
    bool havePending = false;
    while (position < end_) {
        InsertUpTo(position);
        CHOICE choice = havePending ? pending : Best(position);
        havePending = false;
        if (choice.length && level_.lazy && choice.length < level_.nice && position + 1 < end_) {
            InsertUpTo(position + 1);
            CHOICE next = Best(position + 1);
            if (next.length && Savings(next) > Savings(choice) + literalCost_ / 2) {
                EmitLiteral(position++);
                pending = next;
                havePending = true;
                continue;
            }
        }
        if (!choice.length) {
            EmitLiteral(position++);
            continue;
        }
        EmitMatch(choice);
        position += choice.length;
        // The fastest level does not index the inside of long matches.
        if (level_.chain <= 8 && choice.length > 32) *inserted_ = std::max(*inserted_, position - 4);
    }
    InsertUpTo(end_);
    if (!block_.empty()) FlushBlock();
    memcpy(state_->previousDistance, history_.ring, sizeof history_.ring);
    state_->distanceIndex = history_.index;
    state_->lastDistance = history_.lastDistance;
    state_->lastLength = history_.lastLength;
}

void LZPARSER::EmitLiteral(uint32_t position) {
    block_.push_back({data_[position], 0, 0, 0, 0xFF, 0});
    if (block_.size() >= kBlockSymbols) FlushBlock();
}

void LZPARSER::EmitMatch(const CHOICE& choice) {
    LZSYMBOL s{};
    s.second = 0xFF;
    uint32_t length = choice.length, distance = choice.distance;
    if (choice.kind == KIND::LAST) {
        s.symbol = kRepeatLast;
    } else if (choice.kind == KIND::REPEAT) {
        uint32_t coded = length - 2 - RepeatBonus(distance);
        int slot = LengthSlot(coded);
        s.symbol = (uint16_t)(kRepeatLast + choice.repeat);
        s.second = (uint8_t)slot;
        s.secondBits = kLengthBits[slot];
        s.secondExtra = coded - kLengthBase[slot];
    } else if (choice.kind == KIND::SHORT) {
        int slot = ShortSlot(distance - 1);
        s.symbol = (uint16_t)(kFirstShort + slot);
        s.extraBits = kShortBits[slot];
        s.extra = (uint16_t)(distance - 1 - kShortBase[slot]);
    } else {
        uint32_t coded = length - 3 - FullBonus(distance);
        int slot = LengthSlot(coded);
        int distanceSlot = DistanceSlot(distance - 1);
        s.symbol = (uint16_t)(kFirstLength + slot);
        s.extraBits = kLengthBits[slot];
        s.extra = (uint16_t)(coded - kLengthBase[slot]);
        s.second = (uint8_t)distanceSlot;
        s.secondBits = kDistanceBits[distanceSlot];
        s.secondExtra = distance - 1 - kDistanceBase[distanceSlot];
    }
    history_.Push(length, distance);
    block_.push_back(s);
    if (block_.size() >= kBlockSymbols) FlushBlock();
}

void LZPARSER::FlushBlock() {
    uint32_t frequency[kTableSize] = {};
    for (const LZSYMBOL& s : block_) {
        frequency[s.symbol]++;
        if (s.second == 0xFF) continue;
        if (s.symbol >= kFirstLength)
            frequency[kDistanceOffset + s.second]++;
        else
            frequency[kRepeatOffset + s.second]++;
    }
    frequency[kNewTables]++;  // the way to the next table set
    uint8_t lengths[kTableSize];
    CodeLengthsFor(frequency, kLiteralSymbols, lengths);
    CodeLengthsFor(frequency + kDistanceOffset, kDistanceSymbols, lengths + kDistanceOffset);
    CodeLengthsFor(frequency + kRepeatOffset, kRepeatSymbols, lengths + kRepeatOffset);
    WriteTableSet(lengths, false, 0, state_, out_);
    uint64_t literalBits = 0, literals = 0;
    for (const LZSYMBOL& s : block_) {
        WriteBlockSymbol(s);
        if (s.symbol < 256) literalBits += lengths[s.symbol], literals++;
    }
    // The next block's parsing weighs matches against what literals cost here.
    if (literals) literalCost_ = std::max(1, (int)((literalBits + literals / 2) / literals));
    block_.clear();
}

void LZPARSER::WriteBlockSymbol(const LZSYMBOL& s) {
    WriteSymbol(*state_, 0, s.symbol, out_);
    out_->Write(s.extra, s.extraBits);
    if (s.second == 0xFF) return;
    WriteSymbol(*state_, s.symbol >= kFirstLength ? kDistanceOffset : kRepeatOffset, s.second, out_);
    out_->Write(s.secondExtra, s.secondBits);
}
}  // namespace

void RARPACKER::PackLiteralMode(uint32_t begin, uint32_t end, uint32_t lowest,
                                const PACKOPTIONS& options, PACKSTATE* state, BITWRITER* out) {
    int level = std::clamp(options.level, 1, 5);
    // The parser is large (a table of two-byte positions): keep it off the stack.
    auto parser = std::make_unique<LZPARSER>(data_, &finder_, &inserted_, lowest, end,
                                             kLevels[level], state, out);
    parser->Parse(begin);
}
