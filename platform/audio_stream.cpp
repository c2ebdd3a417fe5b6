// An audio stream: MP3 frames from Mp3Decoder, converted with an SDL_AudioStream
// to the output format and added into the mixer's buffer. Runs on the audio
// thread, under the device lock.
#include <algorithm>

#include "platform/internal.h"
#include "platform/mp3_decoder.h"

namespace platform {

namespace {
// Frames decoded or converted per step: about 23 ms at 44100 Hz.
const size_t kBlockFrames = 1024;
}  // namespace

AudioStream::AudioStream(std::unique_ptr<Mp3Decoder> decoder, SDL_AudioStream* converter,
                         int outputChannels)
    : m_Decoder(std::move(decoder)),
      m_Converter(converter),
      m_OutputChannels(outputChannels),
      m_Decoded(kBlockFrames * (size_t)m_Decoder->Channels()),
      m_Converted(kBlockFrames * (size_t)outputChannels) {}

AudioStream::~AudioStream() { SDL_FreeAudioStream(m_Converter); }

std::unique_ptr<AudioStream> AudioStream::Create(std::unique_ptr<Mp3Decoder> decoder,
                                                 const SDL_AudioSpec& output) {
    if (!decoder || output.format != AUDIO_S16SYS || output.channels < 1) return nullptr;
    SDL_AudioStream* converter =
        SDL_NewAudioStream(AUDIO_S16SYS, (Uint8)decoder->Channels(), decoder->Rate(), AUDIO_S16SYS,
                           output.channels, output.freq);
    if (!converter) return nullptr;
    return std::unique_ptr<AudioStream>(
        new AudioStream(std::move(decoder), converter, output.channels));
}

void AudioStream::Restart() {
    m_Decoder->Rewind();
    SDL_AudioStreamClear(m_Converter);
    m_DecoderDone = false;
}

// Feeds the converter one block of decoded music; at the end of the music it
// flushes the converter so that its last samples come out. False when nothing
// more will come.
bool AudioStream::Refill() {
    if (m_DecoderDone) return false;
    size_t frames = m_Decoder->Read(m_Decoded.data(), kBlockFrames);
    int bytes = (int)(frames * (size_t)m_Decoder->Channels() * sizeof(int16_t));
    if (frames == 0 || SDL_AudioStreamPut(m_Converter, m_Decoded.data(), bytes) != 0) {
        m_DecoderDone = true;
        SDL_AudioStreamFlush(m_Converter);
    }
    return true;
}

size_t AudioStream::MixInto(int32_t* mix, size_t frames) {
    const size_t frameBytes = sizeof(int16_t) * (size_t)m_OutputChannels;
    size_t mixed = 0;
    while (mixed < frames) {
        size_t wanted = std::min(frames - mixed, kBlockFrames);
        int got = SDL_AudioStreamGet(m_Converter, m_Converted.data(), (int)(wanted * frameBytes));
        if (got < 0) break;
        if (got == 0) {
            if (!Refill()) break;
            continue;
        }
        size_t samples = (size_t)got / sizeof(int16_t);
        int32_t* target = mix + mixed * (size_t)m_OutputChannels;
        for (size_t i = 0; i < samples; ++i) target[i] += m_Converted[i];
        mixed += (size_t)got / frameBytes;
    }
    return mixed;
}

}  // namespace platform
