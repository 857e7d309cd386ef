// The numbers of the host's queries and commands, shared by the portable core (which decides which
// command to send) and the Win32 layer (which sends them).
#pragma once

// Host queries: WM_USER with the query number in lParam.
enum HostQuery {
    kQueryPlayState = 104,
    kQueryPosition = 105,
    kQueryPlaylistLength = 124,
    kQueryPlaylistPosition = 125,
    kQueryEntryPath = 211,
    kQueryEntryTitle = 212,
};

// Host requests: WM_USER with the request number in lParam and its argument in wParam.
enum HostRequest {
    kRequestJumpToTime = 106,  // wParam: the position to play from, in ms
};

// Host commands: WM_COMMAND with the command in wParam.
enum HostCommand {
    kCmdPrevious = 40044,
    kCmdPlay = 40045,
    kCmdStop = 40047,
    kCmdNext = 40048,
    kCmdVolumeUp = 40058,
    kCmdVolumeDown = 40059,
    kCmdForward5s = 40060,
    kCmdBack5s = 40061,
};

enum { kCopyDataAddFile = 100 };
