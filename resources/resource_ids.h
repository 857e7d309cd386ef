// Resource and command numbers shared by the resource script and the code. Plain #defines so that
// the resource compiler reads them too.
#pragma once

#define IDD_PLAYER_SETTINGS 102
#define IDR_MENU_RECORDER 106
#define IDI_KARAOKE 107
#define IDR_ACCELERATORS 110
#define IDD_RECORDER_SETTINGS 116
#define IDR_MENU_ANIMEDIT 119

#define IDC_STATUSBAR 101

#define CMD_SAVE 40002
#define CMD_QUIT 40004
#define CMD_REDO_ALL 40007
#define CMD_VERSION 40008
#define CMD_SONG_INFO 40009
#define CMD_SETTINGS 40012
#define CMD_UNDO 40013
#define CMD_FRAME_DEFINITION 40015
#define CMD_EDIT_TAG 40020
#define CMD_EDIT_LYRICS 40021
#define CMD_ALWAYS_ON_TOP 40022
