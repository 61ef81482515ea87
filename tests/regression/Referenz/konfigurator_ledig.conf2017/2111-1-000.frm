Seite 2111 Art 3 Besitzer 1 Eintrag 0
Titel: Werbungskosten
Gruppe: Anlage N
[Wege zur Arbeit]
Arbeitstage an der ersten Tätigkeitsstätte	220
Einfache Entfernung zur ersten Tätigkeitsstätte (km)	18
Wege mit eigenem oder zur Nutzung überlassenem Pkw	Ja
[Weitere Werbungskosten]
Arbeitsmittel	245,00 €
Kontoführungsgebühren	16,00 €
[Berechnet]
Entfernungspauschale	1.188,00 €
Summe der Werbungskosten	1.449,00 €
