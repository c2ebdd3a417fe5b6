// Member contents that exercise the encoder and decoder: text, incompressible
// bytes, multi-channel audio and picture-like data, long runs, far repeats and
// the smallest cases, written as files for the archive tool.
#pragma once

#include <string>
#include <vector>

#include "tests/data/archive_fixture.h"
#include "tools/ork/archive_writer.h"

struct CONTENTFILE {
    std::string name;  // relative, "/" separated
    BYTES bytes;
    bool directory = false;
};

std::vector<CONTENTFILE> MixedContent();

// Writes the files under a new folder; returns the folder.
std::string WriteContent(const std::vector<CONTENTFILE>& files);

// Packs plain files (no folders) with the archive tool's writer into an archive
// at path, members in the order given; returns path.
std::string PackContent(const std::vector<CONTENTFILE>& files, const WRITEOPTIONS& options,
                        const std::string& path);
