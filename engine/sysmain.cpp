// SYSMAIN: construction, the device factory and the text output every device has.
#include "engine/sysmain.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "engine/glmain.h"

SYSMAIN* g_Engine = nullptr;

// Only the timeline arrays and the log path need clearing here; the other fields have
// initialisers. The counter frequency is read once, and a machine without a performance counter
// ends with error 8912 while CreateDevice is still constructing.
SYSMAIN::SYSMAIN() {
    m_LogPath[0] = '\0';
    for (int i = 0; i < MAX_EFFECTS; ++i) {
        m_Effects[i] = nullptr;
        m_Starts[i] = 0;
        m_Ends[i] = 0;
    }
    LARGE_INTEGER frequency;
    if (!QueryPerformanceFrequency(&frequency)) FatalError(8912);
    m_Frequency = frequency.QuadPart;
}

void SYSMAIN::Print(float x, float y, const char* format, ...) {
    char text[256];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    // Draws through GDI on its own DC rather than through GL, and releases the DC at once.
    // vsnprintf has already cut the text to 255 characters.
    HDC dc = GetDC(m_Window);
    SetBkColor(dc, RGB(0, 0, 0));
    SetTextColor(dc, RGB(0, 255, 0));
    TextOut(dc, (int)x, (int)y, text, (int)strlen(text));
    ReleaseDC(m_Window, dc);
}

namespace {
// A device whose operations all do nothing; its LoadTexture returns 0.
class NULLDEVICE : public SYSMAIN {
public:
    void Print(float, float, const char*, ...) override {}
    int32_t LoadTexture(const char*, const char*, TEXTUREINFO*, int32_t) override { return 0; }
};
}  // namespace

// With nothrow, a failed allocation leaves g_Engine null instead of throwing. DEVICE_NULL and
// DEVICE_NULL2 build the same object.
void CreateDevice(int32_t kind) {
    switch (kind) {
        case DEVICE_OPENGL:
            g_Engine = new (std::nothrow) GLMAIN();
            break;
        case DEVICE_NULL:
        case DEVICE_NULL2:
            g_Engine = new (std::nothrow) NULLDEVICE();
            break;
        default:
            break;
    }
}
