<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>CommandLine</name>
    <message>
        <source>Shows this help and exits.</source>
        <translation>Zeigt diese Hilfe und beendet sich.</translation>
    </message>
    <message>
        <source>Shows the version and exits.</source>
        <translation>Zeigt die Version und beendet sich.</translation>
    </message>
    <message>
        <source>Starts Tovik when you log in (on) or no longer (off), then exits.</source>
        <translation>Startet Tovik bei der Anmeldung (on) oder nicht mehr (off) und beendet sich dann.</translation>
    </message>
    <message>
        <source>Opens a panel of the running owl (starting one if none runs).</source>
        <translation>Öffnet ein Fenster der laufenden Eule (und startet eine, wenn keine läuft).</translation>
    </message>
    <message>
        <source>Puts the running owl away until --show.</source>
        <translation>Räumt die laufende Eule bis --show weg.</translation>
    </message>
    <message>
        <source>Brings the owl back (starting one if none runs); the same as a plain start.</source>
        <translation>Holt die Eule zurück (und startet eine, wenn keine läuft); wie ein einfacher Start.</translation>
    </message>
    <message>
        <source>A small owl that keeps you company on your desktop.
Right-click the owl for its menu; Quit there ends Tovik.</source>
        <translation>Eine kleine Eule, die dir auf deinem Bildschirm Gesellschaft leistet.
Ein Rechtsklick auf die Eule öffnet ihr Menü; „Beenden“ dort beendet Tovik.</translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation>Unerwartetes Argument „%1“.</translation>
    </message>
    <message>
        <source>%1 cannot be given together.</source>
        <comment>%1 lists options, such as --hide and --show</comment>
        <translation>%1 können nicht zusammen angegeben werden.</translation>
    </message>
    <message>
        <source> and </source>
        <comment>between two options</comment>
        <translation> und </translation>
    </message>
    <message>
        <source>--open is given more than once.</source>
        <translation>--open ist mehrfach angegeben.</translation>
    </message>
    <message>
        <source>--open takes settings, notes or showcase, not &apos;%1&apos;.</source>
        <comment>the option&apos;s values stay in English</comment>
        <translation>--open erwartet settings, notes oder showcase, nicht „%1“.</translation>
    </message>
    <message>
        <source>--autostart is given more than once.</source>
        <translation>--autostart ist mehrfach angegeben.</translation>
    </message>
    <message>
        <source>--autostart takes on or off, not &apos;%1&apos;.</source>
        <comment>the option&apos;s values stay in English</comment>
        <translation>--autostart erwartet on oder off, nicht „%1“.</translation>
    </message>
    <message>
        <source>Unknown option &apos;%1&apos;.</source>
        <translation>Unbekannte Option „%1“.</translation>
    </message>
    <message>
        <source>%1 needs a value: %2.</source>
        <comment>%1 is an option, %2 its values, such as on|off</comment>
        <translation>%1 braucht einen Wert: %2.</translation>
    </message>
</context>
<context>
    <name>ControlsController</name>
    <message>
        <source>Not saved yet: Save applies these values</source>
        <comment>the panel was closed with edits not saved</comment>
        <translation>Noch nicht gespeichert: „Speichern“ übernimmt diese Werte</translation>
    </message>
    <message>
        <source>sec</source>
        <comment>short for seconds, after a number</comment>
        <translation>Sek.</translation>
    </message>
    <message>
        <source>px</source>
        <comment>short for pixels, after a number</comment>
        <translation>px</translation>
    </message>
    <message>
        <source>Tovik’s little control room</source>
        <translation>Toviks kleiner Kontrollraum</translation>
    </message>
    <message>
        <source>Shape how your explorer moves, rests, and dreams.</source>
        <translation>Bestimme, wie sich dein Entdecker bewegt, ausruht und träumt.</translation>
    </message>
    <message>
        <source>Sit after</source>
        <translation>Sitzen nach</translation>
    </message>
    <message>
        <source>Sleep after</source>
        <translation>Schlafen nach</translation>
    </message>
    <message>
        <source>sec idle</source>
        <comment>after a number of seconds without being touched</comment>
        <translation>Sek. Ruhe</translation>
    </message>
    <message>
        <source>Idle pose interval</source>
        <translation>Wechsel der Ruheposen</translation>
    </message>
    <message>
        <source>Pet size</source>
        <translation>Größe der Eule</translation>
    </message>
    <message>
        <source>Movement sequence</source>
        <translation>Bewegungsablauf</translation>
    </message>
    <message>
        <source>Steps loop in order. Choose a move and duration for each step.</source>
        <translation>Die Schritte wiederholen sich der Reihe nach. Wähle für jeden Schritt eine Bewegung und eine Dauer.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Step added · choose a move</source>
        <translation>Schritt hinzugefügt · wähle eine Bewegung</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Gespeichert</translation>
    </message>
    <message>
        <source>Saving…</source>
        <translation>Wird gespeichert …</translation>
    </message>
    <message>
        <source>Could not save</source>
        <translation>Speichern fehlgeschlagen</translation>
    </message>
    <message>
        <source>%1 · the unreadable settings file is kept as %2</source>
        <comment>%1 is Saved or Could not save; %2 is a file name</comment>
        <translation>%1 · die unlesbare Einstellungsdatei ist aufbewahrt als %2</translation>
    </message>
    <message>
        <source>Settings file not used: %1</source>
        <comment>%1 says why, as in: it is not JSON</comment>
        <translation>Einstellungsdatei nicht verwendet: %1</translation>
    </message>
</context>
<context>
    <name>DesktopEntry</name>
    <message>
        <source>Desktop Companion</source>
        <translation>Begleiter für den Schreibtisch</translation>
    </message>
    <message>
        <source>A small owl that keeps you company on your desktop</source>
        <translation>Eine kleine Eule, die dir auf deinem Bildschirm Gesellschaft leistet</translation>
    </message>
    <message>
        <source>owl;pet;companion;desktop;</source>
        <extracomment>search words for the desktop&apos;s launcher, each followed by a semicolon</extracomment>
        <translation>Eule;Haustier;Begleiter;Schreibtisch;</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Notes &amp; To-Dos</source>
        <translation>Notizen &amp; Aufgaben</translation>
    </message>
    <message>
        <source>Showcase</source>
        <translation>Schaufenster</translation>
    </message>
    <message>
        <source>Hide Tovik</source>
        <translation>Tovik verbergen</translation>
    </message>
    <message>
        <source>Show Tovik</source>
        <translation>Tovik zeigen</translation>
    </message>
</context>
<context>
    <name>Moves</name>
    <message>
        <source>Idle</source>
        <translation>Ruhen</translation>
    </message>
    <message>
        <source>Walk</source>
        <translation>Gehen</translation>
    </message>
    <message>
        <source>Think</source>
        <translation>Nachdenken</translation>
    </message>
    <message>
        <source>Coach</source>
        <translation>Anleiten</translation>
    </message>
    <message>
        <source>Happy</source>
        <translation>Fröhlich</translation>
    </message>
    <message>
        <source>Surprised</source>
        <translation>Überrascht</translation>
    </message>
    <message>
        <source>Sad</source>
        <translation>Traurig</translation>
    </message>
</context>
<context>
    <name>JournalPages</name>
    <message>
        <source>Tovik’s field journal</source>
        <translation>Toviks Feldtagebuch</translation>
    </message>
    <message>
        <source>Keep small thoughts and next steps close by.</source>
        <translation>Halte kleine Gedanken und nächste Schritte griffbereit.</translation>
    </message>
    <message>
        <source>Notes</source>
        <comment>the tab with the free-form note</comment>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>To-Dos</source>
        <translation>Aufgaben</translation>
    </message>
    <message>
        <source>Quick notes</source>
        <translation>Schnelle Notizen</translation>
    </message>
    <message>
        <source>Your notes are saved locally as you type.</source>
        <translation>Deine Notizen werden beim Tippen lokal gespeichert.</translation>
    </message>
    <message>
        <source>Note</source>
        <comment>the journal&apos;s free-form text</comment>
        <translation>Notiz</translation>
    </message>
    <message>
        <source>Little quests</source>
        <comment>the to-do list&apos;s heading</comment>
        <translation>Kleine Abenteuer</translation>
    </message>
    <message>
        <source>New task</source>
        <translation>Neue Aufgabe</translation>
    </message>
    <message>
        <source>Add a task…</source>
        <translation>Aufgabe hinzufügen …</translation>
    </message>
    <message>
        <source>Add</source>
        <comment>adds the typed task</comment>
        <translation>Hinzufügen</translation>
    </message>
</context>
<context>
    <name>JournalSaveStatus</name>
    <message>
        <source>Autosaved on this Mac</source>
        <translation>Automatisch auf diesem Mac gespeichert</translation>
    </message>
    <message>
        <source>Autosaved on this computer</source>
        <translation>Automatisch auf diesem Computer gespeichert</translation>
    </message>
    <message>
        <source>Saving…</source>
        <translation>Wird gespeichert …</translation>
    </message>
    <message>
        <source>%1: kept as %2</source>
        <comment>%1 says why the journal file was set aside; %2 is the name it was given</comment>
        <translation>%1: aufbewahrt als %2</translation>
    </message>
    <message>
        <source>Could not save</source>
        <translation>Speichern fehlgeschlagen</translation>
    </message>
    <message>
        <source>Saved locally</source>
        <translation>Lokal gespeichert</translation>
    </message>
    <message>
        <source>Journal full: %1 MiB at most</source>
        <comment>%1 is the journal&apos;s size limit</comment>
        <translation>Tagebuch voll: höchstens %1 MiB</translation>
    </message>
    <message>
        <source>Journal larger than %1 MiB: no room to add</source>
        <comment>%1 is the journal&apos;s size limit</comment>
        <translation>Tagebuch größer als %1 MiB: kein Platz für mehr</translation>
    </message>
</context>
<context>
    <name>TaskList</name>
    <message>
        <source>Delete</source>
        <comment>deletes a task</comment>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Task %1 done</source>
        <comment>a task&apos;s check box</comment>
        <translation>Aufgabe %1 erledigt</translation>
    </message>
    <message>
        <source>Task %1</source>
        <translation>Aufgabe %1</translation>
    </message>
    <message>
        <source>Delete task %1</source>
        <translation>Aufgabe %1 löschen</translation>
    </message>
    <message>
        <source>Reminder for task %1</source>
        <translation>Erinnerung für Aufgabe %1</translation>
    </message>
</context>
<context>
    <name>NotesTodoStore</name>
    <message>
        <source>Could not read the journal</source>
        <translation>Tagebuch nicht lesbar</translation>
    </message>
    <message>
        <source>Changed elsewhere</source>
        <translation>Anderswo geändert</translation>
    </message>
</context>
<context>
    <name>PetPanels</name>
    <message>
        <source>Tovik · Showcase</source>
        <comment>a window title</comment>
        <translation>Tovik · Schaufenster</translation>
    </message>
    <message>
        <source>Tovik · Settings</source>
        <comment>a window title</comment>
        <translation>Tovik · Einstellungen</translation>
    </message>
    <message>
        <source>Tovik · Notes &amp; To-Dos</source>
        <comment>a window title</comment>
        <translation>Tovik · Notizen &amp; Aufgaben</translation>
    </message>
</context>
<context>
    <name>ReminderChoices</name>
    <message>
        <source>Tomorrow %1</source>
        <comment>a reminder&apos;s day and time</comment>
        <translation>Morgen %1</translation>
    </message>
    <message>
        <source>Yesterday %1</source>
        <comment>a reminder&apos;s day and time</comment>
        <translation>Gestern %1</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>a reminder&apos;s date, then its time</comment>
        <translation>%1 %2</translation>
    </message>
</context>
<context>
    <name>ReminderBubble</name>
    <message>
        <source>Tovik reminder</source>
        <translation>Tovik-Erinnerung</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Erledigt</translation>
    </message>
    <message>
        <source>Done: tick the task</source>
        <translation>Erledigt: Aufgabe abhaken</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Später</translation>
    </message>
    <message>
        <source>Remind me again in 10 minutes</source>
        <translation>In 10 Minuten erneut erinnern</translation>
    </message>
    <message>
        <source>Later: remind me again in 10 minutes</source>
        <translation>Später: in 10 Minuten erneut erinnern</translation>
    </message>
    <message>
        <source>In 1 hour</source>
        <translation>In 1 Stunde</translation>
    </message>
    <message>
        <source>Remind me again in 1 hour</source>
        <translation>In 1 Stunde erneut erinnern</translation>
    </message>
    <message>
        <source>Open journal</source>
        <translation>Tagebuch öffnen</translation>
    </message>
    <message>
        <source>Open the journal</source>
        <translation>Das Tagebuch öffnen</translation>
    </message>
    <message>
        <source>While you were away</source>
        <translation>Während du weg warst</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Erinnerung</translation>
    </message>
</context>
<context>
    <name>ReminderDesk</name>
    <message>
        <source>Done</source>
        <translation>Erledigt</translation>
    </message>
    <message>
        <source>In 10 minutes</source>
        <translation>In 10 Minuten</translation>
    </message>
    <message>
        <source>In 1 hour</source>
        <translation>In 1 Stunde</translation>
    </message>
    <message>
        <source>Open journal</source>
        <translation>Tagebuch öffnen</translation>
    </message>
    <message>
        <source>While you were away</source>
        <translation>Während du weg warst</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Erinnerung</translation>
    </message>
</context>
<context>
    <name>RingMenuWindow</name>
    <message>
        <source>Sit</source>
        <translation>Sitzen</translation>
    </message>
    <message>
        <source>Make Tovik sit</source>
        <translation>Tovik hinsetzen</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Adjust Tovik</source>
        <translation>Tovik einstellen</translation>
    </message>
    <message>
        <source>Sleep</source>
        <translation>Schlafen</translation>
    </message>
    <message>
        <source>Make Tovik sleep</source>
        <translation>Tovik schlafen legen</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>Open notes and to-dos</source>
        <translation>Notizen und Aufgaben öffnen</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Quit Tovik</source>
        <translation>Tovik beenden</translation>
    </message>
    <message>
        <source>Showcase</source>
        <translation>Schaufenster</translation>
    </message>
    <message>
        <source>Open showcase</source>
        <translation>Schaufenster öffnen</translation>
    </message>
    <message>
        <source>Tovik menu</source>
        <translation>Tovik-Menü</translation>
    </message>
    <message>
        <source>Open Quillory</source>
        <comment>Quillory is a name</comment>
        <translation>Quillory öffnen</translation>
    </message>
    <message>
        <source>Visit %1</source>
        <comment>%1 is a website&apos;s address</comment>
        <translation>%1 besuchen</translation>
    </message>
    <message>
        <source>Visit Quillory website</source>
        <translation>Website von Quillory besuchen</translation>
    </message>
</context>
<context>
    <name>SettingsDocument</name>
    <message>
        <source>“%1”</source>
        <comment>a key of the settings file, quoted</comment>
        <translation>„%1“</translation>
    </message>
    <message>
        <source>%1 is too large</source>
        <comment>%1 names a value of the settings file</comment>
        <translation>%1 ist zu groß</translation>
    </message>
    <message>
        <source>%1 is not a whole number</source>
        <comment>%1 names a value of the settings file</comment>
        <translation>%1 ist keine ganze Zahl</translation>
    </message>
    <message>
        <source>step %1: %2</source>
        <comment>%1 is a step&apos;s number, %2 a quoted key</comment>
        <translation>Schritt %1: %2</translation>
    </message>
    <message>
        <source>step %1 is not an object</source>
        <comment>%1 is a step&apos;s number</comment>
        <translation>Schritt %1 ist kein Objekt</translation>
    </message>
    <message>
        <source>step %1 has no %2</source>
        <comment>%1 is a step&apos;s number, %2 a quoted key</comment>
        <translation>Schritt %1 hat kein %2</translation>
    </message>
    <message>
        <source>%1 is not text</source>
        <comment>%1 names a value of the settings file</comment>
        <translation>%1 ist kein Text</translation>
    </message>
    <message>
        <source>it is not JSON</source>
        <translation>sie ist kein JSON</translation>
    </message>
    <message>
        <source>it does not hold a JSON object</source>
        <translation>sie enthält kein JSON-Objekt</translation>
    </message>
    <message>
        <source>%1 is not a list</source>
        <comment>%1 is a quoted key</comment>
        <translation>%1 ist keine Liste</translation>
    </message>
    <message numerus="yes">
        <source>it has more than %n steps</source>
        <translation>
            <numerusform>sie hat mehr als %n Schritt</numerusform>
            <numerusform>sie hat mehr als %n Schritte</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SettingsStore</name>
    <message>
        <source>it is not a regular file</source>
        <translation>sie ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>it is larger than %1 MiB</source>
        <translation>sie ist größer als %1 MiB</translation>
    </message>
    <message>
        <source>it cannot be read</source>
        <translation>sie lässt sich nicht lesen</translation>
    </message>
</context>
<context>
    <name>ShowcaseCardView</name>
    <message>
        <source>Visit %1</source>
        <comment>%1 is a website&apos;s name</comment>
        <translation>%1 besuchen</translation>
    </message>
</context>
<context>
    <name>ShowcaseController</name>
    <message>
        <source>Tovik’s storybook</source>
        <translation>Toviks Bilderbuch</translation>
    </message>
    <message>
        <source>Choose a little doorway to visit a live world.</source>
        <translation>Wähle eine kleine Tür und besuche eine lebendige Welt.</translation>
    </message>
    <message>
        <source>Your creative app hub</source>
        <comment>under the name of a website</comment>
        <translation>Deine kreative App-Zentrale</translation>
    </message>
    <message>
        <source>AI film studio</source>
        <comment>under the name of a website</comment>
        <translation>KI-Filmstudio</translation>
    </message>
    <message>
        <source>Could not open item</source>
        <translation>Eintrag konnte nicht geöffnet werden</translation>
    </message>
</context>
<context>
    <name>StatusLine</name>
    <message>
        <source>Status</source>
        <comment>the role of the line that tells what happened</comment>
        <translation>Status</translation>
    </message>
</context>
<context>
    <name>StepListEditor</name>
    <message>
        <source>Step %1 move</source>
        <translation>Bewegung von Schritt %1</translation>
    </message>
    <message>
        <source>Step %1 seconds</source>
        <translation>Sekunden von Schritt %1</translation>
    </message>
    <message>
        <source>Move step %1 up</source>
        <translation>Schritt %1 nach oben</translation>
    </message>
    <message>
        <source>Move step %1 down</source>
        <translation>Schritt %1 nach unten</translation>
    </message>
    <message>
        <source>Remove step %1</source>
        <translation>Schritt %1 entfernen</translation>
    </message>
    <message>
        <source>+ Add step</source>
        <translation>+ Schritt hinzufügen</translation>
    </message>
    <message>
        <source>Move up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Move down</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>Remove step</source>
        <translation>Schritt entfernen</translation>
    </message>
    <message>
        <source>sec</source>
        <comment>short for seconds, after a number</comment>
        <translation>Sek.</translation>
    </message>
    <message numerus="yes">
        <source>Adds a %n-second %1 step. Choose a move from its pop-up menu.</source>
        <comment>%1 is the move&apos;s name, as in its pop-up menu</comment>
        <translation>
            <numerusform>Fügt einen Schritt „%1“ von %n Sekunde hinzu. Wähle seine Bewegung in seinem Aufklappmenü.</numerusform>
            <numerusform>Fügt einen Schritt „%1“ von %n Sekunden hinzu. Wähle seine Bewegung in seinem Aufklappmenü.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The sequence is full: it holds at most %n steps.</source>
        <translation>
            <numerusform>Der Ablauf ist voll: Er fasst höchstens %n Schritt.</numerusform>
            <numerusform>Der Ablauf ist voll: Er fasst höchstens %n Schritte.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TovikApp</name>
    <message>
        <source>could not write %1</source>
        <translation>%1 konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Tovik starts at login: %1</source>
        <translation>Tovik startet bei der Anmeldung: %1</translation>
    </message>
    <message>
        <source>could not remove %1</source>
        <translation>%1 konnte nicht entfernt werden</translation>
    </message>
    <message>
        <source>Tovik no longer starts at login.</source>
        <translation>Tovik startet nicht mehr bei der Anmeldung.</translation>
    </message>
    <message>
        <source>the running owl did not answer</source>
        <translation>die laufende Eule hat nicht geantwortet</translation>
    </message>
    <message>
        <source>no owl is running, so there is none to hide</source>
        <translation>es läuft keine Eule, also gibt es keine wegzuräumen</translation>
    </message>
    <message>
        <source>no private folder: %1</source>
        <translation>kein privater Ordner: %1</translation>
    </message>
    <message>
        <source>running without the one-owl lock (%1)</source>
        <translation>läuft ohne die Sperre für nur eine Eule (%1)</translation>
    </message>
    <message>
        <source>cannot open display: DISPLAY is not set</source>
        <translation>kann keine Verbindung zum Bildschirm herstellen: DISPLAY ist nicht gesetzt</translation>
    </message>
    <message>
        <source>cannot open display %1</source>
        <translation>kann keine Verbindung zum Bildschirm %1 herstellen</translation>
    </message>
</context>
<context>
    <name>TrayIcon</name>
    <message>
        <source>Show Tovik</source>
        <translation>Tovik zeigen</translation>
    </message>
    <message>
        <source>Hide Tovik</source>
        <translation>Tovik verbergen</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Notes &amp;&amp; To-Dos</source>
        <translation>Notizen &amp;&amp; Aufgaben</translation>
    </message>
    <message>
        <source>Showcase</source>
        <translation>Schaufenster</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Tovik · Next reminder: %1 — %2</source>
        <comment>%1 is when, %2 the task's text</comment>
        <translation>Tovik · Nächste Erinnerung: %1 — %2</translation>
    </message>
</context>
<context>
    <name>ReminderBell</name>
    <message>
        <source>No reminder</source>
        <translation>Keine Erinnerung</translation>
    </message>
    <message>
        <source>Reminder: %1</source>
        <comment>a task&apos;s reminder time</comment>
        <translation>Erinnerung: %1</translation>
    </message>
    <message>
        <source>Set a reminder</source>
        <translation>Erinnerung setzen</translation>
    </message>
</context>
<context>
    <name>ReminderChooser</name>
    <message>
        <source>Remind me</source>
        <comment>the reminder chooser&apos;s heading</comment>
        <translation>Erinnere mich</translation>
    </message>
    <message>
        <source>In 1 hour</source>
        <translation>In 1 Stunde</translation>
    </message>
    <message>
        <source>This evening</source>
        <translation>Heute Abend</translation>
    </message>
    <message>
        <source>Tomorrow morning</source>
        <translation>Morgen früh</translation>
    </message>
    <message>
        <source>Reminder date and time</source>
        <translation>Datum und Uhrzeit der Erinnerung</translation>
    </message>
    <message>
        <source>Set</source>
        <comment>sets the reminder to the date and time in the field</comment>
        <translation>Setzen</translation>
    </message>
    <message>
        <source>Set reminder to this date and time</source>
        <translation>Erinnerung auf dieses Datum und diese Uhrzeit setzen</translation>
    </message>
    <message>
        <source>Clear reminder</source>
        <translation>Erinnerung löschen</translation>
    </message>
</context>
</TS>
