// The binary interface between the media player and a visualisation plug-in, written from the
// player's public description: a header with the interface version, a description and a module
// getter; one record per module whose fields the player fills before Init. All 32-bit, cdecl.
#pragma once
#include <windows.h>
#include <stddef.h>

#include "host/host_messages.h"

enum { kVisHeaderVersion = 0x101 };

struct VisModule {
    char *description;
    HWND hwndParent;
    HINSTANCE hDllInstance;
    int sRate;
    int nCh;
    int latencyMs;
    int delayMs;
    int spectrumNch;
    int waveformNch;
    unsigned char spectrumData[2][576];
    unsigned char waveformData[2][576];
    void (__cdecl *Config)(VisModule *module);
    int (__cdecl *Init)(VisModule *module);
    int (__cdecl *Render)(VisModule *module);
    void (__cdecl *Quit)(VisModule *module);
    void *userData;
};

struct VisHeader {
    int version;
    char *description;
    VisModule *(__cdecl *getModule)(int index);
};

typedef VisHeader *(__cdecl *VisGetHeaderFn)(void);

#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(VisHeader) == 12, "header layout as the player reads it");
static_assert(offsetof(VisModule, hwndParent) == 4, "module layout as the player fills it");
static_assert(offsetof(VisModule, latencyMs) == 20, "module layout as the player fills it");
static_assert(offsetof(VisModule, spectrumData) == 36, "module layout as the player fills it");
static_assert(offsetof(VisModule, Config) == 2340, "module layout as the player fills it");
static_assert(offsetof(VisModule, userData) == 2356, "module layout as the player fills it");
static_assert(sizeof(VisModule) == 2360, "module layout as the player fills it");
#endif
