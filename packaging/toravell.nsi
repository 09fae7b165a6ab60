; Toravell's setup program, built by scripts/package with
;   makensis -DVERSION=1.0.0 -DSTAGE=<folder of the files to install> -DOUTFILE=<setup.exe>
;            -DICON=<toravell.ico> [-DHAVE_COM] toravell.nsi
; Installs for the current user, or for all users into Program Files when
; started elevated (/CurrentUser keeps it to the user even then); a second run
; (the same or a newer version) installs over the first in place. /S installs
; and uninstalls silently.

; 64-bit like toravell.exe; Debian's Wine starts no 32-bit program either.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Toravell"
!define PUBLISHER "The Toravell developers"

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
!insertmacro MUI_LANGUAGE "English"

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
  ${Else}
    SetShellVarContext current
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
!ifdef HAVE_COM
  File "${STAGE}\toravell.com"
!endif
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
SectionEnd

Function un.onInit
  ; The uninstaller removes what the setup program made, in the same place:
  ; for all users when the machine-wide entry names this folder.
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    UserInfo::GetAccountType
    Pop $1
    ${If} $1 != "Admin"
      MessageBox MB_OK|MB_ICONSTOP "Toravell was installed for all users: remove it as an administrator." /SD IDOK
      Abort
    ${EndIf}
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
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
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
