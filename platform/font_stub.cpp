// Placeholder fonts and text output until the bitmap font lands.
#include "platform/internal.h"

// Every call returns the address of the same static byte, so all fonts share one handle and there
// is never anything for DeleteObject to free.
HFONT CreateFont(int, int, int, int, int, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD,
                 const char*) {
    static char font;
    return (HFONT)&font;
}
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    if (!dc) return nullptr;
    HGDIOBJ previous = dc->font;
    dc->font = object;
    return previous;
}
// Accepts any handle, because no font object is ever allocated.
BOOL DeleteObject(HGDIOBJ) { return TRUE; }
BOOL wglUseFontBitmaps(HDC, DWORD, DWORD, DWORD) { return TRUE; }
COLORREF SetTextColor(HDC dc, COLORREF colour) {
    COLORREF previous = dc->textColour;
    dc->textColour = colour;
    return previous;
}
COLORREF SetBkColor(HDC dc, COLORREF colour) {
    COLORREF previous = dc->backgroundColour;
    dc->backgroundColour = colour;
    return previous;
}
int SetBkMode(HDC dc, int mode) {
    int previous = dc->backgroundMode;
    dc->backgroundMode = mode;
    return previous;
}
// Draws nothing but reports success, so callers carry on as if the text had appeared.
BOOL TextOut(HDC, int, int, const char*, int) { return TRUE; }
