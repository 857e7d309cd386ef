// What the two settings dialogs show and store, as data: which control edits which setting in
// which mode, which check box enables which controls, the colour buttons, the number fields'
// parsing and limits, and the layout of the colour preview. The dialog procedure reaches its
// controls through a small interface, so the rules are the same for the real dialog and a test.
#pragma once
#include <stdint.h>

#include "settings/dialog_controls.h"
#include "settings/settings.h"

enum SettingsDialogMode { kPlayerDialog = 0, kRecorderDialog = 1 };

enum DialogFieldKind : uint8_t {
    kCheckField,     // check box: 1 when checked, else 0
    kSignedField,    // edit with a signed number, limited to the key's range
    kUnsignedField,  // edit with an unsigned number; not a number stores 0
    kTextField,      // edit with text
    kListTextField,  // drop-down list: the selected entry's text
};

struct DialogField {
    int32_t controlId;
    uint8_t key;    // SettingsKey
    uint8_t modes;  // kUsedByPlayer / kUsedByRecorder bits
    uint8_t kind;
};

struct DialogFieldList {
    const DialogField *fields;
    uint32_t count;
};
DialogFieldList settingsDialogFields();
int32_t dialogFieldInMode(const DialogField &field, int32_t mode);

enum { kColourCount = 6 };
extern const int32_t kColourButtonIds[kColourCount];  // A1, A2, A3, B1, B2, B3
extern const uint8_t kColourKeys[kColourCount];
// 0..5 for a colour button, -1 for any other control.
int32_t colourButtonIndex(int32_t controlId);

// Controls that are enabled only while a check box is checked.
struct EnableRule {
    int32_t checkBoxId;
    int32_t dependentIds[3];  // 0 ends the list
};
extern const EnableRule kEnableRules[3];
// 1 when `controlId` is a check box that some controls depend on.
int32_t controlsEnabling(int32_t controlId);


// Fills the controls of `mode` from `s` (the font list is the caller's: it needs the list).
void fillSettingsControls(int32_t mode, const Settings *s, const DialogControls *controls);
// Enables each rule's controls while its check box is checked.
void updateControlEnabling(const DialogControls *controls);
// OK: stores the controls of `mode` and the working colours into `s`; nothing else changes.
void storeSettingsControls(int32_t mode, const DialogControls *controls,
                           const uint32_t colours[kColourCount], Settings *s);

void takeWorkingColours(const Settings *s, uint32_t colours[kColourCount]);

// Parses a number field: optional blanks, a sign (signed fields only), decimal digits, optional
// blanks. Values beyond 32 bits saturate. Returns 0 and stores 0 when the text is not a number.
int32_t parseNumberField(const char *text, int32_t isSigned, int32_t *value);

// Colour preview of box 1060: the inner area (the box shrunk by one pixel on each side) is filled
// black and "TEST" is stamped 35 times per row in the three colours of group A, then of group B.
struct PreviewLayout {
    int32_t innerLeft, innerTop, innerRight, innerBottom;
    int32_t x0;       // left of the stamps
    int32_t rowY[2];  // top of row A and row B stamps
};
PreviewLayout previewLayout(int32_t boxWidth, int32_t boxHeight, int32_t textWidth,
                            int32_t textHeight);

struct PreviewStamp {
    int32_t x, y;
    uint8_t colour;  // index into the working colours
};
enum { kPreviewStampsPerRow = 25 + 9 + 1, kPreviewStampCount = 2 * kPreviewStampsPerRow };
// Writes the stamps in drawing order (outer edge first, face last). Returns the count written.
uint32_t previewStamps(const PreviewLayout &layout, PreviewStamp *out, uint32_t capacity);
