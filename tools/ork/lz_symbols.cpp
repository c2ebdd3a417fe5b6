// Literal-mode symbols and blocks: how a match becomes symbols and extra bits,
// and a block sent with the tables built for its symbol frequencies.
#include "tools/ork/lz_symbols.h"

#include <cstring>

#include "tools/ork/table_set.h"

using namespace rar;

// Copies the recent-distance ring, its index and the last match out of the pack state; StoreInto
// writes the same fields back.
void HISTORY::LoadFrom(const PACKSTATE& state) {
    memcpy(ring, state.previousDistance, sizeof ring);
    index = state.distanceIndex;
    lastDistance = state.lastDistance;
    lastLength = state.lastLength;
}

void HISTORY::StoreInto(PACKSTATE* state) const {
    memcpy(state->previousDistance, ring, sizeof ring);
    state->distanceIndex = index;
    state->lastDistance = lastDistance;
    state->lastLength = lastLength;
}

// A literal is its byte as the main symbol; 0xFF in second marks that no second symbol follows.
LZSYMBOL LiteralSymbol(uint8_t byte) { return {byte, 0, 0, 0, 0xFF, 0}; }

LZSYMBOL MatchSymbol(const CHOICE& choice) {
    LZSYMBOL s{};
    s.second = 0xFF;
    uint32_t length = choice.length, distance = choice.distance;
    if (choice.kind == KIND::LAST) {
        // Repeating the last match needs this symbol alone: no extra bits and no second symbol.
        s.symbol = kRepeatLast;
    } else if (choice.kind == KIND::REPEAT) {
        // For a distance under every bonus threshold, length 5 gives coded 3, which is sent as the
        // second symbol's slot and remainder.
        uint32_t coded = length - 2 - RepeatBonus(distance);
        int slot = LengthSlot(coded);
        s.symbol = (uint16_t)(kRepeatLast + choice.repeat);
        s.second = (uint8_t)slot;
        s.secondBits = kLengthBits[slot];
        s.secondExtra = coded - kLengthBase[slot];
    } else if (choice.kind == KIND::SHORT) {
        // Only the distance is coded, less one, as a slot folded into the main symbol plus extra
        // bits.
        int slot = ShortSlot(distance - 1);
        s.symbol = (uint16_t)(kFirstShort + slot);
        s.extraBits = kShortBits[slot];
        s.extra = (uint16_t)(distance - 1 - kShortBase[slot]);
    } else {
        // The length less 3 and the bonuses goes in the main symbol; the distance less one becomes
        // the second symbol.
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
    return s;
}

// frequency needs kTableSize entries, and all of them are zeroed first. Second symbols are counted
// in the distance region after length symbols and in the repeat region otherwise, the same split
// SendBlock uses.
void CountSymbols(const std::vector<LZSYMBOL>& block, uint32_t* frequency) {
    memset(frequency, 0, sizeof(uint32_t) * kTableSize);
    for (const LZSYMBOL& s : block) {
        frequency[s.symbol]++;
        if (s.second == 0xFF) continue;
        if (s.symbol >= kFirstLength)
            frequency[kDistanceOffset + s.second]++;
        else
            frequency[kRepeatOffset + s.second]++;
    }
}

void LiteralModeLengths(uint32_t* frequency, uint8_t* lengths) {
    frequency[kNewTables]++;  // the way to the next table set
    // Each lengths slice sits at the same offset as its frequencies; the increment above changes
    // the caller's array.
    CodeLengthsFor(frequency, kLiteralSymbols, lengths);
    CodeLengthsFor(frequency + kDistanceOffset, kDistanceSymbols, lengths + kDistanceOffset);
    CodeLengthsFor(frequency + kRepeatOffset, kRepeatSymbols, lengths + kRepeatOffset);
}

void SendBlock(std::vector<LZSYMBOL>* block, PACKSTATE* state, BITWRITER* out, uint8_t* lengths) {
    uint32_t frequency[kTableSize];
    CountSymbols(*block, frequency);
    LiteralModeLengths(frequency, lengths);
    WriteTableSet(lengths, false, 0, state, out);
    for (const LZSYMBOL& s : *block) {
        WriteSymbol(*state, 0, s.symbol, out);
        // Written for every symbol; literals carry zero extra bits.
        out->Write(s.extra, s.extraBits);
        if (s.second == 0xFF) continue;
        WriteSymbol(*state, s.symbol >= kFirstLength ? kDistanceOffset : kRepeatOffset, s.second, out);
        out->Write(s.secondExtra, s.secondBits);
    }
    // Emptied so the caller can fill the same vector with the next block.
    block->clear();
}
