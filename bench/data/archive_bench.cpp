// Archive speed and size on a mixed corpus of over 20 MB (text, raw pictures,
// JPEGs, PCM audio): the engine reader's decode throughput on archives made by
// ork at its best level, with and without multimedia mode; ork's encode speed
// and packed size against gzip -9 on the same files; and unar, an independent
// reader, on the same archives. Sizes appear as counters (packed_vs_gzip9 is the
// packed size as a fraction of gzip -9's).
#include <benchmark/benchmark.h>
#include <ftw.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/data/corpus.h"
#include "data/archive_reader.h"
#include "tools/ork/archive_writer.h"

namespace {

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
    remove(path);
    return 0;
}

struct SETUP {
    std::string folder;
    std::vector<std::string> paths;
    uint64_t corpusBytes = 0;
    uint64_t gzipBytes = 0;
};

// The corpus folder, with the archives made in it, goes when the program ends.
struct REMOVER {
    std::string folder;
    ~REMOVER() { nftw(folder.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS); }
};

const SETUP& Setup() {
    static SETUP setup = [] {
        SETUP s;
        s.folder = "/tmp/quillon-archive-bench-" + std::to_string(getpid());
        std::vector<CORPUSFILE> corpus = MakeCorpus();
        s.paths = WriteCorpus(corpus, s.folder);
        for (const CORPUSFILE& file : corpus) s.corpusBytes += file.bytes.size();
        for (const std::string& path : s.paths) {
            FILE* gzip = popen(("gzip -9 -c '" + path + "' | wc -c").c_str(), "r");
            unsigned long long size = 0;
            if (gzip && fscanf(gzip, "%llu", &size) == 1) s.gzipBytes += size;
            if (gzip) pclose(gzip);
        }
        return s;
    }();
    static REMOVER remover{setup.folder};
    return setup;
}

std::vector<ARCHIVEMEMBER> Members() {
    std::vector<ARCHIVEMEMBER> members;
    for (const std::string& path : Setup().paths) {
        ARCHIVEMEMBER member;
        member.name = path.substr(path.rfind('/') + 1);
        member.sourcePath = path;
        members.push_back(member);
    }
    return members;
}

WRITEOPTIONS Options(bool multimedia) {
    WRITEOPTIONS options;
    options.level = 5;
    options.multimedia = multimedia ? MULTIMEDIA::AUTO : MULTIMEDIA::NEVER;
    return options;
}

// The archive ork -m5 (with -mm when multimedia) makes of the corpus.
const std::string& Archive(bool multimedia) {
    static std::string paths[2];
    std::string& path = paths[multimedia];
    if (path.empty()) {
        path = Setup().folder + (multimedia ? "/corpus-mm.rar" : "/corpus.rar");
        std::string error;
        if (!WriteArchive(path, Members(), Options(multimedia), &error)) fprintf(stderr, "%s\n", error.c_str());
    }
    return path;
}

uint64_t FileSize(const std::string& path) {
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) return 0;
    fseek(file, 0, SEEK_END);
    uint64_t size = (uint64_t)ftell(file);
    fclose(file);
    return size;
}

void SizeCounters(benchmark::State& state, const std::string& archive) {
    const SETUP& setup = Setup();
    state.counters["corpus_bytes"] = (double)setup.corpusBytes;
    state.counters["packed_bytes"] = (double)FileSize(archive);
    state.counters["gzip9_bytes"] = (double)setup.gzipBytes;
    state.counters["packed_vs_gzip9"] = (double)FileSize(archive) / (double)setup.gzipBytes;
}

// Every member, decoded and CRC-checked by the engine's reader in one walk.
void BM_Decode(benchmark::State& state) {
    const std::string& archive = Archive(state.range(0));
    uint64_t bytes = 0;
    for (auto _ : state) {
        TheArchiveReader().ExtractEach(archive.c_str(), nullptr,
            [&](const MEMBERHEADER&, const uint8_t*, int32_t count, MEMBERRESULT result) {
                if (result != MEMBERRESULT::OK) state.SkipWithError("member failed");
                bytes += (uint64_t)count;
            });
    }
    state.SetBytesProcessed((int64_t)bytes);
    SizeCounters(state, archive);
}
BENCHMARK(BM_Decode)->Arg(0)->Arg(1)->ArgName("multimedia")->Unit(benchmark::kMillisecond);

// The engine's own path: each member by name, as LoadFile asks for it.
void BM_ExtractMember(benchmark::State& state) {
    const std::string& archive = Archive(state.range(0));
    uint64_t bytes = 0;
    for (auto _ : state) {
        for (const ARCHIVEMEMBER& member : Members()) {
            uint8_t* data = nullptr;
            int32_t count = 0;
            if (!ExtractMember(member.name.c_str(), archive.c_str(), nullptr, &data, &count))
                state.SkipWithError("member failed");
            free(data);
            bytes += (uint64_t)count;
        }
    }
    state.SetBytesProcessed((int64_t)bytes);
}
BENCHMARK(BM_ExtractMember)->Arg(0)->Arg(1)->ArgName("multimedia")->Unit(benchmark::kMillisecond);

// ork a -m5 [-mm] over the corpus.
void BM_Encode(benchmark::State& state) {
    std::string archive = Setup().folder + "/encode.rar";
    for (auto _ : state) {
        std::string error;
        if (!WriteArchive(archive, Members(), Options(state.range(0)), &error)) state.SkipWithError(error.c_str());
    }
    state.SetBytesProcessed((int64_t)(state.iterations() * Setup().corpusBytes));
    SizeCounters(state, archive);
}
BENCHMARK(BM_Encode)->Arg(0)->Arg(1)->ArgName("multimedia")->Iterations(1)->Unit(benchmark::kSecond);

// External programs on the same data, timed from outside: gzip -9 packing the
// corpus, and unar extracting the ork archives.
void TimeCommand(benchmark::State& state, const std::string& command, uint64_t bytes) {
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) state.SkipWithError(("failed: " + command).c_str());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetBytesProcessed((int64_t)(state.iterations() * bytes));
}

void BM_Gzip9(benchmark::State& state) {
    std::string command = "cd '" + Setup().folder + "' && for f in *.txt *.rgb *.jpg *.pcm; do gzip -9 -c \"$f\" >/dev/null; done";
    TimeCommand(state, command, Setup().corpusBytes);
    state.counters["gzip9_bytes"] = (double)Setup().gzipBytes;
}
BENCHMARK(BM_Gzip9)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void BM_Unar(benchmark::State& state) {
    if (std::system("command -v unar >/dev/null 2>&1") != 0) {
        state.SkipWithError("unar is not installed");
        return;
    }
    std::string out = Setup().folder + "/unar-out";
    std::string command = "unar -q -f -o '" + out + "' '" + Archive(state.range(0)) + "' >/dev/null 2>&1";
    TimeCommand(state, command, Setup().corpusBytes);
}
BENCHMARK(BM_Unar)->Arg(0)->Arg(1)->ArgName("multimedia")->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
