// The player's full-screen frame: one call per host tick.
#pragma once

struct VisModule;

void renderPlayerFrame(VisModule *module);
