// Message boxes: a real dialog under a display, standard error otherwise.
#include <cstdio>

#include "platform/internal.h"
#include "platform/platform.h"

namespace {
// The title a box gets when it is given none.
const char kDefaultCaption[] = "Error";

// A box that cannot open under a display (an X server without the fonts the
// dialog needs, say) still reaches the user on standard error; saying why once
// keeps that from looking like a box that was answered.
void ExplainMissingDialog() {
    static bool explained = false;
    if (explained) return;
    explained = true;
    fprintf(stderr, "message box: cannot show a dialog (%s); writing it here instead\n",
            SDL_GetError());
}
}  // namespace

int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
    if (!text) text = "";
    if (!caption) caption = kDefaultCaption;
    if (!platform::MessageBoxesAnswerThemselves()) {
        Uint32 flags = (type & MB_ICONERROR) ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
        SDL_Window* parent = owner ? owner->sdl : nullptr;
        if (SDL_ShowSimpleMessageBox(flags, caption, text, parent) == 0) return IDOK;
        ExplainMissingDialog();
    }
    fprintf(stderr, "%s: %s\n", caption, text);
    fflush(stderr);
    return IDOK;
}
