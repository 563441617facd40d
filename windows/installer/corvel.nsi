; The installer of Corvel for Windows. It lays out the installation, records its folder for the program
; and removes both again. /S installs or uninstalls without a window; /D=folder chooses the folder.
;
; makensis is given:
;   BUILD         the folder that holds zizuruva.exe, corvel.exe and corvel35.chm
;   SOURCE        the project's folder
;   OUTPUT        the installer's file name

; A 64-bit installer, like the program it installs.
Target amd64-unicode
!include "LogicLib.nsh"

!define PRODUCT "Corvel 3.5, Binovue edition 0.2"
!define HOME_KEY "Software\Corvel\v3.5\Windows"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Corvel 3.5 Binovue"
!define DISTRIBUTION "${SOURCE}\distribution"
!define PICTURES "${SOURCE}\windows\resources\pictures"

Name "${PRODUCT}"
OutFile "${OUTPUT}"
Icon "${PICTURES}\program.ico"
UninstallIcon "${PICTURES}\program.ico"
; A per-user installation: everything it writes belongs to the user who runs it.
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Corvel"
InstallDirRegKey HKCU "${HOME_KEY}" "Home"
SetCompressor /SOLID lzma
ShowInstDetails show

Page license
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

LicenseData "${SOURCE}\windows\resources\VIZOZARI.ZIV"

Section "Corvel"
    SetOutPath "$INSTDIR\bin"
    File "${BUILD}\zizuruva.exe"
    File "${BUILD}\corvel.exe"

    SetOutPath "$INSTDIR\sdk"
    File "${SOURCE}\windows\sdk\kyt_editor.h"
    File "${SOURCE}\windows\sdk\kyt_gui_extension.h"

    SetOutPath "$INSTDIR\INI"
    File "${DISTRIBUTION}\ini\KWTOOLS.INI"
    ; The user's own settings survive a reinstallation.
    SetOverwrite off
    File "${DISTRIBUTION}\ini\ZIZURUVA.INI"
    SetOverwrite on

    SetOutPath "$INSTDIR\RENDERER"
    File "${DISTRIBUTION}\renderer\PRESETS.INI"
    Call WriteDefaultIni
    ; Rerun files are kept here; the program never creates the folder itself.
    CreateDirectory "$INSTDIR\RENDERER\RERUN"

    SetOutPath "$INSTDIR\TILES"
    File "${PICTURES}\tile_*.bmp"

    SetOutPath "$INSTDIR\include"
    File "${DISTRIBUTION}\include\*.inc"
    ; The scenes' lettering, copied from the build machine's fonts when it has them.
    File /nonfatal "${BUILD}\fonts\DejaVuSans.ttf"
    File /nonfatal "${BUILD}\fonts\DejaVu-licence.txt"

    SetOutPath "$INSTDIR\SCENES"
    File /r "${DISTRIBUTION}\scenes\*.*"

    SetOutPath "$INSTDIR\Insert Menu"
    File "${DISTRIBUTION}\insert menu\*.*"

    SetOutPath "$INSTDIR\sounds"
    File "${DISTRIBUTION}\sounds\*.wav"

    SetOutPath "$INSTDIR\help"
    File "${BUILD}\corvel35.chm"
    File "${SOURCE}\windows\help\index.html"
    File "${SOURCE}\windows\help\stereo.html"

    SetOutPath "$INSTDIR"
    File "${SOURCE}\windows\installer\Readme.txt"
    File "${SOURCE}\windows\installer\Changes.txt"
    File "${SOURCE}\windows\installer\Revision.txt"
    File "${SOURCE}\windows\resources\VIZOZARI.ZIV"

    WriteRegStr HKCU "${HOME_KEY}" "Home" "$INSTDIR"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\bin\zizuruva.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1

    CreateDirectory "$SMPROGRAMS\Corvel"
    CreateShortCut "$SMPROGRAMS\Corvel\Corvel for Windows.lnk" "$INSTDIR\bin\zizuruva.exe"
    CreateShortCut "$SMPROGRAMS\Corvel\Uninstall Corvel.lnk" "$INSTDIR\uninstall.exe"
SectionEnd

; The renderer's options for every render. Library_Path comes before any section, so that every render finds the
; include files of this installation.
Function WriteDefaultIni
    FileOpen $0 "$INSTDIR\RENDERER\CORVEL.INI" w
    ${If} $0 == ""
        Abort "Cannot write $INSTDIR\RENDERER\CORVEL.INI"
    ${EndIf}
    FileWrite $0 "; Options for every render.$\r$\n"
    FileWrite $0 "Library_Path=$INSTDIR\include$\r$\n"
    FileWrite $0 "Display=On$\r$\n"
    FileWrite $0 "Verbose=On$\r$\n"
    FileWrite $0 "Output_File_Type=N$\r$\n"
    FileClose $0
FunctionEnd

Section "Uninstall"
    Delete "$INSTDIR\bin\zizuruva.exe"
    Delete "$INSTDIR\bin\corvel.exe"
    RMDir "$INSTDIR\bin"
    RMDir /r "$INSTDIR\sdk"
    RMDir /r "$INSTDIR\TILES"
    RMDir /r "$INSTDIR\include"
    RMDir /r "$INSTDIR\SCENES"
    RMDir /r "$INSTDIR\Insert Menu"
    RMDir /r "$INSTDIR\sounds"
    RMDir /r "$INSTDIR\help"
    RMDir /r "$INSTDIR\RENDERER"
    RMDir /r "$INSTDIR\INI"
    Delete "$INSTDIR\Readme.txt"
    Delete "$INSTDIR\Changes.txt"
    Delete "$INSTDIR\Revision.txt"
    Delete "$INSTDIR\VIZOZARI.ZIV"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"

    RMDir /r "$SMPROGRAMS\Corvel"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    DeleteRegKey HKCU "Software\Corvel"
    DeleteRegKey HKCU "AppEvents\Schemes\Apps\ZIZuruva"
SectionEnd
