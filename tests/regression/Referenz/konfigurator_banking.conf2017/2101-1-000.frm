Seite 2101 Art 3 Besitzer 1 Eintrag 0
Titel: Persönliche Daten - Steuerpflichtiger
Gruppe: Hauptvordruck (ESt 1 A)
[Name und Geburtsdatum]
Anrede	Herr
Vorname	Paul
Name	Schneider
Geburtsdatum	11.06.1992
Identifikationsnummer	19048634745
Ausgeübter Beruf	Mediengestalter
Religion	keiner kirchensteuerpflichtigen Religionsgemeinschaft angehörig
[Anschrift]
Straße	Warschauer Straße
Hausnummer	60
Postleitzahl	10243
Wohnort	Berlin
Bundesland	Berlin
[Familienstand]
Familienstand	ledig
