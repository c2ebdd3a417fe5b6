// What the literal mode's parsers share: the symbols a match can be coded
// with, the decoder's match history as a parser follows it, and a block of
// symbols sent with Huffman tables built for it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "data/rar_format.h"
#include "tools/ork/bit_writer.h"
#include "tools/ork/rar_pack.h"

constexpr uint32_t kMaxMatch = 257;  // within every symbol's reach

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
enum class KIND : uint8_t { LAST, REPEAT, SHORT, FULL };
struct CHOICE {
    KIND kind = KIND::FULL;
    uint32_t length = 0;
    uint32_t distance = 0;
    int repeat = 0;  // 1 to 4 for KIND::REPEAT
    int cost = 0;    // estimated bits
};

inline int LengthSlot(uint32_t coded) {
    return (int)(std::upper_bound(rar::kLengthBase, rar::kLengthBase + 28, coded) - rar::kLengthBase) - 1;
}

inline int DistanceSlot(uint32_t value) {
    return (int)(std::upper_bound(rar::kDistanceBase, rar::kDistanceBase + 48, value) - rar::kDistanceBase) - 1;
}

inline int ShortSlot(uint32_t value) {
    return (int)(std::upper_bound(rar::kShortBase, rar::kShortBase + 8, value) - rar::kShortBase) - 1;
}

inline uint32_t FullBonus(uint32_t distance) {
    return (distance >= rar::kFarBonus) + (distance >= rar::kFarthestBonus);
}

inline uint32_t RepeatBonus(uint32_t distance) { return (distance >= rar::kRepeatBonus) + FullBonus(distance); }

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

    void LoadFrom(const PACKSTATE& state);
    void StoreInto(PACKSTATE* state) const;
};

// The symbols that code a literal byte, or a match as choice says.
LZSYMBOL LiteralSymbol(uint8_t byte);
LZSYMBOL MatchSymbol(const CHOICE& choice);

// Symbol frequencies of a block, as its table set counts them.
void CountSymbols(const std::vector<LZSYMBOL>& block, uint32_t* frequency);

// Code lengths for a literal-mode table set from frequencies (the switch to
// the next set counted as used).
void LiteralModeLengths(uint32_t* frequency, uint8_t* lengths);

// Sends a table set built for the block, then its symbols, and empties it.
// *lengths receives the set's code lengths.
void SendBlock(std::vector<LZSYMBOL>* block, PACKSTATE* state, BITWRITER* out, uint8_t* lengths);

// The optimal parser of the best levels (lz_optimal.cpp): the cheapest path
// through the match candidates by the code lengths in force.
struct OPTIMALSETTINGS {
    int chain;       // tree nodes visited per position
    uint32_t nice;   // a match this long is taken without weighing others
    int passes;      // parses of each block, each priced by the one before
};
class TREEFINDER;
void ParseOptimal(const uint8_t* data, const MATCHFINDER* finder, TREEFINDER* tree, uint32_t* inserted,
                  uint32_t lowest, uint32_t begin, uint32_t end, const OPTIMALSETTINGS& settings,
                  PACKSTATE* state, BITWRITER* out);
