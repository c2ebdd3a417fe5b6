// The archive reader over an archive in memory: listing, extracting every member
// with the password (and without it when a member is encrypted), the engine's
// extraction of one member by name, and the same archive scrambled.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/archive_reader.h"
#include "engine/settings.h"
#include "fuzz/fuzz_support.h"

namespace {
// Extracts every member; reading the bytes lets the sanitizers see each one. A
// walk that only checks the bytes must come to the same results.
void ExtractAll(ARCHIVEREADER& reader, const char* path, const char* password) {
    std::vector<MEMBERRESULT> kept, checked;
    reader.ExtractEach(path, password,
                       [&](const MEMBERHEADER&, const uint8_t* data, int32_t count, MEMBERRESULT result) {
                           volatile uint8_t sum = 0;
                           for (int32_t i = 0; data && i < count; i += 4096) sum += data[i];
                           if (data && count > 0) sum += data[count - 1];
                           (void)sum;
                           kept.push_back(result);
                       });
    reader.ExtractEach(
        path, password, [](const MEMBERHEADER&) { return true; },
        [&](const MEMBERHEADER&, const uint8_t*, int32_t, MEMBERRESULT result) { checked.push_back(result); },
        MEMBERBYTES::CHECKED);
    if (kept != checked) abort();
}

void ExtractFirst(ARCHIVEREADER& reader, const char* path, std::string name) {
    if (name.empty()) return;
    for (char& c : name) c = c == '\\' ? '/' : (char)tolower((unsigned char)c);
    uint8_t* member = nullptr;
    int32_t count = 0;
    if (reader.ExtractMember(name.c_str(), path, ArchivePassword(), &member, &count)) free(member);
}

// A plain archive in the scrambled form: a one-byte prefix ending in the
// prefix's end mark, then every byte lowered by the constant.
std::vector<uint8_t> Scrambled(const uint8_t* data, size_t size, uint8_t constant) {
    std::vector<uint8_t> out;
    out.reserve(size + 1);
    out.push_back(0xFA);
    for (size_t i = 0; i < size; ++i) out.push_back((uint8_t)(data[i] - constant));
    return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MEMORYFILE file;
    static ARCHIVEREADER reader;
    StartFuzzEngine();
    reader.SetScrambleConstant(ScrambleConstant());

    file.Put(data, size);
    std::string first;
    bool encrypted = false;
    ARCHIVEINFO info;
    reader.List(file.Path(), &info, [&](const MEMBERHEADER& header) {
        if (first.empty()) first = header.name;
        encrypted = encrypted || header.IsEncrypted();
    });
    ExtractAll(reader, file.Path(), ArchivePassword());
    // Without the password only encrypted members read otherwise.
    if (encrypted) ExtractAll(reader, file.Path(), nullptr);
    // The engine's way: one member by name, asked for in other letter case and
    // with the other separator.
    ExtractFirst(reader, file.Path(), first);

    // A plain archive goes through the scramble layer too.
    if (size > 0 && data[0] == 0x52) {
        std::vector<uint8_t> scrambled = Scrambled(data, size, ScrambleConstant());
        file.Put(scrambled.data(), scrambled.size());
        reader.List(file.Path(), &info, [](const MEMBERHEADER&) {});
        ExtractFirst(reader, file.Path(), first);
    }
    return 0;
}
