// The skin of the display-only window: its bitmap (a DIB section in a memory drawing context of
// its own), the window shape built from it, and the texts drawn in the skin's face and colour.
// The portable decisions (positions file, runs of kept pixels, text fit) are in skin_*.cpp.
#pragma once
#include <windows.h>
#include <stdint.h>

#include "skin/skin_positions.h"

struct VisModule;

// The skin's layout, face and colour. Set to the defaults by every loadSkin, so that the plain
// window that a failed load leaves has the default boxes and the grey default face.
extern SkinLook skinLook;

// Loads the skin bitmap at `path` (refused before loading when its header is not a bitmap's or
// its size is not usable), builds its window shape behind a progress window owned by the host
// window, and reads the positions file beside it ("txt" for the extension) when there is one.
// Returns 1 with the skin's size in *width and *height, or 0 with the reason in
// skinLoadFailure().
int loadSkin(const char *path, VisModule *module, const char *defaultFont, int32_t *width, int32_t *height);

// Why the last loadSkin returned 0, for the user: a text naming the file.
const char *skinLoadFailure();

// Gives the window the skin's shape; the window owns the region from then on.
int applySkinRegion(HWND window);

// Frees the bitmap, its drawing context and a shape no window took.
void freeSkin();

// No skin at all: every rectangle empty (nothing drawn) and no load failure to report. The
// recorder starts from this when it attempts no skin.
void forgetSkinLook();

// Copies a rectangle of the skin to the same place of `target` (the skin shows through).
void copySkinRect(HDC target, int32_t left, int32_t top, int32_t right, int32_t bottom);

// Draws `text` at the rectangle's top left in a font as high as the rectangle, face and colour of
// the skin, cut at a whole character so that it fits the rectangle's width. A face that cannot
// be created gives an 8-pixel red text in the standard Japanese face instead.
void drawSkinText(HDC dc, const SkinRect &r, const char *text, int32_t length);

// The window shape of a bitmap: its pixels that are not pure white, plus one column at the right
// and one row at the bottom; built from runs of kept pixels, a band of rows per region call.
// Advances `progressBar` (may be NULL) one step a row. Returns NULL when the bitmap cannot be read.
HRGN buildSkinRegion(HBITMAP bitmap, int32_t width, int32_t height, HWND progressBar);
