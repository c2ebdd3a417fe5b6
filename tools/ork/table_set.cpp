// Writing table sets.
#include "tools/ork/table_set.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "tools/ork/huffman_build.h"

using namespace rar;

namespace {
// One symbol of the run-length form; after its code come extraBits bits holding extra. For
// example, a run of 20 zeros becomes symbol 18 with 7 extra bits holding 9.
struct LENGTHSYMBOL {
    uint8_t symbol;
    uint8_t extraBits;
    uint8_t extra;
};

// The run-length form of lengths against previous: 0-15 a delta, 16 a repeat of
// the length before, 17 and 18 runs of zeros.
std::vector<LENGTHSYMBOL> RunLengthForm(const uint8_t* lengths, const uint8_t* previous, int size) {
    std::vector<LENGTHSYMBOL> form;
    int i = 0;
    while (i < size) {
        // Zero runs are capped at 138 so that run - 11 fits 7 bits. Runs of 3 to 10 become 17 and
        // runs of 11 or more become 18; runs of 1 or 2 fall through to plain deltas.
        if (lengths[i] == 0) {
            int run = 1;
            while (i + run < size && run < 138 && lengths[i + run] == 0) run++;
            if (run >= 11) {
                form.push_back({18, 7, (uint8_t)(run - 11)});
                i += run;
                continue;
            }
            if (run >= 3) {
                form.push_back({17, 3, (uint8_t)(run - 3)});
                i += run;
                continue;
            }
        } else if (i > 0 && lengths[i] == lengths[i - 1]) {
            // Symbol 16 repeats the length just before, not the previous set's, 3 to 6 times, with
            // run - 3 in 2 bits; shorter runs fall through.
            int run = 0;
            while (i + run < size && run < 6 && lengths[i + run] == lengths[i - 1]) run++;
            if (run >= 3) {
                form.push_back({16, 2, (uint8_t)(run - 3)});
                i += run;
                continue;
            }
        }
        // The delta is taken modulo 16. For example, length 2 over a previous 5 gives (2 - 5) & 15
        // = 13, and adding 5 modulo 16 turns it back into 2.
        form.push_back({(uint8_t)((lengths[i] - previous[i]) & 15), 0, 0});
        i++;
    }
    return form;
}

struct CODEDLENGTHS {
    std::vector<LENGTHSYMBOL> form;
    uint8_t bitLengths[kBitLengthSymbols] = {};
    uint64_t bits = 0;
};

// Codes a set's lengths against previous and prices the result: 4 bits for each bit-length table
// entry, plus each form symbol's code length and extra bits. WriteTableSet compares these prices
// to choose between whole lengths and deltas.
CODEDLENGTHS CodeLengthsAgainst(const uint8_t* lengths, const uint8_t* previous, int size) {
    CODEDLENGTHS coded;
    coded.form = RunLengthForm(lengths, previous, size);
    uint32_t frequency[kBitLengthSymbols] = {};
    for (const LENGTHSYMBOL& s : coded.form) frequency[s.symbol]++;
    CodeLengthsFor(frequency, kBitLengthSymbols, coded.bitLengths);
    coded.bits = 4 * kBitLengthSymbols;
    for (const LENGTHSYMBOL& s : coded.form) coded.bits += coded.bitLengths[s.symbol] + s.extraBits;
    return coded;
}

// In multimedia mode the switch is coded with the current channel's table, which starts at
// kAudioSymbols times the channel.
void WriteSwitch(const PACKSTATE& state, BITWRITER* out) {
    if (state.audioMode)
        WriteSymbol(state, kAudioSymbols * state.currentChannel, kAudioNewTables, out);
    else
        WriteSymbol(state, 0, kNewTables, out);
}

void InstallTables(const uint8_t* lengths, int size, bool audio, int channels, PACKSTATE* state) {
    // Clears the whole array first, so entries past size left from a larger earlier set read as
    // absent.
    memset(state->lengths, 0, sizeof state->lengths);
    memcpy(state->lengths, lengths, (size_t)size);
    if (audio) {
        for (int channel = 0; channel < channels; channel++)
            BuildCanonicalCodes(state->lengths + kAudioSymbols * channel, kAudioSymbols,
                                state->codes + kAudioSymbols * channel);
    } else {
        BuildCanonicalCodes(state->lengths, kLiteralSymbols, state->codes);
        BuildCanonicalCodes(state->lengths + kDistanceOffset, kDistanceSymbols,
                            state->codes + kDistanceOffset);
        BuildCanonicalCodes(state->lengths + kRepeatOffset, kRepeatSymbols,
                            state->codes + kRepeatOffset);
    }
    state->haveTables = true;
}
}  // namespace

void CodeLengthsFor(const uint32_t* frequencies, int count, uint8_t* lengths) {
    BuildCodeLengths(frequencies, count, kMaxCodeLength, lengths);
}

void WriteTableSet(const uint8_t* lengths, bool audio, int channels, PACKSTATE* state,
                   BITWRITER* out) {
    // Clearing the flag means every later set in this member needs the switch first.
    if (!state->tableReadPending) WriteSwitch(*state, out);
    state->tableReadPending = false;
    int size = audio ? kAudioSymbols * channels : kTableSize;
    // Deltas against the previous set help only when it had the same layout;
    // otherwise the lengths are sent whole.
    static const uint8_t kNoLengths[kMaxTableSize] = {};
    // Whole lengths are priced as deltas against all zeros.
    CODEDLENGTHS coded = CodeLengthsAgainst(lengths, kNoLengths, size);
    bool keep = false;
    if (state->previousTableSize == size) {
        CODEDLENGTHS delta = CodeLengthsAgainst(lengths, state->previousLengths, size);
        // Deltas are chosen only when strictly cheaper; on a tie the whole lengths are sent.
        if (delta.bits < coded.bits) {
            coded = delta;
            keep = true;
        }
    }
    // Header bits: the high bit marks multimedia and the low bit marks deltas against the previous
    // set. In multimedia mode they are followed by the channel count minus one in 2 bits.
    out->Write((audio ? 2u : 0u) | (keep ? 1u : 0u), 2);
    if (audio) out->Write((uint32_t)(channels - 1), 2);
    for (uint8_t length : coded.bitLengths) out->Write(length, 4);
    uint16_t codes[kBitLengthSymbols];
    BuildCanonicalCodes(coded.bitLengths, kBitLengthSymbols, codes);
    for (const LENGTHSYMBOL& s : coded.form) {
        out->Write(codes[s.symbol], coded.bitLengths[s.symbol]);
        out->Write(s.extra, s.extraBits);
    }

    // The lengths themselves are saved, not the form sent, so the next set's deltas are taken
    // against what the decoder now holds.
    memset(state->previousLengths, 0, sizeof state->previousLengths);
    memcpy(state->previousLengths, lengths, (size_t)size);
    state->previousTableSize = size;
    state->audioMode = audio;
    if (audio) {
        state->channels = channels;
        // After a set with fewer channels, a current channel now out of range restarts at 0.
        if (state->currentChannel >= channels) state->currentChannel = 0;
    }
    InstallTables(lengths, size, audio, channels, state);
}

// Writes the first symbol other than the switch that has a code in the table in force. If there is
// no such symbol, nothing is written.
void WriteHarmlessSymbol(const PACKSTATE& state, BITWRITER* out) {
    int offset = state.audioMode ? kAudioSymbols * state.currentChannel : 0;
    int count = state.audioMode ? kAudioSymbols : kLiteralSymbols;
    int avoid = state.audioMode ? kAudioNewTables : kNewTables;
    for (int symbol = 0; symbol < count; symbol++)
        if (symbol != avoid && state.lengths[offset + symbol]) {
            WriteSymbol(state, offset, symbol, out);
            return;
        }
}
