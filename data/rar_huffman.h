// Canonical Huffman decode tables of the compressor: built from code lengths,
// read MSB first from the bit input. Codes of up to kFastBits bits are found
// with one table look-up; longer ones by comparing against the length limits.
#pragma once

#include <cstdint>

#include "data/rar_bitinput.h"
#include "data/rar_format.h"

struct DECODETABLE {
    static constexpr int kFastBits = 11;
    static constexpr uint32_t kFastSize = 1u << kFastBits;
    static constexpr int kCapacity = rar::kLiteralSymbols;
    // A fast entry holds symbol << kSymbolShift | length: the length sits in the
    // low six bits, so a 64-bit shift by the whole entry skips the code.
    static constexpr int kSymbolShift = 6;

    uint32_t symbolCount = 0;
    uint32_t limit[16] = {};
    uint32_t start[16] = {};
    // Slots no code reaches keep what an earlier table left there; only corrupt
    // data reads them.
    uint16_t symbols[kCapacity] = {};
    // Per leading kFastBits bits: the entry of the code they settle, or 0 for a
    // longer code.
    uint16_t fast[kFastSize] = {};

    static int EntryLength(uint32_t entry) { return (int)(entry & 63); }
    static uint32_t EntrySymbol(uint32_t entry) { return entry >> kSymbolShift; }

    // From count code lengths (each taken modulo 16; 0 marks an unused symbol).
    void Build(const uint8_t* lengths, int count);

    uint32_t Decode(BITINPUT* input) const {
        uint32_t bits = input->Peek();
        uint32_t entry = fast[bits >> (16 - kFastBits)];
        if (entry) {
            input->Skip(EntryLength(entry));
            return EntrySymbol(entry);
        }
        return DecodeLong(input, bits);
    }

private:
    void BuildFast();
    int CodeLength(uint32_t bits) const;
    uint32_t SymbolAt(uint32_t bits, int length) const;
    uint32_t DecodeLong(BITINPUT* input, uint32_t bits) const;
};
