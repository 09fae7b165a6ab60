; Toravell's setup program, built by scripts/package with
;   makensis -DVERSION=1.0.0 -DSTAGE=<folder of the files to install> -DOUTFILE=<setup.exe>
;            -DICON=<toravell.ico> toravell.nsi
; Installs for the current user, or for all users into Program Files when
; started elevated (/CurrentUser keeps it to the user even then); a second run
; (the same or a newer version) installs over the first in place. /S installs
; and uninstalls silently. The install folder goes on the PATH (the user's, or
; the machine's for all users), so that "toravell" works at a new command
; prompt, and under App Paths for the Run box; the uninstaller takes both away.

; 64-bit like toravell.exe; Debian's Wine starts no 32-bit program either.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include WinMessages.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Toravell"
!define PUBLISHER "The Toravell developers"
!define APP_PATHS_KEY "Software\Microsoft\Windows\CurrentVersion\App Paths\toravell.exe"
!define USER_ENVIRONMENT_KEY "Environment"
!define MACHINE_ENVIRONMENT_KEY "SYSTEM\CurrentControlSet\Control\Session Manager\Environment"

; The key of the PATH this install changes: the user's, or the machine's.
Var EnvironmentKey
; The PATH: read as it is (its %...% references unexpanded), changed by one
; entry and written back with the type it had (REG_EXPAND_SZ for a new one),
; then every window told.
; A value longer than this program's strings cannot be read whole: it is left
; as it is, never cut.
Var PathValue
Var PathEntry    ; the folder to add or take away
Var EntryStart   ; where FindPathEntry found it, -1 for nowhere
Var EntryLength
Var PathType     ; 1 REG_SZ, 2 REG_EXPAND_SZ, 0 no value

Name "Toravell ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "Toravell ${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\toravell.exe"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README.txt"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!include /CHARSET=UTF8 "setup_languages.nsh"

; The setup program's own version block, from the same version as the program's.
VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "Toravell"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "Toravell ${VERSION} setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "Copyright (c) 2026 ${PUBLISHER}, MIT License"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PUBLISHER}"

Function .onInit
  ; Elevated (an administrator's full token): for every user. Otherwise only
  ; for this one, which needs no administrator at all.
  UserInfo::GetAccountType
  Pop $0
  ; /CurrentUser: only for this user, even when elevated.
  ${GetParameters} $1
  ClearErrors
  ${GetOptions} $1 "/CurrentUser" $2
  ${IfNot} ${Errors}
    StrCpy $0 "User"
  ${EndIf}
  ${If} $0 == "Admin"
    SetShellVarContext all
    StrCpy $EnvironmentKey "${MACHINE_ENVIRONMENT_KEY}"
  ${Else}
    SetShellVarContext current
    StrCpy $EnvironmentKey "${USER_ENVIRONMENT_KEY}"
  ${EndIf}
  ; /D=folder on the command line wins; then the folder of an installed
  ; version, so an upgrade replaces it in place; then the usual place.
  ${If} $INSTDIR == ""
    ReadRegStr $INSTDIR SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ${EndIf}
  ${If} $INSTDIR == ""
    ${If} $0 == "Admin"
      StrCpy $INSTDIR "$PROGRAMFILES64\Toravell"
    ${Else}
      StrCpy $INSTDIR "$LOCALAPPDATA\Programs\Toravell"
    ${EndIf}
  ${EndIf}
FunctionEnd

Section "Toravell"
  SetOutPath "$INSTDIR"
  File "${STAGE}\toravell.exe"
  File "${STAGE}\toravell.com"
  File "${STAGE}\README.txt"
  File "${STAGE}\LICENSE.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; Started from the menu, Toravell finds the game's Cache folder itself.
  CreateShortcut "$SMPROGRAMS\Toravell.lnk" "$INSTDIR\toravell.exe" "" "$INSTDIR\toravell.exe" 0

  ; The entry in Apps & features (Programs and Features).
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "Toravell"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\toravell.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0

  ; The Run box and ShellExecute find "toravell" through App Paths.
  WriteRegStr SHCTX "${APP_PATHS_KEY}" "" "$INSTDIR\toravell.exe"
  WriteRegStr SHCTX "${APP_PATHS_KEY}" "Path" "$INSTDIR"
  ; A prompt finds toravell.com, and a script toravell.exe, only on the PATH.
  ; An install that moved to another folder takes its old entry away first.
  ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "PathEntry"
  ${If} $0 != ""
  ${AndIf} $0 != $INSTDIR
    StrCpy $PathEntry $0
    Call RemovePathEntry
    DeleteRegValue SHCTX "${UNINSTALL_KEY}" "PathEntry"
  ${EndIf}
  StrCpy $PathEntry $INSTDIR
  Call AddPathEntry
SectionEnd


!macro PATH_FUNCTIONS un
; The type of the PATH value: the instructions that read one do not tell.
Function ${un}ReadPathType
  ${If} $EnvironmentKey == "${MACHINE_ENVIRONMENT_KEY}"
    StrCpy $R0 -2147483646  ; HKEY_LOCAL_MACHINE, as the 64-bit handle it is
  ${Else}
    StrCpy $R0 -2147483647  ; HKEY_CURRENT_USER
  ${EndIf}
  StrCpy $PathType 0
  ; RRF_RT_ANY | RRF_NOEXPAND: any type, no data.
  System::Call 'advapi32::RegGetValueW(p R0, w "$EnvironmentKey", w "Path", i 0x1000ffff, *i .R1, p 0, p 0) i .R2'
  ${If} $R2 == 0
    StrCpy $PathType $R1
  ${EndIf}
FunctionEnd

; Writes $PathValue back with the type the value had.
Function ${un}WritePath
  ${If} $PathType == 1
    WriteRegStr SHCTX $EnvironmentKey "Path" $PathValue
  ${Else}
    WriteRegExpandStr SHCTX $EnvironmentKey "Path" $PathValue
  ${EndIf}
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
FunctionEnd

; Finds $PathEntry in $PathValue as one whole entry between semicolons,
; without regard to case or a closing backslash.
Function ${un}FindPathEntry
  StrLen $R0 $PathValue
  StrCpy $R1 0  ; where the entry being read starts
  StrCpy $R2 0  ; where the scan is
  StrCpy $EntryStart -1
  ${Do}
    ${If} $R2 < $R0
      StrCpy $R3 $PathValue 1 $R2
    ${Else}
      StrCpy $R3 ";"
    ${EndIf}
    ${If} $R3 == ";"
      IntOp $R4 $R2 - $R1
      ${If} $R4 > 0
        StrCpy $R5 $PathValue $R4 $R1
        ${If} $R5 == $PathEntry
        ${OrIf} $R5 == "$PathEntry\"
          StrCpy $EntryStart $R1
          StrCpy $EntryLength $R4
          Return
        ${EndIf}
      ${EndIf}
      IntOp $R1 $R2 + 1
    ${EndIf}
    IntOp $R2 $R2 + 1
  ${LoopWhile} $R2 <= $R0
FunctionEnd

; Takes $PathEntry out of the PATH with one of the semicolons beside it;
; every other entry stays as it was. An emptied value goes.
Function ${un}RemovePathEntry
  ClearErrors
  ReadRegStr $PathValue SHCTX $EnvironmentKey "Path"
  ${If} ${Errors}
    Return  ; none, or too long to have been changed by us
  ${EndIf}
  Call ${un}ReadPathType
  ${If} $PathType != 1
  ${AndIf} $PathType != 2
    Return
  ${EndIf}
  Call ${un}FindPathEntry
  ${If} $EntryStart < 0
    Return
  ${EndIf}
  StrCpy $R0 ""
  ${If} $EntryStart > 0
    ; The semicolon before it goes with it.
    IntOp $R1 $EntryStart - 1
    StrCpy $R0 $PathValue $R1  ; a length of 0 copies nothing
  ${EndIf}
  IntOp $R2 $EntryStart + $EntryLength
  StrCpy $R3 $PathValue "" $R2
  ${If} $EntryStart == 0
    ; The first: the semicolon after it goes instead.
    StrCpy $R4 $R3 1
    ${If} $R4 == ";"
      StrCpy $R3 $R3 "" 1
    ${EndIf}
  ${EndIf}
  StrCpy $PathValue "$R0$R3"
  ${If} $PathValue == ""
    DeleteRegValue SHCTX $EnvironmentKey "Path"
    SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
  ${Else}
    Call ${un}WritePath
  ${EndIf}
FunctionEnd
!macroend
!insertmacro PATH_FUNCTIONS ""
!insertmacro PATH_FUNCTIONS "un."

; Adds $PathEntry at the end of the PATH, once, and notes it for the uninstaller.
Function AddPathEntry
  ClearErrors
  ReadRegStr $PathValue SHCTX $EnvironmentKey "Path"
  ${If} ${Errors}
    ; No such value, or one too long for our strings (or not a text): only
    ; the first may be made.
    StrCpy $R0 0
    ${Do}
      ClearErrors
      EnumRegValue $R1 SHCTX $EnvironmentKey $R0
      ${If} ${Errors}
      ${OrIf} $R1 == ""
        ${ExitDo}
      ${EndIf}
      ${If} $R1 == "Path"
        DetailPrint "$(PathTooLong)"
        Return
      ${EndIf}
      IntOp $R0 $R0 + 1
    ${Loop}
    StrCpy $PathValue ""
  ${EndIf}
  Call ReadPathType
  ${If} $PathType == 0
  ${AndIf} $PathValue != ""
    Return  ; read, yet of no type: nothing to trust
  ${EndIf}
  Call FindPathEntry
  ${If} $EntryStart >= 0
    ; There already (a reinstall), by us or by hand: noted only when ours.
    Return
  ${EndIf}
  StrLen $R0 $PathValue
  StrLen $R1 $PathEntry
  IntOp $R0 $R0 + $R1
  IntOp $R0 $R0 + 2  ; a semicolon and the string's end
  ${If} $R0 >= ${NSIS_MAX_STRLEN}
    DetailPrint "$(PathTooLong)"
    Return
  ${EndIf}
  ; After a closing semicolon the entry takes one of its own, so that taking
  ; it away leaves the value as it was.
  StrCpy $R2 $PathValue 1 -1
  ${If} $PathValue == ""
    StrCpy $PathValue $PathEntry
  ${ElseIf} $R2 == ";"
    StrCpy $PathValue "$PathValue$PathEntry;"
  ${Else}
    StrCpy $PathValue "$PathValue;$PathEntry"
  ${EndIf}
  Call WritePath
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "PathEntry" $PathEntry
FunctionEnd

Function un.onInit
  ; The uninstaller removes what the setup program made, in the same place:
  ; for all users when the machine-wide entry names this folder.
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    UserInfo::GetAccountType
    Pop $1
    ${If} $1 != "Admin"
      MessageBox MB_OK|MB_ICONSTOP "$(AllUsersInstall)" /SD IDOK
      Abort
    ${EndIf}
    SetShellVarContext all
    StrCpy $EnvironmentKey "${MACHINE_ENVIRONMENT_KEY}"
  ${Else}
    SetShellVarContext current
    StrCpy $EnvironmentKey "${USER_ENVIRONMENT_KEY}"
  ${EndIf}
FunctionEnd

Section "Uninstall"
  Delete "$INSTDIR\toravell.exe"
  Delete "$INSTDIR\toravell.com"  ; an older or newer build may have had it
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  ; Only when empty: files a player put there stay, and the folder with them.
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Toravell.lnk"
  DeleteRegKey SHCTX "${APP_PATHS_KEY}"
  ; Only the entry the setup program added, not one made by hand.
  ReadRegStr $PathEntry SHCTX "${UNINSTALL_KEY}" "PathEntry"
  ${If} $PathEntry != ""
    Call un.RemovePathEntry
  ${EndIf}
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
