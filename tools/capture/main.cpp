// demo_capture: the demo as a video. See CAPTURE_USAGE (demo_capture --help).
#include <cstring>

#include "tools/capture/capture.h"
#include "tools/version.h"

int main(int argc, char** argv) {
    if (argc == 2 && !strcmp(argv[1], "--version")) {
        PrintVersion("demo_capture");
        return 0;
    }
    return CaptureMain(argc, argv);
}
