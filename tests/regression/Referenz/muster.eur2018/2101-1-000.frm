Seite 2101 Art 3 Besitzer 1 Eintrag 0
Titel: Persönliche Daten - Steuerpflichtiger
Gruppe: Hauptvordruck (ESt 1 A)
[Name und Geburtsdatum]
Vorname	Anna
Name	Vogt
