// Match candidates for the optimal parser: a binary search tree of the strings
// starting at each position of the 1 MiB window, one tree per three-byte hash.
// Every position is inserted as the new root of its tree, and the walk that
// inserts it passes the earlier strings nearest to it in sorted order, so each
// longer match it meets is a candidate: far more of the window is searched than
// a hash chain of the same number of steps reaches.
//
//   TREEFINDER tree;
//   tree.Reset(data, size);
//   int count = tree.FindAll(position, lowest, limit, depth, found);  // or Skip()
//
// Positions are inserted in increasing order, each exactly once, by FindAll or
// Skip. The tree orders whole strings (up to kMaxMatch bytes or the end of
// data), whatever limit a search asks for, so a member's end does not disturb
// the order the next member's searches rely on.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/ork/match_finder.h"

class TREEFINDER {
public:
    void Reset(const uint8_t* data, uint32_t size);

    // Inserts position and returns the candidates met on the way (at most
    // MATCHFINDER::kMaxCandidates): strictly increasing lengths of at least 3,
    // no longer than limit, from no earlier than lowest, each with the
    // distance it was met at. depth bounds the nodes visited.
    int FindAll(uint32_t position, uint32_t lowest, uint32_t limit, int depth, MATCH* matches);

    // Inserts position without reporting candidates.
    void Skip(uint32_t position, uint32_t lowest, int depth);

private:
    static constexpr int kHashBits = 18;
    static constexpr uint32_t kWindowMask = (1u << 20) - 1;

    int Walk(uint32_t position, uint32_t lowest, uint32_t limit, int depth, MATCH* matches);
    uint32_t Hash(uint32_t position) const;

    const uint8_t* data_ = nullptr;
    uint32_t size_ = 0;
    std::vector<int32_t> root_;      // per hash: the latest position, or -1
    std::vector<int32_t> children_;  // per window slot: smaller, then greater subtree
};
