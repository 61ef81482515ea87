Seite 2110 Art 3 Besitzer 1 Eintrag 0
Titel: Lohnsteuerbescheinigung
Gruppe: Anlage N
[Arbeitslohn und Steuerabzüge]
Steuerklasse	I
Bruttoarbeitslohn (Zeile 3)	41.000,00 €
Einbehaltene Lohnsteuer (Zeile 4)	6.510,00 €
Einbehaltener Solidaritätszuschlag (Zeile 5)	358,05 €
Einbehaltene Kirchensteuer (Zeile 6)	520,80 €
[Sozialversicherung]
Arbeitnehmeranteil Rentenversicherung (Zeile 23)	3.833,50 €
Arbeitgeberanteil Rentenversicherung (Zeile 22)	3.833,50 €
Arbeitnehmerbeitrag Krankenversicherung (Zeile 25)	3.218,50 €
Arbeitnehmerbeitrag Pflegeversicherung (Zeile 26)	625,25 €
Arbeitnehmerbeitrag Arbeitslosenversicherung (Zeile 27)	615,00 €
