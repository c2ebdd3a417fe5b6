// The generated content: every archive member as a name and its bytes, in the
// order they are added, and the archive made from them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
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

    // A scene's texture maps in the order its materials list them, which is the
    // order the engine loads them in after the scene.
    void SetTexturesOf(const std::string& scene, std::vector<std::string> maps);
    // The members in the order the demo loads them (see kDemoLoads): each scene
    // followed by the textures it loads first, then every member the demo does
    // not load, in the order they were added. The archive stores them so, which
    // lets the demo read its solid archive in one pass.
    std::vector<const CONTENTMEMBER*> InLoadOrder() const;

    // Writes every member as a file into folder (which must exist).
    bool WriteFiles(const std::string& folder, std::string* error) const;

private:
    std::vector<CONTENTMEMBER> m_Members;
    std::vector<std::pair<std::string, std::vector<std::string>>> m_Textures;
};

// The members the demo loads by name, in the order its set-up and the effects'
// constructors load them; each scene's textures come after it.
extern const char* const kDemoLoads[];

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
