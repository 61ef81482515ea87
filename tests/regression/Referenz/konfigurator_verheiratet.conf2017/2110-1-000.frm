Seite 2110 Art 3 Besitzer 1 Eintrag 0
Titel: Lohnsteuerbescheinigung (steuerpflichtige Person)
Gruppe: Anlage N
[Arbeitslohn und Steuerabzüge]
Steuerklasse	III
Bruttoarbeitslohn (Zeile 3)	52.800,00 €
Einbehaltene Lohnsteuer (Zeile 4)	5.992,00 €
Einbehaltener Solidaritätszuschlag (Zeile 5)	221,43 €
Einbehaltene Kirchensteuer (Zeile 6)	362,34 €
[Sozialversicherung]
Arbeitnehmeranteil Rentenversicherung (Zeile 23)	4.936,80 €
Arbeitgeberanteil Rentenversicherung (Zeile 22)	4.936,80 €
Arbeitnehmerbeitrag Krankenversicherung (Zeile 25)	4.144,80 €
Arbeitnehmerbeitrag Pflegeversicherung (Zeile 26)	673,20 €
Arbeitnehmerbeitrag Arbeitslosenversicherung (Zeile 27)	792,00 €
