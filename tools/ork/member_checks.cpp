// Member selection and failure messages.
#include "tools/ork/member_checks.h"

#include <fnmatch.h>
#include <strings.h>

namespace {
// "/" separators, no "./" in front, no "/" at the end.
std::string Normalised(const std::string& name) {
    // Backslashes become slashes, every leading "./" is removed, and trailing slashes are removed
    // except from a lone "/"; ".\\scenes\\" becomes "scenes".
    std::string out;
    for (char c : name) out += c == '\\' ? '/' : c;
    while (out.compare(0, 2, "./") == 0) out.erase(0, 2);
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

bool SameIgnoringCase(const std::string& a, const std::string& b, size_t count) {
    // Both strings must be at least count long, so a shorter name never matches against a longer
    // pattern's prefix.
    return a.size() >= count && b.size() >= count && strncasecmp(a.c_str(), b.c_str(), count) == 0;
}
}  // namespace

// used_ holds one flag per pattern, at the pattern's index.
SELECTION::SELECTION(const std::vector<std::string>& patterns) : used_(patterns.size(), false) {
    for (const std::string& pattern : patterns) patterns_.push_back(Normalised(pattern));
}

bool SELECTION::PatternMatches(const std::string& pattern, const std::string& name) const {
    if (pattern.size() == name.size() && SameIgnoringCase(pattern, name, name.size())) return true;
    // The '/' right after the prefix makes "scenes" select "scenes/a.3ds" but not "scenes2/a.3ds".
    if (name.size() > pattern.size() && name[pattern.size()] == '/' &&
        SameIgnoringCase(pattern, name, pattern.size()))
        return true;  // inside a folder the pattern names
    // Without FNM_PATHNAME, "*" also crosses "/", so "*.3ds" selects such files in any folder.
    return fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
}

// Unlike Chosen, this leaves used_ untouched.
bool SELECTION::Matches(const std::string& shownName) const {
    if (All()) return true;
    std::string name = Normalised(shownName);
    for (const std::string& pattern : patterns_)
        if (PatternMatches(pattern, name)) return true;
    return false;
}

bool SELECTION::Chosen(const std::string& shownName) {
    if (All()) return true;
    std::string name = Normalised(shownName);
    bool chosen = false;
    for (size_t i = 0; i < patterns_.size(); i++)
        if (PatternMatches(patterns_[i], name)) chosen = used_[i] = true;
    return chosen;
}

// Returns the normalised form of each pattern, not the form as typed.
std::vector<std::string> SELECTION::Unmatched() const {
    std::vector<std::string> unmatched;
    for (size_t i = 0; i < patterns_.size(); i++)
        if (!used_[i]) unmatched.push_back(patterns_[i]);
    return unmatched;
}

// An empty string means the member can be read. The split-volume checks come first, so even a
// split folder is reported.
std::string UnsupportedReason(const CATALOGUEMEMBER& member) {
    // Names go through Printable before they enter any message.
    const std::string name = Printable(member.name.shown);
    const char* volumes = "; multi-volume archives are not supported";
    if (member.SplitBefore() && member.SplitAfter())
        return name + " continues from the previous volume and in the next" + volumes;
    if (member.SplitBefore()) return name + " continues from the previous volume" + volumes;
    if (member.SplitAfter()) return name + " continues in the next volume" + volumes;
    // Folders pass here, before the method and cipher checks.
    if (member.header.IsDirectory()) return "";
    if (member.OlderMethod())
        return name + " is packed with the 1.5 method, which this reader does not support";
    if (member.header.IsEncrypted() && member.header.version < kVersion20)
        return name + " is encrypted with the 1.5 cipher, which this reader does not support";
    if (member.beyondSubblock)
        return name + " lies past a subblock, and this reader reads no member past one";
    return "";
}

// passwordGiven changes only the CRC mismatch message of an encrypted member.
std::string FailureMessage(const CATALOGUEMEMBER& member, MEMBERRESULT result, bool passwordGiven) {
    const std::string name = Printable(member.name.shown);
    const MEMBERHEADER& header = member.header;
    switch (result) {
        case MEMBERRESULT::CRC_MISMATCH:
            if (header.IsEncrypted())
                return "CRC mismatch in " + name + " \u2014 wrong password?" +
                       (passwordGiven ? "" : " (the engine's archive password was tried; give another with -p)");
            return "CRC mismatch in " + name + ": the member is damaged";
        case MEMBERRESULT::BAD_VERSION:
            // A version of 29 prints as "2.9".
            return name + " needs version " + std::to_string(header.version / 10) + "." +
                   std::to_string(header.version % 10) +
                   " to extract; this reader handles 1.3 to 2.0";
        case MEMBERRESULT::TOO_LARGE:
            return name + " claims more bytes than its packed data or the reader's 512 MiB limit allow";
        case MEMBERRESULT::NO_MEMORY:
            return name + ": out of memory";
        // OK has no message of its own, so the name alone is returned.
        case MEMBERRESULT::OK:
            break;
    }
    return name;
}
