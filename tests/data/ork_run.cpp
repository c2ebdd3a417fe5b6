// Running the ork program from tests.
#include "tests/data/ork_run.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>

// Every test runs this binary from the build's bin folder.
const std::string kOrk = std::string(QUILLON_BIN_DIR) + "/ork";

std::string Slurp(const std::string& path) {
    BYTES bytes = ReadWhole(path);
    return std::string(bytes.begin(), bytes.end());
}

RUN RunOrk(const std::string& commandLine, const std::string& folder) {
    // The two capture files are reused by each call, so a run's output must be read before the
    // next run starts.
    std::string out = ScratchFolder() + "ork-out";
    std::string err = ScratchFolder() + "ork-err";
    // The command runs from folder so relative names resolve there. Stdin from /dev/null keeps ork
    // off any terminal.
    std::string shell = "cd '" + folder + "' && " + commandLine + " </dev/null >'" + out + "' 2>'" + err + "'";
    int status = std::system(shell.c_str());
    RUN run;
    // A run ended by a signal rather than an exit reports -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = Slurp(out);
    run.err = Slurp(err);
    return run;
}

std::string NewFolder(const std::string& name) {
    std::string folder = ScratchPath(name);
    // The mkdir result is ignored, so an existing folder is simply reused.
    mkdir(folder.c_str(), 0755);
    return folder;
}

bool IsDirectory(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Exists(const std::string& path) {
    struct stat info;
    // lstat does not follow symlinks, so a link counts as existing even when its target does not.
    return lstat(path.c_str(), &info) == 0;
}

std::string WriteFileAt(const std::string& path, const BYTES& bytes) {
    FILE* file = fopen(path.c_str(), "wb");
    // If the file cannot be opened nothing is written, yet the path is still returned.
    if (file) {
        fwrite(bytes.data(), 1, bytes.size(), file);
        fclose(file);
    }
    return path;
}
