// LoadFile: every file the engine reads comes in whole through here, either a
// plain file or a member of the data archive. Failures are fatal.
#include <cstdio>
#include <cstdlib>

#include "data/archive_reader.h"
#include "data/filebuffer.h"
#include "engine/settings.h"
#include "engine/sysmain.h"

void FreeFileBuffer(FILEBUFFER* file) {
    if (!file) return;
    free(file->data);
    delete file;
}

namespace {
// The whole of a plain file, or false when it cannot be opened or read.
bool ReadPlainFile(const char* name, uint8_t** data, int32_t* size) {
    FILE* file = fopen(name, "rb");
    if (!file) return false;
    long length = -1;
    if (fseek(file, 0, SEEK_END) == 0) length = ftell(file);
    // Directories open but have no length; files past 2 GiB do not fit the size.
    if (length < 0 || length > INT32_MAX || fseek(file, 0, SEEK_SET) != 0) {
        fclose(file);
        return false;
    }
    // One spare byte so that an empty file still gets a block of its own.
    *data = (uint8_t*)malloc((size_t)length + 1);
    if (!*data) {
        fclose(file);
        return false;
    }
    size_t got = fread(*data, 1, (size_t)length, file);
    fclose(file);
    *size = (int32_t)got;
    return true;
}

bool ArchiveExists(const char* archive) {
    FILE* file = fopen(archive, "rb");
    if (!file) return false;
    fclose(file);
    return true;
}
}  // namespace

FILEBUFFER* SYSMAIN::LoadFile(const char* name, const char* archive) {
    FILEBUFFER* file = new FILEBUFFER();
    file->position = 0;
    if (archive) {
        if (!ArchiveExists(archive)) FatalError(4098, archive);
        if (!ExtractMember(name, archive, ArchivePassword(), &file->data, &file->size))
            FatalError(4099, name);
    } else {
        if (!name || !ReadPlainFile(name, &file->data, &file->size)) FatalError(4097, name);
    }
    return file;
}
