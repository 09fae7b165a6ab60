; The setup program's languages, as Toravell's own (po/LINGUAS): NSIS's
; language files give its pages and buttons, and the strings below give the
; script's own texts. The setup program shows the user's interface language
; when it is one of these, English otherwise (the first). Included by
; toravell.nsi as UTF-8.

!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "German"
!insertmacro MUI_LANGUAGE "Spanish"
!insertmacro MUI_LANGUAGE "French"
!insertmacro MUI_LANGUAGE "Italian"
!insertmacro MUI_LANGUAGE "Polish"
!insertmacro MUI_LANGUAGE "Russian"

; In the install's details: the PATH could not take the install folder.
LangString PathTooLong ${LANG_ENGLISH} "The PATH is too long to change: add $INSTDIR to it yourself."
LangString PathTooLong ${LANG_GERMAN} "Der PATH ist zu lang, um ihn zu ändern: Fügen Sie $INSTDIR selbst hinzu."
LangString PathTooLong ${LANG_SPANISH} "El PATH es demasiado largo para cambiarlo: añade $INSTDIR tú mismo."
LangString PathTooLong ${LANG_FRENCH} "Le PATH est trop long pour être modifié : ajoutez-y $INSTDIR vous-même."
LangString PathTooLong ${LANG_ITALIAN} "Il PATH è troppo lungo per essere modificato: aggiungi tu stesso $INSTDIR."
LangString PathTooLong ${LANG_POLISH} "Zmienna PATH jest zbyt długa, by ją zmienić: dodaj do niej $INSTDIR samodzielnie."
LangString PathTooLong ${LANG_RUSSIAN} "Переменная PATH слишком длинная для изменения: добавьте в неё $INSTDIR сами."

; The uninstaller, started without an administrator's rights for an install for every user.
LangString AllUsersInstall ${LANG_ENGLISH} "Toravell was installed for all users: remove it as an administrator."
LangString AllUsersInstall ${LANG_GERMAN} "Toravell wurde für alle Benutzer installiert: Entfernen Sie es als Administrator."
LangString AllUsersInstall ${LANG_SPANISH} "Toravell se instaló para todos los usuarios: desinstálalo como administrador."
LangString AllUsersInstall ${LANG_FRENCH} "Toravell a été installé pour tous les utilisateurs : désinstallez-le en tant qu'administrateur."
LangString AllUsersInstall ${LANG_ITALIAN} "Toravell è stato installato per tutti gli utenti: rimuovilo come amministratore."
LangString AllUsersInstall ${LANG_POLISH} "Toravell zainstalowano dla wszystkich użytkowników: usuń go jako administrator."
LangString AllUsersInstall ${LANG_RUSSIAN} "Toravell установлен для всех пользователей: удалите его от имени администратора."
