<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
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
        <source>Form files (*.txt *.dfm);;All files (*)</source>
        <translation>Formulardateien (*.txt *.dfm);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Change %1</source>
        <translation>%1 ändern</translation>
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
</context>
</TS>
