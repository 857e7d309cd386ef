// Control tables and rules of the settings dialogs.
#include "settings/settings_dialog_model.h"

#include <stdio.h>

#include "resources/resource_ids.h"
#include "settings/settings_file.h"

// Each row ties a control to a settings key, the modes that use it and how its value is shown.
// IDC_SETTINGS_MODE_OPTION appears twice: it is AnimMode for the player and RunAfterMode for the
// recorder, and dialogFieldInMode keeps exactly one of them per mode. The kListTextField row is
// skipped by fillField and read as text by storeField.
static const DialogField kDialogFields[] = {
    {IDC_SETTINGS_BACK_PATH, kKeyBack_path, kUsedByBoth, kTextField},
    {IDC_SETTINGS_LYRICS_PATH, kKeyLyrics_path, kUsedByBoth, kTextField},
    {IDC_SETTINGS_USE_SOFT, kKeyUse_soft, kUsedByBoth, kCheckField},
    {IDC_SETTINGS_SOFT_DELAY, kKeySoft_delay, kUsedByBoth, kSignedField},
    {IDC_SETTINGS_FONT_LIST, kKeyDefaultFont, kUsedByBoth, kListTextField},
    {IDC_SETTINGS_DELAY_CTRL, kKeyDelay_ctrl, kUsedByPlayer, kCheckField},
    {IDC_SETTINGS_CTRL_TIME, kKeyCtrl_time, kUsedByPlayer, kSignedField},
    {IDC_SETTINGS_MODE_OPTION, kKeyAnimMode, kUsedByPlayer, kCheckField},
    {IDC_SETTINGS_DISPLAY_TITLE, kKeyDisplayTitle, kUsedByPlayer, kCheckField},
    {IDC_SETTINGS_FONT_SIZE, kKeyDefaultFontSize, kUsedByPlayer, kUnsignedField},
    {IDC_SETTINGS_MODE_OPTION, kKeyRunAfterMode, kUsedByRecorder, kCheckField},
    {IDC_SETTINGS_EASY_PRINT, kKeyEasy_print, kUsedByRecorder, kCheckField},
    {IDC_SETTINGS_ANIM_EDIT, kKeyAnimEdit, kUsedByRecorder, kCheckField},
    {IDC_SETTINGS_SKIN_PATH, kKeySkin, kUsedByRecorder, kTextField},
    {IDC_SETTINGS_TAP_OFFSET, kKeyTapOffset, kUsedByRecorder, kSignedField},
};

DialogFieldList settingsDialogFields() {
    return {kDialogFields, sizeof kDialogFields / sizeof kDialogFields[0]};
}

int32_t dialogFieldInMode(const DialogField &field, int32_t mode) {
    // Any mode other than kRecorderDialog is treated as the player's.
    uint8_t bit = mode == kRecorderDialog ? kUsedByRecorder : kUsedByPlayer;
    return (field.modes & bit) != 0;
}

// Parallel to kColourKeys: index i pairs a colour button with its key.
const int32_t kColourButtonIds[kColourCount] = {
    IDC_SETTINGS_COLOUR_A1, IDC_SETTINGS_COLOUR_A2, IDC_SETTINGS_COLOUR_A3,
    IDC_SETTINGS_COLOUR_B1, IDC_SETTINGS_COLOUR_B2, IDC_SETTINGS_COLOUR_B3,
};
const uint8_t kColourKeys[kColourCount] = {
    kKeyFontColorA1, kKeyFontColorA2, kKeyFontColorA3,
    kKeyFontColorB1, kKeyFontColorB2, kKeyFontColorB3,
};

// Returns -1 when the control is not a colour button.
int32_t colourButtonIndex(int32_t controlId) {
    for (int32_t i = 0; i < kColourCount; i++)
        if (kColourButtonIds[i] == controlId) return i;
    return -1;
}

// Each check box enables up to three dependent controls, and a 0 fills an unused slot.
const EnableRule kEnableRules[3] = {
    {IDC_SETTINGS_USE_SOFT, {IDC_SETTINGS_SOFT_DELAY, IDC_SETTINGS_SOFT_DELAY_LABEL, 0}},
    {IDC_SETTINGS_DELAY_CTRL, {IDC_SETTINGS_CTRL_TIME, IDC_SETTINGS_CTRL_TIME_LABEL, 0}},
    {IDC_SETTINGS_EASY_PRINT,
     {IDC_SETTINGS_SKIN_LABEL, IDC_SETTINGS_SKIN_PATH, IDC_SETTINGS_SKIN_BROWSE}},
};

// Returns 1 when the control is one of the rule check boxes, whose click calls for
// updateControlEnabling again.
int32_t controlsEnabling(int32_t controlId) {
    for (const EnableRule &rule : kEnableRules)
        if (rule.checkBoxId == controlId) return 1;
    return 0;
}

void updateControlEnabling(const DialogControls *controls) {
    for (const EnableRule &rule : kEnableRules) {
        int32_t on = controls->isChecked(controls->context, rule.checkBoxId) ? 1 : 0;
        for (int32_t id : rule.dependentIds)
            if (id) controls->setEnabled(controls->context, id, on);
    }
}

// The same colourFromSetting conversion is applied again when storeSettingsControls writes the
// colours back.
void takeWorkingColours(const Settings *s, uint32_t colours[kColourCount]) {
    for (int32_t i = 0; i < kColourCount; i++)
        colours[i] = colourFromSetting(settingColour(s, kColourKeys[i]));
}

//-----------------------------------------------------------------------------
// Filling and storing the fields
//-----------------------------------------------------------------------------

static void fillField(const DialogField &field, const Settings *s, const DialogControls *c) {
    char number[16];
    switch (field.kind) {
    case kCheckField:
        // Any nonzero value checks the box.
        c->setChecked(c->context, field.controlId, settingNumber(s, field.key) != 0);
        break;
    case kSignedField:
        // The 16-byte buffer holds the longest value, "-2147483648", with its terminator.
        snprintf(number, sizeof number, "%ld", (long)settingNumber(s, field.key));
        c->setText(c->context, field.controlId, number);
        break;
    case kUnsignedField:
        // The stored int32 is shown as unsigned, so -1 would show as 4294967295.
        snprintf(number, sizeof number, "%lu", (unsigned long)(uint32_t)settingNumber(s, field.key));
        c->setText(c->context, field.controlId, number);
        break;
    case kTextField:
        c->setText(c->context, field.controlId, settingText(s, field.key));
        break;
    default:  // the list is filled and selected by the dialog itself
        break;
    }
}

void fillSettingsControls(int32_t mode, const Settings *s, const DialogControls *controls) {
    DialogFieldList list = settingsDialogFields();
    for (uint32_t i = 0; i < list.count; i++)
        if (dialogFieldInMode(list.fields[i], mode)) fillField(list.fields[i], s, controls);
}

static int32_t numberFromControl(const DialogField &field, const DialogControls *c) {
    char text[32];
    int32_t value = 0;
    // A missing control gives 0, which is stored without clamping.
    if (!c->getText(c->context, field.controlId, text, sizeof text)) return 0;
    // Text that does not parse leaves 0 in `value`, and that 0 is clamped like any other value.
    parseNumberField(text, field.kind == kSignedField, &value);
    return clampToKeyRange(field.key, value);
}

static void storeField(const DialogField &field, const DialogControls *c, Settings *s) {
    switch (field.kind) {
    case kCheckField:
        *settingNumber(s, field.key) = c->isChecked(c->context, field.controlId) ? 1 : 0;
        break;
    case kSignedField:
    case kUnsignedField:
        *settingNumber(s, field.key) = numberFromControl(field, c);
        break;
    default: {
        char text[kSettingsPathSize];
        // At most the key's field size is copied, capped at the 500-byte local buffer. When
        // getText fails, the setting keeps its old text.
        uint32_t size = kSettingsKeys[field.key].size;
        if (size > sizeof text) size = sizeof text;
        if (c->getText(c->context, field.controlId, text, size))
            snprintf(settingText(s, field.key), size, "%s", text);
        break;
    }
    }
}

void storeSettingsControls(int32_t mode, const DialogControls *controls,
                           const uint32_t colours[kColourCount], Settings *s) {
    DialogFieldList list = settingsDialogFields();
    for (uint32_t i = 0; i < list.count; i++)
        if (dialogFieldInMode(list.fields[i], mode)) storeField(list.fields[i], controls, s);
    // The colours are stored in both modes.
    for (int32_t i = 0; i < kColourCount; i++)
        *settingColour(s, kColourKeys[i]) = colourFromSetting(colours[i]);
}

//-----------------------------------------------------------------------------
// Number fields
//-----------------------------------------------------------------------------

static int32_t isBlank(char c) {
    return c == ' ' || c == '\t';
}

int32_t parseNumberField(const char *text, int32_t isSigned, int32_t *value) {
    *value = 0;
    // Accepted: optional blanks, a sign (signed fields only), at least one digit, then optional
    // blanks and nothing else. " -12 " gives -12, while "12a", "+" and an unsigned "-5" give 0.
    if (!text) return 0;
    const char *p = text;
    while (isBlank(*p)) p++;
    int32_t negative = 0;
    if (isSigned && (*p == '-' || *p == '+')) negative = *p++ == '-';
    if (*p < '0' || *p > '9') return 0;
    // Magnitude saturates just past the int32 range so that huge inputs still clamp the right way.
    const uint64_t limit = (uint64_t)INT32_MAX + 1;
    uint64_t magnitude = 0;
    for (; *p >= '0' && *p <= '9'; p++) {
        magnitude = magnitude * 10 + (uint64_t)(*p - '0');
        // Saturating on every digit keeps magnitude * 10 far from uint64 overflow.
        if (magnitude > limit) magnitude = limit;
    }
    while (isBlank(*p)) p++;
    // On failure the result is 0 and `*value` stays 0.
    if (*p) return 0;
    if (negative) *value = magnitude >= limit ? INT32_MIN : -(int32_t)magnitude;
    else *value = magnitude >= limit ? INT32_MAX : (int32_t)magnitude;
    return 1;
}

//-----------------------------------------------------------------------------
// Preview
//-----------------------------------------------------------------------------

enum { kPreviewRowGap = 20, kPreviewRowsSpacing = 8 };

// The box keeps a one-pixel border. For a 200x60 box and 50x16 text, the inner area is 198x58, x0
// = (198-50)/2 = 74, rowY[0] = (58-32-8)/2 = 9 and rowY[1] = 29.
PreviewLayout previewLayout(int32_t boxWidth, int32_t boxHeight, int32_t textWidth,
                            int32_t textHeight) {
    PreviewLayout l;
    l.innerLeft = 1;
    l.innerTop = 1;
    l.innerRight = boxWidth - 1;
    l.innerBottom = boxHeight - 1;
    int32_t innerWidth = l.innerRight - l.innerLeft;
    int32_t innerHeight = l.innerBottom - l.innerTop;
    l.x0 = (innerWidth - textWidth) / 2;
    l.rowY[0] = (innerHeight - 2 * textHeight - kPreviewRowsSpacing) / 2;
    l.rowY[1] = l.rowY[0] + kPreviewRowGap;
    return l;
}

// One layer of a row: the text stamped over a `span` x `span` square from (x, y).
static uint32_t stampSquare(int32_t x, int32_t y, int32_t span, uint8_t colour,
                            PreviewStamp *out, uint32_t n, uint32_t capacity) {
    // Stamps past `capacity` are dropped, so the count returned never exceeds it.
    for (int32_t i = 0; i < span; i++)
        for (int32_t j = 0; j < span; j++)
            if (n < capacity) out[n++] = {x + i, y + j, colour};
    return n;
}

// Each row stamps three nested squares, 5x5, 3x3 and 1x1, each shifted one pixel inward, in
// colours first to first+2. first is 0 for row 0 and 3 for row 1. That is 35 stamps per row and 70
// in all, and later stamps cover earlier ones at the same pixel.
uint32_t previewStamps(const PreviewLayout &layout, PreviewStamp *out, uint32_t capacity) {
    uint32_t n = 0;
    for (int32_t row = 0; row < 2; row++) {
        uint8_t first = (uint8_t)(row * 3);
        int32_t y = layout.rowY[row];
        n = stampSquare(layout.x0, y, 5, first, out, n, capacity);
        n = stampSquare(layout.x0 + 1, y + 1, 3, (uint8_t)(first + 1), out, n, capacity);
        n = stampSquare(layout.x0 + 2, y + 2, 1, (uint8_t)(first + 2), out, n, capacity);
    }
    return n;
}
