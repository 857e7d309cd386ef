#include "host/module_state.h"

#include "display/line_slot.h"
#include "lyrics/lyrics_document.h"
#include "recorder/recorder_state.h"
#include "settings/settings.h"

int32_t activeModule;
int32_t renderBusy;
int32_t quitting;
int32_t fullScreenMode;
int32_t displayOnly;
int32_t animEditActive;
int32_t skinLoaded;
int32_t displayWidth = 640, displayHeight = 480;

LineSlot lineSlots[2];
uint32_t playPosMs;
uint32_t lastPosMs = 65535;
int32_t hostPlayState;
char prevSongPath[500];
int32_t shownPlaylistIndex;
int32_t titleCurtainOn;
int32_t titleCurtainX;
int32_t infoOverlayOn = 1;

RecorderState recorder;
