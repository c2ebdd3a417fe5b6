// What the capture tests share: running a capture program as a user would (in a
// folder of its own, with its environment), reading back its PNG files and the
// test pattern drawn into them (tests/capture/pattern_demo.cpp), music made at
// test time with the lame encoder, and ffprobe's view of a video.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// ---- running ----------------------------------------------------------------------

struct CAPTURERUN {
    int exitCode = -1;
    std::string out, err;
};

// A new empty folder in the test program's scratch folder (removed at exit).
std::string NewFolder(const std::string& name);

// Runs the program (a path) in the folder with the arguments (already quoted)
// after the environment assignments ("A=1 B=2").
CAPTURERUN RunProgram(const std::string& program, const std::string& folder,
                      const std::string& arguments, const std::string& environment = "");

// The pattern demo's capture program (tests/bin) and demo_capture (bin).
std::string PatternCapture();
std::string DemoCapture();

bool FileExists(const std::string& path);
std::vector<unsigned char> FileBytes(const std::string& path);

// ---- pictures -----------------------------------------------------------------------

struct PICTURE {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // rows top first
    bool White(int x, int y) const;
};

// Empty (width 0) when the file cannot be read as PNG.
PICTURE ReadPng(const std::string& path);

// What the pattern demo drew into a frame.
struct PATTERN {
    float time = 0;         // timeline seconds the frame was drawn for
    uint32_t delay = 0;     // milliseconds FrameDelay returned
    uint32_t position = 0;  // sum of those, or frames drawn
};
PATTERN ReadPattern(const PICTURE& picture);

// The timeline time of frame k as the engine computes it from the counter.
float FrameSeconds(int64_t frame, int fps);

// ---- music and video ----------------------------------------------------------------

bool LameAvailable();
#define REQUIRE_LAME() \
    if (!LameAvailable()) GTEST_SKIP() << "the lame encoder is not installed"
bool FfprobeAvailable();
#define REQUIRE_FFPROBE() \
    if (!FfprobeAvailable()) GTEST_SKIP() << "ffprobe and ffmpeg are not installed"

// An MP3 file of the given length at 44.1 kHz stereo: silence, then from
// `onset` seconds a loud 440 Hz tone. Made once per name.
std::string MakeMusic(const std::string& name, double seconds, double onset);

// The length of an MP3 file as the platform's decoder decodes it.
double MusicSeconds(const std::string& mp3);

// ffprobe's values for one stream ("v:0", "a:0") of a file, frames counted;
// empty when there is no such stream.
std::map<std::string, std::string> ProbeStream(const std::string& file, const std::string& stream);

// Decodes a file's audio (with ffmpeg, or with the platform's MP3 decoder for
// .mp3) to mono samples and returns the second at which it first gets loud.
double AudioOnset(const std::string& file);
