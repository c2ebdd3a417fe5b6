// Choosing members by name, and the reasons a member cannot be read, in words
// a user can act on.
#pragma once

#include <string>
#include <vector>

#include "tools/ork/archive_catalogue.h"

// Member names or patterns from the command line. A member is chosen when its
// name equals one, matches it as a shell pattern (* ? [...]), or lies inside
// a folder it names; letter case and "/" against "\" do not count.
class SELECTION {
public:
    explicit SELECTION(const std::vector<std::string>& patterns);

    bool All() const { return patterns_.empty(); }
    // Also notes which patterns have matched something.
    bool Chosen(const std::string& shownName);
    // Whether any pattern matches the name, without noting it.
    bool Matches(const std::string& shownName) const;
    // The patterns that matched no member.
    std::vector<std::string> Unmatched() const;

private:
    bool PatternMatches(const std::string& pattern, const std::string& name) const;
    std::vector<std::string> patterns_;
    std::vector<bool> used_;
};

// Why the engine's reader cannot give this member back although the format
// allows it (split over volumes, RAR 1.5 packing or cipher, past a subblock),
// or "" when it can try.
std::string UnsupportedReason(const CATALOGUEMEMBER& member);

// Why a member failed, as one line. passwordGiven: -p was given (otherwise the
// engine's archive password was tried).
std::string FailureMessage(const CATALOGUEMEMBER& member, MEMBERRESULT result, bool passwordGiven);
