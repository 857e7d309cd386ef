#include "lyrics/file_replace_win32.h"

#include <windows.h>

#include "lyrics/lyrics_writer.h"

// The C run-time's rename refuses to replace an existing file; MoveFileExA replaces it, and with
// write-through returns only when the move is on disk.
static int moveFileReplacing(const char *from, const char *to) {
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ? 1 : 0;
}

void useWin32FileReplace() { replaceFileHook = moveFileReplacing; }
