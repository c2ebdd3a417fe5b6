// demo_capture: renders the demo frame by frame on a virtual clock and writes it
// as a video with its music. The program is the demo's own entry sequence and
// frame loop (SYSMAIN::Run, unchanged) with the capture watching every
// presented frame; see CAPTURE_USAGE for what it offers and how it keeps time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// ---- command line --------------------------------------------------------------

struct SHOTREQUEST {
    double seconds = 0;  // timeline time
    std::string path;    // PNG file
};

struct CAPTUREOPTIONS {
    std::string output = "demo.mp4";
    int32_t fps = 30;
    double from = 0;     // timeline seconds
    double to = -1;      // negative: the end of the music
    int32_t crf = 18;
    std::vector<SHOTREQUEST> shots;
    std::string pngFolder;  // empty: no PNG per frame
    int32_t width = 640, height = 480;
    bool quiet = false;  // no progress on standard error
    bool stats = false;  // times of the run on standard output
};

enum CAPTUREPARSE { CAPTURE_PARSE_OK, CAPTURE_PARSE_HELP, CAPTURE_PARSE_ERROR };

// Fills options from argv; on CAPTURE_PARSE_ERROR, problem says what is wrong.
CAPTUREPARSE ParseCaptureArguments(int argc, char** argv, CAPTUREOPTIONS* options,
                                   std::string* problem);

extern const char CAPTURE_USAGE[];

// ---- the program -----------------------------------------------------------------

// The whole of demo_capture: options, then the demo's entry sequence with the
// capture hooked in. Returns the exit status (0 done, 1 the run or the encoding
// failed, 2 bad arguments). The demo's content set-up, SetupDemo, comes from the
// program it is linked into.
int CaptureMain(int argc, char** argv);

// The music file and the data archive are read from the current folder, as the
// demo reads them from the folder it runs in.
extern const char CAPTURE_MUSIC_FILE[];

// The video's end when there is no music to measure: the music's length.
const double CAPTURE_LENGTH_WITHOUT_MUSIC = 250.0;
