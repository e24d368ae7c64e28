; The 64-bit stub: 64-bit Windows runs it natively, and so does a 64-bit-only Wine. Set here, as
; the first of our lines, before any data goes into the setup program.
Target amd64-unicode

; What the setup program adds to the installation that the generator writes: the window in the
; "Open with" list of the picture types it reads. It never sets itself as a type's default program:
; only the application's own key names the types, and no type's key is written.
!macro VellomarRegisterOpenWith
  WriteRegStr SHCTX "Software\Classes\Applications\Vellomar.exe" "FriendlyAppName" "Vellomar"
  WriteRegStr SHCTX "Software\Classes\Applications\Vellomar.exe\DefaultIcon" "" "$INSTDIR\bin\Vellomar.exe,0"
  WriteRegStr SHCTX "Software\Classes\Applications\Vellomar.exe\shell\open\command" "" '"$INSTDIR\bin\Vellomar.exe" "%1"'
  WriteRegStr SHCTX "Software\Classes\Applications\Vellomar.exe\SupportedTypes" ".bmp" ""
  WriteRegStr SHCTX "Software\Classes\Applications\Vellomar.exe\SupportedTypes" ".png" ""
  WriteRegStr SHCTX "Software\Classes\Applications\Vellomar.exe\SupportedTypes" ".jpg" ""
  WriteRegStr SHCTX "Software\Classes\Applications\Vellomar.exe\SupportedTypes" ".jpeg" ""
!macroend

!macro VellomarUnregisterOpenWith
  DeleteRegKey SHCTX "Software\Classes\Applications\Vellomar.exe"
  ; The generator's own uninstall steps delete the program's key under the vendor's only after
  ; these lines and leave the vendor's key behind; nothing reads the program's key after here.
  DeleteRegKey SHCTX "Software\Vellomar\Vellomar"
  DeleteRegKey /ifempty SHCTX "Software\Vellomar"
!macroend
