// A dialog's controls for the tests of the dialogs' rules, behind the DialogControls interface.
#pragma once
#include <stdio.h>

#include <map>
#include <string>

#include "settings/dialog_controls.h"

// A dialog's controls as a map from id to text / check state / enabled state. Only the controls
// given a text exist; reading another one fails as on a dialog without it.
struct FakeDialog {
    std::map<int32_t, std::string> text;
    std::map<int32_t, int32_t> checked;
    std::map<int32_t, int32_t> enabled;

    static int32_t getText(void *context, int32_t id, char *out, uint32_t outSize) {
        FakeDialog *d = (FakeDialog *)context;
        auto it = d->text.find(id);
        if (it == d->text.end()) return 0;
        snprintf(out, outSize, "%s", it->second.c_str());
        return 1;
    }
    static void setText(void *context, int32_t id, const char *value) {
        ((FakeDialog *)context)->text[id] = value;
    }
    static int32_t isChecked(void *context, int32_t id) {
        FakeDialog *d = (FakeDialog *)context;
        auto it = d->checked.find(id);
        return it == d->checked.end() ? 0 : it->second;
    }
    static void setChecked(void *context, int32_t id, int32_t on) {
        ((FakeDialog *)context)->checked[id] = on;
    }
    static void setEnabled(void *context, int32_t id, int32_t on) {
        ((FakeDialog *)context)->enabled[id] = on;
    }
    DialogControls controls() { return {this, getText, setText, isChecked, setChecked, setEnabled}; }
};
