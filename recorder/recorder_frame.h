// The recorder's window frame, its decisions without the drawing: how a line slot moves on in the
// editor and in the display-only window, where the copies of the rendered lines go in each
// layout, the caret under the pointer, the tag list with its labels, and the texts of the window
// title and the save question. The Win32 layer measures text through MeasureTextFn and draws what
// these functions decide.
#pragma once
#include <stdint.h>

#include "display/line_slot.h"
#include "player/player_layout.h"
#include "player/player_slot.h"
#include "lyrics/lyrics_document.h"

enum {
    kRecorderBitmapWidth = 640,
    kRecorderBitmapHeight = 300,
    kTextBoxFontHeight = 16,  // the editor's "System" boxes and the display-only window's boxes
    // Four bands of fs + 10 rows must fit on the 300-row bitmap.
    kMaxRecorderFontHeight = kRecorderBitmapHeight / 4 - kBandMargin,
    kEditLineLeft = 16,  // the two wiped lines of the editor: x 16, y 16 and 48
    kEditLineTop = 16,
    kEditLineSpacing = 32,
    kEditLineEraseBottom = 22,  // an editor line is erased down to row fs + 22 (its top at 16, 6 rows below it)
    kCaretLowerRowFrom = 40,  // pointer rows from here on mark the lower line
    kCaretAreaBottom = 78,    // pointer rows from here on mark nothing
    kCaretTextIndent = 24,
    kCaretAbove = 2,
    kCaretBelow = 18,
    kTagListTop = 96,  // list of slot n from 96 + 80·n
    kTagListSpacing = 80,
    kTagListMargin = 8,  // a slot's list area, erased when its line changes: from 12 rows above the
    kTagListEraseAbove = 12,  // list top, 90 rows high
    kTagListHeight = 90,
    kTagLabelTop = 120,  // label rows 16 apart, five rows per slot
    kTagLabelRowHeight = 16,
    kTagLabelRowsPerSlot = 5,
    kTagLabelRows = 3,
    kTagLabelNearBytes = 10,
    kTagLabelHiddenFrom = 65000,  // centiseconds
    kTagTickTop = 16,
    kTagTickBottom = 24,
    kTagListPeriod = 3,
    kLookupRetryFrames = 100,
    kRecorderTitleSize = 5 * kSongInfoSize + 64,
    kSaveQuestionSize = 2 * kSongInfoSize + 64,
};

// ---- Line slots ----

struct RecorderStepMode {
    int displayOnly;  // the display-only window moves past the last line like the player
    int lyricLock;    // the space bar is held: no line moves on
};

// 1 when the slot shows a row of the document (0..lastLine); other rows show nothing.
int isRowInDocument(const LyricsDocument &doc, int32_t row);

// Advances slot `slot` to posMs: closing tag, fraction, line advance, segment advance and the skip
// of a backward segment. The editor keeps a finished line while the row that would follow it in
// the slot has no start time; a plain-text document moves on as soon as a line is complete.
// Returns the fraction of the current segment.
float stepRecorderSlot(LineSlot &slot, LyricsDocument &doc, uint32_t posMs, const RecorderStepMode &mode);

// 1 when the slot's line is shown: an untimed line always, otherwise as in the player.
int isRecorderSlotVisible(const LineSlot &slot, const LyricsDocument &doc, uint32_t posMs);

// Moves both slots back (-1) or forward (+1) by two rows where that stays within 0..lastLine, and
// clears the request.
void applyScrollRequest(LineSlot slots[2], const LyricsDocument &doc, int32_t *request);

// ---- Copies of the rendered line into the window ----

struct TextBox {
    int32_t left, top, right, bottom;
};

// A rectangle of the 640 x 300 bitmap copied to (destX, destY); nothing when width or height is 0.
struct BandCopy {
    int32_t srcX, srcY, width, height, destX, destY;
};

struct SlotCopies {
    BandCopy sung, unsung;
};

// The font height the recorder's frame lays out with: the song's, kept to what the memory
// bitmap holds (kMinLyricFontHeight..kMaxRecorderFontHeight).
int32_t recorderFontHeight(int32_t songFontHeight);
// Font height of a display-only text box: its height less 8, within 2..kMaxRecorderFontHeight.
int32_t boxFontHeight(const TextBox &box);

// The line height of a skin's two boxes: that of the lower one, so that both lines fit their
// boxes and the bands of the memory bitmap.
int32_t skinBoxFontHeight(const TextBox &box0, const TextBox &box1);

// The editor's line s at (16, 16 + 32·s), wiped to `wiped` pixels.
SlotCopies editingSlotCopies(int32_t s, int32_t fs, int32_t lineWidth, int32_t wiped);

// The editor while mouse tracking records line s: the wipe follows the pointer.
SlotCopies trackingSlotCopies(int32_t s, int32_t fs, int32_t lineWidth, int32_t mouseX);

// The display-only window: the line centred in its box, or, when it is too wide, scrolled so that
// the wipe stays in the middle of the box. Returns 0 (nothing to copy) for an empty box or one
// lower than the font; every copy stays inside the box.
int displayOnlySlotCopies(const TextBox &box, int32_t s, int32_t fs, int32_t lineWidth, int32_t wiped,
                          SlotCopies *out);

// "Not Found..." of the display-only window, centred in box 0. Returns 0 for an empty box.
int notFoundOrigin(const TextBox &box, int32_t textWidth, TextOrigin *out);

// ---- Pointer caret ----

enum { kNoCaretRow = -1 };

// The editor line under the pointer (0 or 1), or kNoCaretRow below the lines and in the layouts
// without a caret.
int32_t caretRowAt(int32_t mouseY, int displayOnly, int animEdit);

struct CaretPlace {
    int32_t pos;  // byte position, always at the start of a whole Shift-JIS character
    int32_t x;    // window column of the caret
};

// The first character position whose prefix is at least as wide as the pointer's distance from
// the text (mouseX - 24), or the end of the text.
CaretPlace findCaretPlace(const char *text, int32_t length, int32_t mouseX, MeasureTextFn measure, void *context);

// ---- Tag lists ----

enum { kMaxTagLabels = kWorkingSlots - 1, kTagLabelGap = 2 };

struct TagLabel {
    int32_t tag;      // tag slot j
    int32_t tickX;    // the tag's place: offset of its tick from the text's left edge
    int32_t x;        // the label's offset from the text's left edge (right of the tick when shifted)
    int32_t row;      // label row 0..2
    uint32_t timeMs;  // the tag's time for its label
    int32_t shown;    // 0 for a time of 650 s or more: neither drawn nor pointed at
    char text[kMaxTimeTagLength + 1];  // "[mm:ss:xx]", or "ss.xx" when shortened
    int32_t length;
    int32_t width;    // of the text, in the labels' font
};

// The labels of row `row`'s tags, from its start tag up to the closing tag that the next row's
// start already gives, or to the end of its tag list, so that every label is seen whole and can
// be pointed at: no two labels of a label row overlap. A tag less than 10 bytes after either of
// the two tags before it goes one label row lower; a label that would overlap one there goes to
// the first label row where it fits. When the whole times cannot all stand at their ticks, the
// labels within the minute of the label before them are shortened to seconds and hundredths
// ("23.25"), and a label that still fits no row stands right of the row that ends first, its tick
// still at the tag. `measureLabel` gives a text's width in the labels' font. Returns the number
// of labels.
int32_t layoutTagLabels(const LyricsDocument &doc, int32_t row, const int32_t segmentWidth[],
                        MeasureTextFn measureLabel, void *context, TagLabel out[kMaxTagLabels]);

// Top of label row `labelRow` of slot n's list.
int32_t tagLabelTop(int32_t n, int32_t labelRow);
int32_t tagListTop(int32_t n);

// 1 when (x, y) lies in the box of the given size at (left, top).
int isPointInBox(int32_t x, int32_t y, int32_t left, int32_t top, int32_t width, int32_t height);

// 1 when the pointer is over a line text of the list drawn at (16, top).
int isPointerOverListText(int32_t x, int32_t y, int32_t top, int32_t textWidth, int32_t textHeight);

// ---- Kept tag lists ----

// What a tag list shows: the row, its text and tags, where its labels end (the next row's start)
// and which of its items are drawn hovered. Drawing a list again over pixels it left changes
// nothing while this stays the same (its text is opaque, its labels and ticks solid), so the frame
// draws a list only when this differs from the record of what it drew last. An erase, a paint or
// new fonts forget the record (`kept` 0), which matches nothing.
struct TagListContent {
    int32_t kept;
    int32_t row;          // -1 for a row outside the document: nothing drawn
    int32_t closingTime;  // the next row's start
    int32_t textHovered;  // the line text on its hovered background
    int32_t hoveredTag;   // 1 + the tag slot whose label is drawn hovered, or 0
    int32_t length;       // of the text; the bytes after it are not drawn and stay 0 here
    char text[kLineTextSize];
    TimeTag tags[kWorkingSlots];
};

// What list n shows of row `row` with the pointer's hovered items (the recorder state's
// hoverText, hoverTag and hoverTagList).
TagListContent tagListContent(const LyricsDocument &doc, int32_t n, int32_t row, int32_t hoverText,
                              int32_t hoverTag, int32_t hoverTagList);

// 1 when `shown` is kept and shows what `now` shows: drawing `now` would change no pixel.
int isTagListKept(const TagListContent &shown, const TagListContent &now);

// ---- Frame counters ----

// 1 on every third frame, when the tag lists are drawn.
int isTagListFrame(int32_t *tick);
// 1 after every 101 frames without lyrics, when the lookup is tried again.
int isLookupRetryFrame(int32_t *tick);

// ---- Texts ----

// The window title: "title/artist --- TIME [mm:ss:xx]" while the host plays or pauses,
// "title/artist --- STOPPED" while it is stopped, and in the display-only window the song
// information. Cut at a whole character when it does not fit. Returns its length.
int32_t formatRecorderTitle(char *out, int32_t outSize, const SongInfo &info, int displayOnly,
                            int32_t hostPlayState, uint32_t posMs);

// "title/artist の変更を保存しますか？", or "title(anm) の変更を保存しますか？" for the image schedule.
int32_t formatSaveQuestion(char *out, int32_t outSize, const SongInfo &info, int animEdit);

// The status text of a save that succeeded: "保存しました: " and the file name of `savedPath`.
int32_t formatSaveDone(char *out, int32_t outSize, const char *savedPath);
// The same with another leading text `done` (an export's).
int32_t formatFileDone(char *out, int32_t outSize, const char *done, const char *savedPath);

// The message of a save that failed: where it went (lyricsSavePath) and the reason.
int32_t formatSaveFailure(char *out, int32_t outSize, const char *lyricsPath, const char *reason);

// Appends `text` (at most `textMax` bytes) to `out`, cut at a whole Shift-JIS character.
int32_t appendWholeCharacters(char *out, int32_t outSize, int32_t length, const char *text, int32_t textMax);
