// Reading and writing the settings file "moa_amp.ini" beside the plug-in library.
#pragma once

struct VisModule;

void readPlayerSettings(VisModule *module);
void readRecorderSettings(VisModule *module);
void writePlayerSettings(VisModule *module);
void writeRecorderSettings(VisModule *module);
// At a module's start: a settings file that cannot be written is reported again, once.
void resetSettingsReports();
