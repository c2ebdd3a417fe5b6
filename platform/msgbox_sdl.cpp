// Message boxes: a real dialog under a display, standard error otherwise.
#include <cstdio>

#include "platform/internal.h"
#include "platform/platform.h"

namespace {
// The title a box gets when it is given none.
const char kDefaultCaption[] = "Error";
}  // namespace

int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
    if (!text) text = "";
    if (!caption) caption = kDefaultCaption;
    if (!platform::MessageBoxesAnswerThemselves()) {
        Uint32 flags = (type & MB_ICONERROR) ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
        SDL_Window* parent = owner ? owner->sdl : nullptr;
        if (SDL_ShowSimpleMessageBox(flags, caption, text, parent) == 0) return IDOK;
    }
    fprintf(stderr, "%s: %s\n", caption, text);
    fflush(stderr);
    return IDOK;
}
