// GDI font objects and the text settings of a device context. Every font draws
// with the layer's one bitmap font (platform/font_glyphs.h), so a font object
// only records what was asked for; the settings live in the device context.
#include <set>

#include "platform/internal.h"

namespace {
// GDI's answer for a colour call on a device context that does not exist.
const COLORREF kInvalidColour = 0xFFFFFFFF;

// Fonts created and not yet deleted; any other handle is refused, so a stale or
// foreign pointer is never selected, freed twice or read.
std::set<HGDIOBJ>& LiveFonts() {
    static std::set<HGDIOBJ> fonts;
    return fonts;
}

bool IsLiveFont(HGDIOBJ object) { return object && LiveFonts().count(object) != 0; }
}  // namespace

HFONT CreateFont(int height, int, int, int, int weight, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD,
                 DWORD, DWORD, const char* face) {
    HFONT font = new PlatformGdiObject();
    font->height = height;
    font->weight = weight;
    font->face = face ? face : "";
    LiveFonts().insert(font);
    return font;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    if (!dc || !IsLiveFont(object)) return nullptr;
    HGDIOBJ previous = dc->font;
    dc->font = object;
    return previous;
}

// The device context keeps the handle of a deleted font, as GDI does, but the
// layer never reads through it: text always uses the one bitmap font.
BOOL DeleteObject(HGDIOBJ object) {
    if (!IsLiveFont(object)) return FALSE;
    LiveFonts().erase(object);
    delete object;
    return TRUE;
}

COLORREF SetTextColor(HDC dc, COLORREF colour) {
    if (!dc) return kInvalidColour;
    COLORREF previous = dc->textColour;
    dc->textColour = colour;
    return previous;
}

COLORREF SetBkColor(HDC dc, COLORREF colour) {
    if (!dc) return kInvalidColour;
    COLORREF previous = dc->backgroundColour;
    dc->backgroundColour = colour;
    return previous;
}

int SetBkMode(HDC dc, int mode) {
    if (!dc || (mode != OPAQUE && mode != TRANSPARENT)) return 0;
    int previous = dc->backgroundMode;
    dc->backgroundMode = mode;
    return previous;
}
