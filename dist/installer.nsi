; The setup program of the plug-in, built by tools/dist.sh:
;   makensis -INPUTCHARSET UTF8 -DVERSION_NSH=<build>/version.nsh -DTEXTS_NSH=<texts.nsh>
;            -DFILES=<folder of the files> -DOUTFILE=<setup.exe> installer.nsi
; version.nsh, written by CMake, defines VERSION and COPYRIGHT from the project's version;
; texts.nsh the kTextSetup texts of resources/texts.def (tools/gen_texts.py --nsis).
;
; It copies the program files into the player's plug-in folder the user chooses (no folder is
; guessed; the last one used is offered again), writes an uninstaller beside them and registers it
; in the current user's list of installed programs. Everything else in that folder is the user's
; (moa_amp.ini, skins, lyrics, pictures): setup never writes it and the uninstaller never removes it.
; Both stop before touching a file while a running player has the plug-in loaded.
;
; Silent: setup.exe /S /D=<folder>; exit code 2 when the plug-in is in use or no folder is known.

Unicode true
!include MUI2.nsh

!ifndef VERSION_NSH | TEXTS_NSH | FILES | OUTFILE
  !error "VERSION_NSH, TEXTS_NSH, FILES and OUTFILE must be defined"
!endif
!include "${VERSION_NSH}"
!include "${TEXTS_NSH}"

!define PRODUCT "vis_karaoke"
!define UNINSTALLER "vis_karaoke_uninstall.exe"
!define SETTINGS_KEY "Software\vis_karaoke"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\vis_karaoke"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
SetCompressor /SOLID lzma
; A plug-in folder under Program Files needs an administrator; one in the user's profile does not.
RequestExecutionLevel highest
InstallDir ""
InstallDirRegKey HKCU "${SETTINGS_KEY}" "PluginFolder"
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1041 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1041 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1041 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1041 "FileDescription" "${kTextSetupDescription} ${VERSION}"
VIAddVersionKey /LANG=1041 "LegalCopyright" "${COPYRIGHT}"

!define MUI_ICON "${NSISDIR}\Contrib\Graphics\Icons\modern-install.ico"
!define MUI_UNICON "${NSISDIR}\Contrib\Graphics\Icons\modern-uninstall.ico"

!define MUI_DIRECTORYPAGE_TEXT_TOP "${kTextSetupFolderPrompt}"
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "${kTextSetupFolderLabel}"
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE leaveFolderPage
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TITLE "${kTextSetupDoneTitle}"
!define MUI_FINISHPAGE_TEXT "${kTextSetupDoneText}"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "Japanese"

; Pushes 1 when a running player has the plug-in in $INSTDIR loaded, else 0: Windows refuses to
; open a loaded library's file for writing with a sharing violation (32). Any other failure (no
; right to write there) is left to the file copy, whose own message says so. Asked before any file
; is touched, so a refusal never leaves half a plug-in.
!macro DEFINE_IS_LOADED PREFIX
Function ${PREFIX}isPluginLoaded
  Push $0
  Push $1
  ; CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL)
  System::Call 'kernel32::CreateFileW(w "$INSTDIR\vis_karaoke.dll", i 0x40000000, i 1, p 0, i 3, i 0, p 0) p .r0 ?e'
  Pop $1
  IntPtrCmp $0 -1 failed
  System::Call 'kernel32::CloseHandle(p r0)'
  StrCpy $0 0
  Goto done
failed:
  StrCpy $0 0
  IntCmp $1 32 0 done done
  StrCpy $0 1
done:
  Pop $1
  Exch $0
FunctionEnd
!macroend
!insertmacro DEFINE_IS_LOADED ""
!insertmacro DEFINE_IS_LOADED "un."

Function .onInit
  ; Silent and no folder given nor remembered: nothing to install into.
  IfSilent 0 done
  StrCmp $INSTDIR "" 0 done
  SetErrorLevel 2
  Quit
done:
FunctionEnd

; The user stays on the folder page, can close the player and go on.
Function leaveFolderPage
  Call isPluginLoaded
  Pop $0
  StrCmp $0 1 0 done
  MessageBox MB_OK|MB_ICONSTOP "${kTextSetupInUse}"
  Abort
done:
FunctionEnd

Section
  ; The folder page asked already; a silent setup is asked here.
  Call isPluginLoaded
  Pop $0
  StrCmp $0 1 0 copy
  MessageBox MB_OK|MB_ICONSTOP "${kTextSetupInUse}" /SD IDOK
  SetErrorLevel 2
  Quit
copy:
  SetOutPath "$INSTDIR"
  SetOverwrite on
  File "${FILES}\vis_karaoke.dll"
  File "${FILES}\moa_skin.bmp"
  File "${FILES}\moa_skin.txt"
  File "${FILES}\vis_karaoke_guide.txt"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  WriteRegStr HKCU "${SETTINGS_KEY}" "PluginFolder" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} ${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "the ${PRODUCT} developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${UNINSTALLER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Function un.onInit
  Call un.isPluginLoaded
  Pop $0
  StrCmp $0 1 0 done
  MessageBox MB_OK|MB_ICONSTOP "${kTextSetupInUse}" /SD IDOK
  SetErrorLevel 2
  Quit
done:
FunctionEnd

; Exactly the files setup copied; the uninstaller itself goes last, once the entries are gone.
Section Uninstall
  Delete "$INSTDIR\vis_karaoke.dll"
  Delete "$INSTDIR\moa_skin.bmp"
  Delete "$INSTDIR\moa_skin.txt"
  Delete "$INSTDIR\vis_karaoke_guide.txt"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "${SETTINGS_KEY}"
  Delete "$INSTDIR\${UNINSTALLER}"
SectionEnd
