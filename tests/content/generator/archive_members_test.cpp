// The archive the build generates (build/bin/vexdata.ork) holds every member
// the demo's effects load. A member whose part of the generator is not in the
// plan yet is listed as still absent (the test is then skipped, naming them);
// a member whose part is in the plan must be there.
#include <gtest/gtest.h>

#include <strings.h>

#include <set>
#include <string>

#include "data/archive_reader.h"
#include "engine/settings.h"
#include "tools/content/content_plan.h"

namespace {
// The members the effects load, with the part of the generator that makes
// them ("stills" are rendered from the scenes once all of them exist).
const struct {
    const char* member;
    const char* part;
} kMembers[] = {
    {"fscreen.jpg", "pictures"}, {"target1.tga", "pictures"}, {"target2.tga", "pictures"},
    {"ky.jpg", "pictures"},      {"orvel.jpg", "pictures"},   {"ev.jpg", "pictures"},
    {"qx.jpg", "pictures"},      {"explode.cvi", "animations"}, {"launch.cvi", "animations"},
    {"city.3ds", "city"},        {"mbase.3ds", "mbase"},      {"rokets.3ds", "rokets"},
    {"man.3ds", "man"},          {"city2.3ds", "city2"},      {"head.3ds", "head"},
    {"korabli.3ds", "korabli"},  {"ribka.3ds", "ribka"},      {"final.3ds", "final"},
    {"man_wat.jpg", "stills"},   {"head_2.jpg", "stills"},    {"man_kil.jpg", "stills"},
    {"head_re.jpg", "stills"},   {"head_os.jpg", "stills"},   {"fisher.jpg", "stills"},
    {"skull.jpg", "stills"},
};
const char* const kScenes[] = {"city", "mbase", "rokets", "man", "city2", "head", "korabli", "ribka", "final"};

bool InPlan(const std::string& part) {
    for (const CONTENTPART* p = kContentPlan; p->name; ++p)
        if (part == p->name) return true;
    return false;
}

// Whether the generator is expected to make this member already.
bool Expected(const std::string& part) {
    if (part != "stills") return InPlan(part);
    for (const char* scene : kScenes)
        if (!InPlan(scene)) return false;
    return true;
}

TEST(ArchiveMembers, TheGeneratedArchiveHoldsEveryMemberTheEffectsLoad) {
    const std::string archive = std::string(QUILLON_BIN_DIR) + "/vexdata.ork";
    ARCHIVEREADER reader;
    reader.SetScrambleConstant(ScrambleConstant());
    ARCHIVEINFO info;
    std::set<std::string> names;
    WALKEND end = reader.List(archive.c_str(), &info, [&](const MEMBERHEADER& member) {
        std::string name = member.name;
        for (char& c : name) c = (char)tolower((unsigned char)c);
        EXPECT_TRUE(names.insert(name).second) << "two members named " << name;
    });
    if (end == WALKEND::NOT_AN_ARCHIVE) GTEST_SKIP() << archive << " has not been generated";
    EXPECT_TRUE(info.solid);
    std::string absent;
    for (const auto& m : kMembers) {
        if (names.count(m.member)) continue;
        EXPECT_FALSE(Expected(m.part)) << m.member << " is missing, though part " << m.part << " is in the plan";
        absent += std::string(absent.empty() ? "" : ", ") + m.member;
    }
    if (!absent.empty()) GTEST_SKIP() << "still absent (their parts are not written yet): " << absent;
}
}  // namespace
