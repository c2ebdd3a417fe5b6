// Hash-chain match finding.
#include "tools/ork/match_finder.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr uint32_t kChainMask = (1u << 20) - 1;
}

void MATCHFINDER::Reset(const uint8_t* data, uint32_t size) {
    data_ = data;
    size_ = size;
    head_.assign(1u << kHashBits, -1);
    // One link per position, up to the window's worth: a member or a sample
    // piece smaller than the window needs (and clears) only as many links as
    // it has positions, and the links it uses are the same.
    uint32_t links = kChainMask + 1;
    while (links > 1 && links / 2 >= size) links /= 2;
    previous_.assign(links, -1);
    trigram_.assign(1u << kTrigramBits, -1);
}

uint32_t MATCHFINDER::Hash(uint32_t position) const {
    uint32_t bytes;
    memcpy(&bytes, data_ + position, 4);
    return (bytes * 2654435761u) >> (32 - kHashBits);
}

uint32_t MATCHFINDER::TrigramHash(uint32_t position) const {
    const uint8_t* at = data_ + position;
    uint32_t bytes = (uint32_t)at[0] << 16 | (uint32_t)at[1] << 8 | at[2];
    return (bytes * 2654435761u) >> (32 - kTrigramBits);
}

void MATCHFINDER::Insert(uint32_t position) {
    if (position + 3 > size_) return;
    trigram_[TrigramHash(position)] = (int32_t)position;
    if (position + 4 > size_) return;
    uint32_t hash = Hash(position);
    previous_[position & kChainMask] = head_[hash];
    head_[hash] = (int32_t)position;
}

uint32_t MATCHFINDER::MatchLength(uint32_t position, uint32_t distance, uint32_t limit) const {
    return AgreeingBytes(data_ + position, data_ + position - distance, 0, limit);
}

MATCH MATCHFINDER::Find(uint32_t position, uint32_t lowest, uint32_t limit, int chainLength,
                        uint32_t good, uint32_t nice) const {
    MATCH best;
    if (limit < 3 || position + 3 > size_) return best;
    int32_t near = trigram_[TrigramHash(position)];
    if (near >= (int32_t)lowest && near < (int32_t)position && position - near <= kMaxDistance) {
        uint32_t length = MatchLength(position, position - (uint32_t)near, limit);
        if (length >= 3) best = {length, position - (uint32_t)near};
    }
    if (best.length >= nice || best.length == limit) return best;
    if (limit < 4 || position + 4 > size_) return best;
    int32_t candidate = head_[Hash(position)];
    // The chain may still hold position itself once it has been inserted.
    if (candidate == (int32_t)position) candidate = previous_[position & kChainMask];
    for (; candidate >= 0 && chainLength-- > 0; candidate = previous_[candidate & kChainMask]) {
        uint32_t distance = position - (uint32_t)candidate;
        if ((uint32_t)candidate < lowest || distance > kMaxDistance || distance == 0) break;
        // A candidate can only win if it also matches one byte past the best.
        if (best.length && data_[candidate + best.length] != data_[position + best.length]) continue;
        uint32_t length = MatchLength(position, distance, limit);
        if (length > best.length) {
            if (best.length < good && length >= good) chainLength >>= 2;
            best = {length, distance};
            if (length >= nice || length == limit) break;
        }
    }
    return best;
}
