Seite 2111 Art 3 Besitzer 1 Eintrag 0
Titel: Werbungskosten
Gruppe: Anlage N
[Wege zur Arbeit]
Arbeitstage an der ersten Tätigkeitsstätte	205
Einfache Entfernung zur ersten Tätigkeitsstätte (km)	11
Wege mit eigenem oder zur Nutzung überlassenem Pkw	Nein
[Berechnet]
Entfernungspauschale	676,50 €
Summe der Werbungskosten	676,50 €
