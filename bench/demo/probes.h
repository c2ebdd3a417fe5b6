// Where the demo's time goes, measured without touching its code: the linker
// routes the calls of interest through timing wrappers (-Wl,--wrap, see
// CMakeLists.txt). Each probe counts exclusive time: a call made inside another
// probed call (a member extracted while a scene loads its textures) counts for
// its own probe only.
#pragma once

enum PROBE {
    PROBE_ARCHIVE,  // ExtractMember: finding, decompressing and decrypting members
    PROBE_PICTURE,  // IMAGE::LoadJPG and LoadTGA: picture and frame decoding
    PROBE_UPLOAD,   // glTexImage2D: texture uploads
    PROBE_SCENE,    // Load3DS and PrepareScene, less what they call of the above
    PROBE_GL,       // the GL's drawing work: glDrawArrays, glEnd, glClear, glFinish, swaps
    PROBE_COUNT,
};
extern const char* const kProbeNames[PROBE_COUNT];

struct PROBETOTALS {
    double wallMs[PROBE_COUNT] = {};
    double threadCpuMs[PROBE_COUNT] = {};  // CPU time of the calling (main) thread
    long calls[PROBE_COUNT] = {};
};

// Totals since the last reset.
PROBETOTALS ProbeTotals();
void ResetProbes();

// Clocks, in milliseconds.
double WallMs();
double ThreadCpuMs();   // this thread
double ProcessCpuMs();  // every thread of the process (Mesa's rasterisers too)
