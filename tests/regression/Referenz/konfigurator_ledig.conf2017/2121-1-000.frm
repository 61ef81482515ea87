Seite 2121 Art 3 Besitzer 1 Eintrag 0
Titel: Versicherungen
Gruppe: Anlage Vorsorgeaufwand
[Weitere Vorsorge]
Unfallversicherung	96,00 €
Haftpflichtversicherung	68,50 €
