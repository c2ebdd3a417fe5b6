// demo_capture: the demo as a video. See CAPTURE_USAGE (demo_capture --help).
#include "tools/capture/capture.h"

int main(int argc, char** argv) { return CaptureMain(argc, argv); }
