// The optimal parser of the best levels. Each block of input is parsed as the
// cheapest path from its first byte to its end: every position may be left by
// a literal, the repeat of the last match, one of the four previous distances,
// a short distance or any length of any match candidate the finder offers,
// each priced in bits by the code lengths of the tables in force. The first
// parse of a block is priced by the block before it; each further pass by the
// symbols the pass before chose. The match candidates are found once per block
// and kept for every pass. The previous distances along a path follow that
// path, so each position keeps those of the cheapest way there.
#include <cstring>
#include <memory>
#include <vector>

#include "tools/ork/lz_symbols.h"
#include "tools/ork/table_set.h"
#include "tools/ork/tree_finder.h"

using namespace rar;

namespace {
constexpr uint32_t kBlockBytes = 1 << 16;
constexpr uint32_t kInfinite = 0xFFFFFFFF;
constexpr uint32_t kUnusedCost = 14;  // bits for a symbol the tables do not code
// Every match is priced this many bits above its codes. A match costs the
// decoder far more time than a literal (a few mispredicted branches and a
// copy against a table look-up), and on sampled sound and pictures many
// matches of two to four bytes save only a bit or two over their literals:
// weighing them so drops those and keeps the rest. On the bench corpus the
// archive grows by 0.1-0.3% and sound decodes about a quarter faster.
constexpr uint32_t kMatchPenalty = 2;

// Bits of every symbol and extra bits, from a table set's code lengths.
struct PRICES {
    uint32_t literal[256];
    uint32_t last;
    uint32_t repeat[5];           // by k, the symbol alone
    uint32_t repeatLength[256];   // by coded length: slot and extra bits
    uint32_t shortDistance[257];  // by distance: symbol and extra bits
    uint32_t fullLength[256];     // by coded length: symbol and extra bits
    uint32_t distanceSlot[kDistanceSymbols];  // slot and extra bits

    void From(const uint8_t* lengths) {
        auto bits = [&](int symbol) { return lengths[symbol] ? (uint32_t)lengths[symbol] : kUnusedCost; };
        for (int i = 0; i < 256; i++) literal[i] = bits(i);
        last = bits(kRepeatLast) + kMatchPenalty;
        for (int k = 1; k <= 4; k++) repeat[k] = bits(kRepeatLast + k) + kMatchPenalty;
        for (uint32_t coded = 0; coded < 256; coded++) {
            int slot = LengthSlot(coded);
            repeatLength[coded] = bits(kRepeatOffset + slot) + kLengthBits[slot];
            fullLength[coded] = bits(kFirstLength + slot) + kLengthBits[slot];
        }
        for (uint32_t distance = 1; distance <= 256; distance++) {
            int slot = ShortSlot(distance - 1);
            shortDistance[distance] = bits(kFirstShort + slot) + kShortBits[slot] + kMatchPenalty;
        }
        for (int slot = 0; slot < kDistanceSymbols; slot++)
            distanceSlot[slot] = bits(kDistanceOffset + slot) + kDistanceBits[slot] + kMatchPenalty;
    }

    // A first guess before any table set: literals dearer than in most text,
    // matches at what they typically cost.
    void Guess() {
        uint8_t lengths[kTableSize];
        for (int i = 0; i < 256; i++) lengths[i] = 8;
        for (int i = 256; i < kLiteralSymbols; i++) lengths[i] = 8;
        lengths[kRepeatLast] = 7;
        for (int i = 0; i < kDistanceSymbols; i++) lengths[kDistanceOffset + i] = 6;
        for (int i = 0; i < kRepeatSymbols; i++) lengths[kRepeatOffset + i] = 4;
        From(lengths);
    }
};

// The cheapest known way to a position: the step that ends there.
struct NODE {
    uint32_t cost;
    uint32_t from;      // block offset the step starts at
    uint32_t length;    // 0: a literal
    uint32_t distance;
    KIND kind;
    uint8_t repeat;
    HISTORY history;    // after the step (set once the position is reached)
};

class OPTIMALPARSER {
public:
    OPTIMALPARSER(const uint8_t* data, const MATCHFINDER* finder, TREEFINDER* tree, uint32_t* inserted,
                  uint32_t lowest, uint32_t end, const OPTIMALSETTINGS& settings, PACKSTATE* state,
                  BITWRITER* out)
        : data_(data), finder_(finder), tree_(tree), inserted_(inserted), lowest_(lowest), end_(end),
          settings_(settings), state_(state), out_(out) {
        history_.LoadFrom(*state);
        memset(lastPair_, 0xFF, sizeof lastPair_);
        prices_.Guess();
    }

    void Parse(uint32_t begin) {
        uint32_t start = begin;
        while (start < end_) {
            uint32_t blockEnd = end_ - start > kBlockBytes ? start + kBlockBytes : end_;
            FindCandidates(start, blockEnd);
            HISTORY startHistory = history_;
            for (int pass = 0; pass < settings_.passes; pass++) {
                history_ = startHistory;
                block_.clear();
                ParseBlock(start, blockEnd);
                if (pass + 1 < settings_.passes) {
                    uint32_t frequency[kTableSize];
                    uint8_t lengths[kTableSize];
                    CountSymbols(block_, frequency);
                    LiteralModeLengths(frequency, lengths);
                    prices_.From(lengths);
                }
            }
            uint8_t lengths[kTableSize];
            SendBlock(&block_, state_, out_, lengths);
            prices_.From(lengths);
            // A long match at the block's end may run into the next block.
            start = blockEnd + skip_;
        }
        InsertUpTo(end_);
        history_.StoreInto(state_);
    }

private:
    // Positions not searched still go into the tree, in order.
    void InsertUpTo(uint32_t position) {
        while (*inserted_ < position) {
            tree_->Skip(*inserted_, lowest_, settings_.chain);
            Inserted();
        }
    }

    void Inserted() {
        uint32_t at = (*inserted_)++;
        if (at + 1 < end_) lastPair_[data_[at] << 8 | data_[at + 1]] = (int32_t)at;
    }

    // The candidates of every position of the block, and the nearest earlier
    // two-byte pair for short distances. Inside a match of nice length or more
    // no candidates are sought: the parse takes that match whole.
    void FindCandidates(uint32_t start, uint32_t blockEnd) {
        uint32_t size = blockEnd - start;
        candidateStart_.assign(size + 1, 0);
        candidates_.clear();
        pairDistance_.assign(size, 0);
        uint32_t skipUntil = start;
        MATCH found[MATCHFINDER::kMaxCandidates];
        for (uint32_t position = start; position < blockEnd; position++) {
            InsertUpTo(position);
            candidateStart_[position - start] = (uint32_t)candidates_.size();
            if (position + 1 < end_) {
                int32_t pair = lastPair_[data_[position] << 8 | data_[position + 1]];
                if (pair >= (int32_t)lowest_ && position - (uint32_t)pair <= 256)
                    pairDistance_[position - start] = (uint16_t)(position - (uint32_t)pair);
            }
            if (position < skipUntil || *inserted_ != position) continue;
            uint32_t limit = std::min(kMaxMatch, end_ - position);
            int count = tree_->FindAll(position, lowest_, limit, settings_.chain, found);
            Inserted();
            // The tree offers every longer match it meets; past nice bytes the
            // parse takes the match whole anyway.
            candidates_.insert(candidates_.end(), found, found + count);
            if (count && found[count - 1].length >= settings_.nice) skipUntil = position + found[count - 1].length;
        }
        candidateStart_[size] = (uint32_t)candidates_.size();
    }

    void Relax(uint32_t at, uint32_t cost, uint32_t from, uint32_t length, uint32_t distance, KIND kind,
               int repeat) {
        NODE& node = nodes_[at];
        if (cost >= node.cost) return;
        node.cost = cost;
        node.from = from;
        node.length = length;
        node.distance = distance;
        node.kind = kind;
        node.repeat = (uint8_t)repeat;
    }

    // The history after the step that reaches at.
    void Arrive(uint32_t at) {
        NODE& node = nodes_[at];
        node.history = nodes_[node.from].history;
        if (node.length) node.history.Push(node.length, node.distance);
    }

    void ParseBlock(uint32_t start, uint32_t blockEnd) {
        uint32_t size = blockEnd - start;
        nodes_.resize(size + kMaxMatch + 1);
        uint32_t segment = 0;  // where the current path starts
        skip_ = 0;
        for (NODE& node : nodes_) node.cost = kInfinite;
        nodes_[0].cost = 0;
        nodes_[0].history = history_;
        for (uint32_t i = 0; i < size; i++) {
            if (i > segment) Arrive(i);
            uint32_t forced = Step(start, i, size);
            if (!forced) continue;
            // A long match: the path so far ends here, the match follows.
            NODE step = longStep_;
            EmitPath(start, segment, i);
            uint32_t next = i + forced;
            history_ = nodes_[i].history;
            CHOICE choice{step.kind, step.length, step.distance, step.repeat, 0};
            block_.push_back(MatchSymbol(choice));
            history_.Push(step.length, step.distance);
            if (next >= size) {
                // The match runs past the block: the next block starts after it.
                skip_ = next - size;
                return;
            }
            segment = next;
            ResetNodes(segment, size);
            nodes_[segment].cost = 0;
            nodes_[segment].history = history_;
            i = segment - 1;
        }
        Arrive(size);
        EmitPath(start, segment, size);
        history_ = nodes_[size].history;
    }

    void ResetNodes(uint32_t from, uint32_t size) {
        uint32_t last = std::min<uint32_t>(size + kMaxMatch, from + kMaxMatch + 1);
        for (uint32_t i = from; i <= last; i++) nodes_[i].cost = kInfinite;
    }

    // Relaxes every step from block offset i. Returns the length of a match of
    // nice length or more (kept in longStep_), which the path must take.
    uint32_t Step(uint32_t start, uint32_t i, uint32_t size) {
        uint32_t position = start + i;
        const NODE& here = nodes_[i];
        const HISTORY& h = here.history;
        uint32_t cost = here.cost;
        uint32_t limit = std::min(kMaxMatch, end_ - position);
        uint32_t reach = position - lowest_;
        Relax(i + 1, cost + prices_.literal[data_[position]], i, 0, 0, KIND::FULL, 0);
        if (limit < 2) return 0;
        uint32_t longest = 0;
        NODE best{};

        if (h.lastDistance && h.lastDistance <= reach && h.lastLength <= limit &&
            finder_->MatchLength(position, h.lastDistance, h.lastLength) == h.lastLength) {
            Relax(i + h.lastLength, cost + prices_.last, i, h.lastLength, h.lastDistance, KIND::LAST, 0);
            if (h.lastLength > longest) {
                longest = h.lastLength;
                best = {0, i, h.lastLength, h.lastDistance, KIND::LAST, 0, {}};
            }
        }
        for (int k = 1; k <= 4; k++) {
            uint32_t distance = h.Repeat(k);
            if (!distance || distance > reach) continue;
            uint32_t shortest = 2 + RepeatBonus(distance);
            uint32_t length = finder_->MatchLength(position, distance, std::min(limit, shortest + 255));
            if (length < shortest) continue;
            uint32_t base = cost + prices_.repeat[k];
            for (uint32_t l = shortest; l <= length; l++)
                Relax(i + l, base + prices_.repeatLength[l - shortest], i, l, distance, KIND::REPEAT, k);
            if (length > longest) {
                longest = length;
                best = {0, i, length, distance, KIND::REPEAT, (uint8_t)k, {}};
            }
        }
        uint32_t pair = pairDistance_[i];
        if (pair) Relax(i + 2, cost + prices_.shortDistance[pair], i, 2, pair, KIND::SHORT, 0);

        uint32_t previousLength = 2;
        for (uint32_t c = candidateStart_[i]; c < candidateStart_[i + 1]; c++) {
            const MATCH& m = candidates_[c];
            uint32_t bonus = FullBonus(m.distance);
            uint32_t base = cost + prices_.distanceSlot[DistanceSlot(m.distance - 1)];
            uint32_t from = std::max(previousLength + 1, 3 + bonus);
            for (uint32_t l = from; l <= m.length; l++)
                Relax(i + l, base + prices_.fullLength[l - 3 - bonus], i, l, m.distance, KIND::FULL, 0);
            previousLength = std::max(previousLength, m.length);
            if (m.length > longest && m.length >= 3 + bonus) {
                longest = m.length;
                best = {0, i, m.length, m.distance, KIND::FULL, 0, {}};
            }
        }
        (void)size;
        if (longest < settings_.nice) return 0;
        longStep_ = best;
        return longest;
    }

    // Emits the cheapest path from segment to end (block offsets).
    void EmitPath(uint32_t start, uint32_t segment, uint32_t end) {
        path_.clear();
        for (uint32_t at = end; at > segment; at = nodes_[at].from) path_.push_back(at);
        for (size_t k = path_.size(); k-- > 0;) {
            const NODE& node = nodes_[path_[k]];
            if (!node.length) {
                block_.push_back(LiteralSymbol(data_[start + node.from]));
                continue;
            }
            CHOICE choice{node.kind, node.length, node.distance, node.repeat, 0};
            block_.push_back(MatchSymbol(choice));
        }
    }

    const uint8_t* data_;
    const MATCHFINDER* finder_;  // for match lengths
    TREEFINDER* tree_;
    uint32_t* inserted_;  // positions below this are in the tree
    uint32_t lowest_;
    uint32_t end_;
    OPTIMALSETTINGS settings_;
    PACKSTATE* state_;
    BITWRITER* out_;
    HISTORY history_;
    PRICES prices_;
    std::vector<LZSYMBOL> block_;
    std::vector<uint32_t> candidateStart_;
    std::vector<MATCH> candidates_;
    std::vector<uint16_t> pairDistance_;
    std::vector<NODE> nodes_;
    std::vector<uint32_t> path_;
    NODE longStep_{};
    uint32_t skip_ = 0;  // bytes of the last block's final match past its end
    int32_t lastPair_[1 << 16];
};
}  // namespace

void ParseOptimal(const uint8_t* data, const MATCHFINDER* finder, TREEFINDER* tree, uint32_t* inserted,
                  uint32_t lowest, uint32_t begin, uint32_t end, const OPTIMALSETTINGS& settings,
                  PACKSTATE* state, BITWRITER* out) {
    // The parser is large (a table of two-byte positions): keep it off the stack.
    auto parser =
        std::make_unique<OPTIMALPARSER>(data, finder, tree, inserted, lowest, end, settings, state, out);
    parser->Parse(begin);
}
