#!/usr/bin/env bash
# The plug-in as the player loads it: a 32-bit i386 DLL exporting winampVisGetHeader undecorated
# and importing nothing but the system's own DLLs.
set -u
export LC_ALL=C  # objdump speaks the locale's language otherwise
root=$(cd "$(dirname "$0")/../.." && pwd)
dll="$root/${KARAOKE_BUILD:-build/mingw}/vis_karaoke.dll"
passed=0; failed=0
result() {  # result NAME STATUS
  if [ "$2" = 0 ]; then passed=$((passed + 1)); else echo "FAIL $1"; failed=$((failed + 1)); fi
}
format=$(i686-w64-mingw32-objdump -f "$dll" 2>&1)
headers=$(i686-w64-mingw32-objdump -p "$dll" 2>&1)
[[ "$format" == *"file format pei-i386"* ]]; result "PE32 i386 ($format)" $?
exports=$(sed -n '/Ordinal\/Name Pointer/,/^$/p' <<<"$headers" | sed -n 's/^\s*\[ *[0-9]*\] //p')
[ "$exports" = "winampVisGetHeader" ]; result "exactly one undecorated export (got: $exports)" $?
system=" comctl32.dll comdlg32.dll ddraw.dll gdi32.dll kernel32.dll msvcrt.dll shell32.dll user32.dll "
imports=$(sed -n 's/^\s*DLL Name: //p' <<<"$headers" | tr 'A-Z' 'a-z')
[ -n "$imports" ]; result "the import table is readable" $?
for name in $imports; do
  [[ "$system" == *" $name "* ]]; result "system import $name" $?
done
echo "dll: $passed passed, $failed failed"
[ $failed = 0 ]
