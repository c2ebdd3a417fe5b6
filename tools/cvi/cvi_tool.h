// The cvi tool: builds CVI frame animations from JPEG frames and lists them.
// The file layout is the engine's (image/cvianim.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Exit codes.
enum { CVI_EXIT_OK = 0, CVI_EXIT_BAD_INPUT = 1, CVI_EXIT_USAGE = 2 };

// cvi make [--rate N[/D]] OUT.cvi FRAME...; arguments after "make".
int RunMake(const std::vector<std::string>& arguments);
// cvi info FILE.cvi; arguments after "info".
int RunInfo(const std::vector<std::string>& arguments);

// The whole file, or false (with errno's reason in *problem) when it cannot be read.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* problem);

uint32_t GetWord(const uint8_t* bytes);
void PutWord(std::vector<uint8_t>* out, uint32_t value);
