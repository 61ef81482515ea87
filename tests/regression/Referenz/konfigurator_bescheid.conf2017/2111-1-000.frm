Seite 2111 Art 3 Besitzer 1 Eintrag 0
Titel: Werbungskosten
Gruppe: Anlage N
[Wege zur Arbeit]
Arbeitstage an der ersten Tätigkeitsstätte	210
Einfache Entfernung zur ersten Tätigkeitsstätte (km)	15
Wege mit eigenem oder zur Nutzung überlassenem Pkw	Ja
[Weitere Werbungskosten]
Arbeitsmittel	680,00 €
Fortbildungskosten	450,00 €
[Berechnet]
Entfernungspauschale	945,00 €
Summe der Werbungskosten	2.075,00 €
