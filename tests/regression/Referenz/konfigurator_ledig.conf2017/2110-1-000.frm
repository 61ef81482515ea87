Seite 2110 Art 3 Besitzer 1 Eintrag 0
Titel: Lohnsteuerbescheinigung
Gruppe: Anlage N
[Arbeitslohn und Steuerabzüge]
Steuerklasse	I
Bruttoarbeitslohn (Zeile 3)	38.400,00 €
Einbehaltene Lohnsteuer (Zeile 4)	5.805,00 €
Einbehaltener Solidaritätszuschlag (Zeile 5)	319,27 €
Einbehaltene Kirchensteuer (Zeile 6)	522,45 €
[Sozialversicherung]
Arbeitnehmeranteil Rentenversicherung (Zeile 23)	3.590,40 €
Arbeitgeberanteil Rentenversicherung (Zeile 22)	3.590,40 €
Arbeitnehmerbeitrag Krankenversicherung (Zeile 25)	3.014,40 €
Arbeitnehmerbeitrag Pflegeversicherung (Zeile 26)	585,60 €
Arbeitnehmerbeitrag Arbeitslosenversicherung (Zeile 27)	576,00 €
