// The RAR 2.0 decoder: LZ77 over a 1 MiB window with Huffman-coded literals,
// lengths and distances, repeat and short distances, and the multimedia mode
// that codes up to four interleaved byte channels as predictor deltas.
//
// It reads a member's packed bytes through a PACKEDSOURCE, decodes into the
// window and copies finished window contents into the output block when the
// member is the one requested. Tables, histories, predictors and the window
// carry over to the next member of a solid archive.
#pragma once

#include <cstdint>

#include "data/rar_audio.h"
#include "data/rar_bitinput.h"
#include "data/rar_format.h"
#include "data/rar_huffman.h"

struct BITREADER;
struct FASTRUN;

// Where the requested member's bytes go, and their running CRC-32, taken as
// they leave the window (while they are still in the cache).
struct UNPACKOUTPUT {
    uint8_t* data = nullptr;  // room for size bytes; null to check the bytes only
    int64_t size = 0;
    int64_t count = 0;        // bytes produced so far
    uint32_t crcState = 0xFFFFFFFF;  // Crc32Update's state over those bytes

    uint32_t Crc() const { return ~crcState; }
};

class RARUNPACK {
public:
    // The 1 MiB window, owned by the caller for the length of one extraction. It
    // arrives filled with zeros (as calloc gives it): a member that does not
    // continue a solid stream clears only what the members before it wrote.
    void AttachWindow(uint8_t* window) {
        window_ = window;
        windowUsed_ = 0;
    }

    // The hot loops can be switched off, so that tests can hold them against the
    // symbol-by-symbol path on the same streams.
    void UseFastRuns(bool use) { fastRuns_ = use; }

    // Decodes one member of unpackedSize bytes. With output null the member is
    // decoded only for its effect on the state (an earlier member of a solid
    // archive); with output->data null its bytes are counted and checksummed
    // but not kept. False when its packed data ran out before its size was reached:
    // decoding stopped there (the output holds fewer bytes than asked for).
    // Other damage shows only in the caller's CRC check.
    bool DecodeMember(int64_t unpackedSize, bool solidContinuation, PACKEDSOURCE* source,
                      UNPACKOUTPUT* output);

private:
    void ResetState();
    void ReadTables();
    void ReadCodeLengths(int tableSize, uint8_t* lengths);
    void DecodeLiteralMode();
    bool PrepareStep();
    void CheckInput();
    void DecodeLiteralStep();
    // The hot loops (rar_unpack_fast.cpp): symbols while no refill, flush or
    // window wrap is due. They return the switch to new tables after decoding
    // it, or kNoSymbol when they stopped before the next symbol.
    static constexpr uint32_t kNoSymbol = 0xFFFFFFFF;
    static constexpr uint32_t kLongCode = 0xFFFFFFFE;
    uint32_t DecodeLiteralRun();
    uint32_t DecodeAudioRun();
    FASTRUN StartRun(uint32_t longest) const;
    void EndRun(const FASTRUN& run);
    bool ReadMatch(BITREADER* reader, uint32_t entry, uint32_t* length, uint32_t* distance) const;
    void DecodeAudioMode();
    void DecodeMatch(uint32_t symbol);
    void DecodeRepeat(uint32_t symbol);
    void DecodeShort(uint32_t symbol);
    uint32_t ReadExtra(int bits);
    void CopyMatch(uint32_t length, uint32_t distance);
    void FlushIfWindowFull();
    void Flush();
    void ReadNextTablesEarly();

    uint8_t* window_ = nullptr;
    // The window's bytes from its start that may be other than zero: all of it
    // once the unpack position has wrapped around.
    uint32_t windowUsed_ = 0;
    bool fastRuns_ = true;
    PACKEDSOURCE* source_ = nullptr;
    UNPACKOUTPUT* output_ = nullptr;
    int64_t unpackedSize_ = 0;
    int64_t remaining_ = 0;
    bool ranOut_ = false;  // the packed data ran out: the member is damaged
    uint32_t unpackPosition_ = 0;
    uint32_t writePosition_ = 0;

    BITINPUT input_;
    DECODETABLE bitLengthTable_;
    DECODETABLE literalTable_;
    DECODETABLE distanceTable_;
    DECODETABLE repeatTable_;
    DECODETABLE audioTable_[rar::kMaxChannels];
    uint8_t previousLengths_[rar::kMaxTableSize] = {};

    bool audioMode_ = false;
    int32_t channels_ = 1;
    int32_t currentChannel_ = 0;
    int32_t channelDelta_ = 0;
    AUDIOPREDICTOR predictor_[rar::kMaxChannels];

    uint32_t previousDistance_[4] = {};
    uint32_t distanceIndex_ = 0;
    uint32_t lastDistance_ = 0;
    uint32_t lastLength_ = 0;
};
