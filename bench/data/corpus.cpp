// Corpus generation: word text with a skewed vocabulary, smooth procedural
// pictures with grain (raw RGB and JPEG-compressed), and synthesised stereo music.
#include "bench/data/corpus.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace {
// Builds the benchmark corpus from fixed seeds: skewed word text, raw RGB pictures, JPEG photos
// and 16-bit stereo PCM, then writes it out as files. Each generator draws from its own RANDOM
// stream in a fixed order, so reruns give identical bytes. Adding or reordering draws changes
// every later byte of that file.
struct RANDOM {
    uint64_t state;
    // A 64-bit linear congruential step that wraps modulo 2^64. It returns the top 31 bits, so
    // dividing by 2^31 in Unit gives a value in [0, 1).
    uint32_t Next() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return (uint32_t)(state >> 33);
    }
    double Unit() { return Next() / 2147483648.0; }
};

// Text: sentences of words drawn with a Zipf-like skew from a made-up
// vocabulary, with punctuation and line breaks.
std::vector<uint8_t> Text(size_t size, uint64_t seed) {
    RANDOM random{seed};
    std::vector<std::string> vocabulary;
    const char* syllables[] = {"ka", "lo", "ren", "ti", "mar", "bo", "es", "un", "qui", "da",
                               "vel", "or", "an", "si", "tor", "pe", "ly", "gra", "mon", "th"};
    for (int i = 0; i < 3000; i++) {
        std::string word;
        int parts = 1 + random.Next() % 3;
        for (int p = 0; p < parts; p++) word += syllables[random.Next() % 20];
        vocabulary.push_back(word);
    }
    std::vector<uint8_t> out;
    int wordsInLine = 0;
    while (out.size() < size) {
        double u = random.Unit();
        // Cubing crowds picks toward the front of the vocabulary. For example, u = 0.5 gives index
        // 375, so half of all words come from the first 375. Because u < 1, the index stays below
        // 3000.
        size_t index = (size_t)(vocabulary.size() * u * u * u);
        const std::string& word = vocabulary[index];
        out.insert(out.end(), word.begin(), word.end());
        uint32_t r = random.Next() % 100;
        const char* gap = r < 8 ? ", " : r < 14 ? ". " : " ";
        out.insert(out.end(), gap, gap + strlen(gap));
        // The threshold is redrawn after every word as 11 to 15, so a line breaks after 12 to 16
        // words.
        if (++wordsInLine > 11 + (int)(random.Next() % 5)) {
            out.push_back('\n');
            wordsInLine = 0;
        }
    }
    // Cuts the overshooting last word or gap so the result is exactly size bytes.
    out.resize(size);
    return out;
}

// A picture: overlapping soft shapes and waves with grain, RGB rows. Photos
// get coarser grain, which makes their JPEGs as large as real ones.
std::vector<uint8_t> Picture(int width, int height, uint64_t seed, int grain) {
    RANDOM random{seed};
    double fx[3], fy[3], phase[3];
    for (int c = 0; c < 3; c++) {
        fx[c] = 0.005 + random.Unit() * 0.02;
        fy[c] = 0.005 + random.Unit() * 0.02;
        phase[c] = random.Unit() * 6.28;
    }
    double cx = width * random.Unit(), cy = height * random.Unit();
    std::vector<uint8_t> out((size_t)width * height * 3);
    size_t at = 0;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            double ring = std::sin(std::hypot(x - cx, y - cy) * 0.03);
            for (int c = 0; c < 3; c++) {
                // Mid grey plus wave, ring and uniform grain in [-grain, grain]; for grain 4 the
                // grain is Next() % 9 - 4. Extremes such as 128 + 70 + 40 + 24 = 262 are clamped
                // to 0..255.
                double v = 128 + 70 * std::sin(x * fx[c] + y * fy[c] + phase[c]) + 40 * ring +
                           (double)(random.Next() % (2 * grain + 1)) - grain;
                out[at++] = (uint8_t)(v < 0 ? 0 : v > 255 ? 255 : v);
            }
        }
    return out;
}

std::vector<uint8_t> Jpeg(const std::vector<uint8_t>& rgb, int width, int height) {
    jpeg_compress_struct compressor;
    jpeg_error_mgr errors;
    compressor.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compressor);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the buffer itself, and size is final only after jpeg_finish_compress. That
    // is why the copy comes after that call, and free comes after the copy.
    jpeg_mem_dest(&compressor, &buffer, &size);
    compressor.image_width = (JDIMENSION)width;
    compressor.image_height = (JDIMENSION)height;
    compressor.input_components = 3;
    compressor.in_color_space = JCS_RGB;
    jpeg_set_defaults(&compressor);
    jpeg_set_quality(&compressor, 88, TRUE);
    jpeg_start_compress(&compressor, TRUE);
    while (compressor.next_scanline < compressor.image_height) {
        JSAMPROW row = (JSAMPROW)&rgb[(size_t)compressor.next_scanline * width * 3];
        jpeg_write_scanlines(&compressor, &row, 1);
    }
    jpeg_finish_compress(&compressor);
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&compressor);
    free(buffer);
    return out;
}

// Music: a few voices with note envelopes, a bass line and some noise, as
// 16-bit little-endian stereo at 44.1 kHz.
std::vector<uint8_t> Music(double seconds, uint64_t seed) {
    RANDOM random{seed};
    const int rate = 44100;
    size_t frames = (size_t)(seconds * rate);
    std::vector<uint8_t> out;
    out.reserve(frames * 4);
    double notes[4] = {220, 277, 330, 110};
    for (size_t i = 0; i < frames; i++) {
        // Every quarter second (11025 frames), including frame 0, each voice takes a new pitch of
        // 110 * 2^(k/12) Hz with k in 0..23. That spans 110 Hz to about 415 Hz.
        if (i % (rate / 4) == 0)
            for (double& n : notes) n = 110 * std::pow(2.0, (random.Next() % 24) / 12.0);
        double t = (double)i / rate, beat = (i % (rate / 4)) / (rate / 4.0);
        double envelope = std::exp(-3 * beat);
        double left = 0, right = 0;
        for (int v = 0; v < 4; v++) {
            double s = std::sin(2 * M_PI * notes[v] * t) * envelope;
            left += s * (v % 2 ? 0.6 : 0.3);
            right += s * (v % 2 ? 0.3 : 0.6);
        }
        double noise = (random.Unit() - 0.5) * 0.02;
        for (double channel : {left, right}) {
            // The peak sum is 2 * 0.6 + 2 * 0.3 + 0.01 = 1.81, which gives at most ±12670, inside
            // int16_t. Bytes go low then high, left channel then right.
            int16_t sample = (int16_t)(7000 * (channel + noise));
            out.push_back((uint8_t)sample);
            out.push_back((uint8_t)(sample >> 8));
        }
    }
    return out;
}
}  // namespace

// Fifteen files in this order: three texts, three raw 1024 x 768 pictures with fine grain, six
// 1600 x 1200 coarse-grain photos stored as JPEG, and three 12-second clips. Each file has its own
// seed.
std::vector<CORPUSFILE> MakeCorpus() {
    std::vector<CORPUSFILE> corpus;
    for (int i = 0; i < 3; i++)
        corpus.push_back({"text" + std::to_string(i) + ".txt", Text(2000000, 11 + i)});
    for (int i = 0; i < 3; i++)
        corpus.push_back({"picture" + std::to_string(i) + ".rgb", Picture(1024, 768, 21 + i, 4)});
    for (int i = 0; i < 6; i++) {
        std::vector<uint8_t> rgb = Picture(1600, 1200, 31 + i, 24);
        corpus.push_back({"photo" + std::to_string(i) + ".jpg", Jpeg(rgb, 1600, 1200)});
    }
    for (int i = 0; i < 3; i++)
        corpus.push_back({"music" + std::to_string(i) + ".pcm", Music(12, 41 + i)});
    return corpus;
}

std::vector<std::string> WriteCorpus(const std::vector<CORPUSFILE>& corpus, const std::string& folder) {
    // The result is ignored, so an existing folder is simply reused.
    mkdir(folder.c_str(), 0755);
    std::vector<std::string> paths;
    for (const CORPUSFILE& file : corpus) {
        std::string path = folder + "/" + file.name;
        FILE* out = fopen(path.c_str(), "wb");
        // A file that cannot be opened is skipped and its path left out, so the returned list can
        // be shorter than the corpus.
        if (!out) continue;
        fwrite(file.bytes.data(), 1, file.bytes.size(), out);
        fclose(out);
        paths.push_back(path);
    }
    return paths;
}
