// The generated content: every archive member as a name and its bytes, in the
// order they are added, and the archive made from them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CONTENTMEMBER {
    std::string name;  // as the engine asks for it: "city.3ds", "BRICK1.JPG"
    std::vector<uint8_t> bytes;
};

class CONTENTSET {
public:
    // Adds a member; a second member of the same name (compared without regard
    // to letter case, as the engine matches names) is a generator bug and aborts.
    void Add(const std::string& name, std::vector<uint8_t> bytes);
    bool Has(const std::string& name) const;
    // The member's bytes, or null.
    const std::vector<uint8_t>* Find(const std::string& name) const;
    const std::vector<CONTENTMEMBER>& Members() const { return m_Members; }

    // Writes every member as a file into folder (which must exist).
    bool WriteFiles(const std::string& folder, std::string* error) const;

private:
    std::vector<CONTENTMEMBER> m_Members;
};

// How the demo's archive is packed: solid, best compression, multimedia mode
// where it pays, encrypted with the engine's archive password, scrambled.
struct PACKOPTIONS {
    bool solid = true;
    int level = 5;
    bool multimedia = true;
    bool encrypt = true;
    bool scramble = true;
};

// Packs the set into an archive at path, through a staging folder next to it.
// Member times are fixed, so equal sets give identical archives.
bool PackArchive(const CONTENTSET& set, const std::string& path, const PACKOPTIONS& options,
                 std::string* error);
