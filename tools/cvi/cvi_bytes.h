// Small file and number helpers shared by the CVI library and the cvi tool.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The whole file, or false (with errno's reason in *problem) when it cannot be read.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* problem);

// Unsigned 32-bit little-endian numbers, as every CVI field is stored.
uint32_t GetWord(const uint8_t* bytes);
void PutWord(std::vector<uint8_t>* out, uint32_t value);
