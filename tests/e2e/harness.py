"""End-to-end harness: runs the stand-in host under Wine with a script and returns its log.

Each test gets its own folder inside the Wine prefix (C:\\e2e\\<name>) holding a copy of the
plug-in, so the settings file beside it starts fresh. The environment (WINEPREFIX, DISPLAY,
KARAOKE_BUILD) is set by tools/test.sh, which starts one Xvfb and one Wine prefix per run.
"""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import traceback

PREFIX = os.environ.get("WINEPREFIX", "")
BUILD = os.environ.get("KARAOKE_BUILD", "build/mingw")
HOST_TIMEOUT = 90


def wine_env():
    """The environment of a Wine program: the test's as it is at the call, Wine's messages off,
    Japanese text."""
    return dict(os.environ, WINEDEBUG="-all", LC_ALL="ja_JP.UTF-8")


def win_dir(name):
    """Host folder and Windows path of a test's own folder."""
    unix = os.path.join(PREFIX, "drive_c", "e2e", name)
    return unix, "C:\\e2e\\" + name


def fresh_dir(name):
    unix, win = win_dir(name)
    shutil.rmtree(unix, ignore_errors=True)
    os.makedirs(unix)
    shutil.copy(os.path.join(BUILD, "vis_karaoke.dll"), unix)
    return unix, win


def write_file(unix_dir, name, text):
    """Writes a text file as the plug-in's users have them: Shift-JIS with CR LF line ends."""
    with open(os.path.join(unix_dir, name), "w", encoding="cp932", newline="\r\n") as f:
        f.write(text)


def with_files(files, extra=None):
    """A run_host setup writing {name: text} into the test's folder, then calling extra(folder)."""
    def setup(unix_dir):
        for name, text in files.items():
            write_file(unix_dir, name, text)
        if extra:
            extra(unix_dir)
    return setup


# A song whose first line gets a tag from a click while it plays: the document then has changes.
SPRING_SONG = """@title=Spring
@artist=Traditional

[00:01:00]first line here
[00:05:00]second line here
[00:09:00]third line here
"""
CLICK_A_TAG = """play
pos 2000
init
render 3
move 60 39
render 2
click 60 39
render 2
"""
SPRING_SAVE_QUESTION = "messagebox zizodo | Spring/Traditional の変更を保存しますか？"


class Run:
    def __init__(self, lines, folder_unix, folder_win):
        self.lines = lines
        self.unix = folder_unix
        self.win = folder_win

    def ended(self):
        """The host ran its whole script (it logs "end" after the last step)."""
        return bool(self.lines) and self.lines[-1] == "end"

    def lacks(self, text):
        """No line is or starts with `text`, in a run that got to its end."""
        return self.ended() and not self.has(text)

    def has(self, text):
        return any(text == l or l.startswith(text) for l in self.lines)

    def find(self, prefix):
        return [l for l in self.lines if l.startswith(prefix)]

    def count(self, prefix):
        return len(self.find(prefix))

    def file(self, name):
        return os.path.join(self.unix, name)

    def __str__(self):
        return "\n".join(self.lines)


def run_host(name, script, module=0, desktop=True, realtime=False, keep=False, setup=None,
             timeout=HOST_TIMEOUT - 10, env=None):
    """Runs `script` (text; `$DIR` stands for the test folder's Windows path) in the host, which
    ends the run itself after `timeout` seconds; `env`: variables of this run's environment."""
    if keep:
        unix, win = win_dir(name)
    else:
        unix, win = fresh_dir(name)
    if setup:
        setup(unix)
    cmd = host_command(unix, win, script, win + "\\vis_karaoke.dll", module, desktop, realtime, timeout)
    subprocess.run(cmd, env=dict(wine_env(), **(env or {})), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return read_run(unix, win)


def host_command(unix, win, script, dll, module=0, desktop=True, realtime=False, timeout=HOST_TIMEOUT - 10):
    """Writes `script` into the folder (unix, win) and returns the command line running it in the
    host on `dll` (a Windows path), logging into the same folder."""
    script = script.replace("$DIR", win)
    with open(os.path.join(unix, "steps.script"), "w", encoding="utf-8") as f:
        f.write(script)
    host = os.path.abspath(os.path.join(BUILD, "karaoke_host.exe"))
    args = [host, "--dll", dll, "--module", str(module), "--log", win + "\\host.log", "--timeout", str(timeout)]
    if realtime:
        args.append("--realtime")
    args.append(win + "\\steps.script")
    cmd = ["timeout", str(HOST_TIMEOUT), "wine"]
    if desktop:
        cmd += ["explorer", "/desktop=karaoke,640x480"]
    return cmd + args


def read_run(unix, win):
    log = os.path.join(unix, "host.log")
    lines = []
    if os.path.exists(log):
        with open(log, encoding="utf-8", errors="replace") as f:
            lines = [l.rstrip("\n") for l in f]
    return Run(lines, unix, win)


def project_version():
    """(major, minor, patch): the version of the CMake project, which the built files carry."""
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    with open(os.path.join(root, "CMakeLists.txt"), encoding="utf-8") as f:
        found = re.search(r"project\(karaoke VERSION (\d+)\.(\d+)\.(\d+)", f.read())
    check(found is not None, "CMakeLists.txt names the project's version")
    return tuple(int(n) for n in found.groups())


def run_wine(args, timeout=60):
    """Runs a Windows program under Wine and returns its exit code and output. The output goes
    through files, not pipes: the first program of a run starts Wine's own services, which keep a
    pipe open after the program ended."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        result = subprocess.run(["timeout", str(timeout), "wine"] + list(args), env=wine_env(), stdout=out,
                                stderr=err)
        out.seek(0)
        err.seek(0)
        return subprocess.CompletedProcess(result.args, result.returncode, out.read(), err.read())


def lyricsdump(*args):
    """Runs lyricsdump.exe under Wine; its report is Shift-JIS on stdout."""
    return run_wine([os.path.abspath(os.path.join(BUILD, "lyricsdump.exe"))] + list(args))


class Bitmap:
    """A 24-bit BMP as the host writes it; pixel(x, y) with y from the top."""

    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        self.offset = struct.unpack_from("<I", data, 10)[0]
        self.width, self.height = struct.unpack_from("<ii", data, 18)
        self.stride = (self.width * 3 + 3) & ~3
        self.data = data

    def pixel(self, x, y):
        row = self.height - 1 - y
        i = self.offset + row * self.stride + x * 3
        b, g, r = self.data[i], self.data[i + 1], self.data[i + 2]
        return (r, g, b)

    def all_black(self):
        return all(self.pixel(x, y) == (0, 0, 0)
                   for y in range(0, self.height, 7) for x in range(0, self.width, 5))


def close(a, b, tol=8):
    return all(abs(x - y) <= tol for x, y in zip(a, b))


def check(condition, message, run=None):
    if not condition:
        raise AssertionError(message + ("\n--- host log ---\n" + str(run) if run is not None else ""))


def first_difference(a, b):
    """Where two bitmaps first differ, for a message."""
    if (a.width, a.height) != (b.width, b.height):
        return "size %dx%d against %dx%d" % (a.width, a.height, b.width, b.height)
    for y in range(a.height):
        for x in range(a.width):
            if a.pixel(x, y) != b.pixel(x, y):
                return "(%d, %d): %s against %s" % (x, y, a.pixel(x, y), b.pixel(x, y))
    return "none"


def check_same_capture(first, second, name, what=None):
    """Capture `name` (a file of both runs' folders) taken in both runs, with the same pixels."""
    paths = (first.file(name), second.file(name))
    check(all(os.path.exists(p) for p in paths), "both captured: " + name, first)
    a, b = Bitmap(paths[0]), Bitmap(paths[1])
    check(a.data == b.data, "%s: the same pixels; first difference %s" % (what or name, first_difference(a, b)), first)


def main(module_globals):
    """Runs every test_* function of the calling module (or those named on the command line)."""
    names = sys.argv[1:] or sorted(n for n in module_globals if n.startswith("test_"))
    passed = failed = 0
    for name in names:
        try:
            module_globals[name]()
            print("ok   " + name, flush=True)
            passed += 1
        except Exception:
            print("FAIL " + name, flush=True)
            traceback.print_exc()
            failed += 1
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0
