Seite 2101 Art 3 Besitzer 1 Eintrag 0
Titel: Persönliche Daten - Steuerpflichtiger
Gruppe: Hauptvordruck (ESt 1 A)
[Name und Geburtsdatum]
Anrede	Frau
Vorname	Miriam
Name	Hoffmann
Geburtsdatum	05.09.1979
Identifikationsnummer	41673011925
Ausgeübter Beruf	Bauzeichnerin
Religion	römisch-katholisch
[Anschrift]
Straße	Schwanthalerstraße
Hausnummer	88
Postleitzahl	80336
Wohnort	München
Bundesland	Bayern
[Familienstand]
Familienstand	ledig
