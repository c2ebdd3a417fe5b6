// GLMAIN: the window, the GL context and the per-frame device operations.
#include "engine/glmain.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>
#include <cstring>

#include "engine/camera.h"
#include "image/sprite.h"
#include "image/texture_manager.h"
#include "platform/audio.h"

// The helpers are created here, before InitWindow and CreatContext, so no GL context is current
// while they are constructed.
GLMAIN::GLMAIN() {
    m_TextureManager = new GLTEXTUREMANAGER();
    m_Camera = new GLCAMERA();
    m_SpriteDrawer = new GLSPRITE2D();
}

namespace {
const char kWindowClassName[] = "OpenGL";

// CS_OWNDC gives each window a private device context, so the DC that CreatContext takes with
// GetDC keeps its pixel format for the window's life. Messages go to EngineWindowProc. A zero
// return means failure, which InitWindow turns into error 256.
ATOM RegisterEngineWindowClass(HINSTANCE instance) {
    WNDCLASS windowClass;
    memset(&windowClass, 0, sizeof windowClass);
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
    windowClass.lpfnWndProc = EngineWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIcon(nullptr, IDI_WINLOGO);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kWindowClassName;
    return RegisterClass(&windowClass);
}

// Asks the display for width x height x depth for fullscreen use.
bool SwitchToFullscreen(int32_t width, int32_t height, int32_t depth) {
    DEVMODE mode;
    memset(&mode, 0, sizeof mode);
    mode.dmSize = 148;
    // Only these three fields are flagged, so settings such as the refresh rate are left to the
    // driver.
    mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    mode.dmPelsWidth = (DWORD)width;
    mode.dmPelsHeight = (DWORD)height;
    mode.dmBitsPerPel = (DWORD)depth;
    // CDS_FULLSCREEN makes the change temporary; Shutdown restores the desktop mode with
    // ChangeDisplaySettings(nullptr, 0).
    return ChangeDisplaySettings(&mode, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL;
}
}  // namespace

BOOL GLMAIN::InitWindow(const char* title, int32_t width, int32_t height, int32_t depth,
                        bool fullscreen) {
    // Stored first, because WM_GETMINMAXINFO in WindowProc and the Resize at the end of
    // CreatContext both read the requested client size.
    m_Width = width;
    m_Height = height;
    m_ColourDepth = depth;
    // rect starts as the client area, and AdjustWindowRectEx grows it by the borders and caption
    // of the chosen style, so the client stays width x height.
    RECT rect = {0, 0, width, height};
    m_Fullscreen = fullscreen;
    m_Instance = GetModuleHandle(nullptr);
    if (!RegisterEngineWindowClass(m_Instance)) FatalError(256);

    DWORD exStyle, style;
    if (m_Fullscreen) {
        // The display mode changes before the window exists; on failure FatalError ends the
        // process here.
        if (!SwitchToFullscreen(width, height, depth)) FatalError(512);
        ShowCursor(FALSE);
        exStyle = WS_EX_APPWINDOW;
        style = WS_POPUP;
    } else {
        exStyle = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
        style = WS_OVERLAPPEDWINDOW;
    }
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    m_Window = CreateWindowEx(exStyle, kWindowClassName, title,
                              style | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0,
                              rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                              m_Instance, nullptr);
    if (!m_Window) FatalError(257);

    Log("name: %s", title);
    Log("interface: OPEN GL");
    Log("video mode: %i x %i x %ibpp", width, height, depth);
    Log(m_Fullscreen ? "screen mode: FULLSCREEN" : "screen mode: WINDOWED");
    // The result returned is the audio initialisation on this window; a window that could not be
    // created has already ended in error 257.
    return BASS_Init(-1, 44100, 0, m_Window);
}

// Must follow InitWindow, as it needs m_Window and m_ColourDepth. Each step that fails ends with
// its own code, 1024 to 1028, in build order: device context, choosing the pixel format, setting
// it, creating the GL context, making it current.
void GLMAIN::CreatContext() {
    // Completed on the first call and reused afterwards, as the display's
    // answer to it does not change within a run.
    static PIXELFORMATDESCRIPTOR description;
    static bool described = false;
    if (!described) {
        memset(&description, 0, sizeof description);
        description.nSize = 40;
        description.nVersion = 1;
        description.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
        description.iPixelType = PFD_TYPE_RGBA;
        // Taken from m_ColourDepth as it was on the first call; later calls reuse that value.
        description.cColorBits = (BYTE)m_ColourDepth;
        description.cDepthBits = 16;
        description.iLayerType = PFD_MAIN_PLANE;
        described = true;
    }
    m_DeviceContext = GetDC(m_Window);
    if (!m_DeviceContext) FatalError(1024);
    int format = ChoosePixelFormat(m_DeviceContext, &description);
    if (!format) FatalError(1025);
    if (!SetPixelFormat(m_DeviceContext, format, &description)) FatalError(1026);
    m_RenderingContext = wglCreateContext(m_DeviceContext);
    if (!m_RenderingContext) FatalError(1027);
    if (!wglMakeCurrent(m_DeviceContext, m_RenderingContext)) FatalError(1028);
    ShowWindow(m_Window, SW_SHOW);
    SetForegroundWindow(m_Window);
    SetFocus(m_Window);
    // Runs only once the context is current, so the viewport and projection it sets apply to this
    // context.
    Resize(m_Width, m_Height);
    Log("creating: GL Context");
}

void GLMAIN::InitGL() {
    glShadeModel(GL_SMOOTH);
    glClearColor(0.0f, 0.0f, 0.0f, 0.5f);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glEnable(GL_TEXTURE_2D);

    // One display list for each character code from 32 to 127. wglUseFontBitmaps builds them from
    // the font selected into the device context, so SelectObject must come first.
    m_FontListBase = glGenLists(96);
    m_Font = CreateFont(-12, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                        CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, FF_DONTCARE | DEFAULT_PITCH,
                        "Courier New");
    SelectObject(m_DeviceContext, m_Font);
    wglUseFontBitmaps(m_DeviceContext, 32, 96, m_FontListBase);

    Log("initialize: GL Device");
    Log("graphics device: %s", (const char*)glGetString(GL_RENDERER));
    Log("device vendor: %s", (const char*)glGetString(GL_VENDOR));
    Log("curren OpenGL version: %s", (const char*)glGetString(GL_VERSION));
}

void GLMAIN::Resize(int32_t width, int32_t height) {
    // A minimised window reports a height of 0; raising it to 1 keeps the aspect division below
    // finite.
    if (height == 0) height = 1;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // For example, 640 x 480 gives an aspect of 1.333 with a 42 degree vertical field. SetCamera
    // later replaces this projection with the camera's own.
    gluPerspective(42.0, (double)width / (double)height, 0.1, 10000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void GLMAIN::Clear() { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }

void GLMAIN::Swap(HWND) { SwapBuffers(m_DeviceContext); }

// The desktop mode comes back first, then the context is released and deleted, then the DC.
// Clearing m_RenderingContext makes a second call skip the GL part; the Escape key calls Shutdown
// and then posts WM_CLOSE, which calls it again.
void GLMAIN::Shutdown() {
    if (m_Fullscreen) {
        ChangeDisplaySettings(nullptr, 0);
        ShowCursor(TRUE);
    }
    if (m_RenderingContext) {
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(m_RenderingContext);
        m_RenderingContext = nullptr;
    }
    ReleaseDC(m_Window, m_DeviceContext);
}

void GLMAIN::DrawCube(float, float, float) {
    static const float kNormals[6][3] = {{0, 0, 1},  {0, 0, -1}, {0, 1, 0},
                                         {0, -1, 0}, {1, 0, 0},  {-1, 0, 0}};
    // Four corners per face, counter-clockwise seen from outside.
    static const float kCorners[6][4][3] = {
        {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},
        {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}},
        {{-1, 1, 1}, {1, 1, 1}, {1, 1, -1}, {-1, 1, -1}},
        {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}},
        {{1, -1, 1}, {1, -1, -1}, {1, 1, -1}, {1, 1, 1}},
        {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}},
    };
    static const float kMapping[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // The translation multiplies onto the current modelview matrix and moves the cube, whose
    // corners span -1 to 1, 250 units along -z.
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(0, 0, -250);
    glBegin(GL_QUADS);
    // One normal serves all four corners of a face, and the corners take (0,0), (1,0), (1,1),
    // (0,1), so each face shows the whole texture.
    for (int face = 0; face < 6; ++face) {
        glNormal3fv(kNormals[face]);
        for (int corner = 0; corner < 4; ++corner) {
            glTexCoord2fv(kMapping[corner]);
            glVertex3fv(kCorners[face][corner]);
        }
    }
    glEnd();
}

void GLMAIN::DrawLine(float, float, float, float, float) {
    glLineWidth(2);
    glColor3f(255.0f, 255.0f, 255.0f);  // clamped to white
    glBegin(GL_LINES);
    glVertex2f(20, 20);
    glVertex2f(1000, 1000);
    glEnd();
}

int32_t GLMAIN::LoadTexture(const char* name, const char* archive, TEXTUREINFO* info,
                            int32_t mipmaps) {
    // Forwarded unchanged: the handle and the failure behaviour are the texture cache's.
    return m_TextureManager->LoadTexture(name, archive, info, mipmaps);
}

void GLMAIN::ReleaseTexture(int32_t texture) { m_TextureManager->ReleaseTexture(texture); }

void GLMAIN::SetCamera(const float eye[3], const float target[3], float fov, float roll,
                       float nearDistance, float) {
    // The record is filled before either matrix is loaded. The projection is loaded, then the
    // view, which leaves GL_MODELVIEW current for drawing.
    BuildCamera(m_Camera, eye, target, fov, roll, nearDistance);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(m_Camera->projection);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(m_Camera->view);
}
