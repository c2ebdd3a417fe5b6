// The shared content set for round trips.
#include "tests/data/content_set.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {
// Advances the seed as a linear congruential step and returns its top 8 bits, so every result lies
// in 0..255.
uint32_t Next(uint32_t* seed) {
    *seed = *seed * 1664525u + 1013904223u;
    return *seed >> 24;  // the high bits: the low ones repeat quickly
}

BYTES Text(size_t size) {
    static const char* words[] = {"the ", "city ", "rocket ", "launch ", "of ", "night ",
                                  "lights ", "and ", "a ", "man\n", "scene ", "camera "};
    uint32_t seed = 1;
    BYTES out;
    while (out.size() < size) {
        // Next gives 0..255, so % 12 picks one of the twelve words.
        const char* word = words[Next(&seed) % 12];
        out.insert(out.end(), word, word + strlen(word));
    }
    // The last word usually overshoots the size, so truncating keeps the exact length even if it
    // cuts a word in half.
    out.resize(size);
    return out;
}

// The seed is taken by value, so two calls with the same seed return the same bytes.
BYTES Random(size_t size, uint32_t seed) {
    BYTES out(size);
    for (uint8_t& b : out) b = (uint8_t)Next(&seed);
    return out;
}

// Interleaved 16-bit stereo: two tones, little-endian.
BYTES Stereo(size_t frames) {
    BYTES out;
    for (size_t i = 0; i < frames; i++)
        for (double f : {0.031, 0.047}) {
            // Each frame holds one sample per frequency, which makes two interleaved channels. The
            // amplitudes add up to at most 11000, which stays inside int16_t.
            int16_t v = (int16_t)(9000 * std::sin(i * f) + 2000 * std::sin(i * f * 5.3));
            out.push_back((uint8_t)v);
            out.push_back((uint8_t)(v >> 8));
        }
    return out;
}

// RGB rows of smooth gradients.
BYTES Picture(int width, int height) {
    BYTES out;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            // There are three bytes per pixel, and the uint8_t casts wrap. For example, x=95, y=63
            // gives 95+21=116 for the first byte and 126+19=145 for the third.
            out.push_back((uint8_t)(x + y / 3));
            out.push_back((uint8_t)(128 + 100 * std::sin((x + 2 * y) * 0.02)));
            out.push_back((uint8_t)(y * 2 + x / 5));
        }
    return out;
}
}  // namespace

std::vector<CONTENTFILE> MixedContent() {
    BYTES far = Random(300000, 7);
    BYTES gap(10000, 'g');
    // The copy is taken before far grows. far.bin ends up as 300000 random bytes, then 10000 'g'
    // bytes, then the same 300000 bytes again, so its second half repeats data from 310000 bytes
    // back.
    BYTES farAgain = far;
    far.insert(far.end(), gap.begin(), gap.end());
    far.insert(far.end(), farAgain.begin(), farAgain.end());
    // scenes is listed before its members so WriteContent creates the folder before writing files
    // into it.
    std::vector<CONTENTFILE> files = {
        {"text.txt", Text(20000)},
        {"scenes", {}, true},
        {"scenes/noise.bin", Random(5000, 3)},
        {"scenes/stereo.pcm", Stereo(12000)},
        {"scenes/picture.rgb", Picture(96, 64)},
        {"zeros.bin", BYTES(70000, 0)},
        {"text-again.txt", Text(20000)},
        {"one.bin", {'1'}},
        {"empty.txt", {}},
        {"far.bin", far},
    };
    return files;
}

std::string WriteContent(const std::vector<CONTENTFILE>& files) {
    std::string folder = ScratchPath("content");
    mkdir(folder.c_str(), 0755);
    // Entries are handled in list order. Only directory entries call mkdir, so a file inside a
    // folder needs that folder earlier in the list.
    for (const CONTENTFILE& file : files) {
        std::string path = folder + "/" + file.name;
        if (file.directory) {
            mkdir(path.c_str(), 0755);
            continue;
        }
        FILE* out = fopen(path.c_str(), "wb");
        EXPECT_TRUE(out) << path;
        if (!out) continue;
        // An empty member is opened and closed without writing, which leaves a zero-length file.
        if (!file.bytes.empty()) fwrite(file.bytes.data(), 1, file.bytes.size(), out);
        fclose(out);
    }
    return folder;
}

std::string PackContent(const std::vector<CONTENTFILE>& files, const WRITEOPTIONS& options,
                        const std::string& path) {
    std::string folder = WriteContent(files);
    std::vector<ARCHIVEMEMBER> members;
    for (const CONTENTFILE& file : files) {
        ARCHIVEMEMBER member;
        member.name = file.name;
        // Members keep the content's names and order, and each reads from its freshly written
        // copy.
        member.sourcePath = folder + "/" + file.name;
        members.push_back(member);
    }
    std::string error;
    // A failed write is reported with the writer's error text, but the path is returned either
    // way.
    EXPECT_TRUE(WriteArchive(path, members, options, &error)) << error;
    return path;
}
