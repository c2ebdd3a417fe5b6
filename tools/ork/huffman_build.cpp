// Length-limited Huffman codes. An optimal code is built with a heap; when it is
// too deep, the frequencies are flattened (halved, kept above zero) and the code
// built again, which costs little and always ends.
#include "tools/ork/huffman_build.h"

#include <algorithm>
#include <queue>
#include <vector>

namespace {
// Depth of every leaf of an optimal code over the used symbols.
bool BuildOptimal(const std::vector<uint64_t>& weights, const std::vector<int>& used,
                  int maxLength, uint8_t* lengths) {
    int leaves = (int)used.size();
    std::vector<int> parent(2 * leaves, -1);
    using NODE = std::pair<uint64_t, int>;
    std::priority_queue<NODE, std::vector<NODE>, std::greater<NODE>> heap;
    for (int i = 0; i < leaves; i++) heap.push({weights[used[i]], i});
    int next = leaves;
    while (heap.size() > 1) {
        NODE a = heap.top();
        heap.pop();
        NODE b = heap.top();
        heap.pop();
        parent[a.second] = parent[b.second] = next;
        heap.push({a.first + b.first, next++});
    }
    std::vector<int> depth(next, 0);
    for (int node = next - 2; node >= 0; node--) depth[node] = depth[parent[node]] + 1;
    bool fits = true;
    for (int i = 0; i < leaves; i++) {
        lengths[used[i]] = (uint8_t)std::min(depth[i], 255);
        fits = fits && depth[i] <= maxLength;
    }
    return fits;
}
}  // namespace

void BuildCodeLengths(const uint32_t* frequencies, int count, int maxLength, uint8_t* lengths) {
    std::fill(lengths, lengths + count, 0);
    std::vector<int> used;
    for (int i = 0; i < count; i++)
        if (frequencies[i]) used.push_back(i);
    if (used.empty()) return;
    if (used.size() == 1) {
        // One symbol alone gets a one-bit code; its neighbour takes the other.
        int partner = used[0] == 0 ? 1 : used[0] - 1;
        if (partner >= count) return;
        lengths[used[0]] = lengths[partner] = 1;
        return;
    }
    std::vector<uint64_t> weights(frequencies, frequencies + count);
    while (!BuildOptimal(weights, used, maxLength, lengths))
        for (int symbol : used) weights[symbol] = (weights[symbol] + 1) / 2;
}

void BuildCanonicalCodes(const uint8_t* lengths, int count, uint16_t* codes) {
    uint32_t lengthCount[16] = {};
    for (int i = 0; i < count; i++) lengthCount[lengths[i] & 15]++;
    lengthCount[0] = 0;
    uint32_t next[16] = {};
    uint32_t code = 0;
    for (int length = 1; length < 16; length++) {
        code = (code + lengthCount[length - 1]) << 1;
        next[length] = code;
    }
    for (int i = 0; i < count; i++)
        codes[i] = lengths[i] ? (uint16_t)next[lengths[i]]++ : 0;
}
