Seite 2101 Art 3 Besitzer 1 Eintrag 0
Titel: Persönliche Daten - Steuerpflichtiger
Gruppe: Hauptvordruck (ESt 1 A)
[Name und Geburtsdatum]
Anrede	Frau
Vorname	Lena
Name	Berger
Geburtsdatum	14.03.1990
Identifikationsnummer	29123708562
Ausgeübter Beruf	Bürokauffrau
Religion	evangelisch
[Anschrift]
Straße	Lindenstraße
Hausnummer	12
Postleitzahl	30159
Wohnort	Hannover
Bundesland	Niedersachsen
[Familienstand]
Familienstand	ledig
