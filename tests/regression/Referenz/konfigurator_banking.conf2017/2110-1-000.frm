Seite 2110 Art 3 Besitzer 1 Eintrag 0
Titel: Lohnsteuerbescheinigung
Gruppe: Anlage N
[Arbeitslohn und Steuerabzüge]
Steuerklasse	I
Bruttoarbeitslohn (Zeile 3)	35.700,00 €
Einbehaltene Lohnsteuer (Zeile 4)	5.096,00 €
Einbehaltener Solidaritätszuschlag (Zeile 5)	280,28 €
[Sozialversicherung]
Arbeitnehmeranteil Rentenversicherung (Zeile 23)	3.337,95 €
Arbeitgeberanteil Rentenversicherung (Zeile 22)	3.337,95 €
Arbeitnehmerbeitrag Krankenversicherung (Zeile 25)	2.802,45 €
Arbeitnehmerbeitrag Pflegeversicherung (Zeile 26)	544,43 €
Arbeitnehmerbeitrag Arbeitslosenversicherung (Zeile 27)	535,50 €
