<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>BatchInterpreter</name>
    <message>
        <source>nothing is selected</source>
        <translation>nichts ist ausgewählt</translation>
    </message>
    <message>
        <source>nothing to undo</source>
        <translation>nichts rückgängig zu machen</translation>
    </message>
    <message>
        <source>nothing to redo</source>
        <translation>nichts wiederherzustellen</translation>
    </message>
    <message>
        <source>Takes back the last write, as Ctrl+Z does in the window.</source>
        <translation>Nimmt das letzte Schreiben zurück, wie Strg+Z im Fenster.</translation>
    </message>
    <message>
        <source>Writes again what undo took back.</source>
        <translation>Schreibt erneut, was undo zurückgenommen hat.</translation>
    </message>
    <message>
        <source>no row &apos;%1&apos;</source>
        <translation>keine Zeile &apos;%1&apos;</translation>
    </message>
    <message>
        <source>no component &apos;%1&apos;</source>
        <translation>keine Komponente &apos;%1&apos;</translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos;</source>
        <translation>unbekannter Befehl &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Example: %1</source>
        <translation>Beispiel: %1</translation>
    </message>
    <message>
        <source>Commands (ROW is a property name, then sub-row names joined with &quot;.&quot;):</source>
        <translation>Befehle (ROW ist ein Eigenschaftsname, dann Namen von Unterzeilen, mit &quot;.&quot; verbunden):</translation>
    </message>
    <message>
        <source>The value of set and put is the rest of the line; in double quotes it keeps blanks at its ends.</source>
        <translation>Der Wert von set und put ist der Rest der Zeile; in doppelten Anführungszeichen behält er Leerzeichen an seinen Enden.</translation>
    </message>
    <message>
        <source>help COMMAND shows one command with an example.</source>
        <translation>help COMMAND zeigt einen Befehl mit einem Beispiel.</translation>
    </message>
    <message>
        <source>Selects the named components; the rows are the properties they all have.</source>
        <translation>Wählt die genannten Komponenten aus; die Zeilen sind die Eigenschaften, die sie alle haben.</translation>
    </message>
    <message>
        <source>Lists the rows, or a row&apos;s sub-rows, with the values they show.</source>
        <translation>Listet die Zeilen oder die Unterzeilen einer Zeile mit den Werten auf, die sie zeigen.</translation>
    </message>
    <message>
        <source>Prints the row&apos;s value.</source>
        <translation>Gibt den Wert der Zeile aus.</translation>
    </message>
    <message>
        <source>Sets the row&apos;s value from TEXT, the rest of the line, as the value cell takes it.</source>
        <translation>Setzt den Wert der Zeile aus TEXT, dem Rest der Zeile, wie ihn die Wertzelle annimmt.</translation>
    </message>
    <message>
        <source>Runs the row&apos;s editor, as its ellipsis button does.</source>
        <translation>Führt den Editor der Zeile aus, wie es ihre Schaltfläche mit den drei Punkten tut.</translation>
    </message>
    <message>
        <source>Lists the values the row&apos;s drop-down list offers.</source>
        <translation>Listet die Werte auf, die die Werteliste der Zeile anbietet.</translation>
    </message>
    <message>
        <source>Prints the attributes of the row&apos;s editor.</source>
        <translation>Gibt die Attribute des Editors der Zeile aus.</translation>
    </message>
    <message>
        <source>Prints true when every selected component has the same value.</source>
        <translation>Gibt true aus, wenn jede ausgewählte Komponente denselben Wert hat.</translation>
    </message>
    <message>
        <source>Prints the class name of the row&apos;s editor, and in parentheses the package it comes from.</source>
        <translation>Gibt den Klassennamen des Editors der Zeile aus und in Klammern das Paket, aus dem er stammt.</translation>
    </message>
    <message>
        <source>Prints one component&apos;s property as a form file writes it.</source>
        <translation>Gibt eine Eigenschaft einer Komponente so aus, wie eine Formulardatei sie schreibt.</translation>
    </message>
    <message>
        <source>Sets one component&apos;s property from VALUE, the rest of the line, written as a form file writes it.</source>
        <translation>Setzt eine Eigenschaft einer Komponente aus VALUE, dem Rest der Zeile, geschrieben wie in einer Formulardatei.</translation>
    </message>
    <message>
        <source>Reads an image file, the rest of the line, into a graphic or picture row on every selected component; COMP.PROP in place of ROW names one component&apos;s property.</source>
        <translation>Liest eine Bilddatei, den Rest der Zeile, in eine Grafik- oder Bildzeile jeder ausgewählten Komponente; COMP.PROP statt ROW nennt die Eigenschaft einer Komponente.</translation>
    </message>
    <message>
        <source>Empties a graphic row, or leaves a picture row without a graphic; COMP.PROP names one component&apos;s.</source>
        <translation>Leert eine Grafikzeile oder lässt eine Bildzeile ohne Grafik; COMP.PROP nennt die einer Komponente.</translation>
    </message>
    <message>
        <source>Draws the row&apos;s value cell, W by H pixels, into an image file; selected draws it as the current row.</source>
        <translation>Zeichnet die Wertzelle der Zeile, W mal H Pixel, in eine Bilddatei; selected zeichnet sie als aktuelle Zeile.</translation>
    </message>
    <message>
        <source>Draws the row&apos;s drop-down list into an image file, W pixels wide.</source>
        <translation>Zeichnet die Werteliste der Zeile in eine Bilddatei, W Pixel breit.</translation>
    </message>
    <message>
        <source>Writes the form to a form file.</source>
        <translation>Schreibt das Formular in eine Formulardatei.</translation>
    </message>
    <message>
        <source>Lists the component classes a form can hold, one a line.</source>
        <translation>Listet die Komponentenklassen, die ein Formular aufnehmen kann, eine je Zeile.</translation>
    </message>
    <message>
        <source>Lists the form and its components by parent, &quot;Name: TClass&quot;, two more blanks for each level.</source>
        <translation>Listet das Formular und seine Komponenten nach Eltern, „Name: TKlasse“, je Ebene zwei Leerzeichen mehr.</translation>
    </message>
    <message>
        <source>Adds a component of the class, in PARENT or on the form, with the first free name; prints it and selects it.</source>
        <translation>Fügt eine Komponente der Klasse in PARENT oder auf dem Formular mit dem ersten freien Namen hinzu; gibt ihn aus und wählt sie aus.</translation>
    </message>
    <message>
        <source>Deletes the named components and everything they hold.</source>
        <translation>Löscht die genannten Komponenten mit allem, was sie enthalten.</translation>
    </message>
    <message>
        <source>Adds the components of form text in FILE (- reads the lines that follow), renaming names the form has; prints the new names.</source>
        <translation>Fügt die Komponenten des Formulartexts in FILE hinzu (- liest die folgenden Zeilen) und benennt Namen um, die das Formular schon hat; gibt die neuen Namen aus.</translation>
    </message>
    <message>
        <source>Writes the named components with all they hold as form text to FILE (- prints it).</source>
        <translation>Schreibt die genannten Komponenten mit allem, was sie enthalten, als Formulartext in FILE (- gibt ihn aus).</translation>
    </message>
    <message>
        <source>Lists the events of the selection with their handlers, as rows lists properties.</source>
        <translation>Listet die Ereignisse der Auswahl mit ihren Behandlern, wie rows die Eigenschaften.</translation>
    </message>
    <message>
        <source>Opens the pop-up of the row&apos;s editor, as its ellipsis button does.</source>
        <translation>Öffnet das Popup des Editors der Zeile, wie es ihre Schaltfläche mit den drei Punkten tut.</translation>
    </message>
    <message>
        <source>Lists the pop-up&apos;s check boxes, LEFT TOP WIDTH HEIGHT CHECKED CAPTION, then its form&apos;s bounds.</source>
        <translation>Listet die Kontrollkästchen des Popups auf, LEFT TOP WIDTH HEIGHT CHECKED CAPTION, dann die Grenzen seines Formulars.</translation>
    </message>
    <message>
        <source>Clicks the pop-up&apos;s check box N, counted from 0.</source>
        <translation>Klickt das Kontrollkästchen N des Popups an, von 0 an gezählt.</translation>
    </message>
    <message>
        <source>Opens the pop-up&apos;s menu with a right click and clicks the item of that caption (&quot;&amp;&quot; ignored).</source>
        <translation>Öffnet das Menü des Popups mit einem Rechtsklick und klickt den Eintrag mit dieser Beschriftung an (&quot;&amp;&quot; wird übergangen).</translation>
    </message>
    <message>
        <source>Presses the key on the pop-up&apos;s focused control.</source>
        <translation>Drückt die Taste auf dem fokussierten Steuerelement des Popups.</translation>
    </message>
    <message>
        <source>Another window takes the activation from the pop-up.</source>
        <translation>Ein anderes Fenster nimmt dem Popup die Aktivierung.</translation>
    </message>
    <message>
        <source>Makes the rows anew while the pop-up is open, dropping the editor that opened it.</source>
        <translation>Erstellt die Zeilen neu, während das Popup offen ist, und verwirft den Editor, der es geöffnet hat.</translation>
    </message>
    <message>
        <source>Puts a stand-in cursor at X, Y for the pop-up to place itself by.</source>
        <translation>Setzt einen Ersatz-Mauszeiger auf X, Y, nach dem sich das Popup ausrichtet.</translation>
    </message>
    <message>
        <source>Gives the pop-up a stand-in screen of W by H pixels.</source>
        <translation>Gibt dem Popup einen Ersatz-Bildschirm von W mal H Pixeln.</translation>
    </message>
    <message>
        <source>Lists the loaded packages in load order: name, version and file.</source>
        <translation>Listet die geladenen Pakete in Ladereihenfolge auf: Name, Version und Datei.</translation>
    </message>
    <message>
        <source>Loads a package file, the rest of the line, or unloads or reloads a loaded package by its name; the rows are made anew with the editors that remain.</source>
        <translation>Lädt eine Paketdatei, den Rest der Zeile, oder entlädt ein geladenes Paket oder lädt es neu, nach seinem Namen; die Zeilen werden mit den verbleibenden Editoren neu erstellt.</translation>
    </message>
    <message>
        <source>Lists the commands, or shows one with an example.</source>
        <translation>Listet die Befehle auf oder zeigt einen mit einem Beispiel.</translation>
    </message>
    <message>
        <source>Leaves the inspector; a script ends there, with the exit status of the commands before it.</source>
        <translation>Beendet den Inspektor; ein Skript endet dort, mit dem Exit-Status der Befehle davor.</translation>
    </message>
    <message>
        <source>Type help for the commands, quit to leave.</source>
        <translation>help zeigt die Befehle, quit beendet.</translation>
    </message>
    <message>
        <source>usage: %1</source>
        <translation>Aufruf: %1</translation>
    </message>
    <message>
        <source>unterminated quoted argument</source>
        <translation>nicht abgeschlossenes Argument in Anführungszeichen</translation>
    </message>
    <message>
        <source>\x must be followed by two hexadecimal digits</source>
        <translation>auf \x müssen zwei Hexadezimalziffern folgen</translation>
    </message>
    <message>
        <source>unknown escape \%1</source>
        <translation>unbekannte Escape-Folge \%1</translation>
    </message>
    <message>
        <source>packages cannot be loaded or unloaded here</source>
        <translation>Pakete können hier weder geladen noch entladen werden</translation>
    </message>
    <message>
        <source>expected COMP.PROP, not &apos;%1&apos;</source>
        <translation>erwartet KOMP.EIGENSCHAFT, nicht &apos;%1&apos;</translation>
    </message>
    <message>
        <source>the editor of &apos;%1&apos; opens a dialog, which needs the window (run the inspector without --batch)</source>
        <translation>der Editor von &apos;%1&apos; öffnet einen Dialog, der das Fenster braucht (den Inspektor ohne --batch starten)</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is no graphic or picture property</source>
        <translation>&apos;%1&apos; ist keine Grafik- oder Bildeigenschaft</translation>
    </message>
    <message>
        <source>no row or property &apos;%1&apos;</source>
        <translation>keine Zeile oder Eigenschaft &apos;%1&apos;</translation>
    </message>
    <message>
        <source>expected &apos;selected&apos;, not &apos;%1&apos;; usage: %2</source>
        <translation>erwartet &apos;selected&apos;, nicht &apos;%1&apos;; Aufruf: %2</translation>
    </message>
    <message>
        <source>the editor of &apos;%1&apos; opened no pop-up</source>
        <translation>der Editor von &apos;%1&apos; hat kein Popup geöffnet</translation>
    </message>
    <message>
        <source>N must be a number, not &apos;%1&apos;</source>
        <translation>N muss eine Zahl sein, nicht &apos;%1&apos;</translation>
    </message>
    <message>
        <source>no package &apos;%1&apos; is loaded</source>
        <translation>kein Paket &apos;%1&apos; ist geladen</translation>
    </message>
    <message>
        <source>no pop-up is open</source>
        <translation>kein Popup ist offen</translation>
    </message>
    <message>
        <source>the pop-up has no menu</source>
        <translation>das Popup hat kein Menü</translation>
    </message>
    <message>
        <source>the pop-up&apos;s menu did not open</source>
        <translation>das Menü des Popups hat sich nicht geöffnet</translation>
    </message>
    <message>
        <source>the pop-up&apos;s menu has no item &apos;%1&apos;</source>
        <translation>das Menü des Popups hat keinen Eintrag &apos;%1&apos;</translation>
    </message>
    <message>
        <source>expected Enter or Esc, not &apos;%1&apos;</source>
        <translation>erwartet Enter oder Esc, nicht &apos;%1&apos;</translation>
    </message>
    <message>
        <source>history not kept: %1</source>
        <translation>Verlauf wird nicht gespeichert: %1</translation>
    </message>
</context>
<context>
    <name>ComponentPalette</name>
    <message>
        <source>Pick a class, then click on the form to place it there, or press Enter</source>
        <translation>Eine Klasse wählen, dann auf das Formular klicken, um sie dort abzulegen, oder die Eingabetaste drücken</translation>
    </message>
</context>
<context>
    <name>DefaultValues</name>
    <message>
        <source>(none)</source>
        <translation>(keiner)</translation>
    </message>
    <message>
        <source>Type: %1</source>
        <translation>Typ: %1</translation>
    </message>
    <message>
        <source>(unknown)</source>
        <translation>(unbekannt)</translation>
    </message>
    <message>
        <source>Editor: %1</source>
        <translation>Editor: %1</translation>
    </message>
    <message>
        <source>Default: %1</source>
        <translation>Vorgabe: %1</translation>
    </message>
</context>
<context>
    <name>FileProgress</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>GridAccessible</name>
    <message>
        <source>Level %1. %2</source>
        <translation>Ebene %1. %2</translation>
    </message>
    <message>
        <source>Edits the value: steps a list, toggles a Boolean, opens a dialog</source>
        <translation>Bearbeitet den Wert: geht in einer Liste weiter, schaltet einen Booleschen Wert um, öffnet einen Dialog</translation>
    </message>
    <message>
        <source>Expands or collapses the row</source>
        <translation>Klappt die Zeile auf oder zu</translation>
    </message>
    <message>
        <source>Makes the row current</source>
        <translation>Macht die Zeile zur aktuellen</translation>
    </message>
    <message>
        <source>Property</source>
        <translation>Eigenschaft</translation>
    </message>
</context>
<context>
    <name>InspectorWindow</name>
    <message>
        <source>Properties</source>
        <translation>Eigenschaften</translation>
    </message>
    <message>
        <source>Events</source>
        <translation>Ereignisse</translation>
    </message>
    <message>
        <source>Form files (*.txt *.dfm);;All files (*)</source>
        <translation>Formulardateien (*.txt *.dfm);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Change %1</source>
        <translation type="vanished">%1 ändern</translation>
    </message>
    <message>
        <source>Filter properties</source>
        <translation>Eigenschaften filtern</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>Dupl&amp;icate</source>
        <translation>&amp;Duplizieren</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>&amp;Filter</source>
        <translation>&amp;Filtern</translation>
    </message>
    <message>
        <source>%1 components selected</source>
        <translation>%1 Komponenten ausgewählt</translation>
    </message>
    <message>
        <source>No selection</source>
        <translation>Keine Auswahl</translation>
    </message>
    <message>
        <source>The form has changes that are not saved.</source>
        <translation>Das Formular hat Änderungen, die nicht gespeichert sind.</translation>
    </message>
    <message>
        <source>Opening %1...</source>
        <translation>%1 wird geöffnet...</translation>
    </message>
    <message>
        <source>Opening %1 was cancelled; the form stays as it was</source>
        <translation>Das Öffnen von %1 wurde abgebrochen; das Formular bleibt, wie es war</translation>
    </message>
    <message>
        <source>Saving %1...</source>
        <translation>%1 wird gespeichert...</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>%1 gespeichert</translation>
    </message>
    <message>
        <source>Open form</source>
        <translation>Formular öffnen</translation>
    </message>
    <message>
        <source>Save form</source>
        <translation>Formular speichern</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Packages...</source>
        <translation>&amp;Pakete...</translation>
    </message>
    <message>
        <source>The open edit cannot be written, so the packages stay as they are: %1</source>
        <translation>Die offene Bearbeitung kann nicht geschrieben werden, daher bleiben die Pakete, wie sie sind: %1</translation>
    </message>
</context>
<context>
    <name>PackageSet</name>
    <message>
        <source>%1; the package is skipped</source>
        <translation>%1; das Paket wird übergangen</translation>
    </message>
    <message>
        <source>Cannot load package %1: %2; the package is skipped</source>
        <translation>Paket %1 kann nicht geladen werden: %2; das Paket wird übergangen</translation>
    </message>
</context>
<context>
    <name>PackagesDialog</name>
    <message>
        <source>Load package</source>
        <translation>Paket laden</translation>
    </message>
    <message>
        <source>Packages (*.so);;All files (*)</source>
        <translation>Pakete (*.so);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Packages</source>
        <translation>Pakete</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>&amp;Load...</source>
        <translation>&amp;Laden...</translation>
    </message>
    <message>
        <source>&amp;Unload</source>
        <translation>&amp;Entladen</translation>
    </message>
    <message>
        <source>&amp;Reload</source>
        <translation>&amp;Neu laden</translation>
    </message>
</context>
<context>
    <name>PropertyGrid</name>
    <message>
        <source>(different)</source>
        <translation>(verschieden)</translation>
    </message>
    <message>
        <source>Properties</source>
        <translation>Eigenschaften</translation>
    </message>
    <message>
        <source>Reset to default</source>
        <translation>Auf Vorgabe zurücksetzen</translation>
    </message>
    <message>
        <source>Copy value</source>
        <translation>Wert kopieren</translation>
    </message>
    <message>
        <source>Copy path</source>
        <translation>Pfad kopieren</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Remove from favourites</source>
        <translation>Aus den Favoriten entfernen</translation>
    </message>
    <message>
        <source>Add to favourites</source>
        <translation>Zu den Favoriten hinzufügen</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(keiner)</translation>
    </message>
    <message>
        <source>A selected component was freed</source>
        <translation>Eine ausgewählte Komponente wurde freigegeben</translation>
    </message>
    <message>
        <source>%1 on %2: %3</source>
        <translation>%1 bei %2: %3</translation>
    </message>
    <message>
        <source>fails</source>
        <translation>schlägt fehl</translation>
    </message>
    <message numerus="yes">
        <source>; Alt+Enter: %1 (%n components)</source>
        <translation>
            <numerusform>; Alt+Eingabe: %1 (%n Komponente)</numerusform>
            <numerusform>; Alt+Eingabe: %1 (%n Komponenten)</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 is read-only</source>
        <translation>%1 ist schreibgeschützt</translation>
    </message>
    <message>
        <source>Favourites</source>
        <translation>Favoriten</translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>und %n weitere</numerusform>
            <numerusform>und %n weitere</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 and %n more</source>
        <translation>
            <numerusform>%1 und %n weitere</numerusform>
            <numerusform>%1 und %n weitere</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>StructureView</name>
    <message>
        <source>(unknown)</source>
        <translation>(unbekannt)</translation>
    </message>
</context>
<context>
    <name>WindowMain</name>
    <message>
        <source>no component %1</source>
        <translation>keine Komponente %1</translation>
    </message>
    <message>
        <source>no row %1</source>
        <translation>keine Zeile %1</translation>
    </message>
    <message>
        <source>cannot write %1</source>
        <translation>%1 kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>dsnide50</name>
    <message>
        <source>Invalid property value</source>
        <translation>Ungültiger Eigenschaftswert</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Inspects the components of a form through the Vantor52 editor package: in a window, or with commands from a script or the terminal.</source>
        <translation>Untersucht die Komponenten eines Formulars mit dem Editorpaket Vantor52: in einem Fenster oder mit Befehlen aus einem Skript oder vom Terminal.</translation>
    </message>
    <message>
        <source>With --batch the script to run (- for the standard input), else the form file to open.</source>
        <translation>Mit --batch das auszuführende Skript (- für die Standardeingabe), sonst die zu öffnende Formulardatei.</translation>
    </message>
    <message>
        <source>
The commands of a script and of the terminal inspector: type help at its prompt, or run
  echo help | vantor-inspector --batch
</source>
        <translation>
Die Befehle eines Skripts und des Terminal-Inspektors: help an seiner Eingabeaufforderung eingeben oder
  echo help | vantor-inspector --batch
ausführen.
</translation>
    </message>
    <message>
        <source>The form file to inspect (default: the built-in demo form).</source>
        <translation>Die zu untersuchende Formulardatei (Vorgabe: das eingebaute Beispielformular).</translation>
    </message>
    <message>
        <source>The language of the texts, such as &quot;de&quot; (default: the environment&apos;s).</source>
        <translation>Die Sprache der Texte, etwa &quot;de&quot; (Vorgabe: die der Umgebung).</translation>
    </message>
    <message>
        <source>Run the commands of the script FILE, or of the standard input, instead of opening the window.</source>
        <translation>Die Befehle des Skripts FILE oder der Standardeingabe ausführen, statt das Fenster zu öffnen.</translation>
    </message>
    <message>
        <source>Window: the components to select, separated by commas.</source>
        <translation>Fenster: die auszuwählenden Komponenten, durch Kommas getrennt.</translation>
    </message>
    <message>
        <source>Window: a row to expand (may be repeated).</source>
        <translation>Fenster: eine aufzuklappende Zeile (wiederholbar).</translation>
    </message>
    <message>
        <source>Window: the row to make current.</source>
        <translation>Fenster: die Zeile, die aktuell sein soll.</translation>
    </message>
    <message>
        <source>Window: the page to show, properties (the default) or events.</source>
        <translation>Fenster: die Seite, die sich zeigt, properties (Eigenschaften, die Vorgabe) oder events (Ereignisse).</translation>
    </message>
    <message>
        <source>Window: a row whose value list opens at the start.</source>
        <translation>Fenster: eine Zeile, deren Werteliste sich beim Start öffnet.</translation>
    </message>
    <message>
        <source>Window: a row whose dialog opens at the start.</source>
        <translation>Fenster: eine Zeile, deren Dialog sich beim Start öffnet.</translation>
    </message>
    <message>
        <source>Window: render it to FILE (PNG) and exit.</source>
        <translation>Fenster: als Bild in FILE (PNG) zeichnen und beenden.</translation>
    </message>
    <message>
        <source>Try vantor-inspector --help.</source>
        <translation>Siehe vantor-inspector --help.</translation>
    </message>
    <message>
        <source>One more editor package to load, after the inspector&apos;s own and those of the package folders (may be repeated).</source>
        <translation>Ein weiteres zu ladendes Editorpaket, nach dem eigenen des Inspektors und denen der Paketordner (wiederholbar).</translation>
    </message>
    <message>
        <source>Load no package, not even the inspector&apos;s own.</source>
        <translation>Kein Paket laden, auch nicht das eigene des Inspektors.</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>unbekannte Option %1</translation>
    </message>
    <message>
        <source>one file after the options, not %1</source>
        <translation>eine Datei nach den Optionen, nicht %1</translation>
    </message>
    <message>
        <source>two forms to open: --form %1 and %2</source>
        <translation>zwei Formulare zum Öffnen: --form %1 und %2</translation>
    </message>
    <message>
        <source>--package and --no-package exclude each other</source>
        <translation>--package und --no-package schließen einander aus</translation>
    </message>
    <message>
        <source>--page takes properties or events, not %1</source>
        <translation>--page nimmt properties oder events, nicht %1</translation>
    </message>
    <message>
        <source>the demo form</source>
        <translation>das Demo-Formular</translation>
    </message>
    <message>
        <source>no display; starting the terminal inspector</source>
        <translation>keine Anzeige; der Terminal-Inspektor startet</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1 sets up the window, which --batch does not open</source>
        <translation>%1 richtet das Fenster ein, das --batch nicht öffnet</translation>
    </message>
    <message>
        <source>%1 sets up the window, which cannot open: there is no display</source>
        <translation>%1 richtet das Fenster ein, das sich nicht öffnen kann: es gibt keine Anzeige</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>nicht genug Speicher</translation>
    </message>
    <message>
        <source>internal error: %1</source>
        <translation>interner Fehler: %1</translation>
    </message>
    <message>
        <source>internal error: an unknown exception</source>
        <translation>interner Fehler: eine unbekannte Ausnahme</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>The settings were not read: %1</source>
        <translation>Die Einstellungen wurden nicht gelesen: %1</translation>
    </message>
    <message>
        <source>Line %2 of the settings file &quot;%1&quot; is damaged and was ignored</source>
        <translation>Zeile %2 der Einstellungsdatei „%1“ ist beschädigt und wurde übergangen</translation>
    </message>
    <message>
        <source>%3 lines of the settings file &quot;%1&quot; are damaged and were ignored, the first is line %2</source>
        <translation>%3 Zeilen der Einstellungsdatei „%1“ sind beschädigt und wurden übergangen, die erste ist Zeile %2</translation>
    </message>
    <message>
        <source>The settings were not saved: the file &quot;%1&quot; could not be read, so it is left as it is</source>
        <translation>Die Einstellungen wurden nicht gespeichert: Die Datei „%1“ konnte nicht gelesen werden und bleibt daher, wie sie ist</translation>
    </message>
    <message>
        <source>The settings were not saved: %1</source>
        <translation>Die Einstellungen wurden nicht gespeichert: %1</translation>
    </message>
</context>
</TS>
