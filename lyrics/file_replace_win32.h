// Saving on Windows: the finished temporary file replaces the old lyrics file in one system call.
#pragma once

// Installs the MoveFileExA replacement as the writer's `replaceFileHook`.
void useWin32FileReplace();
