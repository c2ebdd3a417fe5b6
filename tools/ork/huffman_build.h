// Huffman code lengths from symbol frequencies, limited in length, and the
// canonical codes the decoder derives from those lengths.
#pragma once

#include <cstdint>

// lengths[i] for frequencies[i] (0 for unused symbols), none longer than
// maxLength. When only one symbol is used, a second one gets a code as well, so
// that every table is a complete prefix code.
void BuildCodeLengths(const uint32_t* frequencies, int count, int maxLength, uint8_t* lengths);

// Canonical codes: shorter codes first, equal lengths in symbol order.
void BuildCanonicalCodes(const uint8_t* lengths, int count, uint16_t* codes);
