Seite 2111 Art 3 Besitzer 2 Eintrag 0
Titel: Werbungskosten (Ehegatte / Lebenspartner)
Gruppe: Anlage N
[Wege zur Arbeit]
Arbeitstage an der ersten Tätigkeitsstätte	200
Einfache Entfernung zur ersten Tätigkeitsstätte (km)	6
Wege mit eigenem oder zur Nutzung überlassenem Pkw	Ja
[Berechnet]
Entfernungspauschale	360,00 €
Summe der Werbungskosten	360,00 €
