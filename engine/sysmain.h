// The engine object. SYSMAIN holds the engine state (display settings, window,
// timer, timeline, log settings) and declares the device interface: fourteen
// virtual operations that do nothing here. GLMAIN (engine/glmain.h) implements
// them with the platform layer and OpenGL. Every part of the program reaches the
// one engine object through g_Engine.
//
// Errors never return: FatalError shows the message, shuts the device down and
// ends the process with exit code 0.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "platform/win32.h"

struct FILEBUFFER;
struct TEXTUREINFO;
struct FACE;
struct GLCAMERA;
class TEXTUREMANAGER;
class SPRITE2D;
class CVIANIM;
class EFFECT;

// Device kinds accepted by CreateDevice.
enum {
    DEVICE_OPENGL = 256,  // a GLMAIN
    DEVICE_NULL = 512,    // a SYSMAIN whose operations do nothing
    DEVICE_NULL2 = 768,   // the same as DEVICE_NULL
};

// Timeline capacity.
enum { MAX_EFFECTS = 128 };

class SYSMAIN {
public:
    SYSMAIN();

    // ---- the device interface, in its fixed order --------------------------
    // Writes formatted text at client pixel (x, y) in green on black.
    virtual void Print(float x, float y, const char* format, ...);
    virtual void InitGL() {}
    virtual void DrawTriangle(FACE* face) { (void)face; }
    virtual void DrawCube(float a, float b, float c) { (void)a, (void)b, (void)c; }
    virtual void DrawLine(float a, float b, float c, float d, float e) {
        (void)a, (void)b, (void)c, (void)d, (void)e;
    }
    virtual void CreatContext() {}
    virtual BOOL InitWindow(const char* title, int32_t width, int32_t height, int32_t depth,
                            bool fullscreen) {
        (void)title, (void)width, (void)height, (void)depth, (void)fullscreen;
        return FALSE;
    }
    virtual void Swap(HWND window) { (void)window; }
    virtual void Shutdown() {}
    virtual void Resize(int32_t width, int32_t height) { (void)width, (void)height; }
    virtual void Clear() {}
    // Returns the texture handle; 1 on this device.
    virtual int32_t LoadTexture(const char* name, const char* archive, TEXTUREINFO* info,
                                int32_t mipmaps) {
        (void)name, (void)archive, (void)info, (void)mipmaps;
        return 1;
    }
    virtual void ReleaseTexture(int32_t texture) { (void)texture; }
    virtual void SetCamera(const float eye[3], const float target[3], float fov, float roll,
                           float nearDistance, float farDistance) {
        (void)eye, (void)target, (void)fov, (void)roll, (void)nearDistance, (void)farDistance;
    }

    // ---- errors and log (engine/fatal_error.cpp, engine/log.cpp) -----------
    // Shows the code's message (with nothing appended) and ends the process.
    [[noreturn]] void FatalError(int32_t code);
    // Appends text literally: a '%' in a file name stays a '%'.
    [[noreturn]] void FatalError(int32_t code, const char* text);
    // Appends the expansion of a printf format with at least one argument.
    template <typename First, typename... Rest>
    [[noreturn]] void FatalError(int32_t code, const char* format, First first, Rest... rest) {
        FatalErrorFormat(code, format, first, rest...);
    }
    [[noreturn]] void FatalErrorFormat(int32_t code, const char* format, ...);
    // Appends one formatted line to the log file when logging is on.
    void Log(const char* format, ...);

    // ---- files and pictures (data/, image/) ---------------------------------
    // A whole plain file, or a member of the archive when archive is not null.
    FILEBUFFER* LoadFile(const char* name, const char* archive);
    SPRITE2D* LoadSprite(const char* name, const char* mask, const char* archive);
    CVIANIM* LoadAnim(const char* name, const char* archive);
    void DrawAnim(CVIANIM* anim, float frame, float x, float y);

    // ---- timer, timeline and frame loop (engine/timeline.cpp, engine/run.cpp)
    BOOL StartTimer();
    void UpdateTimer();
    int32_t FrameDelay();
    bool AddEffect(EFFECT* effect, float start, float end);
    void RunTimeline(float time);
    LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Run();

    // ---- state, in declaration order ---------------------------------------
    TEXTUREMANAGER* m_TextureManager = nullptr;
    SPRITE2D* m_SpriteDrawer = nullptr;
    int32_t m_Width = 640;
    int32_t m_Height = 480;
    int32_t m_ColourDepth = 0;
    char m_LogPath[256];
    bool m_LogEnabled = false;
    int32_t m_LastFrameDelay = 0;
    uint32_t m_FrameDelayReference = 0;
    GLCAMERA* m_Camera = nullptr;
    HINSTANCE m_Instance = nullptr;
    HWND m_Window = nullptr;
    bool m_Active = true;
    bool m_Fullscreen = true;

    EFFECT* m_Effects[MAX_EFFECTS];
    float m_Starts[MAX_EFFECTS];
    float m_Ends[MAX_EFFECTS];
    float m_FrameCount = 0;
    int32_t m_EntryCount = 0;
    float m_FramesPerSecond = 0;
    float m_Time = 0;
    float m_PreviousTime = 0;
    float m_FrameTime = 0;
    float m_StartTime = 0;
    float m_RateAccumulator = 0;
    int64_t m_Frequency = 0;
    int64_t m_PreviousCounter = 0;
    int64_t m_Counter = 0;
    int64_t m_StartCounter = 0;

    // Frame loop state kept by Run.
    float m_LoopOrigin = 0;
    bool m_FirstPass = true;

    // Debug toggles of keys 1, 2 and 3: (latch, state) each.
    bool m_FogLatch = false, m_FogOn = false;
    bool m_BlendLatch = false, m_BlendOn = false;
    bool m_LightLatch = false, m_LightOn = false;

    // Step 8 of the frame loop: keys 1, 2 and 3 toggle fog, blending against
    // depth test, and lighting; a held key acts once.
    void ApplyDebugKeys();
};

// The one engine object; null until CreateDevice.
extern SYSMAIN* g_Engine;

// Creates the engine object for a device kind and stores it in g_Engine; any
// other kind creates nothing and leaves g_Engine as it was.
void CreateDevice(int32_t kind);

// Pressed keys by virtual-key code, written by WindowProc and read by Run.
extern uint8_t g_Keys[256];

// The window procedure registered with the window class: hands every message to
// g_Engine->WindowProc.
LRESULT EngineWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Base class of timeline entries.
class EFFECT {
public:
    // time: seconds on the timeline; start: start of the interval being played.
    virtual void Render(float time, float start) = 0;
    bool m_Started = false;
};
