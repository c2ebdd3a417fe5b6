// Archive file access for the reader.
#include "data/archive_file.h"

bool ARCHIVEFILE::Open(const char* path) {
    Close();
    scrambled_ = false;
    file_ = fopen(path, "rb");
    if (!file_) return false;
    // Reads of the packed data come a few kilobytes at a time; a larger buffer
    // makes one system call of many of them (each call is dear on a virtual
    // machine). Kept from one archive to the next, so that its pages are
    // touched once.
    if (!buffer_) buffer_.reset(new char[kBufferSize]);
    setvbuf(file_, buffer_.get(), _IOFBF, kBufferSize);
    // Directories open on some systems but have no size: they are not archives.
    if (fseeko(file_, 0, SEEK_END) != 0 || (size_ = ftello(file_)) < 0 ||
        fseeko(file_, 0, SEEK_SET) != 0) {
        Close();
        return false;
    }
    return true;
}

void ARCHIVEFILE::Close() {
    if (file_) fclose(file_);
    file_ = nullptr;
    size_ = 0;
}

int32_t ARCHIVEFILE::ReadRaw(uint8_t* destination, int32_t count) {
    if (!file_ || count <= 0) return 0;
    return (int32_t)fread(destination, 1, (size_t)count, file_);
}

int32_t ARCHIVEFILE::Read(uint8_t* destination, int32_t count) {
    int32_t got = ReadRaw(destination, count);
    if (scrambled_)
        for (int32_t i = 0; i < got; i++) destination[i] = (uint8_t)(destination[i] + constant_);
    return got;
}

bool ARCHIVEFILE::Seek(int64_t position) {
    return file_ && position >= 0 && fseeko(file_, (off_t)position, SEEK_SET) == 0;
}

int64_t ARCHIVEFILE::Tell() const { return file_ ? (int64_t)ftello(file_) : -1; }
