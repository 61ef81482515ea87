Seite 2110 Art 3 Besitzer 2 Eintrag 0
Titel: Lohnsteuerbescheinigung (Ehegatte / Lebenspartner)
Gruppe: Anlage N
[Arbeitslohn und Steuerabzüge]
Steuerklasse	V
Bruttoarbeitslohn (Zeile 3)	21.600,00 €
Einbehaltene Lohnsteuer (Zeile 4)	4.341,00 €
Einbehaltener Solidaritätszuschlag (Zeile 5)	238,75 €
Einbehaltene Kirchensteuer (Zeile 6)	390,69 €
[Sozialversicherung]
Arbeitnehmeranteil Rentenversicherung (Zeile 23)	2.019,60 €
Arbeitgeberanteil Rentenversicherung (Zeile 22)	2.019,60 €
Arbeitnehmerbeitrag Krankenversicherung (Zeile 25)	1.695,60 €
Arbeitnehmerbeitrag Pflegeversicherung (Zeile 26)	275,40 €
Arbeitnehmerbeitrag Arbeitslosenversicherung (Zeile 27)	324,00 €
