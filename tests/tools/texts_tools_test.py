#!/usr/bin/env python3
"""The text table's generator and the literal check, on small inputs with known answers."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import check_texts  # noqa: E402
import gen_texts  # noqa: E402


def generate(table_text):
    with tempfile.TemporaryDirectory() as d:
        table = os.path.join(d, "texts.def")
        with open(table, "w", encoding="utf-8") as f:
            f.write(table_text)
        return gen_texts.header(gen_texts.read_table(table))


def constant_line(header, name):
    return next(line for line in header.splitlines() if f" {name}[] = " in line)


class Generator(unittest.TestCase):
    def test_texts_become_code_page_932_escapes(self):
        cases = [
            ('TEXT(kA, "元に戻しました。")', r'"\x8C\xB3\x82\xC9\x96\xDF\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81\x42"'),
            # ASCII after a hex escape that could swallow it starts a new literal.
            ('TEXT(kA, "　Bad")', r'"\x81\x40" "Bad"'),
            ('TEXT(kA, "　[x")', r'"\x81\x40[x"'),
            ('TEXT(kA, "a\\"b\\"\\n%s\\\\")', r'"a\"b\"\n%s\\"'),
            ('TEXT(kA, "x\\0y")', r'"x\x00y"'),
            ('TEXT(kA, "ﾋﾞｯﾄ")', r'"\xCB\xDE\xAF\xC4"'),  # half-width katakana: one byte each
        ]
        for line, literal in cases:
            header = generate(line + "\n")
            self.assertTrue(constant_line(header, "kA").endswith(f"= {literal};"), (line, header))

    def test_bad_tables_fail_with_their_line(self):
        cases = [
            ('// c\nTEXT(kA, "ok")\nTEXT(kA, "again")\n', "texts.def:3: kA is defined twice"),
            ('TEXT(kA, "\u2600")\n', "texts.def:1: '\u2600' (U+2600) has no code page 932 byte"),
            ('TEXT(kA, "\\q")\n', "texts.def:1: unknown escape"),
            ('TEXT(kA "x")\n', "texts.def:1: expected TEXT"),
            ('TEXT(notK, "x")\n', "texts.def:1: expected TEXT"),
        ]
        for table, message in cases:
            with self.assertRaises(gen_texts.TableError) as caught:
                generate(table)
            self.assertIn(message, str(caught.exception))

    def test_setup_texts_become_nsis_defines(self):
        with tempfile.TemporaryDirectory() as d:
            table = os.path.join(d, "texts.def")
            with open(table, "w", encoding="utf-8") as f:
                f.write('TEXT(kTextSetupA, "閉じて$1\\n\\"x\\"\\t.")\nTEXT(kTextOther, "x")\n')
            lines = gen_texts.nsis_defines(gen_texts.read_table(table), "kTextSetup").splitlines()
        self.assertEqual(lines[1:], ['!define kTextSetupA "閉じて$$1$\\r$\\n$\\"x$\\"$\\t."'])


class Check(unittest.TestCase):
    def offenders(self, source, escapes_count=True):
        return [line for line, _ in check_texts.literal_offenders(source, escapes_count)]

    def test_finds_texts_in_literals_only(self):
        source = "\n".join([
            'int a = 1;  // コメントは自由',             # 1: comment
            'const char *b = "テキスト";',              # 2: string
            '/* "引用" in a comment',                   # 3
            '   still a comment */ char c = \'x\';',     # 4
            "int d = 1'000'000; char e = '\\x82';",      # 5: digit separators, then an escape
            'const char *f = R"(生)";',                 # 6: raw string
            'const char *g = "C:\\\\x82";',             # 7: an escaped backslash, no byte
            'const char *h = "\\x82\\xa0" "\\201";',    # 8: two escaped texts
            "char q = '\"'; const char *r = \"ok\";",   # 9: a quote in a character literal
        ])
        self.assertEqual(self.offenders(source), [2, 5, 6, 8, 8])
        # In test data the escapes are bytes, not texts.
        self.assertEqual(self.offenders(source, escapes_count=False), [2, 6])

    def test_reads_every_source_file_of_the_folders(self):
        with tempfile.TemporaryDirectory() as root:
            for relative in ["recorder/a.cpp", "recorder/a_win32.cpp", "standin/host.cpp", "tests/unit/b.h",
                             "docs/c.cpp"]:
                os.makedirs(os.path.join(root, os.path.dirname(relative)), exist_ok=True)
                with open(os.path.join(root, relative), "w") as f:
                    f.write("\n")
            checked = sorted(r for _, r in check_texts.files_to_check(root))
            self.assertEqual(checked, ["recorder/a.cpp", "recorder/a_win32.cpp", "standin/host.cpp", "tests/unit/b.h"])


if __name__ == "__main__":
    unittest.main()
