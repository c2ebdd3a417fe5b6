// bench_capture [demo_capture options...]: captures the whole demo at 30 fps and
// 640 x 480 from the default content in the build's bin folder and reports the
// wall time as a fraction of the demo's length, with the frame loop's time
// (rendering and read-back) and the encoder's apart. Both run at once on two
// threads, so their sum exceeds the wall time when the cores share the work.
// Extra arguments go to demo_capture (e.g. --to 30 for a shorter run).
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {
std::string g_Bin = QUILLON_BIN_DIR;

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// Runs the capture and reads its name=value lines.
bool RunCapture(const std::string& extra, std::map<std::string, double>* stats) {
    char folder[] = "/tmp/quillon-bench-capture-XXXXXX";
    if (!mkdtemp(folder)) return false;
    std::string video = std::string(folder) + "/bench.mp4";
    std::string command = "cd '" + g_Bin + "' && ./demo_capture -q --stats --fps 30 -o '" + video +
                          "'" + extra + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return false;
    char line[512];
    while (fgets(line, sizeof line, pipe)) {
        std::string text = line;
        size_t equals = text.find('=');
        if (equals == std::string::npos) {
            fputs(line, stderr);  // the capture's own messages
            continue;
        }
        (*stats)[text.substr(0, equals)] = atof(text.c_str() + equals + 1);
    }
    int status = pclose(pipe);
    remove(video.c_str());
    rmdir(folder);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
}  // namespace

int main(int argc, char** argv) {
    for (const char* needed : {"demo_capture", "vexdata.ork", "QX.mp3"}) {
        if (!Exists(g_Bin + "/" + needed)) {
            fprintf(stderr, "bench_capture: cannot run: no %s in %s (build the content target)\n", needed,
                    g_Bin.c_str());
            return 1;
        }
    }
    std::string extra;
    for (int i = 1; i < argc; ++i) extra += std::string(" '") + argv[i] + "'";
    std::map<std::string, double> s;
    if (!RunCapture(extra, &s)) {
        fprintf(stderr, "bench_capture: the capture failed\n");
        return 1;
    }
    double length = s["run_seconds"];
    printf("Whole-demo capture at 30 fps, 640 x 480, default content (%ld cores)\n", sysconf(_SC_NPROCESSORS_ONLN));
    printf("  demo length (timeline)     %8.1f s\n", length);
    printf("  loading (before the timer) %8.1f s\n", s["loading_seconds"]);
    printf("  wall (frame loop to file)  %8.1f s  = %.2f x real time (target <= 0.5)\n", s["wall_seconds"],
           length > 0 ? s["wall_seconds"] / length : 0);
    printf("  render (frame loop, read-back, waits for the encoder excluded) %6.1f s = %.2f x\n",
           s["render_seconds"], length > 0 ? s["render_seconds"] / length : 0);
    printf("  encode (colour conversion, x264, AAC, muxing)                  %6.1f s = %.2f x\n",
           s["encode_seconds"], length > 0 ? s["encode_seconds"] / length : 0);
    return 0;
}
