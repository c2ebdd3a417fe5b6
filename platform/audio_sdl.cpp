// The four audio-library calls over SDL2 audio: one output device, opened paused
// in 16-bit stereo, whose callback mixes every playing stream. Streams are MP3
// data held in memory (platform/mp3_decoder.h) and decoded on the audio thread,
// so no call waits for playback. Without an audio device every call returns
// FALSE or 0 and leaves the rest of the program alone.
#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/audio.h"
#include "platform/internal.h"
#include "platform/mp3_decoder.h"
#include "platform/platform.h"

namespace {
// Frames the callback mixes per step; the device buffer is the same size.
const size_t kMixFrames = 1024;
const int kOutputChannels = 2;
const DWORD kHighestRate = 192000;

struct AudioOutput {
    SDL_AudioDeviceID device = 0;
    SDL_AudioSpec spec{};
    // Handle h is streams[h - 1]; handles are never reused.
    std::vector<std::unique_ptr<platform::AudioStream>> streams;
    std::vector<int32_t> mix;
    std::atomic<unsigned long long> framesPlayed{0};
};

// Set by DisableAudioOutput: BASS_Init then fails as without a device.
bool g_OutputDisabled = false;

// Never destroyed: the audio thread may still run while the process exits.
AudioOutput& Output() {
    static AudioOutput* output = new AudioOutput();
    return *output;
}

int16_t Saturate(int32_t sample) {
    return (int16_t)(sample > INT16_MAX ? INT16_MAX : sample < INT16_MIN ? INT16_MIN : sample);
}

// Mixes one step of every playing stream into out; a stream that runs out of
// music stops playing.
void MixStep(AudioOutput& output, int16_t* out, size_t frames) {
    size_t samples = frames * kOutputChannels;
    std::fill(output.mix.begin(), output.mix.begin() + (long)samples, 0);
    size_t musicFrames = 0;
    for (auto& stream : output.streams) {
        if (!stream->IsPlaying()) continue;
        size_t mixed = stream->MixInto(output.mix.data(), frames);
        if (mixed < frames) stream->SetPlaying(false);
        musicFrames = std::max(musicFrames, mixed);
    }
    for (size_t i = 0; i < samples; ++i) out[i] = Saturate(output.mix[i]);
    output.framesPlayed += musicFrames;
}

// SDL's audio callback: runs on the audio thread with the device locked.
void FillOutput(void*, Uint8* buffer, int bytes) {
    AudioOutput& output = Output();
    int16_t* out = reinterpret_cast<int16_t*>(buffer);
    size_t frames = (size_t)bytes / (sizeof(int16_t) * kOutputChannels);
    while (frames > 0) {
        size_t step = std::min(frames, kMixFrames);
        MixStep(output, out, step);
        out += step * kOutputChannels;
        frames -= step;
    }
}

// Stops the audio thread before anything it reads is torn down at exit.
void CloseOutputAtExit() {
    AudioOutput& output = Output();
    if (output.device) SDL_CloseAudioDevice(output.device);
    output.device = 0;
}

bool OpenOutput(int rate) {
    SDL_AudioSpec wanted{};
    wanted.freq = rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kOutputChannels;
    wanted.samples = (Uint16)kMixFrames;
    wanted.callback = FillOutput;
    AudioOutput& output = Output();
    output.mix.assign(kMixFrames * kOutputChannels, 0);
    // No changes allowed: SDL converts to the device, the mixer always sees this
    // format. Devices open paused.
    output.device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &output.spec, 0);
    return output.device != 0;
}

platform::AudioStream* StreamFor(HSTREAM handle) {
    AudioOutput& output = Output();
    if (handle == 0 || handle > output.streams.size()) return nullptr;
    return output.streams[handle - 1].get();
}

// The bytes a stream plays: a copy of the caller's memory, or a part of a file.
// Memory has no known end, so a memory stream needs its length.
bool StreamBytes(BOOL mem, const void* file, DWORD offset, DWORD length,
                 std::vector<unsigned char>* bytes) {
    if (!file) return false;
    if (!mem) return platform::ReadFilePart(static_cast<const char*>(file), offset, length, bytes);
    if (length == 0) return false;
    const unsigned char* start = static_cast<const unsigned char*>(file) + offset;
    bytes->assign(start, start + length);
    return true;
}
}  // namespace

BOOL BASS_Init(int device, DWORD freq, DWORD, HWND) {
    if (g_OutputDisabled) return FALSE;
    if (Output().device || device != -1 || freq == 0 || freq > kHighestRate) return FALSE;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return FALSE;
    if (!OpenOutput((int)freq)) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return FALSE;
    }
    static bool exitHookSet = false;
    if (!exitHookSet) std::atexit(CloseOutputAtExit);
    exitHookSet = true;
    return TRUE;
}

HSTREAM BASS_StreamCreateFile(BOOL mem, const void* file, DWORD offset, DWORD length, DWORD) {
    AudioOutput& output = Output();
    if (!output.device) return 0;
    std::vector<unsigned char> bytes;
    if (!StreamBytes(mem, file, offset, length, &bytes)) return 0;
    std::unique_ptr<platform::Mp3Decoder> decoder(new platform::Mp3Decoder());
    if (!decoder->Open(std::move(bytes))) return 0;
    std::unique_ptr<platform::AudioStream> stream =
        platform::AudioStream::Create(std::move(decoder), output.spec);
    if (!stream || output.streams.size() >= UINT32_MAX) return 0;
    SDL_LockAudioDevice(output.device);
    output.streams.push_back(std::move(stream));
    HSTREAM handle = (HSTREAM)output.streams.size();
    SDL_UnlockAudioDevice(output.device);
    return handle;
}

BOOL BASS_Start() {
    AudioOutput& output = Output();
    if (!output.device) return FALSE;
    SDL_PauseAudioDevice(output.device, 0);
    return TRUE;
}

// With flush, or when the stream is not playing, it starts from its first
// sample; without flush a playing stream goes on where it is.
BOOL BASS_StreamPlay(HSTREAM handle, BOOL flush, DWORD) {
    AudioOutput& output = Output();
    if (!output.device) return FALSE;
    SDL_LockAudioDevice(output.device);
    platform::AudioStream* stream = StreamFor(handle);
    if (stream && (flush || !stream->IsPlaying())) stream->Restart();
    if (stream) stream->SetPlaying(true);
    SDL_UnlockAudioDevice(output.device);
    return stream ? TRUE : FALSE;
}

namespace platform {

void DisableAudioOutput() { g_OutputDisabled = true; }

unsigned long long AudioFramesPlayed() { return Output().framesPlayed; }

bool AudioIsPlaying() {
    AudioOutput& output = Output();
    if (!output.device) return false;
    SDL_LockAudioDevice(output.device);
    bool playing = false;
    for (auto& stream : output.streams) playing = playing || stream->IsPlaying();
    SDL_UnlockAudioDevice(output.device);
    return playing;
}

}  // namespace platform
