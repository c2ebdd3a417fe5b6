// The cvi tool: builds CVI frame animations from JPEG frames, lists them and
// writes their frames back as pictures.
// The file layout is the engine's (image/cvianim.h); the checks and the layout
// themselves live in the CVI library (cvi_writer.h, cvi_reader.h).
#pragma once

#include <string>
#include <vector>

// Exit codes.
enum { CVI_EXIT_OK = 0, CVI_EXIT_BAD_INPUT = 1, CVI_EXIT_USAGE = 2 };

// cvi make [--rate N[/D]] OUT.cvi FRAME...; arguments after "make".
int RunMake(const std::vector<std::string>& arguments);
// cvi info FILE.cvi; arguments after "info".
int RunInfo(const std::vector<std::string>& arguments);
// cvi x [--png] [-y] FILE.cvi DIR; arguments after "x".
int RunExtract(const std::vector<std::string>& arguments);
