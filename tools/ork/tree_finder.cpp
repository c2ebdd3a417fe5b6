// Binary-tree match finding.
#include "tools/ork/tree_finder.h"

#include <algorithm>

#include "tools/ork/lz_symbols.h"

void TREEFINDER::Reset(const uint8_t* data, uint32_t size) {
    data_ = data;
    size_ = size;
    root_.assign(1u << kHashBits, -1);
    // Every walk writes both subtrees of the node it inserts before any walk
    // can reach that node, so the slots need room but no clearing: a packer
    // that starts many small members keeps them as they are.
    children_.resize(2 * (size_t)(kWindowMask + 1));
}

uint32_t TREEFINDER::Hash(uint32_t position) const {
    const uint8_t* at = data_ + position;
    uint32_t bytes = (uint32_t)at[0] << 16 | (uint32_t)at[1] << 8 | at[2];
    return (bytes * 2654435761u) >> (32 - kHashBits);
}

int TREEFINDER::FindAll(uint32_t position, uint32_t lowest, uint32_t limit, int depth, MATCH* matches) {
    return Walk(position, lowest, limit, depth, matches);
}

void TREEFINDER::Skip(uint32_t position, uint32_t lowest, int depth) {
    Walk(position, lowest, 0, depth, nullptr);
}

// Makes position the root of its tree. The walk goes down from the old root;
// every node passed is smaller or greater than the new string and hangs on
// the matching side of the new root, so the nodes between stay in order. The
// lengths known to agree on the smaller and the greater side bound how much
// of the next node is already known to agree.
int TREEFINDER::Walk(uint32_t position, uint32_t lowest, uint32_t limit, int depth, MATCH* matches) {
    if (position + 3 > size_) return 0;
    uint32_t whole = std::min(kMaxMatch, size_ - position);  // the tree's own order
    int32_t* smaller = &children_[2 * (size_t)(position & kWindowMask)];
    int32_t* greater = smaller + 1;
    uint32_t hash = Hash(position);
    int32_t candidate = root_[hash];
    root_[hash] = (int32_t)position;
    uint32_t smallerLength = 0, greaterLength = 0, best = 2;
    int count = 0;
    for (;;) {
        uint32_t distance = position - (uint32_t)candidate;
        if (candidate < 0 || (uint32_t)candidate < lowest || distance > MATCHFINDER::kMaxDistance ||
            depth-- <= 0) {
            *smaller = *greater = -1;
            return count;
        }
        int32_t* pair = &children_[2 * (size_t)((uint32_t)candidate & kWindowMask)];
        uint32_t length = AgreeingBytes(data_ + position, data_ + candidate,
                                        std::min(smallerLength, greaterLength), whole);
        uint32_t usable = std::min(length, limit);
        if (matches && usable > best) {
            best = usable;
            if (count == MATCHFINDER::kMaxCandidates) count--;
            matches[count++] = {usable, distance};
        }
        if (length == whole) {
            // The same string as far as the tree looks: the new root takes the
            // old node's place and both its subtrees.
            *smaller = pair[0];
            *greater = pair[1];
            return count;
        }
        if (data_[candidate + length] < data_[position + length]) {
            *smaller = candidate;
            smaller = &pair[1];
            candidate = *smaller;
            smallerLength = length;
        } else {
            *greater = candidate;
            greater = &pair[0];
            candidate = *greater;
            greaterLength = length;
        }
    }
}
