Seite 2101 Art 3 Besitzer 1 Eintrag 0
Titel: Persönliche Daten - Steuerpflichtiger
Gruppe: Hauptvordruck (ESt 1 A)
[Name und Geburtsdatum]
Anrede	Herr
Vorname	Thomas
Name	Krüger
Geburtsdatum	02.07.1982
Identifikationsnummer	60735854924
Ausgeübter Beruf	Industriemechaniker
Religion	römisch-katholisch
[Anschrift]
Straße	Eichendorffweg
Hausnummer	7
Postleitzahl	44139
Wohnort	Dortmund
Bundesland	Nordrhein-Westfalen
[Familienstand]
Familienstand	verheiratet
Verheiratet / verpartnert seit	12.05.2012
[Veranlagung]
Die Daten beider Ehegatten / Lebenspartner eintragen	Ja
Veranlagungsart	Zusammenveranlagung
