// The benchmark corpus: over 20 MB of the content a demo archive holds — text,
// raw pictures, JPEG pictures and PCM audio — made deterministically here, so
// no large file lives in the repository.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CORPUSFILE {
    std::string name;
    std::vector<uint8_t> bytes;
};

std::vector<CORPUSFILE> MakeCorpus();

// Writes the corpus into folder (created if needed); returns the file paths.
std::vector<std::string> WriteCorpus(const std::vector<CORPUSFILE>& corpus, const std::string& folder);
