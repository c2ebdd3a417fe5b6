// The OpenGL device: a window from the platform layer, a GL context on it, the
// initial GL state, frame clear and present, resize, the camera, and texture
// loading forwarded to the texture cache.
#pragma once

#include "engine/sysmain.h"

// Print is SYSMAIN's own: text output is the same on every device that has a window.
class GLMAIN : public SYSMAIN {
public:
    GLMAIN();

    void InitGL() override;
    void DrawTriangle(FACE* face) override;
    void DrawCube(float a, float b, float c) override;
    void DrawLine(float a, float b, float c, float d, float e) override;
    void CreatContext() override;
    BOOL InitWindow(const char* title, int32_t width, int32_t height, int32_t depth,
                    bool fullscreen) override;
    void Swap(HWND window) override;
    void Shutdown() override;
    void Resize(int32_t width, int32_t height) override;
    void Clear() override;
    int32_t LoadTexture(const char* name, const char* archive, TEXTUREINFO* info,
                        int32_t mipmaps) override;
    void ReleaseTexture(int32_t texture) override;
    void SetCamera(const float eye[3], const float target[3], float fov, float roll,
                   float nearDistance, float farDistance) override;

    uint32_t m_FontListBase = 0;
    HFONT m_Font = nullptr;
    HDC m_DeviceContext = nullptr;
    HGLRC m_RenderingContext = nullptr;
};
