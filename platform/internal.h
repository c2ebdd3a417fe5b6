// State shared by the SDL backend files of the platform layer. Nothing outside
// platform/ includes this header.
#pragma once

#include <SDL2/SDL.h>

#include "platform/win32.h"

struct PlatformDC {
    HWND window = nullptr;
    HGDIOBJ font = nullptr;
    COLORREF textColour = 0xFFFFFF;
    COLORREF backgroundColour = 0;
    int backgroundMode = OPAQUE;
    int pixelFormat = 0;
    PIXELFORMATDESCRIPTOR description{};
};

struct PlatformWindow {
    SDL_Window* sdl = nullptr;
    WNDPROC procedure = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    PlatformDC dc;  // one device context per window (class style CS_OWNDC)
};

struct PlatformGLContext {
    SDL_GLContext sdl = nullptr;
    HWND window = nullptr;
};

namespace platform {

// Starts SDL's video subsystem once, choosing the offscreen driver when there is
// no display. False when SDL cannot start.
bool EnsureVideo();
// The window that receives input (the first one created), or null.
HWND MainWindow();
// The window made from an SDL window id, or null.
HWND WindowFromSdl(Uint32 windowId);
// Applies the window procedure's WM_GETMINMAXINFO answer as SDL size limits.
void ApplyTrackingLimits(HWND window);
// Client size of a window for its outer size, and the frame around it.
void FrameInsets(DWORD style, RECT* insets);
// Called by SwapBuffers after every present.
void NoteFramePresented();

}  // namespace platform

// ---- fonts (font_gdi.cpp) ---------------------------------------------------------

#include <string>

// A font made by CreateFont. It only records what was asked for: every font
// draws with the layer's one bitmap font (platform/font_glyphs.h).
struct PlatformGdiObject {
    int height = 0;
    int weight = 0;
    std::string face;
};

// ---- audio streams (audio_sdl.cpp, audio_stream.cpp) -------------------------------

#include <memory>
#include <vector>

namespace platform {

class Mp3Decoder;

// One stream of the audio library: an MP3 decoded on the audio thread and
// converted by SDL to the output's rate, channels and sample format. The audio
// device's lock guards every call but construction.
class AudioStream {
public:
    AudioStream(std::unique_ptr<Mp3Decoder> decoder, SDL_AudioStream* converter, int outputChannels);
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    // Null when SDL cannot convert from the decoder's format to the output's.
    static std::unique_ptr<AudioStream> Create(std::unique_ptr<Mp3Decoder> decoder,
                                               const SDL_AudioSpec& output);
    // Starts again from the first sample, dropping whatever was converted.
    void Restart();
    // Adds up to `frames` output frames of music to mix (output channels per
    // frame) and returns how many it added; fewer once the music has ended.
    size_t MixInto(int32_t* mix, size_t frames);
    bool IsPlaying() const { return m_Playing; }
    void SetPlaying(bool playing) { m_Playing = playing; }

private:
    std::unique_ptr<Mp3Decoder> m_Decoder;
    SDL_AudioStream* m_Converter;
    int m_OutputChannels;
    bool m_Playing = false;
    bool m_DecoderDone = false;
    std::vector<int16_t> m_Decoded;
    std::vector<int16_t> m_Converted;

    bool Refill();
};

}  // namespace platform
