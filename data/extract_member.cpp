// The engine's way into the archive reader: one member by name, read with the
// engine's scramble constant.
#include "data/archive_reader.h"
#include "engine/settings.h"

bool ExtractMember(const char* member, const char* archive, const char* password,
                   uint8_t** data, int32_t* count) {
    ARCHIVEREADER& reader = TheArchiveReader();
    reader.SetScrambleConstant(ScrambleConstant());
    return reader.ExtractMember(member, archive, password, data, count);
}
