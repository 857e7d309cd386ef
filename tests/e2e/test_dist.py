"""What users get (tools/dist.sh): the zip's files, the DLL's version resource, and the setup program
under Wine: a silent install into a fresh plug-in folder, the host loading the plug-in from there,
setup and uninstaller refusing while it is loaded, an install over it keeping the user's files, and
the uninstaller leaving only those."""
import os
import re
import shutil
import struct
import subprocess
import sys
import time
import zipfile

sys.path.insert(0, os.path.dirname(__file__))
from harness import (check, host_command, lyricsdump, main, project_version, read_run, run_wine, wine_env,
                     win_dir)  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
DIST = os.environ.get("KARAOKE_DIST", os.path.join(ROOT, "out", "dist"))
PROGRAM_FILES = {"vis_karaoke.dll", "moa_skin.bmp", "moa_skin.txt", "vis_karaoke_guide.txt"}
UNINSTALLER = "vis_karaoke_uninstall.exe"
SETTINGS_KEY = "HKCU\\Software\\vis_karaoke"
UNINSTALL_KEY = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\vis_karaoke"
WINE_TIMEOUT = 120


VERSION = project_version()
VERSION_TEXT = "%d.%d.%d" % VERSION
SETUP = os.path.join(DIST, "vis_karaoke-%s-setup.exe" % VERSION_TEXT)


def wine(*args):
    return run_wine(args, WINE_TIMEOUT)


def reg_values(key):
    """{name: value} of a registry key, None when it does not exist."""
    result = wine("reg", "query", key)
    if result.returncode != 0:
        return None
    values = {}
    for line in result.stdout.decode("utf-8", errors="replace").splitlines():
        m = re.match(r"\s+(\S+)\s+REG_\w+\s+(.*)$", line)
        if m:
            values[m.group(1)] = m.group(2).strip()
    return values


def read(path):
    with open(path, "rb") as f:
        return f.read()


def contents(folder):
    return {name: read(os.path.join(folder, name)) for name in os.listdir(folder)}


def version_strings(pe):
    """The StringFileInfo values of a version resource, read from the PE file's bytes (UTF-16)."""
    values = {}
    for name in ("FileVersion", "ProductVersion", "FileDescription", "LegalCopyright"):
        key = (name + "\0").encode("utf-16-le")
        at = pe.find(key)
        if at < 0:
            continue
        at += len(key)
        at += (4 - at % 4) % 4  # values start on a 32-bit boundary
        end = at
        while pe[end:end + 2] != b"\0\0":
            end += 2
        values[name] = pe[at:end].decode("utf-16-le")
    return values


def test_dll_version_resource_is_the_project_version():
    major, minor, patch = VERSION
    for dll in (os.path.join(DIST, "vis_karaoke.dll"), os.path.join(os.environ.get("KARAOKE_BUILD", "build/mingw"),
                                                                   "vis_karaoke.dll")):
        pe = read(dll)
        fixed = pe.find(struct.pack("<I", 0xFEEF04BD))
        check(fixed >= 0, dll + ": a version resource")
        file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<4I", pe, fixed + 8)
        numbers = ((major << 16) | minor, patch << 16)
        check((file_ms, file_ls) == numbers and (product_ms, product_ls) == numbers,
              "%s: file and product version %x.%x %x.%x" % (dll, file_ms, file_ls, product_ms, product_ls))
        strings = version_strings(pe)
        check(strings.get("FileVersion") == VERSION_TEXT and strings.get("ProductVersion") == VERSION_TEXT,
              "%s: version strings %r" % (dll, strings))
        check("vis_karaoke" in strings.get("FileDescription", "")
              and strings.get("LegalCopyright", "").startswith("Copyright"), "%s: %r" % (dll, strings))
    dump = lyricsdump("--version")
    check(dump.returncode == 0 and dump.stdout == ("lyricsdump %s\n" % VERSION_TEXT).encode(),
          "lyricsdump --version: %r" % dump.stdout)


def test_zip_holds_the_program_files_and_a_readme():
    with zipfile.ZipFile(os.path.join(DIST, "vis_karaoke-%s.zip" % VERSION_TEXT)) as z:
        check(set(z.namelist()) == PROGRAM_FILES | {"readme.txt"}, "zip listing %r" % z.namelist())
        for name in PROGRAM_FILES:
            check(z.read(name) == read(os.path.join(DIST, name)), name + " as built")
        readme = z.read("readme.txt").decode("ascii")
    check(VERSION_TEXT in readme and "moa_amp.ini" in readme and "\r\n" in readme, "readme: " + readme)


# The user's own files in the plug-in folder: settings, and lyrics for the song the host plays.
USER_INI = b"[KARAOKE recorder]\r\nwin_x=200\r\nwin_y=100\r\n"
USER_MOA = b"@title=Mine\r\n@artist=Me\r\n\r\n[00:01:00]my own line[00:03:00]\r\n"

# The recorder loads the song beside the plug-in, then stays loaded until the test is done.
HOST_SCRIPT = """playlist %s\\user.mp3|user|60
init
status
log loaded
until $DIR\\released
quit
"""


def wait_for(condition, what, seconds=60):
    deadline = time.monotonic() + seconds
    while not condition():
        check(time.monotonic() < deadline, "waited %d s for %s" % (seconds, what))
        time.sleep(0.1)


def test_setup_installs_upgrades_and_uninstalls():
    check(os.path.exists(SETUP), SETUP + " built")
    plugins, plugins_win = win_dir("dist_plugins")
    shutil.rmtree(plugins, ignore_errors=True)
    os.makedirs(plugins)

    # A silent install into a fresh folder.
    result = wine(SETUP, "/S", "/D=" + plugins_win)
    check(result.returncode == 0, "setup exit code %d" % result.returncode)
    installed = contents(plugins)
    check(set(installed) == PROGRAM_FILES | {UNINSTALLER}, "installed %r" % sorted(installed))
    for name in PROGRAM_FILES:
        check(installed[name] == read(os.path.join(DIST, name)), name + " installed as built")
    entry = reg_values(UNINSTALL_KEY)
    uninstall_command = '"%s\\%s"' % (plugins_win, UNINSTALLER)
    check(entry is not None and entry.get("DisplayVersion") == VERSION_TEXT
          and entry.get("UninstallString") == uninstall_command
          and entry.get("QuietUninstallString") == uninstall_command + " /S"
          and entry.get("InstallLocation") == plugins_win, "uninstall entry %r" % entry)
    remembered = reg_values(SETTINGS_KEY)
    check(remembered == {"PluginFolder": plugins_win}, "the folder remembered: %r" % remembered)

    # The player (the host) loads the installed plug-in and shows the user's lyrics; while it runs,
    # setup and the uninstaller (run in place, so that its exit code is its own) refuse.
    with open(os.path.join(plugins, "moa_amp.ini"), "wb") as f:
        f.write(USER_INI)
    with open(os.path.join(plugins, "user.moa"), "wb") as f:
        f.write(USER_MOA)
    host, host_win = win_dir("dist_host")
    shutil.rmtree(host, ignore_errors=True)
    os.makedirs(host)
    cmd = host_command(host, host_win, HOST_SCRIPT % plugins_win, plugins_win + "\\vis_karaoke.dll", module=1,
                       desktop=False)
    player = subprocess.Popen(cmd, env=wine_env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wait_for(lambda: player.poll() is not None or read_run(host, host_win).has("log loaded"),
                 "the host to load the plug-in")
        before = contents(plugins)
        refused_setup = wine(SETUP, "/S", "/D=" + plugins_win).returncode
        refused_uninstall = wine(os.path.join(plugins, UNINSTALLER), "/S", "_?=" + plugins_win).returncode
        after = contents(plugins)
    finally:
        open(os.path.join(host, "released"), "w").close()
        player.wait()
    run = read_run(host, host_win)
    check(run.has('status "Mine / Me"  をロードしました。') and run.ended(), "the lyrics shown", run)
    check(refused_setup == 2 and refused_uninstall == 2,
          "refused while loaded: setup %d, uninstaller %d" % (refused_setup, refused_uninstall))
    check(after == before, "nothing changed while loaded")

    # An install over it (an older guide stands for an older version's files), into the folder
    # setup remembered, replaces the program files and keeps the user's byte for byte.
    user = {name: read(os.path.join(plugins, name)) for name in ("moa_amp.ini", "user.moa")}
    with open(os.path.join(plugins, "vis_karaoke_guide.txt"), "wb") as f:
        f.write(b"an older guide\r\n")
    result = wine(SETUP, "/S")
    check(result.returncode == 0, "second setup exit code %d" % result.returncode)
    upgraded = contents(plugins)
    check(set(upgraded) == PROGRAM_FILES | {UNINSTALLER} | set(user), "after the upgrade %r" % sorted(upgraded))
    for name in PROGRAM_FILES:
        check(upgraded[name] == read(os.path.join(DIST, name)), name + " replaced")
    check(all(upgraded[name] == data for name, data in user.items()), "the user's files kept")

    # The uninstaller as the list of programs runs it. It goes on in a copy of itself and removes
    # itself last.
    quiet = re.match(r'"([^"]+)" /S$', entry["QuietUninstallString"])
    wine(quiet.group(1), "/S")
    wait_for(lambda: not os.path.exists(os.path.join(plugins, UNINSTALLER)), "the uninstaller to finish")
    check(contents(plugins) == user, "only the user's files left: %r" % sorted(os.listdir(plugins)))
    check(reg_values(UNINSTALL_KEY) is None, "uninstall entry removed")
    check(reg_values(SETTINGS_KEY) is None, "the remembered folder removed")


if __name__ == "__main__":
    sys.exit(main(globals()))
