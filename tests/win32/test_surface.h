// A surface of 16-bit 5-6-5 pixels in system memory, whatever the screen's format: the format the
// displays get in their 16-bit mode.
#pragma once
#include <windows.h>
#include <ddraw.h>

#include <string.h>

inline IDirectDrawSurface *create565Surface(IDirectDraw *draw, int width, int height) {
    DDSURFACEDESC desc;
    memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    desc.dwWidth = width;
    desc.dwHeight = height;
    desc.ddpfPixelFormat.dwSize = sizeof desc.ddpfPixelFormat;
    desc.ddpfPixelFormat.dwFlags = DDPF_RGB;
    desc.ddpfPixelFormat.dwRGBBitCount = 16;
    desc.ddpfPixelFormat.dwRBitMask = 0xF800;
    desc.ddpfPixelFormat.dwGBitMask = 0x07E0;
    desc.ddpfPixelFormat.dwBBitMask = 0x001F;
    IDirectDrawSurface *surface = NULL;
    if (draw->CreateSurface(&desc, &surface, NULL) != DD_OK) return NULL;
    return surface;
}
