/*
 * Lets the capture tests run programs and check what those programs wrote. Programs run through
 * the shell under a time limit, with their output sent to files. PNG frames are read back,
 * including the bit patterns a pattern demo draws, and music is made with lame while videos are
 * probed or decoded with ffprobe and ffmpeg. Every helper works in one scratch folder made on
 * first use and removed at exit; the fixed files in it (run.out, run.err, probe.out, audio.raw)
 * are overwritten by each call, so read a result before the next call.
 */
#include "tests/capture/capture_fixtures.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/platform.h"

namespace {
struct ScratchFolderOwner {
    std::string path;
    // This runs at program exit for the function-local static; the error_code form keeps a failed
    // removal from throwing.
    ~ScratchFolderOwner() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
};

std::string ScratchFolder() {
    static ScratchFolderOwner folder;
    if (folder.path.empty()) {
        char pattern[] = "/tmp/quillon-capture-XXXXXX";
        // mkdtemp fills in the X's in place; on failure the path stays empty and the next call
        // tries again.
        if (mkdtemp(pattern)) folder.path = pattern;
    }
    return folder.path;
}

std::string ReadText(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Far more than any run here takes, sanitizers and a busy machine included.
const int kRunSeconds = 150;
const int kTimedOut = 124;  // timeout's status for a stopped run

// A capture ends without releasing what the engine keeps for the life of the
// process: leak reports of a sanitizer build are noise.
std::string QuietLeakReports() {
    const char* options = getenv("ASAN_OPTIONS");
    // Keeps any options already set: with halt_on_error=1 already set, the prefix becomes
    // ASAN_OPTIONS='halt_on_error=1:detect_leaks=0'.
    return std::string("ASAN_OPTIONS='") + (options && *options ? std::string(options) + ":" : "") +
           "detect_leaks=0' ";
}

uint32_t ReadBits(const PICTURE& picture, int bits, int top) {
    uint32_t value = 0;
    // Samples the middle of each of `bits` equal cells across one row, most significant bit first.
    // The row is placed on a 480-line layout and scaled, so top 90 at height 480 reads row 135,
    // and 32 bits at width 640 are read at x = 10, 30, up to 630.
    int y = (top + 45) * picture.height / 480;
    for (int i = 0; i < bits; ++i) {
        int x = (2 * i + 1) * picture.width / (2 * bits);
        value = value << 1 | (picture.White(x, y) ? 1u : 0u);
    }
    return value;
}

void PutLittleEndian(std::vector<unsigned char>* out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out->push_back((unsigned char)(value >> (8 * i)));
}

// A 16-bit stereo WAV file: silence, then the tone from `onset` seconds.
std::vector<unsigned char> MusicWav(int rate, double seconds, double onset) {
    // Four bytes per stereo frame; the RIFF size is 36 + data, the file's length less its first 8
    // bytes.
    const uint32_t frames = (uint32_t)(seconds * rate), dataBytes = frames * 4;
    std::vector<unsigned char> wav;
    auto text = [&wav](const char* s) { wav.insert(wav.end(), s, s + 4); };
    text("RIFF");
    PutLittleEndian(&wav, 36 + dataBytes, 4);
    text("WAVE");
    text("fmt ");
    // A PCM format chunk with 2 channels, byte rate rate * 4, block align 4 and 16 bits per
    // sample.
    PutLittleEndian(&wav, 16, 4);
    PutLittleEndian(&wav, 1, 2);
    PutLittleEndian(&wav, 2, 2);
    PutLittleEndian(&wav, (uint32_t)rate, 4);
    PutLittleEndian(&wav, (uint32_t)rate * 4, 4);
    PutLittleEndian(&wav, 4, 2);
    PutLittleEndian(&wav, 16, 2);
    text("data");
    PutLittleEndian(&wav, dataBytes, 4);
    for (uint32_t i = 0; i < frames; ++i) {
        double t = (double)i / rate;
        // A 440 Hz tone at amplitude 20000, well over OnsetOf's threshold of 8000, so the onset it
        // finds lies within part of one cycle after `onset`.
        int16_t sample = t < onset ? 0 : (int16_t)std::lround(20000.0 * std::sin(2 * M_PI * 440 * t));
        PutLittleEndian(&wav, (uint16_t)sample, 2);
        PutLittleEndian(&wav, (uint16_t)sample, 2);
    }
    return wav;
}

double OnsetOf(const std::vector<int16_t>& samples, int channels, int rate) {
    // Looks only at the first channel of each interleaved frame and answers that frame's time; the
    // result is -1 when no sample exceeds 8000.
    for (size_t i = 0; i < samples.size(); i += (size_t)channels)
        if (std::abs(samples[i]) > 8000) return (double)(i / (size_t)channels) / rate;
    return -1;
}
}  // namespace

// ---- running ------------------------------------------------------------------------

std::string NewFolder(const std::string& name) {
    std::string path = ScratchFolder() + "/" + name;
    std::error_code ignored;
    // Clears any earlier contents so that files left by a previous test are not mistaken for this
    // run's.
    std::filesystem::remove_all(path, ignored);
    std::filesystem::create_directories(path);
    return path;
}

CAPTURERUN RunProgram(const std::string& program, const std::string& folder,
                      const std::string& arguments, const std::string& environment) {
    std::string out = ScratchFolder() + "/run.out", err = ScratchFolder() + "/run.err";
    // A run that hangs is stopped and reported (exit status 124) rather than
    // holding the suite until its own time limit, with no word of which run it was.
    std::string command = "cd '" + folder + "' && " + QuietLeakReports() + environment + " timeout -k 10 " +
                          std::to_string(kRunSeconds) + " '" + program + "' " + arguments + " > '" + out +
                          "' 2> '" + err + "' < /dev/null";
    // The program starts in `folder` so it finds its files beside it, and it reads no input. If it
    // is still running 10 s after its first signal, timeout kills it.
    int status = system(command.c_str());
    CAPTURERUN run;
    // A run ended by a signal has no exit status and reports -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadText(out);
    run.err = ReadText(err);
    if (run.exitCode == kTimedOut)
        run.err += "\n(stopped after " + std::to_string(kRunSeconds) + " s: the run hung)\n";
    return run;
}

std::string PatternCapture() { return std::string(QUILLON_TEST_BIN_DIR) + "/capture_pattern_demo"; }
std::string DemoCapture() { return std::string(QUILLON_BIN_DIR) + "/demo_capture"; }

bool FileExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

std::vector<unsigned char> FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(file),
                                      std::istreambuf_iterator<char>());
}

// ---- pictures -------------------------------------------------------------------------

bool PICTURE::White(int x, int y) const {
    const uint8_t* p = &rgb[((size_t)y * width + x) * 3];
    return p[0] > 128 && p[1] > 128 && p[2] > 128;
}

PICTURE ReadPng(const std::string& path) {
    PICTURE picture;
    int channels = 0;
    // Asking for 3 channels gives packed RGB whatever the file holds; a file that can't be read
    // gives a 0 by 0 picture with no pixels.
    unsigned char* pixels = stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 3);
    if (!pixels) {
        picture.width = picture.height = 0;
        return picture;
    }
    picture.rgb.assign(pixels, pixels + (size_t)picture.width * picture.height * 3);
    stbi_image_free(pixels);
    return picture;
}

PATTERN ReadPattern(const PICTURE& picture) {
    PATTERN pattern;
    // Three rows of cells, at tops 0, 90 and 180. The time's 32 bits are copied as a float's bit
    // pattern, then come a 16-bit delay and a 32-bit position.
    uint32_t timeBits = ReadBits(picture, 32, 0);
    memcpy(&pattern.time, &timeBits, sizeof pattern.time);
    pattern.delay = ReadBits(picture, 16, 90);
    pattern.position = ReadBits(picture, 32, 180);
    return pattern;
}

float FrameSeconds(int64_t frame, int fps) {
    // Counts whole microseconds, truncated: frame 1008 at 30 fps is 33,600,000 microseconds, or
    // 33.6 s.
    int64_t microseconds = frame * 1000000 / fps;
    return (float)((double)microseconds / 1e6);
}

// ---- music and video --------------------------------------------------------------------

bool LameAvailable() {
    // The static keeps the first answer for the whole process, so the tool is looked for only
    // once.
    static const bool available = system("lame --version > /dev/null 2>&1") == 0;
    return available;
}

bool FfprobeAvailable() {
    static const bool available =
        system("ffprobe -version > /dev/null 2>&1 && ffmpeg -version > /dev/null 2>&1") == 0;
    return available;
}

std::string MakeMusic(const std::string& name, double seconds, double onset) {
    std::string mp3 = ScratchFolder() + "/" + name + ".mp3";
    // Reuses an earlier file of the same name, whatever seconds and onset this call asks for.
    if (FileExists(mp3)) return mp3;
    std::string wav = ScratchFolder() + "/" + name + ".wav";
    std::vector<unsigned char> bytes = MusicWav(44100, seconds, onset);
    std::ofstream(wav, std::ios::binary).write((const char*)bytes.data(), (std::streamsize)bytes.size());
    std::string command = "lame --quiet -b 128 '" + wav + "' '" + mp3 + "'";
    return system(command.c_str()) == 0 ? mp3 : "";
}

double MusicSeconds(const std::string& mp3) {
    std::vector<int16_t> samples;
    int rate = 0, channels = 0;
    if (!platform::DecodeMp3File(mp3.c_str(), &samples, &rate, &channels)) return -1;
    // Samples are interleaved, so 88200 stereo samples at 44100 Hz give 1 second.
    return (double)(samples.size() / (size_t)channels) / rate;
}

std::map<std::string, std::string> ProbeStream(const std::string& file, const std::string& stream) {
    std::string out = ScratchFolder() + "/probe.out";
    // -count_frames makes nb_read_frames available, and the default writer without wrappers prints
    // one key=value line per field.
    std::string command = "ffprobe -v error -count_frames -select_streams " + stream +
                          " -show_streams -of default=noprint_wrappers=1 '" + file + "' > '" + out + "'";
    std::map<std::string, std::string> values;
    if (system(command.c_str()) != 0) return values;
    std::istringstream lines(ReadText(out));
    std::string line;
    while (std::getline(lines, line)) {
        size_t equals = line.find('=');
        // Lines without '=' are skipped; a failed probe gives an empty map, so any lookup answers
        // an empty string.
        if (equals != std::string::npos) values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return values;
}

double AudioOnset(const std::string& file) {
    std::vector<int16_t> samples;
    int rate = 0, channels = 0;
    // MP3 files are decoded in process; any other file is turned by ffmpeg into mono 16-bit
    // little-endian samples at 44100 Hz and read back.
    if (file.size() > 4 && file.compare(file.size() - 4, 4, ".mp3") == 0) {
        if (!platform::DecodeMp3File(file.c_str(), &samples, &rate, &channels)) return -1;
        return OnsetOf(samples, channels, rate);
    }
    std::string raw = ScratchFolder() + "/audio.raw";
    std::string command = "ffmpeg -v error -y -i '" + file + "' -f s16le -ac 1 -ar 44100 '" + raw + "'";
    if (system(command.c_str()) != 0) return -1;
    std::vector<unsigned char> bytes = FileBytes(raw);
    samples.resize(bytes.size() / 2);
    memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return OnsetOf(samples, 1, 44100);
}
