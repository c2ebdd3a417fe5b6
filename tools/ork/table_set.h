// Table sets: the code lengths of a block's Huffman tables, sent as deltas
// against the previous set with run-length symbols, themselves coded with a
// 19-symbol bit-length table.
#pragma once

#include <cstdint>

#include "tools/ork/bit_writer.h"
#include "tools/ork/rar_pack.h"

// Offsets of the literal-mode tables inside a table set.
constexpr int kDistanceOffset = rar::kLiteralSymbols;
constexpr int kRepeatOffset = rar::kLiteralSymbols + rar::kDistanceSymbols;

// Code lengths for count symbols from their frequencies, at most 15 bits long.
void CodeLengthsFor(const uint32_t* frequencies, int count, uint8_t* lengths);

// Sends the lengths of a literal-mode (audio false) or multimedia table set and
// makes it the set in force. Unless the decoder reads a set on its own at the
// start of a member, the switch symbol goes first, coded with the set in force.
void WriteTableSet(const uint8_t* lengths, bool audio, int channels, PACKSTATE* state,
                   BITWRITER* out);

// Writes symbol with the table that starts at offset in the set in force.
inline void WriteSymbol(const PACKSTATE& state, int offset, int symbol, BITWRITER* out) {
    out->Write(state.codes[offset + symbol], state.lengths[offset + symbol]);
}

// A symbol that is not the switch symbol, for bits that follow the data and that
// a decoder may look at.
void WriteHarmlessSymbol(const PACKSTATE& state, BITWRITER* out);
