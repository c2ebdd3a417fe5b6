// The literal mode of the encoder: lazy LZ77 parsing over hash chains, the
// choice of the cheapest symbol for each match (repeat of the last match, one of
// the four previous distances, a short distance or a full length and
// distance), and blocks of symbols sent with their own tables.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "tools/ork/lz_symbols.h"
#include "tools/ork/rar_pack.h"

using namespace rar;

namespace {
constexpr size_t kBlockSymbols = 1 << 16;

// Per level: candidates tried per position, the match length after which
// fewer are tried, the length that ends the search, and lazy evaluation.
struct LEVELSETTINGS {
    int chain;
    uint32_t good;
    uint32_t nice;
    bool lazy;
};
// The optimal levels: tree nodes visited per position, the match length taken
// whole, parses per block. Deeper walks than 48 find nothing more on text.
constexpr OPTIMALSETTINGS kOptimalLevels[2] = {{16, 64, 1}, {48, 128, 2}};
constexpr LEVELSETTINGS kLevels[6] = {
    {0, 0, 0, false},        {8, 8, 24, false},       {16, 16, 48, true},
    {48, 24, 96, true},      {128, 32, 160, true},    {384, 32, 257, true},
};

class LZPARSER {
public:
    LZPARSER(const uint8_t* data, MATCHFINDER* finder, uint32_t* inserted, uint32_t lowest,
             uint32_t end, const LEVELSETTINGS& level, PACKSTATE* state, BITWRITER* out)
        : data_(data), finder_(finder), inserted_(inserted), lowest_(lowest), end_(end),
          level_(level), state_(state), out_(out) {
        history_.LoadFrom(*state);
        memset(lastPair_, 0xFF, sizeof lastPair_);
    }

    void Parse(uint32_t begin);

private:
    void InsertUpTo(uint32_t position);
    CHOICE Best(uint32_t position);
    void Consider(CHOICE candidate, CHOICE* best) const;
    int Savings(const CHOICE& choice) const { return (int)choice.length * literalCost_ - choice.cost; }
    void EmitLiteral(uint32_t position);
    void EmitMatch(const CHOICE& choice);
    void FlushBlock();

    const uint8_t* data_;
    MATCHFINDER* finder_;
    uint32_t* inserted_;
    uint32_t lowest_;
    uint32_t end_;
    LEVELSETTINGS level_;
    PACKSTATE* state_;
    BITWRITER* out_;
    HISTORY history_;
    int literalCost_ = 8;
    int32_t lastPair_[1 << 16];  // latest position of each two-byte pair
    std::vector<LZSYMBOL> block_;
};

void LZPARSER::InsertUpTo(uint32_t position) {
    for (; *inserted_ < position; (*inserted_)++) {
        uint32_t at = *inserted_;
        finder_->Insert(at);
        if (at + 1 < end_) lastPair_[data_[at] << 8 | data_[at + 1]] = (int32_t)at;
    }
}

void LZPARSER::Consider(CHOICE candidate, CHOICE* best) const {
    if (candidate.length == 0) return;
    if (best->length == 0 || Savings(candidate) > Savings(*best)) *best = candidate;
}

// The best way to code the bytes at position, or length 0 for a literal.
CHOICE LZPARSER::Best(uint32_t position) {
    uint32_t limit = std::min(kMaxMatch, end_ - position);
    uint32_t reach = position - lowest_;
    CHOICE best;
    if (limit < 2) return best;

    uint32_t last = history_.lastDistance;
    if (last && last <= reach && history_.lastLength <= limit &&
        finder_->MatchLength(position, last, history_.lastLength) == history_.lastLength)
        Consider({KIND::LAST, history_.lastLength, last, 0, 6}, &best);

    for (int k = 1; k <= 4; k++) {
        uint32_t distance = history_.Repeat(k);
        if (!distance || distance > reach) continue;
        uint32_t length = finder_->MatchLength(position, distance, limit);
        uint32_t shortest = 2 + RepeatBonus(distance);
        if (length < shortest) continue;
        uint32_t coded = length - shortest;
        if (coded > 255) length = shortest + 255, coded = 255;
        Consider({KIND::REPEAT, length, distance, k, 8 + kLengthBits[LengthSlot(coded)] + 2 * (k > 1)},
                 &best);
    }

    MATCH found = finder_->Find(position, lowest_, limit, level_.chain, level_.good, level_.nice);
    if (found.length >= 3 + FullBonus(found.distance)) {
        uint32_t coded = found.length - 3 - FullBonus(found.distance);
        int distanceSlot = DistanceSlot(found.distance - 1);
        int cost = 8 + kLengthBits[LengthSlot(coded)] + 5 + kDistanceBits[distanceSlot];
        Consider({KIND::FULL, found.length, found.distance, 0, cost}, &best);
    }

    int32_t pair = lastPair_[data_[position] << 8 | data_[position + 1]];
    if (pair >= (int32_t)lowest_ && position - (uint32_t)pair <= 256) {
        uint32_t distance = position - (uint32_t)pair;
        Consider({KIND::SHORT, 2, distance, 0, 9 + kShortBits[ShortSlot(distance - 1)]}, &best);
    }
    if (best.length && Savings(best) <= 0) best = CHOICE();
    return best;
}

void LZPARSER::Parse(uint32_t begin) {
    uint32_t position = begin;
    CHOICE pending;
    bool havePending = false;
    while (position < end_) {
        InsertUpTo(position);
        CHOICE choice = havePending ? pending : Best(position);
        havePending = false;
        if (choice.length && level_.lazy && choice.length < level_.nice && position + 1 < end_) {
            InsertUpTo(position + 1);
            CHOICE next = Best(position + 1);
            // Putting the match off costs a literal, and the next match's savings
            // count bytes past this one's end that a later match would cover
            // anyway: it pays only when it saves more than two literals' worth.
            if (next.length && Savings(next) > Savings(choice) + 2 * literalCost_) {
                EmitLiteral(position++);
                pending = next;
                havePending = true;
                continue;
            }
        }
        if (!choice.length) {
            EmitLiteral(position++);
            continue;
        }
        EmitMatch(choice);
        position += choice.length;
        // The fastest level does not index the inside of long matches.
        if (level_.chain <= 8 && choice.length > 32) *inserted_ = std::max(*inserted_, position - 4);
    }
    InsertUpTo(end_);
    if (!block_.empty()) FlushBlock();
    history_.StoreInto(state_);
}

void LZPARSER::EmitLiteral(uint32_t position) {
    block_.push_back(LiteralSymbol(data_[position]));
    if (block_.size() >= kBlockSymbols) FlushBlock();
}

void LZPARSER::EmitMatch(const CHOICE& choice) {
    history_.Push(choice.length, choice.distance);
    block_.push_back(MatchSymbol(choice));
    if (block_.size() >= kBlockSymbols) FlushBlock();
}

void LZPARSER::FlushBlock() {
    uint32_t literalCount[256] = {};
    for (const LZSYMBOL& s : block_)
        if (s.symbol < 256) literalCount[s.symbol]++;
    uint8_t lengths[kTableSize];
    SendBlock(&block_, state_, out_, lengths);
    // The next block's parsing weighs matches against what literals cost here.
    uint64_t literalBits = 0, literals = 0;
    for (int i = 0; i < 256; i++) {
        literalBits += (uint64_t)literalCount[i] * lengths[i];
        literals += literalCount[i];
    }
    if (literals) literalCost_ = std::max(1, (int)((literalBits + literals / 2) / literals));
}
}  // namespace

void RARPACKER::PackLiteralMode(uint32_t begin, uint32_t end, uint32_t lowest,
                                const PACKOPTIONS& options, PACKSTATE* state, BITWRITER* out) {
    int level = std::clamp(options.level, 1, 5);
    if (level >= 4) {
        if (!treeReady_) tree_.Reset(data_, size_);
        treeReady_ = true;
        ParseOptimal(data_, &finder_, &tree_, &treeInserted_, lowest, begin, end, kOptimalLevels[level - 4],
                     state, out);
        return;
    }
    // The parser is large (a table of two-byte positions): keep it off the stack.
    auto parser = std::make_unique<LZPARSER>(data_, &finder_, &inserted_, lowest, end,
                                             kLevels[level], state, out);
    parser->Parse(begin);
}
