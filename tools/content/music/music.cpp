// The demo's music: the song rendered by our synthesiser and encoded as MP3
// (see music.h).
#include "tools/content/music/music.h"

#include <cstdio>

#include "tools/content/music/mixer.h"
#include "tools/content/music/mp3_encoder.h"
#include "tools/content/music/song.h"

bool WriteMusic(const std::string& path, std::string* error) {
    SCORE score = ComposeSong();
    std::vector<float> samples = RenderScore(score, 0.0, score.Length());
    std::vector<unsigned char> mp3;
    if (!EncodeMp3(samples, &mp3, error)) return false;
    FILE* file = fopen(path.c_str(), "wb");
    bool ok = file && fwrite(mp3.data(), 1, mp3.size(), file) == mp3.size();
    if (file && fclose(file) != 0) ok = false;
    if (!ok) *error = "cannot write " + path;
    return ok;
}
