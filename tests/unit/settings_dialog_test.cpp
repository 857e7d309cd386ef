/*
 * Checks the settings dialog's model against a fake dialog whose text, check and enabled maps
 * stand for the controls. fillSettingsControls copies a Settings value into those maps for the
 * player or the recorder mode, a test then edits the maps as a user would, and
 * storeSettingsControls reads them back into Settings together with a table of working colours.
 * Every case starts from its own copy made by sample, so no case sees another's edits. The cases
 * pin which controls each mode fills and stores, how typed numbers are clamped or zeroed, how long
 * texts are cut, which check boxes enable which controls, and where the preview's stamps land.
 */
#include "settings/settings_dialog_model.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "resources/resource_ids.h"
#include "settings/settings_file.h"
#include "tests/unit/fake_dialog.h"

// Each test file keeps its helpers in a namespace of its own: the files are compiled in batches.
namespace settings_dialog_test {

namespace {

// Starts from the global settings and gives each field the dialog tests compare a distinct value,
// so a value taken from a control can be told from one left alone; every other field keeps
// whatever the global holds.
Settings sample() {
    Settings s = settings;
    snprintf(s.Back_path, sizeof s.Back_path, "C:\\back");
    snprintf(s.Lyrics_path, sizeof s.Lyrics_path, "C:\\lyrics");
    snprintf(s.Skin, sizeof s.Skin, "C:\\skins\\moa_a.bmp");
    snprintf(s.DefaultFont, sizeof s.DefaultFont, "Arial");
    s.use_soft = 1;
    s.soft_delay = -300;
    s.delay_ctrl = 0;
    s.ctrl_time = 1200;
    s.AnimMode = 1;
    s.RunAfterMode = 0;
    s.easy_print = 1;
    s.AnimEdit = 0;
    s.DisplayTitle = 1;
    s.DefaultFontSize = 40;
    return s;
}

// Opens the dialog of `mode` on `s`: fills the fields and the font list's text.
FakeDialog openDialog(int32_t mode, const Settings &s) {
    FakeDialog d;
    DialogControls c = d.controls();
    fillSettingsControls(mode, &s, &c);
    // The font list's text is written straight into the fake's map, so an OK stores s.DefaultFont
    // back unless a test replaces this entry.
    d.text[IDC_SETTINGS_FONT_LIST] = s.DefaultFont;
    return d;
}

// OK with the colours as they were.
void pressOk(int32_t mode, FakeDialog &d, Settings &s) {
    // takeWorkingColours copies the colours out of s, so storing them back leaves the colours as
    // they were and only the controls' values can change s.
    uint32_t colours[kColourCount];
    takeWorkingColours(&s, colours);
    DialogControls controls = d.controls();
    storeSettingsControls(mode, &controls, colours, &s);
}

}  // namespace

// The player dialog shows the delays, the font size and the paths, and its mode option carries
// AnimMode; the recorder's mode option carries RunAfterMode and it shows the skin path but no
// control time or font size. count is used so the check itself does not create the map entry that
// operator[] would.
TEST(SettingsDialog, FieldsShowTheSettingsOfTheirMode) {
    Settings s = sample();
    FakeDialog player = openDialog(kPlayerDialog, s);
    EXPECT_EQ("-300", player.text[IDC_SETTINGS_SOFT_DELAY]);
    EXPECT_EQ("1200", player.text[IDC_SETTINGS_CTRL_TIME]);
    EXPECT_EQ("40", player.text[IDC_SETTINGS_FONT_SIZE]);
    EXPECT_EQ("C:\\back", player.text[IDC_SETTINGS_BACK_PATH]);
    EXPECT_EQ(1, player.checked[IDC_SETTINGS_MODE_OPTION]);  // AnimMode
    EXPECT_EQ(0u, player.text.count(IDC_SETTINGS_SKIN_PATH));
    EXPECT_EQ(0u, player.checked.count(IDC_SETTINGS_EASY_PRINT));

    FakeDialog recorder = openDialog(kRecorderDialog, s);
    EXPECT_EQ(0, recorder.checked[IDC_SETTINGS_MODE_OPTION]);  // RunAfterMode
    EXPECT_EQ("C:\\skins\\moa_a.bmp", recorder.text[IDC_SETTINGS_SKIN_PATH]);
    EXPECT_EQ(0u, recorder.text.count(IDC_SETTINGS_CTRL_TIME));
    EXPECT_EQ(0u, recorder.text.count(IDC_SETTINGS_FONT_SIZE));
}

// Soft delay is kept within -1000..1000 and control time within -5000..5000; surrounding spaces
// and a plus sign are accepted, numbers far past 32 bits clamp to the nearer bound instead of
// wrapping, and text that is not wholly a number, "12x", an empty field or a lone minus among
// them, stores 0.
TEST(SettingsDialog, OkClampsTheDelays) {
    struct Case {
        const char *softDelay, *ctrlTime;
        int32_t wantSoftDelay, wantCtrlTime;
    } cases[] = {
        {"2500", "-7000", 1000, -5000},
        {"-1000", "5000", -1000, 5000},
        {"  +15 ", "-0", 15, 0},
        {"99999999999999", "-99999999999999", 1000, -5000},
        {"abc", "12x", 0, 0},  // not a number
        {"", "-", 0, 0},
    };
    for (const Case &c : cases) {
        Settings s = sample();
        FakeDialog d = openDialog(kPlayerDialog, s);
        d.text[IDC_SETTINGS_SOFT_DELAY] = c.softDelay;
        d.text[IDC_SETTINGS_CTRL_TIME] = c.ctrlTime;
        pressOk(kPlayerDialog, d, s);
        EXPECT_EQ(c.wantSoftDelay, s.soft_delay) << c.softDelay;
        EXPECT_EQ(c.wantCtrlTime, s.ctrl_time) << c.ctrlTime;
    }
}

// The recorder dialog shows the tap offset as stored (80) and keeps what is typed within
// -500..500; text that is not a number stores 0.
TEST(SettingsDialog, TapOffsetIsShownAndKeptWithinItsRange) {
    struct Case {
        const char *text;
        int32_t want;
    } cases[] = {{"-120", -120}, {"500", 500}, {"-600", -500}, {"9999", 500}, {"x", 0}};
    for (const Case &c : cases) {
        Settings s = sample();
        s.TapOffset = 80;
        FakeDialog d = openDialog(kRecorderDialog, s);
        EXPECT_EQ("80", d.text[IDC_SETTINGS_TAP_OFFSET]);
        d.text[IDC_SETTINGS_TAP_OFFSET] = c.text;
        pressOk(kRecorderDialog, d, s);
        EXPECT_EQ(c.want, s.TapOffset) << c.text;
    }
}

// A negative or non-numeric size stores 0, while sizes above kFontSizeMax, one just past the
// 32-bit unsigned range included, store kFontSizeMax.
TEST(SettingsDialog, FontSizeThatIsNotANumberStoresZero) {
    struct Case {
        const char *text;
        int32_t want;
    } cases[] = {{"48", 48}, {"-5", 0}, {"big", 0}, {"4294967296", kFontSizeMax}, {"1000", kFontSizeMax}};
    for (const Case &c : cases) {
        Settings s = sample();
        FakeDialog d = openDialog(kPlayerDialog, s);
        d.text[IDC_SETTINGS_FONT_SIZE] = c.text;
        pressOk(kPlayerDialog, d, s);
        EXPECT_EQ(c.want, s.DefaultFontSize) << c.text;
    }
}

// OK in one mode stores that mode's fields and leaves the other module's keys as they were, even
// when the controls of the other dialog happen to carry different values.
TEST(SettingsDialog, OkStoresOnlyTheKeysOfItsMode) {
    for (int32_t mode : {kPlayerDialog, kRecorderDialog}) {
        Settings before = sample();
        Settings s = before;
        FakeDialog d = openDialog(mode, s);
        // Every text control becomes "7" and every listed check box is flipped, so each control
        // the mode stores shows up as a changed field.
        for (auto &entry : d.text) entry.second = "7";
        for (int32_t id : {IDC_SETTINGS_USE_SOFT, IDC_SETTINGS_DELAY_CTRL, IDC_SETTINGS_MODE_OPTION,
                           IDC_SETTINGS_DISPLAY_TITLE, IDC_SETTINGS_EASY_PRINT, IDC_SETTINGS_ANIM_EDIT})
            d.checked[id] = !d.checked[id];
        // The last colour has its top byte set; the check on FontColorB3 below shows storing keeps
        // only the low 24 bits, and colours[0] lands in FontColorA1, so the table runs A1 to B3.
        uint32_t colours[kColourCount] = {1, 2, 3, 4, 5, 0xFF000006};
        DialogControls controls = d.controls();
        storeSettingsControls(mode, &controls, colours, &s);

        EXPECT_EQ(0x00000006u, s.FontColorB3);
        EXPECT_EQ(1u, s.FontColorA1);
        // The shared fields, the colours, soft delay, both paths, the font and use_soft (1 in
        // sample, flipped to 0), are stored whichever dialog is open.
        EXPECT_EQ(7, s.soft_delay);
        EXPECT_STREQ("7", s.Back_path);
        EXPECT_STREQ("7", s.Lyrics_path);
        EXPECT_STREQ("7", s.DefaultFont);
        EXPECT_EQ(0, s.use_soft);
        if (mode == kPlayerDialog) {
            EXPECT_EQ(7, s.ctrl_time);
            EXPECT_EQ(7, s.DefaultFontSize);
            EXPECT_EQ(0, s.AnimMode);
            EXPECT_EQ(1, s.delay_ctrl);
            EXPECT_EQ(0, s.DisplayTitle);
            EXPECT_EQ(before.easy_print, s.easy_print);
            EXPECT_EQ(before.RunAfterMode, s.RunAfterMode);
            EXPECT_EQ(before.AnimEdit, s.AnimEdit);
            EXPECT_STREQ(before.Skin, s.Skin);
        } else {
            EXPECT_EQ(1, s.RunAfterMode);
            EXPECT_EQ(0, s.easy_print);
            EXPECT_EQ(1, s.AnimEdit);
            EXPECT_STREQ("7", s.Skin);
            EXPECT_EQ(before.ctrl_time, s.ctrl_time);
            EXPECT_EQ(before.DefaultFontSize, s.DefaultFontSize);
            EXPECT_EQ(before.DisplayTitle, s.DisplayTitle);
            EXPECT_EQ(before.AnimMode, s.AnimMode);
            EXPECT_EQ(before.delay_ctrl, s.delay_ctrl);
        }
        // Fields neither dialog shows, such as the window position and always-on-top, are never
        // touched by an OK.
        EXPECT_EQ(before.win_x, s.win_x);
        EXPECT_EQ(before.AlwaysOnTop, s.AlwaysOnTop);
    }
}

// A 300-character font name and an 800-character skin path are cut to fill their fields exactly,
// less the terminator.
TEST(SettingsDialog, LongTextsAreCutToTheirFields) {
    Settings s = sample();
    FakeDialog d = openDialog(kRecorderDialog, s);
    d.text[IDC_SETTINGS_FONT_LIST] = std::string(300, 'f');
    d.text[IDC_SETTINGS_SKIN_PATH] = std::string(800, 's');
    uint32_t colours[kColourCount] = {};
    DialogControls controls = d.controls();
    storeSettingsControls(kRecorderDialog, &controls, colours, &s);
    EXPECT_EQ(sizeof s.DefaultFont - 1, strlen(s.DefaultFont));
    EXPECT_EQ(sizeof s.Skin - 1, strlen(s.Skin));
}

// Use-soft enables the soft delay and its label, delay_ctrl the control time and its label, easy
// print the skin label, path and browse button: seven controls in all. controlsEnabling tells
// whether a check box governs other controls, as delay_ctrl does and AnimEdit does not.
TEST(SettingsDialog, CheckBoxesEnableTheirControls) {
    FakeDialog d;
    d.checked[IDC_SETTINGS_USE_SOFT] = 1;
    d.checked[IDC_SETTINGS_DELAY_CTRL] = 0;
    d.checked[IDC_SETTINGS_EASY_PRINT] = 1;
    DialogControls c = d.controls();
    updateControlEnabling(&c);
    EXPECT_EQ(1, d.enabled[IDC_SETTINGS_SOFT_DELAY]);
    EXPECT_EQ(1, d.enabled[IDC_SETTINGS_SOFT_DELAY_LABEL]);
    EXPECT_EQ(0, d.enabled[IDC_SETTINGS_CTRL_TIME]);
    EXPECT_EQ(0, d.enabled[IDC_SETTINGS_CTRL_TIME_LABEL]);
    EXPECT_EQ(1, d.enabled[IDC_SETTINGS_SKIN_LABEL]);
    EXPECT_EQ(1, d.enabled[IDC_SETTINGS_SKIN_PATH]);
    EXPECT_EQ(1, d.enabled[IDC_SETTINGS_SKIN_BROWSE]);
    d.checked[IDC_SETTINGS_EASY_PRINT] = 0;
    updateControlEnabling(&c);
    EXPECT_EQ(0, d.enabled[IDC_SETTINGS_SKIN_BROWSE]);
    EXPECT_EQ(7u, d.enabled.size());
    EXPECT_EQ(1, controlsEnabling(IDC_SETTINGS_DELAY_CTRL));
    EXPECT_EQ(0, controlsEnabling(IDC_SETTINGS_ANIM_EDIT));
}

// Colour buttons take every second id from 1048, so 1054 is index 3 and 1058 index 5, while the
// odd id 1049 belongs to no button and gives -1.
TEST(SettingsDialog, ColourButtons) {
    EXPECT_EQ(0, colourButtonIndex(1048));
    EXPECT_EQ(3, colourButtonIndex(1054));
    EXPECT_EQ(5, colourButtonIndex(1058));
    EXPECT_EQ(-1, colourButtonIndex(1049));
    Settings s = sample();
    s.FontColorB2 = 0x00ABCDEF;
    uint32_t colours[kColourCount];
    takeWorkingColours(&s, colours);
    EXPECT_EQ(0x505050u, colours[0]);
    EXPECT_EQ(0x00ABCDEFu, colours[4]);
}

// A 200 x 60 box with a 40 x 16 text: inner area 198 x 58, x0 = 79, row A at (58 - 32 - 8) / 2 = 9, row B at 29.
TEST(SettingsDialog, PreviewStampsLayerEachRow) {
    PreviewLayout l = previewLayout(200, 60, 40, 16);
    EXPECT_EQ(1, l.innerLeft);
    EXPECT_EQ(1, l.innerTop);
    EXPECT_EQ(199, l.innerRight);
    EXPECT_EQ(59, l.innerBottom);
    EXPECT_EQ(79, l.x0);
    EXPECT_EQ(9, l.rowY[0]);
    EXPECT_EQ(29, l.rowY[1]);

    // The stamps fill the table exactly: each row is a 5 by 5 square, a 3 by 3 square over it and
    // one face pixel, 35 stamps; row A uses colours 0, 1 and 2, row B starts again at colour 3.
    PreviewStamp stamps[kPreviewStampCount];
    ASSERT_EQ((uint32_t)kPreviewStampCount, previewStamps(l, stamps, kPreviewStampCount));
    int counts[kColourCount] = {};
    for (const PreviewStamp &p : stamps) counts[p.colour]++;
    EXPECT_EQ(25, counts[0]);
    EXPECT_EQ(9, counts[1]);
    EXPECT_EQ(1, counts[2]);
    EXPECT_EQ(25, counts[3]);
    // Outer edge spans x0..x0+4, inner x0+1..x0+3, face once at (x0+2, a+2); face drawn last.
    EXPECT_EQ(79, stamps[0].x);
    EXPECT_EQ(9, stamps[0].y);
    EXPECT_EQ(83, stamps[24].x);
    EXPECT_EQ(13, stamps[24].y);
    EXPECT_EQ(80, stamps[25].x);
    EXPECT_EQ(10, stamps[25].y);
    EXPECT_EQ(82, stamps[33].x);
    EXPECT_EQ(12, stamps[33].y);
    EXPECT_EQ(2, stamps[34].colour);
    EXPECT_EQ(81, stamps[34].x);
    EXPECT_EQ(11, stamps[34].y);
    // The last stamp is row B's face: the same column as row A's face, two rows below rowY[1], so
    // 29 + 2 = 31.
    EXPECT_EQ(5, stamps[69].colour);
    EXPECT_EQ(81, stamps[69].x);
    EXPECT_EQ(31, stamps[69].y);

    // The result is the number of stamps written, cut to the count the caller passes.
    EXPECT_EQ(10u, previewStamps(l, stamps, 10));  // never past the caller's table
}

}  // namespace settings_dialog_test
