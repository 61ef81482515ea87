Seite 2102 Art 3 Besitzer 2 Eintrag 0
Titel: Persönliche Daten - Ehegatte / Lebenspartner
Gruppe: Hauptvordruck (ESt 1 A)
[Name und Geburtsdatum]
Anrede	Frau
Vorname	Sabine
Geburtsdatum	21.11.1984
Identifikationsnummer	53319763288
Ausgeübter Beruf	Erzieherin
Religion	römisch-katholisch
