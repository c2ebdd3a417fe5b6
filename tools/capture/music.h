// The demo's music for the video: QX.mp3 decoded whole, with the decoder the
// demo plays it with, and read back by sample frame, silence past its end.
// Timeline time 0 is the music's first sample (the timer starts as the music
// starts), so sample frame s plays at s / rate seconds on the timeline.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class MUSICTRACK {
public:
    // Decodes the file; false (and the reason) when it is missing or not MP3.
    bool Load(const char* path, std::string* problem);

    bool Present() const { return m_Rate > 0; }
    int32_t Rate() const { return m_Rate; }
    int32_t Channels() const { return m_Channels; }
    int64_t Frames() const;
    double Seconds() const;
    // One sample of one channel, -1..1; 0 outside the music.
    float Sample(int64_t frame, int32_t channel) const;

private:
    std::vector<int16_t> m_Samples;  // interleaved
    int32_t m_Rate = 0;
    int32_t m_Channels = 0;
};
