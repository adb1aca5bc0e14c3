; SPDX-License-Identifier: GPL-3.0-or-later
; The installer: the program for every user of the machine, in Program Files, with a Start-menu
; entry and an uninstaller that takes away everything it put there. One setup file for 32-bit
; and 64-bit Windows: it is a 32-bit program itself and installs the program built for the
; Windows it runs on.
;   makensis -DEXE64=<rgbmodel.exe> [-DEXE32=<32-bit rgbmodel.exe>] -DICON=<mainicon.ico>
;            -DVERSION=<x.y> -DVERSION_QUAD=<x.y.z.w> -DOUT=<setup.exe> rgbmodel.nsi
; Without EXE32 the setup file refuses 32-bit Windows.
;
; A running program file can be neither replaced nor removed, so setup and uninstall find an open
; program first (the mark it holds while it runs, win32/app/RunningMark.h) and then the program
; file itself, before they change anything: the user is asked to close the program (Retry or
; Cancel); a silent run (/S) changes nothing and ends with exit code 3.
Unicode true
Target x86-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "x64.nsh"

!define APPNAME "Цветовая модель RGB"
!define UNINSTKEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\RgbModel"
!define RUNNINGMARK "Local\RgbModelRunning"
; The exit code of a setup or uninstall that changed nothing because the program is open.
!define EXIT_PROGRAM_OPEN 3
!define PROGRAM_OPEN_TEXT "Программа «${APPNAME}» сейчас открыта. Закройте её и нажмите «Повтор».$\r$\n«Отмена» оставит всё как есть."

Name "${APPNAME}"
OutFile "${OUT}"
RequestExecutionLevel admin
BrandingText "${APPNAME} ${VERSION}"
VIProductVersion "${VERSION_QUAD}"
VIAddVersionKey /LANG=1049 "ProductName" "${APPNAME}"
VIAddVersionKey /LANG=1049 "FileDescription" "${APPNAME}: установка"
VIAddVersionKey /LANG=1049 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "LegalCopyright" "GNU GPL 3.0 or later"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\rgbmodel.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

; Waits until no program of this session holds the running mark: the user closes it and retries,
; or cancels (a silent run cancels at once), and the run ends with EXIT_PROGRAM_OPEN. A mark that
; exists but may not be opened (a program of another user in this session) counts as open.
!macro WAIT_FOR_PROGRAM_CLOSED un
Function ${un}WaitForProgramClosed
  ${Do}
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${RUNNINGMARK}") p.r0 ?e'
    Pop $1
    ${If} $0 P<> 0
      System::Call 'kernel32::CloseHandle(p r0)'
    ${ElseIf} $1 <> 5
      ${Break}
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${PROGRAM_OPEN_TEXT}" /SD IDCANCEL IDRETRY +3
    SetErrorLevel ${EXIT_PROGRAM_OPEN}
    Quit
  ${Loop}
FunctionEnd
!macroend
!insertmacro WAIT_FOR_PROGRAM_CLOSED ""
!insertmacro WAIT_FOR_PROGRAM_CLOSED "un."

Function .onInit
  ; The uninstall entry and the folder are the 64-bit system's on 64-bit Windows.
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
  ; The folder: /D= when given, else where the program was installed before, else Program Files.
  ${If} $INSTDIR == ""
    ReadRegStr $INSTDIR HKLM "${UNINSTKEY}" "InstallLocation"
  ${EndIf}
  ${If} $INSTDIR == ""
    ${If} ${RunningX64}
      StrCpy $INSTDIR "$PROGRAMFILES64\RgbModel"
    ${Else}
      StrCpy $INSTDIR "$PROGRAMFILES\RgbModel"
    ${EndIf}
  ${EndIf}
!ifndef EXE32
  ${IfNot} ${RunningX64}
    MessageBox MB_OK|MB_ICONSTOP "Эта программа установки — для 64-разрядной Windows." /SD IDOK
    Abort
  ${EndIf}
!endif
  Call WaitForProgramClosed
FunctionEnd

Section "Install"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  ; The program file first: a copy started meanwhile (or one of another session, which the mark
  ; does not show) keeps it in use, and then nothing else has changed yet.
  SetOverwrite try
  ${Do}
    ClearErrors
!ifdef EXE32
    ${If} ${RunningX64}
      File "/oname=rgbmodel.exe" "${EXE64}"
    ${Else}
      File "/oname=rgbmodel.exe" "${EXE32}"
    ${EndIf}
!else
    File "/oname=rgbmodel.exe" "${EXE64}"
!endif
    ${IfNot} ${Errors}
      ${Break}
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${PROGRAM_OPEN_TEXT}" /SD IDCANCEL IDRETRY +3
    SetErrorLevel ${EXIT_PROGRAM_OPEN}
    Abort
  ${Loop}
  SetOverwrite on
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${APPNAME}.lnk" "$INSTDIR\rgbmodel.exe"
  WriteRegStr HKLM "${UNINSTKEY}" "DisplayName" "${APPNAME}"
  WriteRegStr HKLM "${UNINSTKEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTKEY}" "DisplayIcon" "$INSTDIR\rgbmodel.exe"
  WriteRegStr HKLM "${UNINSTKEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTKEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTKEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTKEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTKEY}" "NoRepair" 1
SectionEnd

Function un.onInit
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
  Call un.WaitForProgramClosed
FunctionEnd

Section "Uninstall"
  SetShellVarContext all
  ; The program file first, as in setup: while it is in use nothing is removed.
  ${Do}
    ClearErrors
    Delete "$INSTDIR\rgbmodel.exe"
    ${IfNot} ${Errors}
      ${Break}
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${PROGRAM_OPEN_TEXT}" /SD IDCANCEL IDRETRY +3
    SetErrorLevel ${EXIT_PROGRAM_OPEN}
    Abort
  ${Loop}
  Delete "$SMPROGRAMS\${APPNAME}.lnk"
  DeleteRegKey HKLM "${UNINSTKEY}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd
