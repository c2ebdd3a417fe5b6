// The demo's music: rendered by our own synthesiser to the schedule and written
// as "QX.mp3" (44.1 kHz stereo, 192 kbps, LAME).
#pragma once

#include <string>

// Renders the whole piece and writes it as an MP3 file at path. False, with the
// reason in *error, when it cannot.
bool WriteMusic(const std::string& path, std::string* error);
