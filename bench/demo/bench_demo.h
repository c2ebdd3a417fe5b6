// bench_demo: start-up time, per-frame time of every effect and peak memory of
// the demo on a content folder (build/bin's default content unless another is
// given). Each measurement runs in a child process of its own (the program
// started again with a mode argument), so caches, memory and GL state of one do
// not colour another; the children print one line of figures each, the parent
// collects and prints the report.
#pragma once

#include <string>

// The entry point's steps before the content set-up: device, window with a
// 640 x 480 client area, context, initial GL state, first clear.
void OpenEngine();

// Child modes; each prints its figures on standard output.
int RunStartup();   // "startup premain=... total=..."
int RunBaseline();  // "baseline total=... archive=... picture=... upload=... members=..."
int RunFrames();    // one "frame ..." line per effect, then "memory ..."

// Milliseconds between the process's start (as the kernel records it) and now.
double MsSinceProcessStart();
