// Helpers shared by the lyrics tests: a compact text form of rows, files in a scratch folder.
#pragma once
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <string>

#include "lyrics/lyrics_document.h"
#include "lyrics/lyrics_reader.h"
#include "settings/settings.h"

#ifdef _WIN32
#include <direct.h>
#else
#include <sys/stat.h>
#endif

// "text|time:pos time:pos ..." for the working slots up to the first cleared one (pos 0, kNoTime)
// after slot 0; a terminator shows as 0:0, the no-time marker as "-".
inline std::string rowSummary(const LyricLine &line) {
    std::string out = std::string(line.text) + "|";
    for (int k = 0; k < kWorkingSlots; k++) {
        if (k > 0 && line.tags[k].pos == 0 && line.tags[k].time == kNoTime) break;
        if (k > 0) out += " ";
        out += (line.tags[k].time == kNoTime ? std::string("-") : std::to_string(line.tags[k].time)) + ":" +
               std::to_string(line.tags[k].pos);
    }
    return out;
}

inline std::string documentSummary(const LyricsDocument &doc) {
    std::string out;
    for (int row = 0; row <= doc.lastLine; row++) {
        if (row > 0) out += "\n";
        if (doc.lines[row].blankBefore) out += "^";
        out += rowSummary(doc.lines[row]);
    }
    return out;
}

inline void useDefaultFont(const char *name = "Default", int32_t size = 32) {
    snprintf(settings.DefaultFont, sizeof settings.DefaultFont, "%s", name);
    settings.DefaultFontSize = size;
}

// The options a read gets from the settings the test set (the player's mode).
inline ReadOptions testReadOptions(ReaderMode mode = {0, 0}) {
    ReadOptions options = {settings.DefaultFont, settings.DefaultFontSize, mode};
    return options;
}

// Parses `text` into the global document as readLyrics does after opening the source.
inline int parseText(const std::string &text, LyricsForm form, ReaderMode mode = {0, 0}) {
    resetLyricsFont(lyrics, settings.DefaultFont, settings.DefaultFontSize);
    return parseLyricsData(lyrics, text.data(), (int32_t)text.size(), form, mode);
}

// A scratch folder below the working folder (the build folder when the tests run).
inline std::string scratchDir(const std::string &name) {
    std::string base = "lyrics_test_tmp";
    std::string dir = base + "/" + name;
#ifdef _WIN32
    _mkdir(base.c_str());
    _mkdir(dir.c_str());
#else
    mkdir(base.c_str(), 0755);
    mkdir(dir.c_str(), 0755);
#endif
    return dir;
}

// Writes a file. On Windows a '\' in the path is a folder separator: the folder is made first
// (elsewhere the '\' is part of the file name, which the tests rely on to use Windows paths).
inline void writeFile(const std::string &path, const std::string &bytes) {
#ifdef _WIN32
    size_t slash = path.rfind('\\');
    if (slash != std::string::npos) _mkdir(path.substr(0, slash).c_str());
#endif
    FILE *f = fopen(path.c_str(), "wb");
    if (!f) return;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

inline std::string readFile(const std::string &path) {
    std::string out;
    FILE *f = fopen(path.c_str(), "rb");
    if (!f) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    fclose(f);
    return out;
}

inline bool fileExists(const std::string &path) {
    FILE *f = fopen(path.c_str(), "rb");
    if (f) fclose(f);
    return f != nullptr;
}

#include <gtest/gtest.h>

#include "host/module_state.h"
#include "recorder/recorder_state.h"

// Every lyrics test leaves the process-wide values it changes as it found them: other subsystems'
// tests read the same settings.
class LyricsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        savedSettings = settings;
        savedModule = activeModule;
        savedDisplayOnly = displayOnly;
        savedArmed = recorder.trackingArmed;
    }
    void TearDown() override {
        settings = savedSettings;
        activeModule = savedModule;
        displayOnly = savedDisplayOnly;
        recorder.trackingArmed = savedArmed;
    }

  private:
    Settings savedSettings;
    int32_t savedModule, savedDisplayOnly, savedArmed;
};

// An ID3 version 2 tag with the given frames (each: id, flags, data).
inline std::string id3v2Tag(int version, unsigned char flags, const std::string &frames) {
    std::string tag = "ID3";
    tag += (char)version;
    tag += '\0';
    tag += (char)flags;
    uint32_t size = (uint32_t)frames.size();
    for (int shift : {21, 14, 7, 0}) tag += (char)((size >> shift) & 0x7F);
    return tag + frames;
}

// A frame as a tag of `version` holds it: 2.2 with a three-letter id and a three-byte size, 2.3
// with a plain four-byte size, 2.4 with a sync-safe one. An id of three letters in a 2.3 or 2.4
// frame is padded with a zero byte, as converters that keep the old names write it.
inline std::string id3v2Frame(int version, const char *id, const std::string &data, unsigned char format = 0) {
    uint32_t size = (uint32_t)data.size();
    if (version == 2) {
        std::string frame = id;
        for (int shift : {16, 8, 0}) frame += (char)((size >> shift) & 0xFF);
        return frame + data;
    }
    std::string frame(id, strlen(id));
    if (frame.size() == 3) frame += '\0';
    for (int k = 0; k < 4; k++) {
        int shift = version == 4 ? 21 - 7 * k : 24 - 8 * k;
        frame += (char)((size >> shift) & (version == 4 ? 0x7F : 0xFF));
    }
    frame += '\0';
    frame += (char)format;
    return frame + data;
}

// A 2.4 frame whose size is written the 2.3 way (plain, not sync-safe), as some taggers do.
inline std::string id3v24FramePlainSize(const char *id, const std::string &data) { return id3v2Frame(3, id, data); }
