// Archive speed and size side by side, on the generated corpus of bench_data:
// our decoder in-process (plain and multimedia archives) against zlib inflating
// the same files streamed in 32 KB pieces, whole processes (ork t, gzip -dc,
// zstd -dc, xz -dc, unar) where installed, and our encoder per level against
// gzip -9, xz -9 and zstd -19 with the packed sizes. ork t decodes the members
// of a plain archive on two threads: its wall time is below its CPU time.
//
// The machine is shared, so every contender of a group runs once per round, in
// turn, and the table shows medians over the rounds: wall time, and CPU time
// (user and system, the process's own or its children's), which a loaded
// machine disturbs far less. Throughput is always of the unpacked corpus.
//
//   bench_data_compare [--rounds N] [--encode-rounds N] [--only WORD]
//   bench_data_compare --write-corpus FOLDER   (only writes the corpus files)
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/data/corpus.h"
#include "data/archive_reader.h"
#include "tools/ork/archive_writer.h"

namespace {

struct TIMES {
    double wall = 0;
    double cpu = 0;
};

double CpuSelf() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

double CpuChildren() {
    rusage usage;
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec * 1e-6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec * 1e-6;
}

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Runs work once; CPU time of this process and of the programs it waited for.
TIMES Measure(const std::function<bool()>& work, bool* ok) {
    double wall = Now(), self = CpuSelf(), children = CpuChildren();
    *ok = work() && *ok;
    return {Now() - wall, (CpuSelf() - self) + (CpuChildren() - children)};
}

bool Run(const std::string& command) { return std::system(command.c_str()) == 0; }

bool Installed(const char* program) {
    return Run(std::string("command -v ") + program + " >/dev/null 2>&1");
}

uint64_t FileSize(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? (uint64_t)info.st_size : 0;
}

bool IsText(const std::string& name) { return name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0; }

// A contender: what it does once, and what it made (sizes for encoders).
struct ENTRY {
    std::string name;
    std::function<bool()> work;
    std::function<void(uint64_t* total, uint64_t* text)> sizes;  // may be empty
    std::vector<TIMES> times;
    bool ok = true;
    uint64_t packed = 0, packedText = 0;

    ENTRY(std::string entryName, std::function<bool()> entryWork,
          std::function<void(uint64_t*, uint64_t*)> entrySizes = {})
        : name(std::move(entryName)), work(std::move(entryWork)), sizes(std::move(entrySizes)) {}
};

struct CORPUS {
    std::string folder;
    std::vector<CORPUSFILE> files;
    std::vector<std::string> paths;
    uint64_t bytes = 0;
    uint64_t textBytes = 0;
    std::vector<std::vector<uint8_t>> zlib;  // each file deflated at level 9
};

std::string FileList(const CORPUS& corpus, const std::string& suffix) {
    std::string list;
    for (const std::string& path : corpus.paths) list += " '" + path + suffix + "'";
    return list;
}

std::vector<ARCHIVEMEMBER> Members(const CORPUS& corpus) {
    std::vector<ARCHIVEMEMBER> members;
    for (size_t i = 0; i < corpus.paths.size(); i++) {
        ARCHIVEMEMBER member;
        member.name = corpus.files[i].name;
        member.sourcePath = corpus.paths[i];
        members.push_back(member);
    }
    return members;
}

// The packed sizes of an archive's members: all, and the text files'.
void ArchiveSizes(const std::string& archive, uint64_t* total, uint64_t* text) {
    *total = FileSize(archive);
    *text = 0;
    ARCHIVEINFO info;
    TheArchiveReader().List(archive.c_str(), &info, [&](const MEMBERHEADER& header) {
        if (IsText(header.name)) *text += header.packedSize;
    });
}

// Sizes of per-file outputs with the given suffix beside the corpus files.
void SuffixSizes(const CORPUS& corpus, const std::string& suffix, uint64_t* total, uint64_t* text) {
    *total = *text = 0;
    for (size_t i = 0; i < corpus.paths.size(); i++) {
        uint64_t size = FileSize(corpus.paths[i] + suffix);
        *total += size;
        if (IsText(corpus.files[i].name)) *text += size;
    }
}

bool DecodeArchive(const std::string& archive) {
    bool ok = true;
    WALKEND end = TheArchiveReader().ExtractEach(archive.c_str(), nullptr,
        [&](const MEMBERHEADER&, const uint8_t*, int32_t, MEMBERRESULT result) {
            ok = ok && result == MEMBERRESULT::OK;
        });
    return ok && end == WALKEND::END;
}

// zlib inflating every file, the packed bytes fed and the output taken in 32 KB
// pieces, as a streaming reader would. It writes the files into one block the
// way our reader's walk does: allocated in the pass, not cleared, and replaced
// by a larger one when a file needs more; so both sides pay for the same fresh
// pages once per pass.
bool InflateStreamed(const CORPUS& corpus) {
    constexpr size_t kPiece = 32768;
    std::unique_ptr<uint8_t[]> out;
    size_t capacity = 0;
    for (size_t i = 0; i < corpus.files.size(); i++) {
        const std::vector<uint8_t>& packed = corpus.zlib[i];
        size_t size = corpus.files[i].bytes.size();
        if (capacity < size) {
            out.reset();
            out.reset(new uint8_t[size]);
            capacity = size;
        }
        z_stream stream{};
        if (inflateInit(&stream) != Z_OK) return false;
        size_t in = 0, produced = 0;
        int status = Z_OK;
        while (status == Z_OK) {
            if (stream.avail_in == 0) {
                stream.next_in = (Bytef*)packed.data() + in;
                stream.avail_in = (uInt)std::min(kPiece, packed.size() - in);
                in += stream.avail_in;
            }
            uInt room = (uInt)std::min(kPiece, size - produced);
            stream.next_out = out.get() + produced;
            stream.avail_out = room;
            status = inflate(&stream, Z_NO_FLUSH);
            produced += room - stream.avail_out;
        }
        inflateEnd(&stream);
        if (status != Z_STREAM_END || produced != size) return false;
    }
    return true;
}

CORPUS MakeSetup() {
    CORPUS corpus;
    corpus.folder = "/tmp/quillon-archive-compare-" + std::to_string(getpid());
    corpus.files = MakeCorpus();
    corpus.paths = WriteCorpus(corpus.files, corpus.folder);
    for (const CORPUSFILE& file : corpus.files) {
        corpus.bytes += file.bytes.size();
        if (IsText(file.name)) corpus.textBytes += file.bytes.size();
        uLongf size = compressBound(file.bytes.size());
        std::vector<uint8_t> packed(size);
        compress2(packed.data(), &size, file.bytes.data(), file.bytes.size(), 9);
        packed.resize(size);
        corpus.zlib.push_back(std::move(packed));
    }
    return corpus;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Every entry once per round, in turn.
void RunRounds(std::vector<ENTRY>* entries, int rounds) {
    for (int round = 0; round < rounds; round++)
        for (ENTRY& entry : *entries) {
            if (!entry.ok) continue;
            entry.times.push_back(Measure(entry.work, &entry.ok));
            fprintf(stderr, "\r  round %d/%d: %-40s", round + 1, rounds, entry.name.c_str());
        }
    fprintf(stderr, "\r%70s\r", "");
}

void PrintTable(const char* title, std::vector<ENTRY>& entries, const CORPUS& corpus,
                const ENTRY* reference, const char* referenceName) {
    printf("\n%s (medians of %zu interleaved rounds; MB/s of the %.1f MB corpus)\n", title,
           entries.empty() ? (size_t)0 : entries[0].times.size(), corpus.bytes / 1e6);
    printf("  %-34s %9s %9s %9s", "", "wall ms", "wall MB/s", "cpu MB/s");
    if (reference) printf(" %9s", (std::string("x ") + referenceName).c_str());
    bool sizes = false;
    for (const ENTRY& e : entries) sizes = sizes || (bool)e.sizes;
    if (sizes) printf(" %12s %8s %8s %10s", "packed", "ratio", "text", "text/gz9");
    printf("\n");
    double referenceCpu = 0;
    if (reference) {
        std::vector<double> cpu;
        for (const TIMES& t : reference->times) cpu.push_back(t.cpu);
        referenceCpu = Median(cpu);
    }
    uint64_t gzipText = 0;
    for (ENTRY& e : entries)
        if (e.name.find("gzip -9") != std::string::npos) gzipText = e.packedText;
    for (ENTRY& e : entries) {
        if (!e.ok) {
            printf("  %-34s failed\n", e.name.c_str());
            continue;
        }
        std::vector<double> wall, cpu;
        for (const TIMES& t : e.times) wall.push_back(t.wall), cpu.push_back(t.cpu);
        double w = Median(wall), c = Median(cpu);
        printf("  %-34s %9.0f %9.1f %9.1f", e.name.c_str(), w * 1e3, corpus.bytes / w / 1e6, corpus.bytes / c / 1e6);
        if (reference) printf(" %9.2f", c > 0 ? referenceCpu / c : 0.0);
        if (e.sizes)
            printf(" %12llu %8.3f %8.3f %10.3f", (unsigned long long)e.packed, (double)e.packed / corpus.bytes,
                   (double)e.packedText / corpus.textBytes, gzipText ? (double)e.packedText / gzipText : 0.0);
        printf("\n");
    }
}

struct REMOVER {
    std::string folder;
    ~REMOVER() { Run("rm -rf '" + folder + "'"); }
};

}  // namespace

int main(int argc, char** argv) {
    int rounds = 5, encodeRounds = 3;
    std::string only;
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        if (arg == "--rounds" && i + 1 < argc) rounds = atoi(argv[++i]);
        else if (arg == "--encode-rounds" && i + 1 < argc) encodeRounds = atoi(argv[++i]);
        else if (arg == "--only" && i + 1 < argc) only = argv[++i];
        else if (arg == "--write-corpus" && i + 1 < argc) {
            WriteCorpus(MakeCorpus(), argv[++i]);
            return 0;
        }
        else {
            fprintf(stderr, "usage: %s [--rounds N] [--encode-rounds N] [--only WORD] | --write-corpus FOLDER\n", argv[0]);
            return 2;
        }
    }
    auto wanted = [&](const std::string& name) { return only.empty() || name.find(only) != std::string::npos; };

    fprintf(stderr, "making the corpus...\n");
    CORPUS corpus = MakeSetup();
    REMOVER remover{corpus.folder};
    std::vector<ARCHIVEMEMBER> members = Members(corpus);
    const std::string ork = QUILLON_BIN_DIR "/ork";

    // The archives the decoders read: -m5 without multimedia, and with it
    // chosen per member.
    std::string plain = corpus.folder + "/corpus.rar", multimedia = corpus.folder + "/corpus-mm.rar";
    {
        std::string error;
        WRITEOPTIONS options;
        options.level = 5;
        options.multimedia = MULTIMEDIA::NEVER;
        if (!WriteArchive(plain, members, options, &error)) fprintf(stderr, "%s\n", error.c_str());
        options.multimedia = MULTIMEDIA::AUTO;
        if (!WriteArchive(multimedia, members, options, &error)) fprintf(stderr, "%s\n", error.c_str());
    }
    bool haveGzip = Installed("gzip"), haveZstd = Installed("zstd"), haveXz = Installed("xz"),
         haveUnar = Installed("unar");
    if (haveGzip) Run("gzip -9 -k -f" + FileList(corpus, ""));
    if (haveZstd) Run("zstd -q -19 -k -f" + FileList(corpus, ""));
    if (haveXz) Run("xz -9 -k -f" + FileList(corpus, ""));

    std::vector<ENTRY> decode;
    decode.push_back({"ours, in-process, plain", [&] { return DecodeArchive(plain); }});
    decode.push_back({"ours, in-process, multimedia", [&] { return DecodeArchive(multimedia); }});
    decode.push_back({"zlib inflate, in-process, 32K", [&] { return InflateStreamed(corpus); }});
    decode.push_back({"ork t, plain", [&] { return Run("'" + ork + "' t '" + plain + "' >/dev/null"); }});
    decode.push_back({"ork t, multimedia", [&] { return Run("'" + ork + "' t '" + multimedia + "' >/dev/null"); }});
    if (haveGzip) decode.push_back({"gzip -dc (of -9)", [&] { return Run("gzip -dc" + FileList(corpus, ".gz") + " >/dev/null"); }});
    if (haveZstd) decode.push_back({"zstd -dc (of -19)", [&] { return Run("zstd -q -dc" + FileList(corpus, ".zst") + " >/dev/null"); }});
    if (haveXz) decode.push_back({"xz -dc (of -9)", [&] { return Run("xz -dc" + FileList(corpus, ".xz") + " >/dev/null"); }});
    std::string unarOut = corpus.folder + "/unar-out";
    if (haveUnar) {
        decode.push_back({"unar, plain", [&] { return Run("unar -q -f -o '" + unarOut + "' '" + plain + "' >/dev/null 2>&1"); }});
        decode.push_back({"unar, multimedia", [&] { return Run("unar -q -f -o '" + unarOut + "' '" + multimedia + "' >/dev/null 2>&1"); }});
    }
    decode.erase(std::remove_if(decode.begin(), decode.end(), [&](const ENTRY& e) { return !wanted(e.name); }), decode.end());

    std::vector<ENTRY> encode;
    for (int level = 1; level <= 5; level++) {
        std::string archive = corpus.folder + "/encode-m" + std::to_string(level) + ".rar";
        WRITEOPTIONS options;
        options.level = level;
        encode.push_back({"ours -m" + std::to_string(level) + " (multimedia auto)",
                          [=, &members] {
                              std::string error;
                              return WriteArchive(archive, members, options, &error);
                          },
                          [=](uint64_t* total, uint64_t* text) { ArchiveSizes(archive, total, text); }});
    }
    {
        std::string archive = corpus.folder + "/encode-m5-plain.rar";
        WRITEOPTIONS options;
        options.level = 5;
        options.multimedia = MULTIMEDIA::NEVER;
        encode.push_back({"ours -m5 -mm-",
                          [=, &members] {
                              std::string error;
                              return WriteArchive(archive, members, options, &error);
                          },
                          [=](uint64_t* total, uint64_t* text) { ArchiveSizes(archive, total, text); }});
    }
    auto external = [&](const std::string& name, const std::string& command, const std::string& suffix) {
        encode.push_back({name, [=, &corpus] { return Run(command + FileList(corpus, "") + " >/dev/null"); },
                          [=, &corpus](uint64_t* total, uint64_t* text) { SuffixSizes(corpus, suffix, total, text); }});
    };
    if (haveGzip) external("gzip -9", "gzip -9 -k -f", ".gz");
    if (haveXz) external("xz -9", "xz -9 -k -f", ".xz");
    if (haveZstd) external("zstd -19", "zstd -q -19 -k -f", ".zst");
    encode.erase(std::remove_if(encode.begin(), encode.end(), [&](const ENTRY& e) { return !wanted(e.name); }), encode.end());

    if (!decode.empty()) {
        RunRounds(&decode, rounds);
        const ENTRY* zlib = nullptr;
        for (const ENTRY& e : decode)
            if (e.name.rfind("zlib", 0) == 0) zlib = &e;
        PrintTable("Decode", decode, corpus, zlib, "zlib");
    }
    if (!encode.empty()) {
        RunRounds(&encode, encodeRounds);
        for (ENTRY& e : encode)
            if (e.sizes) e.sizes(&e.packed, &e.packedText);
        const ENTRY* gzip = nullptr;
        for (const ENTRY& e : encode)
            if (e.name == "gzip -9") gzip = &e;
        PrintTable("Encode", encode, corpus, gzip, "gzip-9");
    }
    printf("\nratio: packed / corpus; text: the text files' packed size / their size; "
           "text/gz9: against gzip -9's text files.\nx zlib, x gzip-9: CPU-time speed against that row.\n");
    return 0;
}
