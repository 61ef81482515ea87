Seite 2101 Art 3 Besitzer 1 Eintrag 0
Titel: Persönliche Daten - Steuerpflichtiger
Gruppe: Hauptvordruck (ESt 1 A)
[Name und Geburtsdatum]
Anrede	Herr
Vorname	Jonas
Name	Weber
Geburtsdatum	30.01.1987
Identifikationsnummer	86095742719
Ausgeübter Beruf	Softwareentwickler
Religion	keiner kirchensteuerpflichtigen Religionsgemeinschaft angehörig
[Anschrift]
Straße	Bergstraße
Hausnummer	41
Postleitzahl	60316
Wohnort	Frankfurt am Main
Bundesland	Hessen
[Familienstand]
Familienstand	ledig
