// Decoding QX.mp3 through the platform layer's decoder (libmpg123), without
// any audio device.
#include "tools/capture/music.h"

#include <unistd.h>

#include "platform/platform.h"

bool MUSICTRACK::Load(const char* path, std::string* problem) {
    int rate = 0, channels = 0;
    // A decode that reports no rate or no channels counts as a failure too. Rate and channels stay
    // unset, so Present stays false.
    if (!platform::DecodeMp3File(path, &m_Samples, &rate, &channels) || rate <= 0 ||
        channels <= 0) {
        // access only chooses the message: a readable file that does not decode is reported as
        // holding no MP3 audio.
        m_Samples.clear();
        *problem = access(path, R_OK) == 0 ? std::string(path) + " holds no MP3 audio"
                                           : std::string(path) + " is not there";
        return false;
    }
    m_Rate = rate;
    m_Channels = channels;
    return true;
}

int64_t MUSICTRACK::Frames() const {
    return m_Channels ? (int64_t)(m_Samples.size() / (size_t)m_Channels) : 0;
}

double MUSICTRACK::Seconds() const { return m_Rate ? (double)Frames() / m_Rate : 0; }

float MUSICTRACK::Sample(int64_t frame, int32_t channel) const {
    if (frame < 0 || frame >= Frames() || channel < 0 || channel >= m_Channels) return 0;
    // Samples are interleaved: in stereo, frame 10 of channel 1 is at index 21. Dividing by 32768
    // maps int16 onto -1 up to just under 1.
    return m_Samples[(size_t)frame * (size_t)m_Channels + (size_t)channel] / 32768.0f;
}
