Seite 2123 Art 3 Besitzer 3 Eintrag 0
Titel: Außergewöhnliche Belastungen
Gruppe: Anlage Außergewöhnliche Belastungen
[Berechnet]
Zumutbare Belastung	2.063,66 €
Abziehbare außergewöhnliche Belastungen	0,00 €
