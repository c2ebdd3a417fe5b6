// What the viewer shows: the camera list, the frame counter, the keys and the
// mouse of the window, and the window's title.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "tools/view/view.h"

// Scene cameras come first in file order and the free camera last, so the last index always means
// the free camera. With two file cameras the list is [first, second, free].
bool ChooseCameras(VIEWSTATE* state, const char* name) {
    SCENE3DS* scene = state->scene;
    state->cameras.clear();
    for (uint32_t i = 0; i < scene->cameraCount; ++i) state->cameras.push_back(&scene->cameras[i]);
    state->cameras.push_back(&state->freeCamera);
    state->cameraIndex = 0;
    state->sceneCamera = 0;
    if (!name) return true;
    CAMERA* named = FindCamera(scene, name);
    // An unknown name returns false with the first entry still chosen.
    if (!named) return false;
    // The found camera's offset in scene->cameras is also its index in state->cameras. sceneCamera
    // remembers it for F.
    state->cameraIndex = state->sceneCamera = (size_t)(named - scene->cameras);
    return true;
}

CAMERA* CurrentCamera(const VIEWSTATE& state) { return state.cameras[state.cameraIndex]; }

bool OnFreeCamera(const VIEWSTATE& state) { return CurrentCamera(state) == &state.freeCamera; }

void SetOrbit(VIEWSTATE* state, const ORBIT& orbit) {
    state->orbit = orbit;
    state->freeCamera = OrbitCamera(orbit);
}

// fmod keeps the sign of frame, so a negative remainder is moved up: -1 with 100 frames gives 99,
// 250 gives 50. No frames gives 0.
float WrapFrame(float frame, int32_t frameCount) {
    if (frameCount <= 0) return 0;
    float wrapped = std::fmod(frame, (float)frameCount);
    return wrapped < 0 ? wrapped + (float)frameCount : wrapped;
}

void AdvanceFrame(VIEWSTATE* state, int32_t elapsedMilliseconds) {
    if (state->paused) return;
    int32_t frameCount = state->scene->frameCount;
    state->frame += (float)elapsedMilliseconds * state->speed;
    // As the effects do: past the end, go back by the length of the animation.
    if (frameCount > 0 && state->frame > (float)frameCount) state->frame -= (float)frameCount;
    // One subtraction is not enough after a long jump, such as 350 with 100 frames, or a negative
    // frame; WrapFrame brings those into range. A scene with no frames stays at 0; exactly
    // frameCount is left as it is.
    if (state->frame > (float)frameCount || state->frame < 0)
        state->frame = WrapFrame(state->frame, frameCount);
}

namespace {
// What a key did, on standard output at once.
__attribute__((format(printf, 1, 2))) void Say(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    vprintf(format, arguments);
    va_end(arguments);
    // Flushed at once so the message appears even when standard output goes to a pipe.
    fflush(stdout);
}

void ToFreeCamera(VIEWSTATE* state) {
    if (OnFreeCamera(*state)) return;
    // The file camera being left is remembered so that F can return to it.
    state->sceneCamera = state->cameraIndex;
    state->cameraIndex = state->cameras.size() - 1;
}

// F: from a file camera to the free camera, and back to that file camera.
void SwitchCameraKind(VIEWSTATE* state) {
    if (!OnFreeCamera(*state)) {
        ToFreeCamera(state);
    } else if (state->cameras.size() > 1) {
        state->cameraIndex = state->sceneCamera;
    } else {
        Say("the scene has no cameras of its own: the free camera stays\n");
        return;
    }
    Say("camera: %s\n", CurrentCamera(*state)->name);
}

void CycleCameras(VIEWSTATE* state) {
    // With two file cameras the index runs 0, 1, 2 (free), then back to 0; only file cameras are
    // remembered for F.
    state->cameraIndex = (state->cameraIndex + 1) % state->cameras.size();
    if (!OnFreeCamera(*state)) state->sceneCamera = state->cameraIndex;
    Say("camera: %s\n", CurrentCamera(*state)->name);
}

void ChangeSpeed(VIEWSTATE* state, float factor) {
    state->speed *= factor;
    if (state->speed > 100) state->speed = 100;
    Say("speed %g frames per millisecond\n", state->speed);
}
}  // namespace

// True means the key was used and RunWindow does not dispatch it; other keys, Escape among them,
// go on to the engine's window procedure.
bool HandleViewKey(VIEWSTATE* state, uintptr_t virtualKey) {
    switch (virtualKey) {
        case VK_SPACE:
            state->paused = !state->paused;
            Say("%s at frame %g\n", state->paused ? "paused" : "playing", state->frame);
            return true;
        case VK_LEFT:
        case VK_RIGHT:
            state->frame = WrapFrame(state->frame + (virtualKey == VK_LEFT ? -1.0f : 1.0f),
                                     state->scene->frameCount);
            Say("frame %g\n", state->frame);
            return true;
        case VK_UP:
        case VK_DOWN:
            ChangeSpeed(state, virtualKey == VK_UP ? 2.0f : 0.5f);
            return true;
        case 'C':
            CycleCameras(state);
            return true;
        case 'F':
            SwitchCameraKind(state);
            return true;
        case 'R':
            // R restores the orbit saved as home and switches to the free camera; the file camera
            // being left is remembered for F.
            SetOrbit(state, state->home);
            ToFreeCamera(state);
            return true;
        case 'W':
            state->scene->drawSettings.wire = !state->scene->drawSettings.wire;
            return true;
        case 'L':
            state->look = state->look == LOOK_SHADED ? LOOK_ENGINE : LOOK_SHADED;
            Say("look: %s\n", state->look == LOOK_SHADED ? "shaded" : "engine (as the demo draws)");
            return true;
        default:
            return false;
    }
}

namespace {
// A drag that starts on a file camera goes on from that camera's eye.
void StartDrag(VIEWSTATE* state, int x, int y) {
    // The new orbit keeps its centre and takes its distance, yaw and pitch from the file camera's
    // eye.
    if (!OnFreeCamera(*state)) {
        SetOrbit(state, OrbitFrom(state->orbit, CurrentCamera(*state)->position));
        ToFreeCamera(state);
    }
    state->dragX = x;
    state->dragY = y;
}

void Drag(VIEWSTATE* state, int x, int y) {
    // The movement is measured from the last position seen, which is then updated, so each move
    // applies only its own step.
    int dx = x - state->dragX, dy = y - state->dragY;
    state->dragX = x;
    state->dragY = y;
    ORBIT orbit = state->orbit;
    if (state->turning)
        TurnOrbit(&orbit, dx, dy);
    else if (state->panning)
        PanOrbit(&orbit, dx, dy, state->windowHeight);
    SetOrbit(state, orbit);
}
}  // namespace

bool HandleViewMouse(VIEWSTATE* state, UINT message, WPARAM wParam, LPARAM lParam) {
    int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
            // A second button pressed during a drag does not restart it. The left button wins:
            // right then left turns, and panning is set only when the right button starts a drag
            // alone.
            if (!state->turning && !state->panning) StartDrag(state, x, y);
            state->turning = state->turning || message == WM_LBUTTONDOWN;
            state->panning = !state->turning;
            return true;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            // The drag ends with the button that started it.
            if ((message == WM_LBUTTONUP) == state->turning) state->turning = state->panning = false;
            return true;
        case WM_MOUSEMOVE:
            // A button let go outside the window sends no button-up message.
            if (state->turning && !(wParam & MK_LBUTTON)) state->turning = false;
            if (state->panning && !(wParam & MK_RBUTTON)) state->panning = false;
            if (state->turning || state->panning) Drag(state, x, y);
            return true;
        case WM_MOUSEWHEEL: {
            // The wheel on a file camera first moves the orbit to that camera's eye and switches
            // to the free camera.
            if (!OnFreeCamera(*state)) StartDrag(state, x, y);
            ORBIT orbit = state->orbit;
            // One wheel notch (WHEEL_DELTA) gives one step: forward one step multiplies the
            // distance by 0.85.
            ZoomOrbit(&orbit, (float)GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA);
            SetOrbit(state, orbit);
            return true;
        }
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
            // The middle button has no use here; it is swallowed so it never reaches the engine.
            return true;
        default:
            return false;
    }
}

std::string ViewTitle(const VIEWSTATE& state) {
    const char* slash = strrchr(state.file, '/');
    // Only the part after the last '/' is shown.
    const char* name = slash ? slash + 1 : state.file;
    char text[512];
    // The frame is floored to a whole number, so 12.7 shows as 12; snprintf cuts the title at 511
    // characters.
    snprintf(text, sizeof text, "quillon-view: %s | camera %s | frame %d of %d | speed %g%s | %s%s",
             name, CurrentCamera(state)->name, (int)std::floor(state.frame), state.scene->frameCount,
             state.speed, state.paused ? " (paused)" : "",
             state.look == LOOK_SHADED ? "shaded" : "engine look",
             state.scene->drawSettings.wire ? ", wire" : "");
    return text;
}
