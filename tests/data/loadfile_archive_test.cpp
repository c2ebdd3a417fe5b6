// LoadFile's archive path: members come out of the data archive with the
// engine's password and scramble constant; failures are errors 4098 and 4099.
#include <gtest/gtest.h>

#include <cstdlib>

#include "data/filebuffer.h"
#include "data/rar_cipher.h"
#include "engine/sysmain.h"
#include "tests/data/archive_fixture.h"
#include "tests/support/fatal_catcher.h"

namespace {

// Builds a stored member, sets flag 0x0004 and zero-pads the packed bytes to a multiple of 16. For
// example, the 15 bytes of "engine password" become 16. The whole padded buffer is then encrypted
// in place with a cipher keyed by password.
RAWMEMBER EncryptedWith(const char* password, const std::string& name, const BYTES& plain) {
    RAWMEMBER member = Stored(name, plain);
    member.flags |= 0x0004;
    member.packed.resize((plain.size() + 15) / 16 * 16, 0);
    RARCIPHER cipher;
    cipher.SetUp(password);
    cipher.Encrypt(member.packed.data(), member.packed.size());
    return member;
}

// One member is plain, one is under the password the engine is expected to use, and one is under a
// different password. The assembled archive is scrambled before it is written.
std::string DataArchive() {
    RAWARCHIVE archive;
    archive.members = {Stored("DATA\\CITY.3DS", Bytes("city scene")),
                       EncryptedWith("marbloom", "secret.tga", Bytes("engine password")),
                       EncryptedWith("other", "other.tga", Bytes("other password"))};
    return WriteTemp("vexdata.ork", Scramble(Assemble(archive), {'q', 0xFA}, 0x4D));
}

// Loads through the engine, checks that reading starts at position 0, copies size bytes out and
// frees the buffer.
std::string Loaded(SYSMAIN& engine, const char* name, const std::string& archive) {
    FILEBUFFER* file = engine.LoadFile(name, archive.c_str());
    EXPECT_EQ(file->position, 0);
    std::string bytes((const char*)file->data, (size_t)file->size);
    FreeFileBuffer(file);
    return bytes;
}

TEST(LoadFileArchive, ReadsAMemberByAnyCaseAndSeparator) {
    SYSMAIN engine;
    std::string archive = DataArchive();
    // The member is stored as DATA\CITY.3DS but requested in lower case with a '/' separator.
    EXPECT_EQ(Loaded(engine, "data/city.3ds", archive), "city scene");
}

TEST(LoadFileArchive, DecryptsWithTheEnginePassword) {
    SYSMAIN engine;
    std::string archive = DataArchive();
    EXPECT_EQ(Loaded(engine, "secret.tga", archive), "engine password");
    // Without the environment variable, the member under the other password cannot be read and
    // fails with 4099.
    EXPECT_FATAL(engine.LoadFile("other.tga", archive.c_str()), 4099);
    // Setting the variable makes the same member load. It is unset afterwards so later tests in
    // this process see the default password again.
    setenv("QUILLON_ARCHIVE_PASSWORD", "other", 1);
    EXPECT_EQ(Loaded(engine, "other.tga", archive), "other password");
    unsetenv("QUILLON_ARCHIVE_PASSWORD");
}

TEST(LoadFileArchive, AMissingMemberIsError4099WithTheMemberName) {
    SYSMAIN engine;
    std::string text;
    EXPECT_FATAL_TEXT(engine.LoadFile("missing.tga", DataArchive().c_str()), 4099, text);
    // The expected text includes two spaces before the member name.
    EXPECT_EQ(text, "[SYSMAIN::LoadFile] Can't extract from data file:  missing.tga");
}

TEST(LoadFileArchive, AFileThatIsNotAnArchiveIsError4099) {
    SYSMAIN engine;
    std::string notArchive = WriteTemp("plain.txt", Bytes("just text, no marker"));
    EXPECT_FATAL(engine.LoadFile("anything", notArchive.c_str()), 4099);
}

}  // namespace
