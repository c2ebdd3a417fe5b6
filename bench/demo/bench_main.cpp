// bench_demo [FOLDER]: the report. FOLDER holds vexdata.ork (and QX.mp3); by
// default the folder of this program, build/bin, with the default content.
// Headless: offscreen GL at 640 x 480, no sound device.
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/demo/bench_demo.h"

namespace {
// Drives the benchmark as a parent that restarts its own executable once per measurement and reads
// each child's output. Children print key=value lines whose first word names their kind. Parse
// turns these into FIGURES, Medians folds repeated startup and baseline runs into per-key medians,
// and the Report functions print the tables. main serves both roles, so parent and children pass
// the same environment and folder checks.
const int kStartupRuns = 5;
const int kBaselineRuns = 3;

using FIGURES = std::map<std::string, std::string>;

std::string ProgramPath() {
    char path[PATH_MAX];
    // readlink does not terminate its result, hence the spare byte. On failure the bare name is
    // left for the shell's PATH search.
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return "bench_demo";
    path[length] = '\0';
    return path;
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    // Returns everything before the last slash: "/opt/x/bench_demo" gives "/opt/x". A name without
    // a slash gives ".".
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// key=value pairs of a line; a quoted value may hold blanks.
FIGURES Parse(const std::string& line) {
    FIGURES figures;
    std::istringstream words(line);
    std::string word, pending;
    // Words of a quoted value that contains blanks gather in pending until one ends in a quote.
    // For example, effect="city and (2)" join into effect="city (2)", stored as city (2). Words
    // without '=' are skipped, and a repeated key keeps its last value.
    while (words >> word) {
        if (!pending.empty()) {
            pending += " " + word;
            if (word.back() != '"') continue;
            word = pending;
            pending.clear();
        } else if (word.find("=\"") != std::string::npos && word.back() != '"') {
            pending = word;
            continue;
        }
        size_t equals = word.find('=');
        if (equals == std::string::npos) continue;
        std::string value = word.substr(equals + 1);
        if (value.size() >= 2 && value.front() == '"') value = value.substr(1, value.size() - 2);
        figures[word.substr(0, equals)] = value;
    }
    return figures;
}

// The lines a child prints, by their first word.
std::vector<std::pair<std::string, FIGURES>> RunChild(const std::string& mode) {
    // The path is quoted for the shell that popen starts, so blanks in it survive.
    std::string command = "'" + ProgramPath() + "' " + mode;
    std::vector<std::pair<std::string, FIGURES>> lines;
    FILE* child = popen(command.c_str(), "r");
    if (!child) return lines;
    char buffer[4096];
    while (fgets(buffer, sizeof buffer, child)) {
        std::string line = buffer;
        // The kind is the text before the first blank; a line with no blank yields the whole line,
        // newline included.
        std::string kind = line.substr(0, line.find(' '));
        lines.push_back({kind, Parse(line)});
    }
    // A failing child is reported, but whatever lines it printed are still returned.
    if (pclose(child) != 0) fprintf(stderr, "bench_demo: %s failed\n", mode.c_str());
    return lines;
}

double Number(const FIGURES& figures, const char* key) {
    auto found = figures.find(key);
    return found == figures.end() ? 0 : atof(found->second.c_str());
}

// The median of each figure over several runs of a one-line mode.
FIGURES Medians(const std::string& mode, const char* kind, int runs) {
    std::map<std::string, std::vector<double>> values;
    for (int run = 0; run < runs; ++run)
        for (auto& line : RunChild(mode))
            if (line.first == kind)
                for (auto& figure : line.second) values[figure.first].push_back(atof(figure.second.c_str()));
    FIGURES medians;
    for (auto& entry : values) {
        std::sort(entry.second.begin(), entry.second.end());
        // Takes the element at size / 2 of the sorted values: the middle of 5 or 3 runs, or the
        // upper middle for even counts. A run that lacked a key adds nothing to that key's list.
        medians[entry.first] = std::to_string(entry.second[entry.second.size() / 2]);
    }
    return medians;
}

void ReportStartup(const FIGURES& startup, const FIGURES& baseline) {
    double setup = Number(startup, "setup");
    double known = Number(startup, "archive") + Number(startup, "picture") +
                   Number(startup, "upload") + Number(startup, "scene");
    printf("Start-up, process start to the first timeline frame (median of %d runs), ms\n",
           kStartupRuns);
    printf("  %-44s %9.1f\n", "before main", Number(startup, "premain"));
    printf("  %-44s %9.1f\n", "engine: window, context, GL state", Number(startup, "engine"));
    printf("  %-44s %9.1f\n", "content set-up", setup);
    printf("    %-42s %9.1f\n", "archive decode", Number(startup, "archive"));
    printf("    %-42s %9.1f\n", "picture decode", Number(startup, "picture"));
    printf("    %-42s %9.1f\n", "texture uploads", Number(startup, "upload"));
    printf("    %-42s %9.1f\n", "scene loads (reading, preparing)", Number(startup, "scene"));
    // The time the four probes do not cover: set-up time minus archive, picture, upload and scene
    // time.
    printf("    %-42s %9.1f\n", "the rest (tiles, GL state, music start)", setup - known);
    printf("  %-44s %9.1f\n", "first pass of the frame loop", Number(startup, "firstframe"));
    printf("  %-44s %9.1f\n", "total", Number(startup, "total"));
    double pass = Number(baseline, "total");
    printf("One pass: every member decoded once, every picture decoded and uploaded once\n");
    printf("  (median of %d runs, %d members), ms: %.1f (archive %.1f, pictures %.1f, uploads %.1f)\n",
           kBaselineRuns, (int)Number(baseline, "members"), pass, Number(baseline, "archive"),
           Number(baseline, "picture"), Number(baseline, "upload"));
    // Skipped when the baseline reported nothing, since its missing total reads as 0.
    if (pass > 0)
        printf("  content set-up / one pass: %.2f (target: at most 1.25)\n\n", setup / pass);
}

void ReportFrames(const std::vector<std::pair<std::string, FIGURES>>& lines) {
    printf("Per-frame time at each effect's heaviest moment, 640 x 480 headless, ms\n");
    printf("(median of five passes there; ours = main-thread CPU outside GL calls;\n");
    printf(" Mesa = CPU inside GL calls on the main thread + its other threads; target: ours <= 10)\n");
    printf("  %-10s %8s %8s %8s %11s %13s\n", "effect", "at (s)", "wall", "ours", "Mesa main",
           "Mesa threads");
    for (auto& line : lines) {
        const FIGURES& f = line.second;
        if (line.first == "frame")
            printf("  %-10s %8.2f %8.2f %8.2f %11.2f %13.2f\n", f.at("effect").c_str(),
                   Number(f, "at"), Number(f, "wall"), Number(f, "ours"), Number(f, "mesamain"),
                   Number(f, "mesathreads"));
        if (line.first == "memory")
            printf("\nPeak resident memory of the whole run: %.1f MB (%.1f MB after the set-up; "
                   "target: at most 150 MB)\n",
                   Number(f, "peak_kb") / 1024.0, Number(f, "setup_kb") / 1024.0);
    }
}
}  // namespace

int main(int argc, char** argv) {
    // Set before any child starts, so every child inherits them through popen.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("QUILLON_AUTO_OK", "1", 1);
    // Only an argument starting with -- is a mode. The folder is the next argument, or else this
    // program's own folder; "--frames /x" gives mode --frames and folder /x.
    std::string mode = argc > 1 && strncmp(argv[1], "--", 2) == 0 ? argv[1] : "";
    std::string folder = argc > (mode.empty() ? 1 : 2) ? argv[mode.empty() ? 1 : 2]
                                                       : FolderOf(ProgramPath());
    // The parent and each child change into the folder, so every later file name, vexdata.ork
    // included, is relative to it.
    if (chdir(folder.c_str()) != 0 || access("vexdata.ork", R_OK) != 0) {
        fprintf(stderr, "bench_demo: no vexdata.ork in %s\nusage: bench_demo [FOLDER]\n",
                folder.c_str());
        return 2;
    }
    if (mode == "--startup") return RunStartup();
    if (mode == "--baseline") return RunBaseline();
    if (mode == "--frames") return RunFrames();
    if (!mode.empty()) {
        fprintf(stderr, "usage: bench_demo [FOLDER]\n");
        return 2;
    }
    // Wall times mean little on a busy machine: the load is part of the report.
    double load = 0;
    if (FILE* loadavg = fopen("/proc/loadavg", "r")) {
        // Reads the first field of /proc/loadavg, the one-minute average; unreadable text leaves
        // 0.
        if (fscanf(loadavg, "%lf", &load) != 1) load = 0;
        fclose(loadavg);
    }
    printf("bench_demo on %s (load average %.2f, %ld cores)\n\n", folder.c_str(), load,
           sysconf(_SC_NPROCESSORS_ONLN));
    // Flushed so the header and each finished section appear before the next, often long, child
    // run.
    fflush(stdout);
    std::string quoted = " '" + folder + "'";
    ReportStartup(Medians("--startup" + quoted, "startup", kStartupRuns),
                  Medians("--baseline" + quoted, "baseline", kBaselineRuns));
    fflush(stdout);
    ReportFrames(RunChild("--frames" + quoted));
    return 0;
}
