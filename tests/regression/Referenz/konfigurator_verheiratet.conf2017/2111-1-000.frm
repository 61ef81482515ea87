Seite 2111 Art 3 Besitzer 1 Eintrag 0
Titel: Werbungskosten (steuerpflichtige Person)
Gruppe: Anlage N
[Wege zur Arbeit]
Arbeitstage an der ersten Tätigkeitsstätte	225
Einfache Entfernung zur ersten Tätigkeitsstätte (km)	24
Wege mit eigenem oder zur Nutzung überlassenem Pkw	Ja
[Weitere Werbungskosten]
Beiträge zu Berufsverbänden	264,00 €
[Berechnet]
Entfernungspauschale	1.620,00 €
Summe der Werbungskosten	1.884,00 €
