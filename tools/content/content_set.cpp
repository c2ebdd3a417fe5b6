// The content set and its archive.
#include "tools/content/content_set.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "engine/settings.h"
#include "tools/ork/archive_writer.h"

namespace {
// 1 January 2026, 12:00: every member carries this date, so that the archive's
// bytes do not depend on when it was made.
const uint32_t kMemberDosTime = (46u << 25) | (1u << 21) | (1u << 16) | (12u << 11);

// Opens the file for binary writing, replacing any existing file. An empty member skips fwrite and
// still yields an empty file. The result of fclose is checked as well, because buffered bytes may
// only fail to reach the disk when the file is closed.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return false;
    bool written = bytes.empty() || fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return fclose(file) == 0 && written;
}

// Unlinks only the names of this set's members and ignores every failure. A file that is not there
// is harmless, and rmdir succeeds only once the folder is empty.
void RemoveStaging(const std::string& folder, const CONTENTSET& set) {
    for (const CONTENTMEMBER& member : set.Members()) unlink((folder + "/" + member.name).c_str());
    rmdir(folder.c_str());
}
}  // namespace

// The check goes through Find, which ignores letter case, so adding "City.3ds" after "city.3ds"
// aborts as well.
void CONTENTSET::Add(const std::string& name, std::vector<uint8_t> bytes) {
    if (Has(name)) {
        fprintf(stderr, "quillon-content: two members named %s\n", name.c_str());
        abort();
    }
    m_Members.push_back({name, std::move(bytes)});
}

bool CONTENTSET::Has(const std::string& name) const { return Find(name) != nullptr; }

// Linear search in the order members were added, comparing with strcasecmp, so asking for
// "CITY.3DS" returns the bytes of "city.3ds".
const std::vector<uint8_t>* CONTENTSET::Find(const std::string& name) const {
    for (const CONTENTMEMBER& member : m_Members)
        if (strcasecmp(member.name.c_str(), name.c_str()) == 0) return &member.bytes;
    return nullptr;
}

// Null-terminated so that InLoadOrder can walk it without a count. A name the set lacks is simply
// skipped there.
const char* const kDemoLoads[] = {
    "fscreen.jpg",                                                    // the loading picture
    "city.3ds",    "explode.cvi", "target1.tga", "target2.tga",       // then each effect's
    "mbase.3ds",   "launch.cvi",  "rokets.3ds",                       // constructor, in the
    "man.3ds",     "man_kil.jpg", "man_wat.jpg", "head_2.jpg",        // order the set-up
    "city2.3ds",   "head_re.jpg", "head_os.jpg", "head.3ds",          // makes them
    "korabli.3ds", "ribka.3ds",   "skull.jpg",   "fisher.jpg",
    "final.3ds",   "ky.jpg",      "orvel.jpg",   "ev.jpg",      "qx.jpg",
    nullptr,
};

// Appends without replacing, so a scene given twice keeps both lists, and InLoadOrder visits them
// in that order.
void CONTENTSET::SetTexturesOf(const std::string& scene, std::vector<std::string> maps) {
    m_Textures.emplace_back(scene, std::move(maps));
}

std::vector<const CONTENTMEMBER*> CONTENTSET::InLoadOrder() const {
    std::vector<const CONTENTMEMBER*> ordered;
    std::vector<bool> placed(m_Members.size(), false);
    // Puts the first unplaced member of that name next. The placed flags stop a member being
    // listed twice, so a texture that two scenes use is stored after the first of them only.
    auto place = [&](const std::string& name) {
        for (size_t i = 0; i < m_Members.size(); i++)
            if (!placed[i] && strcasecmp(m_Members[i].name.c_str(), name.c_str()) == 0) {
                placed[i] = true;
                ordered.push_back(&m_Members[i]);
                return;  // names are unique, letter case aside
            }
    };
    // Only scene names match an m_Textures entry; a picture name such as "fscreen.jpg" places just
    // itself.
    for (const char* const* load = kDemoLoads; *load; ++load) {
        place(*load);
        for (const auto& scene : m_Textures)
            if (strcasecmp(scene.first.c_str(), *load) == 0)
                for (const std::string& map : scene.second) place(map);
    }
    // Members the demo never asks for keep their relative order of addition at the end.
    for (size_t i = 0; i < m_Members.size(); i++)
        if (!placed[i]) ordered.push_back(&m_Members[i]);
    return ordered;
}

// Stops at the first file that cannot be written and leaves the files already written in place.
// The caller's RemoveStaging clears them.
bool CONTENTSET::WriteFiles(const std::string& folder, std::string* error) const {
    for (const CONTENTMEMBER& member : m_Members)
        if (!WriteFile(folder + "/" + member.name, member.bytes)) {
            *error = "cannot write " + folder + "/" + member.name;
            return false;
        }
    return true;
}

bool PackArchive(const CONTENTSET& set, const std::string& path, const PACKOPTIONS& options,
                 std::string* error) {
    // The staging folder sits next to the archive, so both are on the same file system.
    std::string staging = path + ".members";
    // Clears files left in the staging folder by an earlier run of the same set, so that mkdir can
    // make it afresh.
    RemoveStaging(staging, set);
    if (mkdir(staging.c_str(), 0755) != 0) {
        *error = "cannot create " + staging;
        return false;
    }
    // The files must exist before WriteArchive runs, since each entry only names its sourcePath.
    bool ok = set.WriteFiles(staging, error);
    if (ok) {
        std::vector<ARCHIVEMEMBER> members;
        for (const CONTENTMEMBER* member : set.InLoadOrder()) {
            ARCHIVEMEMBER entry;
            entry.name = member->name;
            entry.sourcePath = staging + "/" + member->name;
            entry.dosTime = kMemberDosTime;
            members.push_back(entry);
        }
        WRITEOPTIONS write;
        write.level = options.level;
        write.multimedia = options.multimedia ? MULTIMEDIA::AUTO : MULTIMEDIA::NEVER;
        write.solid = options.solid;
        // The password is set only when encrypting; otherwise it keeps the default from
        // WRITEOPTIONS.
        if (options.encrypt) write.password = ArchivePassword();
        write.scramble = options.scramble;
        write.scrambleConstant = ScrambleConstant();
        ok = WriteArchive(path, members, write, error);
    }
    // Runs whether packing succeeded or not, so no staging files outlive the call.
    RemoveStaging(staging, set);
    return ok;
}
