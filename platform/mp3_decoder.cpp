// Mp3Decoder over libmpg123, reading from memory through replaced I/O, and the
// offline whole-file decode that video capture uses for the soundtrack.
#include "platform/mp3_decoder.h"

#include <mpg123.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>

#include "platform/platform.h"

namespace platform {

// The MP3 bytes and the read position that libmpg123's I/O callbacks move.
struct Mp3Decoder::Source {
    // The MP3 bytes, which Open moves in from the caller; the Source owns them for as long as the
    // decoder is open.
    std::vector<unsigned char> bytes;
    // Index of the next byte ReadSource hands out; SeekSource and ReadSource keep it within
    // 0..bytes.size().
    size_t position = 0;
};

namespace {
// Copies up to count bytes from position, clamped to what is left, and advances. At the end it
// returns 0, which libmpg123 reads as end of input. For example, with 10 bytes at position 8 and
// count 4, it copies 2, moves to 10 and returns 2.
mpg123_ssize_t ReadSource(void* handle, void* buffer, size_t count) {
    auto* source = static_cast<Mp3Decoder::Source*>(handle);
    size_t left = source->bytes.size() - source->position;
    if (count > left) count = left;
    if (count) memcpy(buffer, source->bytes.data() + source->position, count);
    source->position += count;
    return (mpg123_ssize_t)count;
}

// Works out the target from the whence base; an unknown whence or a target outside 0..size returns
// -1 and leaves position unchanged. For example, with size 100 at position 40, SEEK_CUR by -50
// gives -10 and fails.
off_t SeekSource(void* handle, off_t offset, int whence) {
    auto* source = static_cast<Mp3Decoder::Source*>(handle);
    long long base = whence == SEEK_SET   ? 0
                     : whence == SEEK_CUR ? (long long)source->position
                     : whence == SEEK_END ? (long long)source->bytes.size()
                                          : -1;
    if (base < 0) return -1;
    long long target = base + (long long)offset;
    if (target < 0 || target > (long long)source->bytes.size()) return -1;
    source->position = (size_t)target;
    return (off_t)target;
}

// mpg123_init runs once per process, however many decoders open and from however many threads.
void StartLibrary() {
    static std::once_flag started;
    std::call_once(started, [] { mpg123_init(); });
}

// Any MPEG rate, one or two channels, always signed 16-bit: no resampling here.
bool AcceptSigned16(mpg123_handle* handle) {
    // Clears every output format first, so only the formats added below can be chosen.
    if (mpg123_format_none(handle) != MPG123_OK) return false;
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i)
        if (mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16) !=
            MPG123_OK)
            return false;
    return true;
}
}  // namespace

Mp3Decoder::Mp3Decoder() = default;

Mp3Decoder::~Mp3Decoder() { Close(); }

// Deletes the handle before dropping the Source it reads through, then returns to the state of a
// new decoder; a second call finds nothing left to free.
void Mp3Decoder::Close() {
    if (m_Handle) {
        mpg123_close(m_Handle);
        mpg123_delete(m_Handle);
        m_Handle = nullptr;
    }
    m_Source.reset();
    m_Rate = m_Channels = 0;
    m_Ended = false;
}

bool Mp3Decoder::Open(std::vector<unsigned char> bytes) {
    // Drops any earlier handle and source, so a decoder can be opened again.
    Close();
    StartLibrary();
    // The Source lives on the heap, so the address given to libmpg123 as its I/O handle stays
    // fixed for the handle's life.
    m_Source.reset(new Source{std::move(bytes), 0});
    m_Handle = mpg123_new(nullptr, nullptr);
    long rate = 0;
    int channels = 0, encoding = 0;
    // The chain stops at the first failure. mpg123_getformat reads up to the first frame header,
    // so data without an MPEG frame fails there. The encoding and channel checks keep Read's
    // frame-size arithmetic valid.
    bool opened =
        m_Handle && mpg123_param(m_Handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0) == MPG123_OK &&
        AcceptSigned16(m_Handle) &&
        mpg123_replace_reader_handle(m_Handle, ReadSource, SeekSource, nullptr) == MPG123_OK &&
        mpg123_open_handle(m_Handle, m_Source.get()) == MPG123_OK &&
        mpg123_getformat(m_Handle, &rate, &channels, &encoding) == MPG123_OK &&
        encoding == MPG123_ENC_SIGNED_16 && (channels == 1 || channels == 2) && rate > 0;
    if (!opened) {
        // Frees a partly built handle and leaves Rate and Channels at 0.
        Close();
        return false;
    }
    m_Rate = (int)rate;
    m_Channels = channels;
    return true;
}

// Compares the format libmpg123 now reports with the one recorded by Open.
bool Mp3Decoder::FormatUnchanged() {
    long rate = 0;
    int channels = 0, encoding = 0;
    return mpg123_getformat(m_Handle, &rate, &channels, &encoding) == MPG123_OK && rate == m_Rate &&
           channels == m_Channels && encoding == MPG123_ENC_SIGNED_16;
}

// Loops until maxFrames are filled or the stream ends, writing each mpg123_read after the frames
// already done. For stereo, 4096 frames ask for 16384 bytes; if 8192 come back, that is 2048
// frames, and the next read starts 4096 samples into out.
size_t Mp3Decoder::Read(int16_t* out, size_t maxFrames) {
    if (!m_Handle) return 0;
    const size_t frameBytes = sizeof(int16_t) * (size_t)m_Channels;
    size_t frames = 0;
    while (!m_Ended && frames < maxFrames) {
        size_t done = 0;
        int result =
            mpg123_read(m_Handle, reinterpret_cast<unsigned char*>(out + frames * m_Channels),
                        (maxFrames - frames) * frameBytes, &done);
        frames += done / frameBytes;
        if (result == MPG123_NEW_FORMAT) {
            // A new format that matches the recorded one continues decoding; any other format ends
            // the stream.
            if (!FormatUnchanged()) m_Ended = true;
        } else if (result != MPG123_OK || done == 0) {
            // The end of the data, a decoding error, or no progress at all.
            m_Ended = true;
        }
    }
    // Once m_Ended is set, every call returns 0 until Rewind.
    return frames;
}

bool Mp3Decoder::Rewind() {
    // Clearing m_Ended lets Read resume even after the end of the data or a format change.
    if (!m_Handle || mpg123_seek(m_Handle, 0, SEEK_SET) < 0) return false;
    m_Ended = false;
    return true;
}

bool ReadFilePart(const char* path, uint64_t offset, uint64_t length,
                  std::vector<unsigned char>* bytes) {
    if (!path || !bytes) return false;
    FILE* file = fopen(path, "rb");
    if (!file) return false;
    struct stat facts;
    bool ok = fstat(fileno(file), &facts) == 0 && S_ISREG(facts.st_mode);
    uint64_t size = ok ? (uint64_t)facts.st_size : 0;
    // For example, a size of 1000 with offset 200 and length 0 gives 800. An offset at or past the
    // end keeps length 0, which fails below.
    if (length == 0 && offset < size) length = size - offset;
    // Comparing length with size - offset avoids adding offset + length. For example, offset 900,
    // length 200 and size 1000 fails, because 200 > 100.
    ok = ok && length > 0 && offset <= size && length <= size - offset &&
         fseeko(file, (off_t)offset, SEEK_SET) == 0;
    if (ok) {
        try {
            bytes->resize((size_t)length);
            ok = fread(bytes->data(), 1, bytes->size(), file) == bytes->size();
        } catch (const std::bad_alloc&) {
            // A part too large to allocate fails instead of throwing.
            ok = false;
        }
    }
    fclose(file);
    // On failure no partial contents remain for the caller.
    if (!ok) bytes->clear();
    return ok;
}

bool DecodeMp3File(const char* path, std::vector<int16_t>* samples, int* rate, int* channels) {
    if (!samples || !rate || !channels) return false;
    // Cleared first, so a false return leaves no samples.
    samples->clear();
    std::vector<unsigned char> bytes;
    Mp3Decoder decoder;
    // An offset and length of 0 read the whole file, so an empty file fails here.
    if (!ReadFilePart(path, 0, 0, &bytes) || !decoder.Open(std::move(bytes))) return false;
    const size_t kBlockFrames = 4096;
    std::vector<int16_t> block(kBlockFrames * (size_t)decoder.Channels());
    // Appends blocks of 4096 frames until Read returns 0. A short last block contributes only
    // frames × channels samples.
    while (size_t frames = decoder.Read(block.data(), kBlockFrames))
        samples->insert(samples->end(), block.begin(),
                        block.begin() + (long)(frames * decoder.Channels()));
    *rate = decoder.Rate();
    *channels = decoder.Channels();
    return true;
}

}  // namespace platform
