// Placeholder until the synthesiser lands: no music is written, and the demo
// runs silently with the same timing.
#include "tools/content/music/music.h"

#include <cstdio>

bool WriteMusic(const std::string& path, std::string*) {
    fprintf(stderr, "quillon-content: warning: no music generator yet; %s not written\n",
            path.c_str());
    return true;
}
