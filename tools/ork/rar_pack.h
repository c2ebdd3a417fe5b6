// The RAR 2.0 encoder: LZ77 over the 1 MiB window with hash chains and lazy
// matching, repeat and short distances and the repeat-last symbol, Huffman
// tables built per block from symbol frequencies and sent as deltas against the
// previous table set, and the multimedia mode that codes byte channels as
// differences from the decoder's own predictors.
//
// The encoder mirrors every piece of decoder state that outlives a member
// (previous code lengths, the ring of distances, the last match, predictors,
// the current channel and the tables in force), so members of a solid archive
// continue exactly where the decoder will be.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "data/rar_audio.h"
#include "data/rar_format.h"
#include "tools/ork/bit_writer.h"
#include "tools/ork/match_finder.h"
#include "tools/ork/multimedia.h"
#include "tools/ork/tree_finder.h"

struct PACKOPTIONS {
    int level = 3;            // 1 (fastest) to 5 (best)
    MULTIMEDIA multimedia = MULTIMEDIA::AUTO;
    bool encrypted = false;   // the packed data will be encrypted (padding follows)
    // A member whose sample hardly shrinks either way comes back as no bytes,
    // unpacked, for the caller to store (outside solid streams).
    bool mayStore = false;
};

// Decoder state the encoder keeps in step with.
struct PACKSTATE {
    uint8_t previousLengths[rar::kMaxTableSize] = {};
    int previousTableSize = 0;

    bool audioMode = false;
    int channels = 1;
    int currentChannel = 0;
    int32_t channelDelta = 0;
    AUDIOPREDICTOR predictor[rar::kMaxChannels];

    uint32_t previousDistance[4] = {};
    uint32_t distanceIndex = 0;
    uint32_t lastDistance = 0;
    uint32_t lastLength = 0;

    // The tables in force: literal, distance and repeat codes, or one audio
    // table per channel, laid out as in a table set.
    bool haveTables = false;
    // The decoder reads a table set by itself at the start of a member that
    // does not continue a solid stream; every other set needs the switch symbol.
    bool tableReadPending = false;
    uint8_t lengths[rar::kMaxTableSize] = {};
    uint16_t codes[rar::kMaxTableSize] = {};

    // What a member that does not continue a solid stream starts from.
    void ResetForNewStream();
};

class RARPACKER {
public:
    // data holds every byte the encoder will see; members are ranges of it.
    // In a solid archive later members may refer back into earlier ones.
    void Begin(const uint8_t* data, uint32_t size);

    // Packs data[begin, end) as one member. continuation: the member continues
    // the previous member's decoder state (a solid archive). Returns the packed
    // bytes.
    std::vector<uint8_t> PackMember(uint32_t begin, uint32_t end, bool continuation,
                                    const PACKOPTIONS& options);

private:
    void PackLiteralMode(uint32_t begin, uint32_t end, uint32_t lowest, const PACKOPTIONS& options,
                         PACKSTATE* state, BITWRITER* out);
    void PackAudioMode(uint32_t begin, uint32_t end, int channels, PACKSTATE* state,
                       BITWRITER* out);
    // The mode decision from a sample of data[begin, end) (audio_pack.cpp).
    struct SAMPLE {
        int channels = 0;           // multimedia with this many channels; 0: literal mode
        bool incompressible = false; // neither mode shrinks the sample by 1/64
    };
    SAMPLE SampleMember(uint32_t begin, uint32_t end, const PACKSTATE& state, int level,
                        MULTIMEDIA multimedia);

    const uint8_t* data_ = nullptr;
    uint32_t size_ = 0;
    MATCHFINDER finder_;
    uint32_t inserted_ = 0;     // positions below this are in the match finder
    // The optimal levels search a tree instead, made at their first use.
    TREEFINDER tree_;
    bool treeReady_ = false;
    uint32_t treeInserted_ = 0;  // positions below this are in the tree
    uint32_t streamStart_ = 0;  // where the current solid stream began
    PACKSTATE state_;
    // The packer of the sample's pieces, kept from member to member so that
    // its tables are allocated (and their pages touched) once.
    std::unique_ptr<RARPACKER> probe_;
};
