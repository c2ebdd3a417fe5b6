// The ork commands. Each returns the process exit code: 0 on success, 1 when
// something failed (the reason is on standard error).
#pragma once

#include <string>
#include <vector>

#include "tools/ork/archive_writer.h"

// ork a: writes archive from the files (and folders, recursively) in inputs.
int AddCommand(const std::string& archive, const std::vector<std::string>& inputs,
               const WRITEOPTIONS& options);

// ork l: lists every member with sizes, ratio, method and flags.
int ListCommand(const std::string& archive);

// ork t: extracts every member in memory and checks its CRC.
int TestCommand(const std::string& archive, const std::string& password);

// ork x: extracts every member under folder.
int ExtractCommand(const std::string& archive, const std::string& password,
                   const std::string& folder);

// Prints "ork: " and the message on standard error.
void Complain(const std::string& message);
