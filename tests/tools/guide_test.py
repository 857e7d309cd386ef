#!/usr/bin/env python3
"""The user's guide names every key the modules take and every option as its settings dialog
shows it: the keys are read from the key rules (recorder/window_rules.cpp), the labels from the
dialogs (resources/settings_dialogs.rc)."""
import os
import re
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def read(path):
    with open(os.path.join(ROOT, path), encoding="utf-8-sig") as f:
        return f.read()


# How the guide writes each key the rules name.
KEY_NAMES = {
    "kKeyEscape": "Esc", "kKeyF12": "F12", "kKeyF5": "F5", "kKeyF6": "F6", "kKeyF7": "F7", "kKeyF8": "F8",
    "kKeySpace": "Space", "kKeyLeft": "Left", "kKeyRight": "Right", "kKeyUp": "Up", "kKeyDown": "Down",
    "kKeyDelete": "Delete", "kKeyReturn": "Enter", "kKeyBack": "Backspace",
    "kKeyNumpad0": "numeric keypad", "','": ", /", "'.'": "/ .", "'<'": "Shift+,", "'>'": "Shift+.",
    "'1'": "1 to 9",
}


def keys_of_rules():
    source = read("recorder/window_rules.cpp")
    keys = set(re.findall(r"case (kKey\w+|'.'):", source))
    keys |= set(re.findall(r"key >= (kKeyNumpad0)", source)) | set(re.findall(r"ch >= ('1')", source))
    return keys


def dialog_labels():
    """The captions of the settings dialogs' check boxes and texts, less their access keys; the
    notes under an option (starting with a mark or a space) are not option names."""
    labels = set()
    for kind, caption in re.findall(r'^\s*(AUTOCHECKBOX|LTEXT|GROUPBOX)\s+"([^"]*)"', read("resources/settings_dialogs.rc"), re.M):
        caption = re.sub(r"\(&.\)$", "", caption)
        if caption and caption[0] not in "＊　“":
            labels.add(caption)
    return labels


class Guide(unittest.TestCase):
    def test_every_key_is_named(self):
        guide = read("docs/vis_karaoke_guide.txt")
        keys = keys_of_rules()
        self.assertGreater(len(keys), 20)
        for key in sorted(keys):
            if key.startswith("'") and key[1].isalpha():
                name = key[1].upper()
                self.assertTrue(re.search(r"\n  [^\n]*\b%s\b" % name, guide), key)
                continue
            self.assertIn(key, KEY_NAMES, "a key the guide does not know how to name")
            self.assertTrue(KEY_NAMES[key] in guide, key)

    def test_every_option_is_named_as_its_dialog_shows_it(self):
        guide = read("docs/vis_karaoke_guide.txt")
        labels = dialog_labels()
        self.assertIn("タップ補正", labels)
        for label in sorted(labels):
            self.assertTrue(label in guide, label)


if __name__ == "__main__":
    unittest.main()
