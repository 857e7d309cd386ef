// The recorder's animation editing on Windows: the pictures registered with their thumbnails and
// the frame definition dialog that binds pictures or numbered files to the keys 1 to 9.
#pragma once
#include <windows.h>
#include <stdint.h>

struct VisModule;

// Where thumbnails are drawn: a memory context and the bitmap selected into it again afterwards.
struct ThumbnailCanvas {
    HDC dc;
    HBITMAP kept;
};

// Registers `path` for slot `slot` with its thumbnail. A full registry is reported in an error box
// owned by `owner`. Returns 1 when the slot has the picture.
int registerPictureFile(HWND owner, const ThumbnailCanvas &canvas, int32_t slot, const char *path);

// The frame definition dialog (modal, owned by `owner`): each choice takes effect when it is made.
void runFrameDefinitionDialog(VisModule *module, HWND owner, const ThumbnailCanvas &canvas);
