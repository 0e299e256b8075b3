<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<!-- The package's messages in German, keyed by their number. -->
<context>
    <name>Vantor52</name>
    <message>
        <source>65504</source>
        <translation>Unbekanntes Zeichen: '%s'</translation>
    </message>
    <message>
        <source>65505</source>
        <translation>Keine Eigenschaft namens '%s'</translation>
    </message>
    <message>
        <source>65506</source>
        <translation>Eigenschaft '%s' ist nicht numerisch</translation>
    </message>
    <message>
        <source>65507</source>
        <translation> in Eigenschaft '%s'</translation>
    </message>
    <message>
        <source>65508</source>
        <translation>Interner Fehler in TParseStream.GetTokenValue: Unbekannter Tokentyp (%d)</translation>
    </message>
    <message>
        <source>65509</source>
        <translation>Syntaxfehler im Ausdruck</translation>
    </message>
    <message>
        <source>65510</source>
        <translation>Ergebnis %d des Ausdrucks muss im Bereich [%d, %d] liegen</translation>
    </message>
    <message>
        <source>65520</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>65521</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>65522</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>65523</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>65524</source>
        <translation>Monat</translation>
    </message>
    <message>
        <source>65525</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>65526</source>
        <translation>Stunden</translation>
    </message>
    <message>
        <source>65527</source>
        <translation>Minuten</translation>
    </message>
    <message>
        <source>65528</source>
        <translation>Sekunden</translation>
    </message>
    <message>
        <source>65529</source>
        <translation>Millisekunden</translation>
    </message>
    <message>
        <source>65530</source>
        <translation>Jetzt</translation>
    </message>
    <message>
        <source>65531</source>
        <translation>Interner Fehler: unbekannte Art von Datums-/Zeitelement: %d</translation>
    </message>
    <message>
        <source>65532</source>
        <translation>Interner Fehler in TParseStream.BackupToken: Versuch, mehrere Token zurückzustellen</translation>
    </message>
    <message>
        <source>65533</source>
        <translation>Syntaxfehler: fehlender Operand im Ausdruck</translation>
    </message>
    <message>
        <source>65534</source>
        <translation>Syntaxfehler: unausgeglichene Klammern</translation>
    </message>
    <message>
        <source>65535</source>
        <translation>Syntaxfehler: fehlender Term am Ende des Ausdrucks</translation>
    </message>
</context>
</TS>
